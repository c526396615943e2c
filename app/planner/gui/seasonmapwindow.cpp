/*
 * Draws a season map as a small image with one pixel per comet and week, stretched over a plot
 * measured in days and rows. The constructor colours the pixels through SeasonCellColour, places
 * the image and labels the axes with months and designations. Afterwards mouse moves reach
 * showTip, which converts the pixel position to plot coordinates and lets cellText look up the
 * cell. The window keeps its own copy of the map, since the tooltips need it after the caller's
 * map is gone.
 */
#include "planner/gui/seasonmapwindow.h"

#include "common/gui/plotcanvas.h"

#include <QLayout>
#include <QScrollArea>
#include <QToolBar>
#include <QToolTip>
#include <qcustomplot.h>

#include <cmath>

QColor SeasonCellColour(const EphemRow& cell, const PlannerLimits& limits)
{
    const CellColour c = SeasonColour(cell, limits);
    switch (c.kind) {
    case CellColour::NoDarkness:
        return QColor(0xd3, 0xd3, 0xd3); // light grey
    case CellColour::NotShown:
        return Qt::white;
    case CellColour::Shown:
        break;
    }
    // fromHsvF expects a hue from 0 to 1, so degrees are divided by 360: 240 becomes 0.667, which
    // is blue, and 0 is red.
    return QColor::fromHsvF(c.hue / 360.0, 1.0, c.value);
}

SeasonMapWindow::SeasonMapWindow(
    QWidget* parent, const QString& siteName, const SeasonMap& map, const PlannerLimits& limits)
    : PlotWindow(parent)
    , map_(map)
    , limits_(limits)
{
    const int weeks = static_cast<int>(map.dates.size());
    const int rows = static_cast<int>(map.rows.size());
    setWindowTitle(QStringLiteral("Season map ") + siteName + QStringLiteral(" from ")
        + map.dates.value(0).toString(QStringLiteral("yyyy/M/d")));

    // Many comets: the plot grows 18 pixels a row inside a scroll area.
    layout()->removeWidget(plot);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setWidget(plot);
    layout()->addWidget(scroll);
    // For 40 comets this gives 820 pixels. For 60 it gives 1180, more than the window's limit of
    // 900, and the scroll area takes over.
    const int plotHeight = 18 * rows + 100;
    plot->setMinimumHeight(plotHeight);
    resize(1100, std::min(900, plotHeight + toolbar->sizeHint().height() + 12));

    // At least one row is kept, because a QImage of height 0 would be a null image. The loops
    // below expect each comet to have a cell for every date.
    cells = QImage(weeks, std::max(rows, 1), QImage::Format_RGB32);
    cells.fill(Qt::white);
    for (int r = 0; r < rows; ++r)
        for (int w = 0; w < weeks; ++w)
            cells.setPixelColor(w, r, SeasonCellColour(map.rows[r].cells[w], limits));

    plot->plotLayout()->insertRow(0);
    auto* title = new QCPTextElement(plot,
        QStringLiteral("Hue: magnitude (red at limit - 8 or brighter, blue at the limit); "
                       "brightness: altitude (full from 60°); grey: no darkness; white: below a "
                       "limit"),
        font());
    plot->plotLayout()->addElement(0, 0, title);

    const double days = 7.0 * weeks;
    auto* image = new QCPItemPixmap(plot);
    image->setPixmap(QPixmap::fromImage(cells));
    // The fast transformation keeps cell borders sharp; a smooth one would blend neighbouring
    // colours into values that belong to no cell.
    image->setScaled(true, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    image->topLeft->setCoords(0, 0);
    image->bottomRight->setCoords(days, rows);

    // Month axis: the first day of every month inside the map.
    auto months = QSharedPointer<QCPAxisTickerText>::create();
    const QDate start = map.dates.value(0).date();
    // Starts at the first of the starting month, which the test below drops if it lies before the
    // start. From 15 March 2024 the first tick is "Apr 2024" at day 17, then "May" at day 47; the
    // year appears again in January.
    for (QDate d(start.year(), start.month(), 1); start.daysTo(d) <= days; d = d.addMonths(1)) {
        if (d >= start)
            months->addTick(start.daysTo(d),
                d.month() == 1 || d == QDate(start.year(), start.month(), 1).addMonths(1)
                    ? d.toString(QStringLiteral("MMM yyyy"))
                    : d.toString(QStringLiteral("MMM")));
    }
    plot->xAxis->setTicker(months);
    plot->xAxis->setRange(0, days);
    plot->xAxis->grid()->setVisible(true);

    auto designations = QSharedPointer<QCPAxisTickerText>::create();
    // Row r covers y from r to r + 1, so the half centres the designation on its row.
    for (int r = 0; r < rows; ++r)
        designations->addTick(r + 0.5, map.rows[r].destig);
    plot->yAxis->setTicker(designations);
    plot->yAxis->setRange(0, rows);
    plot->yAxis->setRangeReversed(true); // first comet at the top
    plot->yAxis->grid()->setVisible(false);

    // Without tracking, moves would be reported only while a mouse button is held.
    plot->setMouseTracking(true);
    connect(plot, &QCustomPlot::mouseMove, this, &SeasonMapWindow::showTip);
    navigation->storeHome();
    plot->replot();
}

QString SeasonMapWindow::cellText(double x, double y) const
{
    // Rounding down comes before the cast because a cast cuts towards zero: x = -3 would give week
    // 0, but floor gives -1, which is rejected. x = 15 gives 2, the third week.
    const int w = static_cast<int>(std::floor(x / 7.0));
    const int r = static_cast<int>(std::floor(y));
    if (w < 0 || w >= map_.dates.size() || r < 0 || r >= map_.rows.size())
        return {};
    const EphemRow& cell = map_.rows[r].cells[w];
    const QString head = map_.rows[r].destig + u'\n';
    // A cell with a result shows its own local time; the others have none to show and use the date
    // of their column.
    switch (cell.outcome) {
    case RowOutcome::Row:
        return head + cell.local.toString(QStringLiteral("yyyy-MM-dd HH:mm"))
            + QStringLiteral(" local\naltitude %1°, magnitude %2")
                  .arg(cell.alt, 0, 'f', 1)
                  .arg(cell.mag, 0, 'f', 1);
    case RowOutcome::NoDarkness:
        return head + map_.dates[w].toString(QStringLiteral("yyyy-MM-dd"))
            + QStringLiteral(": no darkness");
    default:
        return head + map_.dates[w].toString(QStringLiteral("yyyy-MM-dd"))
            + QStringLiteral(": below a limit");
    }
}

void SeasonMapWindow::showTip(QMouseEvent* event)
{
    // The position is in pixels of the plot, and pixelToCoord uses the current axis ranges, so the
    // tips stay right after panning or zooming. QToolTip needs the global position instead.
    const QPointF at = event->position();
    const QString text
        = cellText(plot->xAxis->pixelToCoord(at.x()), plot->yAxis->pixelToCoord(at.y()));
    if (text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(event->globalPosition().toPoint(), text, plot);
}
