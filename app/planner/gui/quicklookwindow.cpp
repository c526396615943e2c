/*
 * Plots one comet's observed magnitudes with a model curve, in a window that is set up once and
 * refilled by each showCurve call.
 */
#include "planner/gui/quicklookwindow.h"

#include "common/gui/plotcanvas.h"
#include "planner/quicklook.h"

#include <algorithm>
#include <qcustomplot.h>

QuickLookWindow::QuickLookWindow(QWidget* parent)
    : PlotWindow(parent)
{
    resize(800, 600);
    // The new row moves the axis rect down to row 1 and frees cell (0, 0) for the title.
    plot->plotLayout()->insertRow(0);
    title = new QCPTextElement(plot, QString(), QFont(font().family(), 11, QFont::Bold));
    plot->plotLayout()->addElement(0, 0, title);
    plot->xAxis->setLabel(QStringLiteral("Days from now"));
    plot->yAxis->setLabel(QStringLiteral("Magnitude estimates"));
    plot->yAxis->setRangeReversed(true); // bright magnitudes up
}

void QuickLookWindow::showCurve(const ActualCurve& curve)
{
    // Removes the graphs and the parameter text of the previous comet; the title is a layout
    // element and stays.
    plot->clearGraphs();
    plot->clearItems();
    setWindowTitle(QStringLiteral("COBS data plot: ") + curve.name);
    title->setText(QStringLiteral("COBS data plot: ") + curve.name);

    QCPGraph* observations = plot->addGraph();
    observations->setName(QStringLiteral("COBS"));
    observations->setLineStyle(QCPGraph::lsNone);
    observations->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssPlus, QColor("blue"), 8));
    observations->setData(curve.x, curve.y);
    QCPGraph* model = plot->addGraph();
    model->setName(QStringLiteral("model"));
    model->setPen(QPen(Qt::black, 1.5));
    model->setData(curve.t, curve.m);

    // The iterators are dereferenced below, so the curve needs at least one observation;
    // Planner::onActivatedCobs returns earlier when there is none.
    const auto [minX, maxX] = std::minmax_element(curve.x.cbegin(), curve.x.cend());
    const auto [minY, maxY] = std::minmax_element(curve.y.cbegin(), curve.y.cend());
    auto* params = new QCPItemText(plot);
    params->setText(curve.params);
    params->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // On the reversed axis a larger magnitude is lower: observations from 9 to 12 give a range of
    // 7 to 14, with the text's bottom edge at 13.5, under the points.
    params->position->setCoords(*minX, *maxY + 1.5);
    plot->xAxis->setRange(*minX - 5, *maxX + 35);
    plot->yAxis->setRange(*minY - 2, *maxY + 2);
    navigation->storeHome();
    plot->replot();
}
