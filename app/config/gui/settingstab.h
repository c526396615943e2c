// One equipment tab of the settings dialog: the list of records beside the
// fields of the current record, with Add, Save and Remove. Every Save and
// Remove rewrites the category's file at once.
#pragma once

#include "config/configfiles.h"

#include <QList>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;

class SettingsTab : public QWidget {
    Q_OBJECT
public:
    // Edits `records` (owned by the caller) in place. `category` is
    // "location", "telescope", "eyepiece" or "camera".
    SettingsTab(const QString& category, RecordList* records, QWidget* parent = nullptr);

    QString category() const { return category_; }
    // The row of the current record, or -1.
    int currentRow() const { return current_; }
    // The form's texts, in record order.
    QStringList formFields() const;
    // True when the form holds typed values that are not those of the
    // current record (or there is none): Add takes them, Save asks first.
    bool typedOutsideRecords() const;
    // True while the telescope form is in focal-length mode.
    bool focalLengthMode() const { return focalMode_; }

    QListWidget* list;
    QList<QLineEdit*> fields;
    QPushButton* addButton;
    QPushButton* saveButton;
    QPushButton* removeButton;

public slots:
    void onActivatedList(int row);
    void button_click_add();
    void button_click_save();
    void button_click_remove();
    // Telescope form modes.
    void FEnabler();
    void FDisabler();

private:
    void refill(int current);
    void showRecord(int row);
    void followMode(const QStringList& record);
    void writeFile();
    void openSelector(int field);

    QString category_;
    RecordList* records_;
    int width_;
    int current_ = -1;
    bool refilling_ = false;
    bool focalMode_ = true;
};
