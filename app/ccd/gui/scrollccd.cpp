#include "ccd/gui/scrollccd.h"

CCD::CCD(QWidget* parent)
    : QWidget(parent)
{
    setMinimumSize(800, 540);
}

ScrollCCD::ScrollCCD(QWidget* parent)
    : QScrollArea(parent)
    , w(new CCD)
{
    setWidget(w);
}
