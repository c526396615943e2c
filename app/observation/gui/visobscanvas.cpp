/*
 * Builds the finished plot in the constructor: it turns a PlotRecord into point, comet, line and
 * Afrho graphs, scales the axes from the data and draws once at the end. The record's growth-curve
 * test steers the labels, the comet marker and the ranges. Graphs that do not apply keep their
 * null pointers, so code using comet or afrho has to test them first.
 */
#include "observation/gui/visobscanvas.h"

#include "common/gui/plotcanvas.h"

#include <algorithm>
#include <cmath>

namespace {

// Smallest and largest finite value; nothing for an empty list.
std::optional<std::pair<double, double>> Span(const QList<double>& values)
{
    std::optional<std::pair<double, double>> span;
    for (double v : values) {
        // A NaN taken as the first value would stay in both ends, because every comparison with it
        // is false.
        if (!std::isfinite(v))
            continue;
        if (!span)
            span = std::pair { v, v };
        span->first = std::min(span->first, v);
        span->second = std::max(span->second, v);
    }
    return span;
}

QCPGraph* Scatter(QCustomPlot* plot, QCPAxis* y, const QList<double>& xs, const QList<double>& ys,
    QCPScatterStyle::ScatterShape shape, const QColor& color, double size = 7)
{
    QCPGraph* graph = plot->addGraph(plot->xAxis, y);
    graph->setLineStyle(QCPGraph::lsNone);
    graph->setScatterStyle(QCPScatterStyle(shape, color, Qt::white, size));
    graph->setData(
        QVector<double>(xs.cbegin(), xs.cend()), QVector<double>(ys.cbegin(), ys.cend()));
    return graph;
}

} // namespace

VisObsCanvas::VisObsCanvas(QWidget* parent, const PlotRecord& plot)
    : QCustomPlot(parent)
{
    setFixedSize(500, 400);
    setBackground(Qt::white);
    const QPen gridPen(Qt::black, 1, Qt::SolidLine);
    for (QCPAxis* axis : { xAxis, yAxis }) {
        axis->grid()->setPen(gridPen);
        axis->grid()->setZeroLinePen(gridPen);
    }
    // The new row pushes the axis rectangle down to row 1, which leaves cell (0, 0) free for the
    // title.
    plotLayout()->insertRow(0);
    auto* title = new QCPTextElement(this, plot.title, QFont(font().family(), 10, QFont::Bold));
    plotLayout()->addElement(0, 0, title);

    const bool growth = plot.isGrowthCurve();
    points = Scatter(this, yAxis, plot.x, plot.y, QCPScatterStyle::ssCircle, Qt::red);
    points->setName(growth ? QStringLiteral("Apertures") : QStringLiteral("Stars"));
    if (!growth) {
        comet = Scatter(this, yAxis, { 0.0 }, { plot.mag }, QCPScatterStyle::ssSquare, Qt::blue, 8);
        // Replaces the white filling that Scatter gives with blue, so the comet stands out as a
        // solid square.
        comet->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, Qt::blue, Qt::blue, 8));
        comet->setName(QStringLiteral("Comet"));
    }
    line = addGraph(xAxis, yAxis);
    line->setPen(QPen(Qt::blue, 1.5));
    line->setData(QVector<double>(plot.lineX.cbegin(), plot.lineX.cend()),
        QVector<double>(plot.lineY.cbegin(), plot.lineY.cend()));

    xAxis->setLabel(growth ? QStringLiteral("Radius (km)") : QStringLiteral("Argelander degree"));
    yAxis->setLabel(QStringLiteral("Magnitude"));
    // The comet joins the magnitude range so its square stays in view. A growth curve leaves it
    // out, since its mag is the marker -100 and would stretch the axis.
    QList<double> ys = plot.y;
    if (!growth)
        ys << plot.mag;
    // Magnitudes from 6.2 to 8.4 give an axis from 5.2 to 9.4. Without a finite value the axis
    // keeps its default range.
    if (const auto span = Span(ys))
        yAxis->setRange(span->first - 1, span->second + 1);
    yAxis->setRangeReversed(true); // brighter is up
    if (const auto span = Span(plot.x)) {
        if (growth)
            xAxis->setRange(0, span->second + 1);
        else
            xAxis->setRange(span->first - 1, span->second + 1);
    }

    if (!plot.afrho.isEmpty()) {
        yAxis2->setVisible(true);
        afrho
            = Scatter(this, yAxis2, plot.afrad, plot.afrho, QCPScatterStyle::ssTriangle, Qt::blue);
        afrho->setName(QStringLiteral("Afrho"));
        yAxis2->setLabel(QStringLiteral("Afrho (cm)"));
        yAxis2->setLabelColor(Qt::blue);
        yAxis2->setTickLabelColor(Qt::blue);
        yAxis2->setBasePen(QPen(Qt::blue));
        yAxis2->setTickPen(QPen(Qt::blue));
        yAxis2->setSubTickPen(QPen(Qt::blue));
        yAxis2->setTickLength(5, 0); // ticks pointing inward
        yAxis2->setSubTickLength(2, 0);
        if (const auto span = Span(plot.afrho)) {
            // Five percent of the spread, but at least 1: values from 100 to 300 get a margin of
            // 10, and equal values still get an axis of nonzero length.
            const double margin = std::max((span->second - span->first) * 0.05, 1.0);
            yAxis2->setRange(span->first - margin, span->second + margin);
        }
    }
    replot();
}

bool VisObsCanvas::save_figure(const QString& fname, QString* error)
{
    return SavePlotPng(this, fname, error);
}
