// Lets a plain widget (usually a line edit) act as a button.
#pragma once

#include <QObject>

class QWidget;

// Event filter that reports a click on its widget: a mouse-button release
// inside the widget's rectangle, or any key release. Those events are
// consumed; every other event passes through unchanged.
class ClickFilter : public QObject {
    Q_OBJECT
public:
    explicit ClickFilter(QWidget* widget);

signals:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// Attaches a ClickFilter (owned by `widget`) and returns it; connect to its
// clicked() signal.
ClickFilter* clickable(QWidget* widget);
