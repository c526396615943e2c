/*
 * The new Visual becomes the scroll area's child and is deleted with it.
 */
#include "visual/gui/scrollvisual.h"

ScrollVisual::ScrollVisual(QWidget* parent)
    : QScrollArea(parent)
    , w(new Visual)
{
    setWidget(w);
}
