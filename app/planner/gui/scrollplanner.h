// The observation planner workspace: a scroll area holding the workspace widget `w`.
// For now the workspace is an empty page; the main window installs it as its
// central widget and uses its class name for the status bar.
#pragma once

#include <QScrollArea>

class Planner : public QWidget {
    Q_OBJECT
public:
    explicit Planner(QWidget* parent = nullptr);
};

class ScrollPlanner : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollPlanner(QWidget* parent = nullptr);

    Planner* w;
};
