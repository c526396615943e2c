/*
 * Shows a modal dialog with a sorted list of descriptions and an editable code field. The
 * constructor selects the entry matching the given code, picking an entry fills in its code, and
 * "Ok" copies both widgets into `telcode` and `telname` for the caller to read after exec.
 */
#include "config/gui/selector.h"

#include "common/gui/fonts.h"
#include "config/reftables.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {
const QString kUnknown = QStringLiteral("unknown");
}

QStringList SelectorOrder(const QMap<QString, QString>& table)
{
    QStringList descriptions = table.keys();
    // keys() is already in case-sensitive order, and the stable sort keeps that order for
    // descriptions differing only in case.
    std::stable_sort(descriptions.begin(), descriptions.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return descriptions;
}

Selector::Selector(
    const QString& text, const QMap<QString, QString>& table, const QString& code, QWidget* parent)
    : QDialog(parent)
    , telcode(code)
    , list(new QComboBox)
    , codeField(new QLineEdit)
    , okButton(new QPushButton(QStringLiteral("Ok")))
    , table_(table)
{
    setWindowTitle(text + QStringLiteral(" selector"));
    setWindowModality(Qt::ApplicationModal);

    list->setFont(DefaultFont());
    codeField->setFont(DefaultFont());
    okButton->setFont(DefaultFont());
    okButton->setDefault(true);
    auto* label = new QLabel(text);
    label->setFont(DefaultFont());

    list->addItems(SelectorOrder(table));
    // Filling an empty combo box selects its first entry; without this reset, an empty code would
    // come back with that entry's description.
    list->setCurrentIndex(-1);
    if (!code.isEmpty()) {
        codeField->setText(code);
        const auto description = DescriptionForCode(table, code);
        if (description) {
            list->setCurrentText(*description);
        } else {
            // A code outside the table gets an entry of its own, so no real description is shown
            // for it.
            list->addItem(kUnknown);
            list->setCurrentIndex(list->count() - 1);
        }
    }

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(codeField);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(list, &QComboBox::activated, this, &Selector::onActivatedList);
    connect(okButton, &QPushButton::clicked, this, &Selector::button_click_ok);
}

void Selector::onActivatedList(int index)
{
    const QString description = list->itemText(index);
    // An entry that is no key of the table, such as an added "unknown", leaves the code field as
    // it is.
    if (table_.contains(description))
        codeField->setText(table_.value(description));
}

void Selector::button_click_ok()
{
    telcode = codeField->text();
    telname = list->currentText();
    accept();
}
