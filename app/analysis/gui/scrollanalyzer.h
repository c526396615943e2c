// The light-curve analyzer workspace: a scroll area holding the workspace widget `w`.
// For now the workspace is an empty page; the main window installs it as its
// central widget and uses its class name for the status bar.
#pragma once

#include <QScrollArea>

class Analyzer : public QWidget {
    Q_OBJECT
public:
    explicit Analyzer(QWidget* parent = nullptr);
};

class ScrollAnalyzer : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollAnalyzer(QWidget* parent = nullptr);

    Analyzer* w;
};
