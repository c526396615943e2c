#include "planner/gui/scrollplanner.h"

Planner::Planner(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(800, 540);
}

ScrollPlanner::ScrollPlanner(QWidget* parent)
    : QScrollArea(parent)
    , w(new Planner)
{
    setWidget(w);
}
