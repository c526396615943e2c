#include "ccd/gui/scrollccd.h"

CCD::CCD(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(640, 400);
}

ScrollCCD::ScrollCCD(QWidget* parent)
    : QScrollArea(parent)
    , w(new CCD)
{
    setWidget(w);
}
