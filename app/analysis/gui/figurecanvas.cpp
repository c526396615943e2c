/*
 * Turns marker letters, line style codes and colour names into Qt and QCustomPlot objects, and
 * wraps a plot in helpers that add points, lines, legend entries and messages. MarkerPath draws a
 * shape at a base size, MarkerStyle adds pen, fill and scale, and addPoints applies the result to
 * a graph. The plot owns what the add methods return, and clearFigure deletes it, so such pointers
 * must not be kept past that call. None of the methods calls replot, so changes show at the next
 * replot.
 */
#include "analysis/gui/figurecanvas.h"

#include "config/reftables.h"

#include <cmath>
#include <numbers>

QStringList MarkerLetters()
{
    QStringList letters;
    for (const auto& marker : Markers())
        letters << marker.first;
    // These two are appended to the table's letters; MarkerPath draws them as open strokes, not
    // filled shapes.
    return letters << QStringLiteral("x") << QStringLiteral("+");
}

namespace {

// A regular polygon of `corners` corners on radius `r`, the first at
// `startDeg` (0 = up, clockwise on screen).
QPainterPath polygon(int corners, double r, double startDeg)
{
    QPolygonF points;
    for (int i = 0; i < corners; ++i) {
        const double a = (startDeg + 360.0 * i / corners) * std::numbers::pi / 180.0;
        // The minus sign is there because y grows downward on screen. With 3 corners, radius 3 and
        // start 0 the points are (0, -3), (2.6, 1.5) and (-2.6, 1.5): a triangle pointing up.
        points << QPointF(r * std::sin(a), -r * std::cos(a));
    }
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

QPainterPath star(double outer, double inner)
{
    QPolygonF points;
    // Ten points 36 degrees apart alternate between the outer and inner radius, starting with a
    // tip at the top.
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = 36.0 * i * std::numbers::pi / 180.0;
        points << QPointF(r * std::sin(a), -r * std::cos(a));
    }
    QPainterPath path;
    path.addPolygon(points);
    path.closeSubpath();
    return path;
}

// A filled plus of arms `w` wide, turned by `deg`.
QPainterPath thickPlus(double r, double w, double deg)
{
    // Twelve corners clockwise from the top arm. They run from -w to w, so w = 1 gives arms 2
    // units across.
    QPolygonF points = { { -w, -r }, { w, -r }, { w, -w }, { r, -w }, { r, w }, { w, w }, { w, r },
        { -w, r }, { -w, w }, { -r, w }, { -r, -w }, { -w, -w } };
    QPainterPath path;
    path.addPolygon(QTransform().rotate(deg).map(points));
    path.closeSubpath();
    return path;
}

} // namespace

QPainterPath MarkerPath(const QString& letter)
{
    // QCustomPlot scales a custom path by size / 6, so a radius of 3 makes a marker about `size`
    // pixels across.
    const double r = 3.0;
    QPainterPath path;
    if (letter == u"v")
        return polygon(3, r, 180);
    if (letter == u"^")
        return polygon(3, r, 0);
    if (letter == u"<")
        return polygon(3, r, 270);
    if (letter == u">")
        return polygon(3, r, 90);
    // Starting half a step (45 / 2 degrees) round gives the octagon a flat top.
    if (letter == u"8")
        return polygon(8, r, 22.5);
    if (letter == u"s") {
        path.addRect(QRectF(-2.6, -2.6, 5.2, 5.2));
        return path;
    }
    if (letter == u"p")
        return polygon(5, r, 0);
    if (letter == u"*")
        return star(r * 1.15, r * 0.45);
    if (letter == u"h")
        return polygon(6, r, 0);
    if (letter == u"H")
        return polygon(6, r, 30);
    if (letter == u"D")
        return polygon(4, r, 0);
    if (letter == u"d") {
        QPolygonF thin = { { 0, -r }, { 1.8, 0 }, { 0, r }, { -1.8, 0 } };
        path.addPolygon(thin);
        path.closeSubpath();
        return path;
    }
    if (letter == u"P")
        return thickPlus(r, 1.0, 0);
    if (letter == u"X")
        return thickPlus(r * 1.2, 1.0, 45);
    // Two separate strokes enclose no area, so MarkerStyle must draw this shape and "+" with the
    // pen alone.
    if (letter == u"x") {
        path.moveTo(-2.5, -2.5);
        path.lineTo(2.5, 2.5);
        path.moveTo(-2.5, 2.5);
        path.lineTo(2.5, -2.5);
        return path;
    }
    if (letter == u"+") {
        path.moveTo(-r, 0);
        path.lineTo(r, 0);
        path.moveTo(0, -r);
        path.lineTo(0, r);
        return path;
    }
    // A letter not matched above, an empty one included, becomes a circle.
    path.addEllipse(QPointF(0, 0), r, r);
    return path;
}

QCPScatterStyle MarkerStyle(const QString& letter, double size, const QColor& color)
{
    const bool stroke = letter == u"x" || letter == u"+";
    QPen pen(color);
    // Cancels the scaling for stroke markers: at size 12 the width is 0.75, drawn twice as large,
    // so 1.5 at any size. Size must not be zero here. Filled markers take a cosmetic hairline
    // instead, which does not scale.
    pen.setWidthF(stroke ? 1.5 * 6.0 / size : 0.0); // drawn scaled by size / 6
    pen.setCosmetic(!stroke);
    return QCPScatterStyle(
        MarkerPath(letter), pen, stroke ? QBrush(Qt::NoBrush) : QBrush(color), size);
}

Qt::PenStyle LineStyle(const QString& style)
{
    if (style == u"--")
        return Qt::DashLine;
    if (style == u":")
        return Qt::DotLine;
    if (style == u"-.")
        return Qt::DashDotLine;
    // Unknown styles fall through to a solid line.
    return Qt::SolidLine;
}

QColor NamedColor(const QString& name)
{
    // Trimming and lower case let table entries vary in spacing and case. A name Qt does not know
    // gives black, so callers always get a valid colour.
    const QColor color = QColor::fromString(name.trimmed().toLower());
    return color.isValid() ? color : QColor(Qt::black);
}

FigureCanvas::FigureCanvas(QWidget* parent)
    : QCustomPlot(parent)
{
    // Keeps data graphs out of the legend; only addLegendLine puts entries there.
    setAutoAddPlottableToLegend(false);
    setAntialiasedElements(QCP::aePlottables | QCP::aeItems);
    setFocusPolicy(Qt::ClickFocus);
    resize(500, 400);
    setMinimumSize(300, 240);
    // The axis rectangle occupies row 0 at first. The inserted row pushes it down and leaves an
    // empty cell for the title.
    plotLayout()->insertRow(0);
    title = new QCPTextElement(this, QString(), QFont(QStringLiteral("Arial"), 10));
    plotLayout()->addElement(0, 0, title);
    legend->setVisible(false);
    legend->setFont(QFont(QStringLiteral("Arial"), 8));
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    for (QCPAxis* axis : { xAxis, yAxis }) {
        axis->setTickLabelFont(QFont(QStringLiteral("Arial"), 8));
        axis->grid()->setVisible(true);
    }
}

void FigureCanvas::clearFigure()
{
    clearPlottables();
    clearItems();
    // clearItems has just deleted the text item, so the pointer must not survive it. Title, axis
    // labels, ranges and ticker are kept.
    message = nullptr;
    legend->clearItems();
    legend->setVisible(false);
    for (QCPAxis* axis : { xAxis, yAxis })
        axis->grid()->setVisible(true);
}

QCPGraph* FigureCanvas::addPoints(const QList<double>& x, const QList<double>& y,
    const QString& marker, const QString& color, double size)
{
    QCPGraph* graph = addGraph();
    graph->setLineStyle(QCPGraph::lsNone);
    graph->setScatterStyle(MarkerStyle(marker, size, NamedColor(color)));
    // x and y pair up by index and should have equal lengths. The graph sorts its data by x, which
    // does not matter here as no line joins the points.
    graph->setData(QVector<double>(x.begin(), x.end()), QVector<double>(y.begin(), y.end()));
    return graph;
}

QCPCurve* FigureCanvas::addLine(const QList<double>& x, const QList<double>& y,
    const QString& color, const QString& style, double width)
{
    // A curve, unlike a graph, joins the points in the order given, so the line may run back in x.
    auto* curve = new QCPCurve(xAxis, yAxis);
    QPen pen(NamedColor(color), width, LineStyle(style));
    curve->setPen(pen);
    curve->setData(QVector<double>(x.begin(), x.end()), QVector<double>(y.begin(), y.end()));
    return curve;
}

QCPItemLine* FigureCanvas::addVerticalLine(
    double x, double y0, double y1, const QString& color, const QString& style, double width)
{
    auto* line = new QCPItemLine(this);
    line->setPen(QPen(NamedColor(color), width, LineStyle(style)));
    line->start->setCoords(x, y0);
    line->end->setCoords(x, y1);
    return line;
}

void FigureCanvas::addLegendLine(const QString& label, const QString& style, double width)
{
    // This graph gets no data and draws nothing in the plot; it exists to give the legend a line
    // sample and a name.
    QCPGraph* entry = addGraph();
    entry->setPen(QPen(Qt::black, width, LineStyle(style)));
    entry->setName(label);
    entry->addToLegend();
    legend->setVisible(true);
}

void FigureCanvas::addMessage(const QString& text)
{
    message = new QCPItemText(this);
    // Ratios of the axis rectangle keep the text centred whatever the axis ranges are.
    message->position->setType(QCPItemPosition::ptAxisRectRatio);
    message->position->setCoords(0.5, 0.5);
    message->setFont(QFont(QStringLiteral("Arial"), 10));
    message->setText(text);
}

void FigureCanvas::setDateAxis(bool dates)
{
    if (dates) {
        QSharedPointer<QCPAxisTickerDateTime> ticker(new QCPAxisTickerDateTime);
        ticker->setDateTimeFormat(QStringLiteral("yyyy-MM-dd"));
        // Keys are seconds in UTC; labels in local time could show the neighbouring day.
        ticker->setTimeZone(QTimeZone::utc());
        xAxis->setTicker(ticker);
        xAxis->setTickLabelRotation(30);
    } else {
        // A fresh plain ticker is needed, or numbers such as days would still be labelled as
        // dates.
        xAxis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
        xAxis->setTickLabelRotation(0);
    }
}

void FigureCanvas::setMagnitudeRange(double faint, double bright)
{
    // Smaller magnitudes are brighter and belong at the top. Faint 12 and bright 5 give the range
    // 5 to 12 with 5 uppermost.
    yAxis->setRangeReversed(true);
    yAxis->setRange(bright, faint);
}

void FigureCanvas::setTitle(const QString& text, int pointSize)
{
    title->setText(text);
    title->setFont(QFont(QStringLiteral("Arial"), pointSize));
}

void FigureCanvas::setAxisLabels(const QString& x, const QString& y, int pointSize)
{
    const QFont font(QStringLiteral("Arial"), pointSize);
    xAxis->setLabel(x);
    yAxis->setLabel(y);
    xAxis->setLabelFont(font);
    yAxis->setLabelFont(font);
}

LightCurve::LightCurve(QWidget* parent)
    : FigureCanvas(parent)
{
    const QColor grey = NamedColor(QStringLiteral("lightgray"));
    setBackground(grey);
    axisRect()->setBackground(grey);
    // Slightly lighter than the grey background, so the legend box stands out.
    legend->setBrush(QBrush(grey.lighter(108)));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

MPCCanavas::MPCCanavas(QWidget* parent)
    : FigureCanvas(parent)
{
    // Expanding lets this canvas take spare room in a layout, where LightCurve merely prefers its
    // own size.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}
