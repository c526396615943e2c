/*
 * Edits one category's records, in a list owned by the caller, through a form beside a list of
 * names. Selecting a row copies its record into the form, Add appends a record in memory, and Save
 * checks the form before storing it and writing the whole file. `current_` ties the form to a
 * record, and refill keeps it in step with the visible list. Telescopes add two exclusive form
 * modes, and some code fields open a Selector when clicked.
 */
#include "config/gui/settingstab.h"

#include "common/dialogs.h"
#include "common/gui/clickable.h"
#include "common/gui/dialogbutton.h"
#include "common/gui/fonts.h"
#include "config/gui/fieldcheck.h"
#include "config/gui/selector.h"
#include "config/reftables.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kNew = QStringLiteral("new");
// Must equal the entry Selector adds for a code missing from its table, as openSelector compares
// the returned description with it.
const QString kUnknown = QStringLiteral("unknown");

// Telescope fields switched by the form modes.
constexpr int kFocal = 3;
constexpr int kZoom = 4;
constexpr int kFixedField = 5;
// Camera fields filled by the selectors.
constexpr int kCameraCode = 1;
constexpr int kChipName = 2;
constexpr int kChipCode = 3;
// Telescope type field.
constexpr int kTelescopeType = 1;

} // namespace

// `records` is kept as a pointer and changed in place, so it must outlive the tab.
SettingsTab::SettingsTab(const QString& category, RecordList* records, QWidget* parent)
    : QWidget(parent)
    , list(new QListWidget)
    , addButton(DialogButton(QStringLiteral("Add")))
    , saveButton(DialogButton(QStringLiteral("Save")))
    , removeButton(DialogButton(QStringLiteral("Remove")))
    , category_(category)
    , records_(records)
    , width_(RecordWidth(category))
{
    list->setFont(DefaultFont());
    auto* form = new QFormLayout;
    const QStringList tips = EquipmentTips(category);
    for (const QString& label : EquipmentLabels(category)) {
        auto* field = new QLineEdit;
        field->setFont(DefaultFont());
        field->setToolTip(tips.value(fields.size()));
        auto* caption = new QLabel(label);
        caption->setToolTip(field->toolTip());
        caption->setFont(DefaultFont());
        form->addRow(caption, field);
        fields << field;
    }
    auto* top = new QHBoxLayout;
    top->addWidget(list);
    top->addLayout(form);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton);
    buttons->addWidget(saveButton);
    buttons->addWidget(removeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    connect(list, &QListWidget::currentRowChanged, this, &SettingsTab::onActivatedList);
    connect(addButton, &QPushButton::clicked, this, &SettingsTab::button_click_add);
    connect(saveButton, &QPushButton::clicked, this, &SettingsTab::button_click_save);
    connect(removeButton, &QPushButton::clicked, this, &SettingsTab::button_click_remove);

    if (category_ == QLatin1String("telescope")) {
        connect(clickable(fields[kFocal]), &ClickFilter::clicked, this, &SettingsTab::FEnabler);
        connect(clickable(fields[kZoom]), &ClickFilter::clicked, this, &SettingsTab::FDisabler);
        connect(clickable(fields[kTelescopeType]), &ClickFilter::clicked, this,
            [this] { openSelector(kTelescopeType); });
    } else if (category_ == QLatin1String("camera")) {
        connect(clickable(fields[kCameraCode]), &ClickFilter::clicked, this,
            [this] { openSelector(kCameraCode); });
        connect(clickable(fields[kChipCode]), &ClickFilter::clicked, this,
            [this] { openSelector(kChipCode); });
    }

    if (category_ == QLatin1String("telescope"))
        FEnabler(); // the starting mode, until a record says otherwise
    refill(records_->isEmpty() ? -1 : 0);
    // refill mutes the selection signal, so the first record has to be shown here explicitly.
    if (current_ >= 0) {
        showRecord(current_);
        followMode(records_->at(current_));
    }
}

QStringList SettingsTab::formFields() const
{
    QStringList texts;
    for (const QLineEdit* field : fields)
        texts << field->text();
    return texts;
}

// Rebuilding the list changes its current row, which would call onActivatedList and overwrite
// `current_` and the form. The flag blocks that, and callers decide whether to call showRecord.
// `current` is a valid row, or -1 for none.
void SettingsTab::refill(int current)
{
    refilling_ = true;
    list->clear();
    for (const QStringList& record : *records_)
        list->addItem(record.value(0));
    current_ = current;
    list->setCurrentRow(current);
    refilling_ = false;
}

// Missing fields read as empty: an older 4-field telescope record leaves zoom and fixed field
// blank.
void SettingsTab::showRecord(int row)
{
    const QStringList record = records_->value(row);
    for (int i = 0; i < fields.size(); ++i)
        fields[i]->setText(record.value(i));
}

// Called after showRecord, because a mode clears the fields it disables. Focal length wins when a
// record has all three values; with neither a focal length nor the full zoom and field pair, the
// mode stays as it was.
void SettingsTab::followMode(const QStringList& record)
{
    if (category_ != QLatin1String("telescope"))
        return;
    if (!record.value(kFocal).isEmpty())
        FEnabler();
    else if (!record.value(kZoom).isEmpty() && !record.value(kFixedField).isEmpty())
        FDisabler();
}

void SettingsTab::onActivatedList(int row)
{
    if (refilling_ || row < 0 || row >= records_->size())
        return;
    current_ = row;
    showRecord(row);
    followMode(records_->at(row));
}

bool SettingsTab::typedOutsideRecords() const
{
    const QStringList typed = formFields();
    bool any = false;
    for (const QString& text : typed)
        any = any || !text.trimmed().isEmpty();
    if (!any)
        return false;
    if (current_ < 0 || current_ >= records_->size())
        return true;
    const QStringList& record = records_->at(current_);
    // Reading past the end of a short record gives empty texts, so a 4-field telescope record
    // shown unchanged does not count as edited.
    for (int i = 0; i < typed.size(); ++i)
        if (typed[i] != record.value(i))
            return true;
    return false;
}

void SettingsTab::button_click_add()
{
    // Values typed over the form go into the new record; without any, it
    // starts empty, named "new".
    const bool typed = typedOutsideRecords();
    // Starts with `width_` empty fields. Edited texts go only into the new record; the one they
    // were typed over keeps its stored values.
    QStringList record(width_);
    if (typed) {
        const QStringList texts = formFields();
        for (int i = 0; i < texts.size() && i < record.size(); ++i)
            record[i] = texts[i];
        if (record[0].trimmed().isEmpty())
            record[0] = kNew;
    } else {
        record[0] = kNew;
    }
    records_->append(record);
    refill(records_->size() - 1);
    showRecord(current_);
    // An empty record gives followMode nothing to decide by, so focal-length mode is set outright.
    if (category_ == QLatin1String("telescope")) {
        if (typed)
            followMode(record);
        else
            FEnabler();
    }
}

void SettingsTab::button_click_save()
{
    const QStringList typed = formFields();
    // Nothing is stored until this passes, since doWrite joins the fields with commas without
    // quoting.
    const QStringList messages = EquipmentCheck(category_, typed);
    for (const QString& message : messages)
        InfoDialog(1, QStringLiteral("Input error"), message);
    if (!messages.isEmpty())
        return;
    if (current_ < 0 || current_ >= records_->size()) {
        // Typed values that belong to no record are never dropped silently.
        if (!typedOutsideRecords()
            || !dialogs().question(QStringLiteral("Add record"),
                QStringLiteral("The typed values belong to no record. Add them as a new "
                               "record?")))
            return;
        QStringList record(width_);
        records_->append(record);
        current_ = int(records_->size()) - 1;
    }
    (*records_)[current_] = typed; // a shorter, older record gets its full width
    writeFile();
    refill(current_);
}

void SettingsTab::button_click_remove()
{
    if (current_ < 0 || current_ >= records_->size())
        return;
    records_->removeAt(current_);
    // Later rows have moved up, so the first record becomes current, or none when the list is now
    // empty.
    refill(records_->isEmpty() ? -1 : 0);
    writeFile();
    if (current_ >= 0)
        showRecord(current_);
}

// The whole list is written, so a record made with Add reaches the file with the next successful
// Save or Remove, even one on another row. On failure the user is told and the records in memory
// keep the change.
void SettingsTab::writeFile()
{
    QString error;
    if (!doWrite(category_, *records_, &error))
        InfoDialog(1, QStringLiteral("Errors were encountered"),
            QStringLiteral("%1 could not be written.").arg(EquipmentPath(category_)), error);
}

// For the telescope form only: a location or eyepiece form has no field 5. Clearing the pair keeps
// a disabled zoom or field out of the saved record.
void SettingsTab::FEnabler()
{
    focalMode_ = true;
    fields[kFocal]->setEnabled(true);
    for (int i : { kZoom, kFixedField }) {
        fields[i]->clear();
        fields[i]->setEnabled(false);
    }
}

// Focal length is emptied so that the record holds one form only. Zoom and field keep their texts,
// so clicking zoom again while typing loses nothing.
void SettingsTab::FDisabler()
{
    focalMode_ = false;
    fields[kFocal]->clear();
    fields[kFocal]->setEnabled(false);
    for (int i : { kZoom, kFixedField })
        fields[i]->setEnabled(true);
}

void SettingsTab::openSelector(int field)
{
    QString text;
    const QMap<QString, QString>* table = nullptr;
    if (category_ == QLatin1String("telescope")) {
        text = QStringLiteral("Telescope type");
        table = &Telescopes();
    } else if (field == kCameraCode) {
        text = QStringLiteral("Camera name");
        table = &Cameras();
    } else {
        text = QStringLiteral("Camera Chip name");
        table = &CCDChips();
    }
    Selector selector(text, *table, fields[field]->text(), this);
    // The result of exec can be ignored: without "Ok", `telcode` is still the code passed in, so
    // the field gets its own text back.
    selector.exec();
    fields[field]->setText(selector.telcode);

    // A description is copied only when one was chosen from the table.
    const QString description = selector.telname;
    if (description.isEmpty() || description == kUnknown)
        return;
    // Only a blank name or the "new" given by Add is replaced, so a name the user chose is kept.
    // StorableDescription takes out the commas and semicolons that EquipmentCheck would refuse on
    // Save.
    if (category_ == QLatin1String("camera") && field == kCameraCode) {
        const QString name = fields[0]->text();
        if (name.isEmpty() || name == kNew)
            fields[0]->setText(StorableDescription(description));
    } else if (category_ == QLatin1String("camera") && field == kChipCode) {
        if (fields[kChipName]->text().isEmpty())
            fields[kChipName]->setText(StorableDescription(description));
    }
}
