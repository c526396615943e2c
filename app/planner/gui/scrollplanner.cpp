#include "planner/gui/scrollplanner.h"

Planner::Planner(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(640, 400);
}

ScrollPlanner::ScrollPlanner(QWidget* parent)
    : QScrollArea(parent)
    , w(new Planner)
{
    setWidget(w);
}
