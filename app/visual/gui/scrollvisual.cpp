#include "visual/gui/scrollvisual.h"

Visual::Visual(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(640, 400);
}

ScrollVisual::ScrollVisual(QWidget* parent)
    : QScrollArea(parent)
    , w(new Visual)
{
    setWidget(w);
}
