/*
 * Builds a two-panel figure from a finished comparison and remembers how it should look when
 * reset. The constructor turns each set of dated points into a graph, works out one date range and
 * two value ranges, and stores these instead of applying them. It ends with home(), which puts the
 * stored ranges on the axes and draws, so the opening view and a later reset share one path. The
 * helpers above the class do the conversion, the range search and the date tick format.
 */
#include "observation/gui/compcanavas.h"

#include <cmath>

namespace {

// Turns the dates into axis keys (seconds since the epoch), keeping their order so that key i
// still belongs to value i.
QVector<double> Keys(const DatedPoints& points)
{
    QVector<double> keys;
    keys.reserve(points.size());
    for (const QDateTime& date : points.dates)
        keys << QCPAxisTickerDateTime::dateTimeToKey(date);
    return keys;
}

// The plot owns the returned graph. addGraph also enters it in the plot's single legend, which is
// why the constructor later takes the lower graphs out again.
QCPGraph* Series(QCPAxisRect* rect, const DatedPoints& points, const QString& name,
    QCPScatterStyle::ScatterShape shape, const QColor& color)
{
    QCPGraph* graph
        = rect->parentPlot()->addGraph(rect->axis(QCPAxis::atBottom), rect->axis(QCPAxis::atLeft));
    graph->setName(name);
    graph->setLineStyle(QCPGraph::lsNone);
    graph->setScatterStyle(QCPScatterStyle(shape, color, color, 7));
    // Without the "already sorted" argument QCustomPlot sorts the points by key, so they may
    // arrive in any date order.
    graph->setData(Keys(points), QVector<double>(points.values.cbegin(), points.values.cend()));
    return graph;
}

// The finite value range of the graphs' points between the dates, with a
// margin; a unit range when there is nothing to show.
QCPRange ValueRange(const QList<QCPGraph*>& graphs, const QCPRange& dates)
{
    bool found = false;
    QCPRange range;
    for (QCPGraph* graph : graphs) {
        for (auto it = graph->data()->constBegin(); it != graph->data()->constEnd(); ++it) {
            // Points outside the dates are left out, so a far outlier that is not in view cannot
            // stretch the axis.
            if (!std::isfinite(it->value) || !dates.contains(it->key))
                continue;
            if (!found) {
                // Starting from the first point matters: a default QCPRange is 0 to 0, and
                // expanding that would pull zero into every range.
                range = QCPRange(it->value, it->value);
                found = true;
            }
            range.expand(it->value);
        }
    }
    if (!found)
        return QCPRange(0, 1);
    // Five percent of the span, but at least 0.5. Values from 8 to 12 give 0.2, raised to 0.5, so
    // 7.5 to 12.5; a single point at 9 gives 8.5 to 9.5 instead of an empty range.
    const double margin = std::max(range.size() * 0.05, 0.5);
    return QCPRange(range.lower - margin, range.upper + margin);
}

void DateAxis(QCPAxis* axis)
{
    QSharedPointer<QCPAxisTickerDateTime> ticker(new QCPAxisTickerDateTime);
    ticker->setDateTimeFormat(QStringLiteral("yyyy-MM-dd"));
    // Labels are written in UTC, so the day shown does not depend on the computer's time zone.
    ticker->setDateTimeSpec(Qt::UTC);
    axis->setTicker(ticker);
}

} // namespace

CompCanavas::CompCanavas(QWidget* parent, const CobsPlot& plot)
    : QCustomPlot(parent)
{
    setFixedSize(1000, 800);
    setBackground(Qt::white);
    const CobsComparison& c = plot.comparison;
    dates_ = QCPRange(QCPAxisTickerDateTime::dateTimeToKey(plot.start),
        QCPAxisTickerDateTime::dateTimeToKey(plot.end));

    upper = axisRect();
    lower = new QCPAxisRect(this);
    plotLayout()->addElement(1, 0, lower);
    // Tight layout: the two plots share the left margin so the dates line up.
    auto* margins = new QCPMarginGroup(this);
    upper->setMarginGroup(QCP::msLeft | QCP::msRight, margins);
    lower->setMarginGroup(QCP::msLeft | QCP::msRight, margins);

    own = Series(upper, c.own, QStringLiteral("Your obs."), QCPScatterStyle::ssCircle, Qt::red);
    ccd = Series(
        upper, c.ccd, QStringLiteral("CCD"), QCPScatterStyle::ssTriangleInverted, Qt::black);
    visual = Series(upper, c.visual, QStringLiteral("Visual"), QCPScatterStyle::ssStar, Qt::black);
    curve = addGraph(upper->axis(QCPAxis::atBottom), upper->axis(QCPAxis::atLeft));
    curve->setName(plot.label);
    curve->setPen(QPen(Qt::black, 1.5));
    // The final true promises that the keys are already ascending, so QCustomPlot skips sorting;
    // the fitted curve must therefore arrive in date order.
    curve->setData(
        Keys(c.curve), QVector<double>(c.curve.values.cbegin(), c.curve.values.cend()), true);

    QCPAxis* upperX = upper->axis(QCPAxis::atBottom);
    QCPAxis* upperY = upper->axis(QCPAxis::atLeft);
    DateAxis(upperX);
    upperX->setTickLabels(false); // the dates are read on the lower plot
    upperX->setTicks(false);
    upperY->setLabel(QStringLiteral("Total coma magnitude"));
    // Smaller magnitudes are brighter, so the reversed axis puts bright values at the top.
    upperY->setRangeReversed(true);
    upperY_ = ValueRange({ own, ccd, visual, curve }, dates_);

    ownComa
        = Series(lower, c.ownComa, QStringLiteral("Your obs."), QCPScatterStyle::ssCircle, Qt::red);
    ccdComa = Series(
        lower, c.ccdComa, QStringLiteral("CCD"), QCPScatterStyle::ssTriangleInverted, Qt::black);
    visualComa
        = Series(lower, c.visualComa, QStringLiteral("Visual"), QCPScatterStyle::ssStar, Qt::black);
    QCPAxis* lowerX = lower->axis(QCPAxis::atBottom);
    QCPAxis* lowerY = lower->axis(QCPAxis::atLeft);
    DateAxis(lowerX);
    lowerX->setTickLabelRotation(30);
    lowerX->setLabel(QStringLiteral("Date"));
    lowerY->setLabel(QStringLiteral("Coma diameter"));
    lowerY_ = ValueRange({ ownComa, ccdComa, visualComa }, dates_);

    // The legend of the upper plot, in its upper right corner.
    upperLegend = legend;
    upperLegend->setVisible(true);
    // Adding the legend here first takes it out of the layout it was in, so it is moved, not
    // duplicated.
    upper->insetLayout()->addElement(upperLegend, Qt::AlignTop | Qt::AlignRight);
    // The lower graphs carry the same names as the upper ones and would repeat each entry in the
    // shared legend.
    for (QCPGraph* graph : { ownComa, ccdComa, visualComa })
        graph->removeFromLegend();
    upperLegend->setBrush(QBrush(QColor(255, 255, 255, 220)));
    // Nothing was fitted (no usable COBS observation): no curve is drawn or
    // named; the plot says why instead.
    if (c.curve.size() == 0 || plot.label.isEmpty()) {
        curve->removeFromLegend();
        noFit = new QCPItemText(this);
        noFit->setClipAxisRect(upper);
        // Ratio coordinates tie the note to the panel, not to the data: 0.5, 0.1 is the middle, a
        // tenth of the height from the top, whatever the axis ranges are.
        noFit->position->setType(QCPItemPosition::ptAxisRectRatio);
        noFit->position->setAxisRect(upper);
        noFit->position->setCoords(0.5, 0.1);
        noFit->setText(QStringLiteral("No COBS observations from %1 to %2: no light curve fitted")
                           .arg(plot.start.toString(QStringLiteral("yyyy-MM-dd")),
                               plot.end.toString(QStringLiteral("yyyy-MM-dd"))));
        // Observations were used but gave no curve, so the text claiming that there were none is
        // replaced.
        if (c.used > 0)
            noFit->setText(QStringLiteral("No light curve could be fitted"));
    }

    home();
}

// Needs the three stored ranges, so the constructor calls it last. Setting a range does not redraw
// by itself, hence the replot at the end.
void CompCanavas::home()
{
    for (QCPAxisRect* rect : { upper, lower })
        rect->axis(QCPAxis::atBottom)->setRange(dates_);
    upper->axis(QCPAxis::atLeft)->setRange(upperY_);
    lower->axis(QCPAxis::atLeft)->setRange(lowerY_);
    replot();
}
