/*
 * Builds a modal plot dialog from a comparison, either run on the spot or handed in finished, with
 * both constructors sharing build.
 */
#include "observation/gui/cobscomp.h"

#include "common/gui/fonts.h"
#include "common/gui/plotcanvas.h"
#include "observation/gui/compcanavas.h"

#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

COBSComp::COBSComp(const QString& destig, const QString& output, QWidget* parent)
    : QDialog(parent)
{
    const CobsRun run = RunCobsComparison(destig, output);
    // After a failed run the widget pointers stay null, so callers must check ready() before using
    // them.
    if (run.ok)
        build(run.plot);
}

COBSComp::COBSComp(const CobsPlot& plot, QWidget* parent)
    : QDialog(parent)
{
    build(plot);
}

void COBSComp::build(const CobsPlot& plot)
{
    setWindowTitle(QStringLiteral("COBS comparison"));
    setWindowModality(Qt::ApplicationModal);
    setFont(DefaultFont());
    auto* layout = new QVBoxLayout(this);
    toolbar = new QToolBar(this);
    layout->addWidget(toolbar);
    canvas = new CompCanavas(this, plot);
    layout->addWidget(canvas);
    auto* navigation = new PlotNavigation(canvas, toolbar, this);
    navigation->setHome([this] { canvas->home(); });
    closeButton = new QPushButton(QStringLiteral("Close"));
    // Inside a QDialog a push button is auto-default, so Enter could otherwise close the window.
    closeButton->setAutoDefault(false);
    layout->addWidget(closeButton);
    connect(closeButton, &QPushButton::clicked, this, &COBSComp::accept);
    ready_ = true;
}
