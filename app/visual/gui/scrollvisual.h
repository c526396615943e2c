// The visual observation workspace: a scroll area holding the workspace widget `w`.
// For now the workspace is an empty page; the main window installs it as its
// central widget and uses its class name for the status bar.
#pragma once

#include <QScrollArea>

class Visual : public QWidget {
    Q_OBJECT
public:
    explicit Visual(QWidget* parent = nullptr);
};

class ScrollVisual : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollVisual(QWidget* parent = nullptr);

    Visual* w;
};
