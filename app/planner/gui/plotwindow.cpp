/*
 * Builds the frame that the planner's plot windows derive from and fill with their own content.
 */
#include "planner/gui/plotwindow.h"

#include "common/gui/fonts.h"
#include "common/gui/plotcanvas.h"

#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>
#include <qcustomplot.h>

PlotWindow::PlotWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    // Closing destroys the window, so a pointer kept elsewhere must clear itself, as the QPointer
    // members of Planner do.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    toolbar = new QToolBar(this);
    layout->addWidget(toolbar);
    plot = new QCustomPlot(this);
    plot->setFont(DefaultFont());
    layout->addWidget(plot, 1);
    navigation = new PlotNavigation(plot, toolbar, this);
    navigation->saveAction->setText(QStringLiteral("Save PNG"));
}
