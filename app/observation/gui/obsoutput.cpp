/*
 * Shows a finished observation as text and as a plot, and offers actions on it. The constructor
 * copies the record, the readable text, the observer code and the title into members, because the
 * button actions need them after it has returned. Each button is wired to one method: comparing
 * opens a second dialog, saving goes through the canvas, and appending writes the stored record
 * and then tells the owner through a handler. Failures to save or append are reported and leave
 * the dialog open.
 */
#include "observation/gui/obsoutput.h"

#include "common/dialogs.h"
#include "common/gui/fonts.h"
#include "common/gui/plotcanvas.h"
#include "observation/cobscompare.h"
#include "observation/gui/cobscomp.h"
#include "observation/gui/visobscanvas.h"
#include "observation/personalfile.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

ObsOutput::ObsOutput(const QString& record, const QString& readable, const QString& obscode,
    const PlotRecord& plot, const QList<AfrhoRow>& afrho, QWidget* parent)
    : QDialog(parent)
    , record_(record)
    , readable_(readable)
    , obscode_(obscode)
    , title_(plot.title)
{
    setWindowTitle(QStringLiteral("Observation output ") + plot.title);
    setWindowModality(Qt::ApplicationModal);
    setFont(DefaultFont());

    auto* layout = new QVBoxLayout(this);
    text = new QPlainTextEdit;
    text->setReadOnly(true);
    text->setMinimumSize(600, 160);
    // Each record line stays on one line, so its columns can be read by position.
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont fixed(QStringLiteral("Monospace"));
    // The style hint lets Qt choose another typewriter font where no family called Monospace is
    // installed.
    fixed.setStyleHint(QFont::TypeWriter);
    fixed.setPointSize(DefaultFont().pointSize());
    text->setFont(fixed);
    text->setPlainText(QStringLiteral("ICQ Code:\n") + record
        + QStringLiteral("\nCometObs format:\n") + readable + AfrhoTable(afrho));
    layout->addWidget(text);

    // The caller's plot is const, so the Afρ data is removed from a copy; with no rows the canvas
    // receives none to draw.
    PlotRecord shown = plot;
    if (afrho.isEmpty()) {
        shown.afrad.clear();
        shown.afrho.clear();
    }
    canvas = new VisObsCanvas(this, shown);
    layout->addWidget(canvas, 0, Qt::AlignHCenter);

    auto* buttons = new QHBoxLayout;
    cobsButton = new QPushButton(QStringLiteral("COBS data comparison"));
    saveButton = new QPushButton(QStringLiteral("Save figure"));
    appendButton = new QPushButton(QStringLiteral("Append ICQ code"));
    closeButton = new QPushButton(QStringLiteral("Close"));
    for (QPushButton* button : { cobsButton, saveButton, appendButton, closeButton }) {
        // Push buttons in a QDialog are auto-default, so without this the Enter key could set off
        // one of the actions.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);

    connect(cobsButton, &QPushButton::clicked, this, &ObsOutput::compareWithCobs);
    connect(saveButton, &QPushButton::clicked, this, &ObsOutput::saveFigure);
    connect(appendButton, &QPushButton::clicked, this, &ObsOutput::appendRecord);
    connect(closeButton, &QPushButton::clicked, this, &ObsOutput::accept);
}

void ObsOutput::compareWithCobs()
{
    const QString destig = CobsDesignation(readable_, record_);
    COBSComp dialog(destig, record_, this);
    // The comparison dialog can turn out not to be ready once constructed; it is then dropped
    // without being shown.
    if (dialog.ready())
        dialog.exec();
}

void ObsOutput::saveFigure()
{
    const QString path = dialogs().saveFileName(QStringLiteral("Save file"),
        QStringLiteral("./") + FigureName(title_), QStringLiteral("png (*.png)"));
    // An empty path means that the file dialog was cancelled, which is not an error.
    if (path.isEmpty())
        return;
    QString error;
    if (!canvas->save_figure(path, &error))
        InfoDialog(1, QStringLiteral("Errors were encountered"),
            QStringLiteral("The figure could not be saved to ") + path, error);
}

// The handler runs only after a successful append, so an entry is not marked when writing failed.
// It is optional, hence the test before the call. If the result carries no path, the message names
// the file in general words.
void ObsOutput::appendRecord()
{
    const AppendResult appended = AppendPersonal(obscode_, record_);
    if (!appended.ok()) {
        InfoDialog(1, QStringLiteral("Errors were encountered"),
            QStringLiteral("The record was not appended to %1.")
                .arg(appended.path.isEmpty() ? QStringLiteral("the personal observation file")
                                             : appended.path),
            appended.error);
        return;
    }
    if (appended_)
        appended_();
}
