#include "visual/gui/scrollvisual.h"

Visual::Visual(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(800, 540);
}

ScrollVisual::ScrollVisual(QWidget* parent)
    : QScrollArea(parent)
    , w(new Visual)
{
    setWidget(w);
}
