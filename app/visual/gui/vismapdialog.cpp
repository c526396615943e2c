/*
 * Draws the finder chart from layers that its owner fills: curves for markers, one plottable for
 * the star discs, text items for labels. The setters change data without painting, so redraw()
 * must follow a group of them. Each change of range ends in keepAspect(), which also runs after
 * each layout, so chart pixels stay square through zooming and resizing. Tooltips go another way:
 * the event filter turns the pointer position into chart coordinates and searches the stored
 * labels, since the text items carry no tips.
 */
#include "visual/gui/vismapdialog.h"

#include "visual/finderchart.h"

#include <QEvent>
#include <QHelpEvent>
#include <QToolBar>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The curve registers itself with the plot of its axes, which owns and deletes it. The scatter
// style has a pen of its own, so the later setPen() affects just the joining line.
QCPCurve* markerLayer(QCustomPlot* plot, QCPScatterStyle::ScatterShape shape, bool line)
{
    auto* c = new QCPCurve(plot->xAxis, plot->yAxis);
    c->setScatterStyle(QCPScatterStyle(shape, QPen(Qt::red, 1.5), Qt::NoBrush, 10));
    c->setLineStyle(line ? QCPCurve::lsLine : QCPCurve::lsNone);
    c->setPen(QPen(Qt::red, 1.0));
    c->setSelectable(QCP::stNone);
    return c;
}

QFont boldFont(int points)
{
    QFont f = QFont();
    f.setPointSize(points);
    f.setBold(true);
    return f;
}

// A red bold text at a position given as a fraction of the axes (0,0 top
// left, 1,1 bottom right), anchored by `align`.
QCPItemText* axesText(
    QCustomPlot* plot, const QString& text, double fx, double fy, Qt::Alignment align, int points)
{
    // The plot takes ownership of the item on construction. A position in axis rect fractions
    // keeps the text at its edge while the ranges change under zoom.
    auto* t = new QCPItemText(plot);
    t->position->setType(QCPItemPosition::ptAxisRectRatio);
    t->position->setCoords(fx, fy);
    t->setPositionAlignment(align);
    t->setText(text);
    t->setColor(Qt::red);
    t->setFont(boldFont(points));
    t->setSelectable(false);
    t->setClipToAxisRect(false);
    return t;
}

} // namespace

StarDiscs::StarDiscs(QCPAxis* keyAxis, QCPAxis* valueAxis)
    : QCPAbstractPlottable(keyAxis, valueAxis)
{
    setPen(Qt::NoPen);
    setBrush(QBrush(Qt::white));
    setSelectable(QCP::stNone);
    setAntialiasedFill(true);
}

// In QCustomPlot a negative distance means "not hit", so a click is never taken as a selection of
// the discs.
double StarDiscs::selectTest(const QPointF&, bool, QVariant*) const
{
    return -1;
}

namespace {

// The range the discs cover along one coordinate (x or y).
QCPRange DiscRange(const QList<StarDiscs::Disc>& discs, double StarDiscs::Disc::*centre)
{
    // A default range is 0 to 0, and expanding it would pull 0 into the result. The first disc
    // therefore replaces it: discs at 100 with radius 5 and at 200 with radius 10 give 95 to 210.
    QCPRange r;
    bool first = true;
    for (const StarDiscs::Disc& d : discs) {
        const QCPRange covered(d.*centre - d.radius, d.*centre + d.radius);
        if (first)
            r = covered;
        r.expand(covered);
        first = false;
    }
    return r;
}

} // namespace

QCPRange StarDiscs::getKeyRange(bool& foundRange, QCP::SignDomain) const
{
    // With no discs the flag is false, which tells the plot to ignore the returned 0 to 0 range
    // when it rescales.
    foundRange = !discs_.isEmpty();
    return DiscRange(discs_, &Disc::x);
}

QCPRange StarDiscs::getValueRange(bool& foundRange, QCP::SignDomain, const QCPRange&) const
{
    foundRange = !discs_.isEmpty();
    return DiscRange(discs_, &Disc::y);
}

void StarDiscs::draw(QCPPainter* painter)
{
    QCPAxis* kx = keyAxis();
    QCPAxis* vy = valueAxis();
    // The plottable holds its axes by guarded pointers, which turn null when an axis is deleted.
    if (!kx || !vy || discs_.isEmpty())
        return;
    applyFillAntialiasingHint(painter);
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush());
    const QRectF clip = clipRect();
    for (const Disc& d : discs_) {
        const double cx = kx->coordToPixel(d.x), cy = vy->coordToPixel(d.y);
        // The radius is measured through each axis separately, so a disc follows the zoom and is
        // round as long as the aspect is equal. The absolute value keeps it positive whichever way
        // an axis runs.
        const double rx = std::fabs(kx->coordToPixel(d.x + d.radius) - cx);
        const double ry = std::fabs(vy->coordToPixel(d.y + d.radius) - cy);
        const QRectF box(cx - rx, cy - ry, 2 * rx, 2 * ry);
        if (box.intersects(clip))
            painter->drawEllipse(box);
    }
}

void StarDiscs::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush());
    painter->drawEllipse(rect);
}

VisMapDialog::VisMapDialog(QWidget* parent)
    : QWidget(parent)
    , starcirc(nullptr)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    toolbar = new QToolBar(this);
    layout->addWidget(toolbar);

    // 5 x 4 inches at 100 dots per inch, black, axes hidden and no margins.
    canvas = new QCustomPlot(this);
    canvas->setMinimumSize(500, 400);
    canvas->setBackground(QBrush(Qt::black));
    canvas->axisRect()->setBackground(QBrush(Qt::black));
    canvas->axisRect()->setAutoMargins(QCP::msNone);
    canvas->axisRect()->setMargins(QMargins(0, 0, 0, 0));
    canvas->xAxis->setVisible(false);
    canvas->yAxis->setVisible(false);
    canvas->yAxis->setRangeReversed(true); // y = 0 at the top
    canvas->setFocusPolicy(Qt::ClickFocus);
    // Square chart pixels whatever the canvas size: the ranges follow every
    // layout (a resize) before the canvas is drawn.
    connect(canvas, &QCustomPlot::afterLayout, this, &VisMapDialog::keepAspect);
    layout->addWidget(canvas, 1);
    starcirc = PlotMarks(canvas);

    // Within a layer, plottables are painted in the order they are created, so making the discs
    // first puts the marker curves on top of them.
    circle = new StarDiscs(canvas->xAxis, canvas->yAxis);
    scalept = markerLayer(canvas, QCPScatterStyle::ssNone, true);
    QPainterPath tick; // "|" markers at the ends of the bar
    tick.moveTo(0, -5);
    tick.lineTo(0, 5);
    scalept->setScatterStyle(QCPScatterStyle(tick, QPen(Qt::red, 1.0), Qt::NoBrush, 10));
    com_point = markerLayer(canvas, QCPScatterStyle::ssPlus, false);
    pt_plot = markerLayer(canvas, QCPScatterStyle::ssPlus, true);
    tpt_plot = markerLayer(canvas, QCPScatterStyle::ssPlus, true);

    scaletext = new QCPItemText(canvas);
    scaletext->position->setType(QCPItemPosition::ptPlotCoords);
    scaletext->position->setCoords(1667, 1476);
    scaletext->setPositionAlignment(Qt::AlignCenter);
    scaletext->setText(QString());
    scaletext->setColor(Qt::red);
    scaletext->setSelectable(false);
    limmag = axesText(canvas, QString(), 0.0, 1.0, Qt::AlignLeft | Qt::AlignBottom, 8);
    expmag = axesText(canvas, QString(), 0.0, 0.0, Qt::AlignLeft | Qt::AlignTop, 8);
    // Tooltip events are delivered to the canvas, not to this widget, so they have to be caught on
    // their way there.
    canvas->installEventFilter(this);
    axesText(canvas, QStringLiteral("N"), 0.5, 0.0, Qt::AlignHCenter | Qt::AlignTop, 9);
    axesText(canvas, QStringLiteral("S"), 0.5, 1.0, Qt::AlignHCenter | Qt::AlignBottom, 9);
    axesText(canvas, QStringLiteral("E"), 0.0, 0.5, Qt::AlignLeft | Qt::AlignVCenter, 9);
    axesText(canvas, QStringLiteral("W"), 1.0, 0.5, Qt::AlignRight | Qt::AlignVCenter, 9);

    resetView();
    navigation = new PlotNavigation(canvas, toolbar, this);
    navigation->setHome([this] {
        resetView();
        redraw();
    });
    navigation->setZoomHandler([this](const QRect& rect) { zoomTo(rect); });
    events = new PlotEvents(canvas);
}

void VisMapDialog::setPoints(QCPCurve* layer, const QList<QPointF>& points)
{
    // Given just x and y, the curve takes each point's index as its parameter, so a joined layer
    // runs in list order. An empty list clears the layer.
    QVector<double> x, y;
    for (const QPointF& p : points) {
        x << p.x();
        y << p.y();
    }
    layer->setData(x, y);
}

void VisMapDialog::setScaleBar(const ScaleBar& bar)
{
    // The right end is fixed and the length, in chart pixels, runs to the left: a length of 682
    // ends at 1326 and has its middle at 1667, where the label stands.
    setPoints(scalept, { QPointF(2008, 1496), QPointF(2008 - bar.length, 1496) });
    scaletext->setText(bar.label);
}

void VisMapDialog::setLimitText(const QString& text)
{
    limmag->setText(text);
}

void VisMapDialog::setExpectedText(const QString& text)
{
    expmag->setText(text);
}

void VisMapDialog::setStarLabels(const QList<StarLabel>& labels)
{
    // removeItem() deletes the text item, so the pointers in the list are dead after this loop and
    // must be cleared before new ones are added.
    for (QCPItemText* item : std::as_const(labelItems))
        canvas->removeItem(item);
    labelItems.clear();
    labels_ = labels;
    for (const StarLabel& l : labels) {
        auto* t = new QCPItemText(canvas);
        t->position->setType(QCPItemPosition::ptPlotCoords);
        // Up and to the right of the star, clear of its disc.
        t->position->setCoords(l.x + 18, l.y - 14);
        t->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
        t->setText(l.text);
        t->setColor(l.colour);
        t->setFont(boldFont(8));
        t->setSelectable(false);
        labelItems << t;
    }
}

QString VisMapDialog::labelTipAt(double x, double y, double reach) const
{
    QString tip;
    // Distances are compared squared: a reach of 12 starts at 144, and a point 3 across and 4 down
    // scores 25 and wins. On an exact tie the later label is taken.
    double best = reach * reach;
    for (const StarLabel& l : labels_) {
        // The star and its label both count.
        for (const QPointF p : { QPointF(l.x, l.y), QPointF(l.x + 30, l.y - 24) }) {
            const double d = (p.x() - x) * (p.x() - x) + (p.y() - y) * (p.y() - y);
            if (d <= best) {
                best = d;
                tip = l.tip;
            }
        }
    }
    return tip;
}

bool VisMapDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == canvas && event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const double x = canvas->xAxis->pixelToCoord(help->pos().x());
        const double y = canvas->yAxis->pixelToCoord(help->pos().y());
        // 12 screen pixels, in chart pixels.
        const double reach
            = std::fabs(canvas->xAxis->pixelToCoord(12) - canvas->xAxis->pixelToCoord(0));
        const QString tip = labelTipAt(x, y, reach);
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, canvas);
        // Returning true ends the handling here, so the canvas does not process the tooltip event
        // as well.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void VisMapDialog::resetView()
{
    canvas->xAxis->setRange(0, kChartWidth);
    canvas->yAxis->setRange(0, kChartHeight);
    keepAspect();
}

void VisMapDialog::keepAspect()
{
    const QRect r = canvas->axisRect()->rect();
    // Without an area the divisions below would have a zero divisor; the ranges then wait for a
    // later layout.
    if (r.width() <= 0 || r.height() <= 0)
        return;
    const QCPRange x = canvas->xAxis->range(), y = canvas->yAxis->range();
    // The larger scale is used for both axes, so a range can grow but what was asked for stays in
    // view. A 1000 x 500 area showing 2048 x 1536 has scales 2.048 and 3.072; with 3.072 the x
    // range becomes -512 to 2560 and y stays 0 to 1536. Once both scales agree, another call
    // changes nothing.
    const double perPixel = std::max(x.size() / r.width(), y.size() / r.height());
    canvas->xAxis->setRange(
        x.center() - perPixel * r.width() / 2, x.center() + perPixel * r.width() / 2);
    canvas->yAxis->setRange(
        y.center() - perPixel * r.height() / 2, y.center() + perPixel * r.height() / 2);
}

void VisMapDialog::zoomTo(const QRect& rect)
{
    const QRect area = canvas->axisRect()->rect();
    const QRect r = rect.normalized();
    // A rectangle under 3 screen pixels either way counts as a click rather than a zoom.
    // Normalizing first lets the drag run in any direction.
    if (r.width() < 3 || r.height() < 3 || area.width() <= 0 || area.height() <= 0)
        return;
    // Both edges are converted before setRange() takes effect, so they are read against the range
    // on the screen.
    canvas->xAxis->setRange(
        canvas->xAxis->pixelToCoord(r.left()), canvas->xAxis->pixelToCoord(r.right()));
    canvas->yAxis->setRange(
        canvas->yAxis->pixelToCoord(r.top()), canvas->yAxis->pixelToCoord(r.bottom()));
    keepAspect();
    redraw();
}

void VisMapDialog::redraw()
{
    // A queued replot runs from the event loop, and several requests made before then end in one
    // painting.
    canvas->replot(QCustomPlot::rpQueuedReplot);
}
