// Lets a plain widget (usually a line edit) act as a button.
#pragma once

#include <QObject>
#include <QSet>

class QWidget;

// Event filter that reports a click on its widget: a mouse-button release
// inside the widget's rectangle, or the release of a key that was pressed in
// the widget. Those events are consumed; every other event passes through
// unchanged. (A release whose press went elsewhere, such as the Return that
// closed a dialog opened from this widget, reports nothing.)
class ClickFilter : public QObject {
    Q_OBJECT
public:
    explicit ClickFilter(QWidget* widget);

signals:
    void clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSet<int> pressed_;
};

// Attaches a ClickFilter (owned by `widget`) and returns it; connect to its
// clicked() signal.
ClickFilter* clickable(QWidget* widget);
