/*
 * Builds a two-column form one row at a time; each add method appends a row and returns its widget
 * so the caller can read it or connect to it.
 */
#include "config/gui/generaltab.h"

#include "common/gui/dialogbutton.h"
#include "common/gui/fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QLabel* Label(const QString& text)
{
    auto* label = new QLabel(text);
    label->setFont(DefaultFont());
    return label;
}
} // namespace

GeneralTab::GeneralTab(QWidget* parent)
    : QWidget(parent)
    , form_(new QFormLayout(this))
{
}

QLineEdit* GeneralTab::addField(const QString& label, const QString& value)
{
    // Created without a parent: addRow hands it to this widget, which then deletes it.
    auto* field = new QLineEdit(value);
    field->setFont(DefaultFont());
    form_->addRow(Label(label), field);
    return field;
}

QComboBox* GeneralTab::addChoice(const QString& label, const QStringList& entries, int current)
{
    auto* choice = new QComboBox;
    choice->setFont(DefaultFont());
    choice->addItems(entries);
    // An index outside the entries, such as -1, falls back to the first entry.
    choice->setCurrentIndex(current >= 0 && current < entries.size() ? current : 0);
    form_->addRow(Label(label), choice);
    return choice;
}

QCheckBox* GeneralTab::addCheck(const QString& label, bool checked)
{
    auto* check = new QCheckBox;
    check->setChecked(checked);
    form_->addRow(Label(label), check);
    return check;
}

QPushButton* GeneralTab::addButton(const QString& text)
{
    QPushButton* button = DialogButton(text);
    // Added without a label, the button spans both columns.
    form_->addRow(button);
    return button;
}
