// The season map: one row per comet, one column per week, each cell coloured
// by the comet's magnitude (hue) and height (brightness) at its best moment,
// light grey for nights without darkness and white where a limit is not
// met; a tooltip gives the cell's local date, time, altitude and magnitude.
#pragma once

#include "planner/gui/plotwindow.h"
#include "planner/seasonmap.h"

#include <QImage>

class QMouseEvent;

class SeasonMapWindow : public PlotWindow {
    Q_OBJECT
public:
    SeasonMapWindow(QWidget* parent, const QString& siteName, const SeasonMap& map,
        const PlannerLimits& limits);

    // The text of the cell under plot coordinates (x days from the start, y
    // rows from the top); empty outside the map.
    QString cellText(double x, double y) const;

    QImage cells; // one pixel per cell: weeks x comets

private:
    void showTip(QMouseEvent* event);

    SeasonMap map_;
    PlannerLimits limits_;
};

// The colour of a cell as painted.
QColor SeasonCellColour(const EphemRow& cell, const PlannerLimits& limits);
