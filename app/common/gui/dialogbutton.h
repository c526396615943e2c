// Push buttons of the program's dialogs.
#pragma once

#include <QPushButton>

// A button in the default font that Return in a line edit does not press
// (dialogs here are filled in field by field; Return must not trigger
// "Add", "Save" or "Delete").
QPushButton* DialogButton(const QString& text, QWidget* parent = nullptr);
