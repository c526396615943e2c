// The main window's workspaces, the user guide, the About box and the comet
// database entry.
#include "gui/mainwindow.h"

#include "analysis/gui/scrollanalyzer.h"
#include "catalogue/gui/addcomet.h"
#include "ccd/gui/scrollccd.h"
#include "common/dialogs.h"
#include "common/gui/externalurl.h"
#include "common/shippedfiles.h"
#include "common/version.h"
#include "journal/gui/observations.h"
#include "planner/gui/scrollplanner.h"
#include "visual/gui/scrollvisual.h"

#include <QEvent>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QUrl>

// Takes over a newly built workspace. Its class name is the option by which the status text is
// chosen. Updating that text may run the settings dialog, and the workspace becomes the central
// widget only after the dialog closes.
void MainWindow::install(QScrollArea* workspace)
{
    workspace->installEventFilter(this);
    StatBarUpdate(QString::fromLatin1(workspace->metaObject()->className()));
    setCentralWidget(workspace); // destroys the previous workspace
    actualw = workspace;
}

void MainWindow::showVisual()
{
    // A new workspace is built on every call, even when one of the same class is open.
    install(new ScrollVisual(this));
}

void MainWindow::showCCD()
{
    install(new ScrollCCD(this));
}

void MainWindow::showOPlanner()
{
    install(new ScrollPlanner(this));
}

void MainWindow::showAnalyzer()
{
    install(new ScrollAnalyzer(this));
}

void MainWindow::showObservations()
{
    install(new ScrollObservations(this));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the event before the scroll area does, so the inner widget is resized first.
    // The event is then passed on, not consumed.
    if (event->type() == QEvent::Resize && watched == actualw.data())
        onResize(static_cast<QResizeEvent*>(event));
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::onResize(QResizeEvent* event)
{
    if (!actualw || !actualw->widget())
        return;
    QWidget* inner = actualw->widget();
    // The room inside the frame, less the scroll bars that the inner
    // widget's minimum size will call for; the inner widget never gets
    // smaller than that minimum, so the scroll bars appear below it.
    const QSize minimum = inner->minimumSize().expandedTo(inner->minimumSizeHint());
    QSize room = event->size().shrunkBy(actualw->contentsMargins());
    const int bar = actualw->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, actualw);
    bool vertical = room.height() < minimum.height();
    bool horizontal = room.width() < minimum.width();
    // One scroll bar can call for the other. With a bar of 16, a minimum of 800 x 600 and room for
    // 810 x 590, the height needs a vertical bar; that leaves 794 of width, so a horizontal one is
    // needed too. The room becomes 794 x 574 and the widget gets its minimum, 800 x 600.
    if (vertical && !horizontal)
        horizontal = room.width() - bar < minimum.width();
    if (horizontal && !vertical)
        vertical = room.height() - bar < minimum.height();
    if (vertical)
        room.rwidth() -= bar;
    if (horizontal)
        room.rheight() -= bar;
    inner->resize(room.expandedTo(minimum));
}

void MainWindow::showGuide()
{
    const QString index = UserGuideIndex();
    // An empty path means there is no guide to open, which is reported separately from a browser
    // that does not start.
    if (index.isEmpty()) {
        InfoDialog(1, QStringLiteral("User guide not found"),
            QStringLiteral("The user guide is not installed with this copy of OLVEK."));
        return;
    }
    // On failure the message gives the path, so the user can still open the guide by hand.
    if (!OpenExternalUrl(QUrl::fromLocalFile(index)))
        InfoDialog(1, QStringLiteral("User guide"),
            QStringLiteral("No web browser could be started to show the user guide."),
            QStringLiteral("Open %1 in a web browser.").arg(index));
}

void MainWindow::showAboutus()
{
    InfoDialog(0, QStringLiteral("About Us"), Version(),
        QStringLiteral("OLVEK reduces, records and plans comet observations and "
                       "studies comet light curves.\n\n"
                       "Contact: the OLVEK developers\n"
                       "Questions and bug reports: the project's issue tracker"));
}

void MainWindow::AddCometfunc()
{
    AddComet dialog(this); // runs modally and keeps its own results
}
