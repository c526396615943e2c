/*
 * Turns mouse and key releases on a watched widget into clicked(), remembering key presses so that
 * a key release counts only after its own press.
 */
#include "common/gui/clickable.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

ClickFilter::ClickFilter(QWidget* widget)
    : QObject(widget)
{
    // The widget is both parent and watched object, which eventFilter relies on when it compares
    // watched with parent().
    widget->installEventFilter(this);
}

bool ClickFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()) {
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            const auto* widget = static_cast<QWidget*>(watched);
            // The button is not checked, so a right-button release counts too; a release after
            // dragging outside falls through.
            if (widget->rect().contains(mouse->position().toPoint())) {
                emit clicked();
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            pressed_.insert(static_cast<QKeyEvent*>(event)->key());
        } else if (event->type() == QEvent::KeyRelease) {
            if (pressed_.remove(static_cast<QKeyEvent*>(event)->key())) {
                emit clicked();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

ClickFilter* clickable(QWidget* widget)
{
    return new ClickFilter(widget);
}
