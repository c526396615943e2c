/*
 * Shows a finished comparison as a chart of magnitude against date with the text of differences
 * below it. The constructor does all the work: it converts Julian Dates to axis keys, adds one
 * graph per series, rearranges the plot's layout and then fits the axes. The series must be in
 * place before the axes are rescaled, and the margin is added to the rescaled range. The
 * comparison is read only during construction.
 */
#include "journal/gui/comparisonplot.h"

#include "common/gui/fonts.h"
#include "common/gui/plotcanvas.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <qcustomplot.h>

namespace {

// Seconds since 1970 of a Julian Date, the key of the date axis.
double keyOf(double jd)
{
    // 2440587.5 is the Julian Date of 1970-01-01 0h UT, so JD 2440588.0 becomes 43200 seconds.
    return (jd - 2440587.5) * 86400.0;
}

// Adds one graph, which also enters the legend even when it has no points. With `line` the marks
// are smaller and joined; without it they stand alone, as single observations do.
void addSeries(QCustomPlot* plot, const QString& name, const QList<MagPoint>& points,
    const QColor& colour, QCPScatterStyle::ScatterShape shape, bool line = false)
{
    QCPGraph* g = plot->addGraph();
    g->setName(name);
    QVector<double> x, y;
    for (const MagPoint& p : points) {
        x << keyOf(p.jd);
        y << p.mag;
    }
    g->setData(x, y);
    g->setPen(line ? QPen(colour, 1.0) : QPen(colour));
    g->setLineStyle(line ? QCPGraph::lsLine : QCPGraph::lsNone);
    g->setScatterStyle(QCPScatterStyle(shape, colour, line ? 5 : 8));
}

// Julian Dates turn at noon, so the half day puts night 2459051 at 2459051.5, 0h UT on 2020 July
// 21.
QList<MagPoint> medianPoints(const QList<NightMedian>& medians)
{
    QList<MagPoint> out;
    for (const NightMedian& m : medians)
        out << MagPoint { double(m.night) + 0.5, m.median };
    return out;
}

} // namespace

ComparisonPlot::ComparisonPlot(const CometComparison& c, const QString& note, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Comparison plot ") + c.comet);
    setFont(DefaultFont());
    auto* layout = new QVBoxLayout(this);
    toolbar = new QToolBar(this);
    layout->addWidget(toolbar);
    plot = new QCustomPlot(this);
    plot->setMinimumSize(980, 460);
    layout->addWidget(plot, 1);

    // The others' series come first because later graphs are drawn over earlier ones, which keeps
    // the own points visible.
    addSeries(plot, QStringLiteral("Others, visual (nightly median)"), medianPoints(c.othersVisual),
        QColor(150, 150, 150), QCPScatterStyle::ssDisc, true);
    addSeries(plot, QStringLiteral("Others, CCD (nightly median)"), medianPoints(c.othersCcd),
        QColor(120, 170, 230), QCPScatterStyle::ssDisc, true);
    addSeries(
        plot, QStringLiteral("Own visual m1"), c.ownVisual, Qt::red, QCPScatterStyle::ssSquare);
    addSeries(plot, QStringLiteral("Own CCD m1"), c.ownCcd, Qt::blue, QCPScatterStyle::ssCircle);
    addSeries(plot, QStringLiteral("Own CCD, aperture of the visual coma"), c.ownCcdComa,
        QColor(0, 130, 0), QCPScatterStyle::ssDiamond);
    addSeries(plot, QStringLiteral("Own CCD, 10\" radius"), c.ownCcd10, QColor(200, 120, 0),
        QCPScatterStyle::ssTriangle);
    addSeries(plot, QStringLiteral("Own CCD, 1' radius"), c.ownCcd60, QColor(130, 0, 160),
        QCPScatterStyle::ssTriangleInverted);

    QSharedPointer<QCPAxisTickerDateTime> ticker(new QCPAxisTickerDateTime);
    ticker->setDateTimeFormat(QStringLiteral("yyyy/MM/dd"));
    // The keys are UT seconds; in local time a point near midnight could be labelled with the
    // neighbouring date.
    ticker->setDateTimeSpec(Qt::UTC);
    plot->xAxis->setTicker(ticker);
    plot->xAxis->setLabel(QStringLiteral("Date (UT)"));
    plot->yAxis->setLabel(QStringLiteral("Magnitude"));
    // Brighter objects have smaller magnitudes, so the reversed axis puts them at the top.
    plot->yAxis->setRangeReversed(true);
    // The legend beside the axes, where it hides no point.
    plot->legend->setVisible(true);
    plot->legend->setFont(DefaultFont());
    auto* side = new QCPLayoutGrid;
    plot->plotLayout()->addElement(0, 1, side);
    // The legend sits in the axis rect's inset layout by default; take() releases it without
    // deleting it, so it can move to the side column.
    plot->axisRect()->insetLayout()->take(plot->legend);
    side->addElement(0, 0, plot->legend);
    side->addElement(1, 0, new QCPLayoutElement(plot)); // pushes the legend up
    side->setRowStretchFactors({ 0.01, 1.0 });
    plot->plotLayout()->setColumnStretchFactor(1, 0.001);
    // The new row shifts chart and legend down to row 1. The legend column was placed at row 0
    // above, so this has to come after it.
    plot->plotLayout()->insertRow(0);
    plot->plotLayout()->addElement(0, 0,
        new QCPTextElement(
            plot, QStringLiteral("%1: own and other observers' magnitudes").arg(c.comet)));
    plot->rescaleAxes();
    // A margin round the points, and room when there is only one.
    for (QCPAxis* axis : { plot->xAxis, plot->yAxis }) {
        QCPRange r = axis->range();
        // Five percent on either side: a span of ten days gains half a day at each end. The
        // reversed magnitude axis still has its smaller number as `lower`.
        const double pad = r.size() > 0 ? r.size() * 0.05 : (axis == plot->xAxis ? 86400.0 : 0.5);
        axis->setRange(r.lower - pad, r.upper + pad);
    }
    plot->replot();
    navigation = new PlotNavigation(plot, toolbar, this);
    navigation->setSaveCaption(QStringLiteral("Save PNG"));

    differences = new QPlainTextEdit;
    differences->setReadOnly(true);
    differences->setLineWrapMode(QPlainTextEdit::NoWrap);
    QString text = c.differences.isEmpty()
        ? QStringLiteral("No own observation of %1 in the journal.").arg(c.comet)
        : c.differences.join(QLatin1Char('\n'));
    if (!note.isEmpty())
        text += QStringLiteral("\n") + note;
    differences->setPlainText(text);
    differences->setFixedHeight(120);
    layout->addWidget(differences);

    auto* buttons = new QHBoxLayout;
    saveButton = new QPushButton(QStringLiteral("Save PNG"));
    auto* close = new QPushButton(QStringLiteral("Close"));
    for (QPushButton* b : { saveButton, close }) {
        // Buttons in a dialog are auto-default, so Enter would otherwise press one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->insertStretch(0, 1);
    layout->addLayout(buttons);
    connect(saveButton, &QPushButton::clicked, this, &ComparisonPlot::savePng);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

// Serves the button, where the returned string is ignored, and direct callers, who get the result
// of SavePlotAs.
QString ComparisonPlot::savePng()
{
    return SavePlotAs(plot, QStringLiteral("Save PNG"));
}
