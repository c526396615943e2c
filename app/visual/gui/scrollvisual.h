// The visual observation workspace as the main window installs it: a scroll
// area holding the workspace widget `w`.
#pragma once

#include "visual/gui/visualwindow.h"

#include <QScrollArea>

class ScrollVisual : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollVisual(QWidget* parent = nullptr);

    Visual* w;
};
