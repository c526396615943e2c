/*
 * Builds a push button in the default font with auto-default switched off.
 */
#include "common/gui/dialogbutton.h"

#include "common/gui/fonts.h"

QPushButton* DialogButton(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setFont(DefaultFont());
    button->setAutoDefault(false);
    return button;
}
