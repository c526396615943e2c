// The CCD observation workspace: a scroll area holding the workspace widget `w`.
// For now the workspace is an empty page; the main window installs it as its
// central widget and uses its class name for the status bar.
#pragma once

#include <QScrollArea>

class CCD : public QWidget {
    Q_OBJECT
public:
    explicit CCD(QWidget* parent = nullptr);
};

class ScrollCCD : public QScrollArea {
    Q_OBJECT
public:
    explicit ScrollCCD(QWidget* parent = nullptr);

    CCD* w;
};
