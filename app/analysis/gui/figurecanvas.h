// The plot canvases of the analyzer: a QCustomPlot with the drawing the
// light curve and the MPC selection need (marker shapes, line styles,
// colour names, a reversed magnitude axis, slanted date labels, a legend of
// formula lines), and the two canvases LightCurve and MPCCanavas.
#pragma once

#include <QList>
#include <QPainterPath>
#include <QString>
#include <qcustomplot.h>

// The marker letters drawn as distinct shapes: the 15 of Markers() and the
// thin "x" and "+".
QStringList MarkerLetters();
// The outline of a marker letter in a box of -3..3 (the unit QCustomPlot
// scales custom scatter paths by); a circle for an unknown letter. "x" and
// "+" are strokes, the others filled outlines.
QPainterPath MarkerPath(const QString& letter);
// Scatter style of a marker letter, `size` pixels across.
QCPScatterStyle MarkerStyle(const QString& letter, double size, const QColor& color);
// Pen style of a line style text: "-" solid, "--" dashed, ":" dotted,
// "-." dash-dot.
Qt::PenStyle LineStyle(const QString& style);
// The colour of a colour name ("darkslategrey", "lightsalmon"); black for
// an unknown name.
QColor NamedColor(const QString& name);

class FigureCanvas : public QCustomPlot {
    Q_OBJECT
public:
    explicit FigureCanvas(QWidget* parent = nullptr);

    // Removes every plottable, item and legend entry; grid on.
    void clearFigure();
    // Markers without lines; returns the graph.
    QCPGraph* addPoints(const QList<double>& x, const QList<double>& y, const QString& marker,
        const QString& color, double size);
    // A line through the points in their order (x need not be sorted).
    QCPCurve* addLine(const QList<double>& x, const QList<double>& y, const QString& color,
        const QString& style, double width);
    // A vertical line at x from y0 to y1.
    QCPItemLine* addVerticalLine(
        double x, double y0, double y1, const QString& color, const QString& style, double width);
    // A legend entry: a black line of the given style and width.
    void addLegendLine(const QString& label, const QString& style, double width = 2.0);
    // A text in the middle of the plot area.
    void addMessage(const QString& text);
    // x axis of date keys (seconds since 1970 UTC) with slanted labels,
    // or plain numbers.
    void setDateAxis(bool dates);
    // The magnitude axis from the bright to the faint limit, growing
    // downwards.
    void setMagnitudeRange(double faint, double bright);
    void setTitle(const QString& title, int pointSize);
    void setAxisLabels(const QString& x, const QString& y, int pointSize);

    QCPTextElement* title = nullptr;
    QCPItemText* message = nullptr;
};

// The light-curve canvas: 500 x 400 pixels (5 by 4 inches at 100 dots per
// inch), light grey figure and plot area, focus on click.
class LightCurve : public FigureCanvas {
    Q_OBJECT
public:
    explicit LightCurve(QWidget* parent = nullptr);
};

// The MPC selection canvas: the same size, default colours, expanding.
class MPCCanavas : public FigureCanvas {
    Q_OBJECT
public:
    explicit MPCCanavas(QWidget* parent = nullptr);
};
