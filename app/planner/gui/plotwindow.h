// A plot window of the planner: a toolbar with the shared navigation
// ("Home", "Pan", "Zoom", "Save PNG") above one plot. The planner owns it
// as a separate top-level window.
#pragma once

#include <QWidget>

class PlotNavigation;
class QCustomPlot;
class QToolBar;

class PlotWindow : public QWidget {
    Q_OBJECT
public:
    explicit PlotWindow(QWidget* parent);

    QToolBar* toolbar;
    QCustomPlot* plot;
    PlotNavigation* navigation;
};
