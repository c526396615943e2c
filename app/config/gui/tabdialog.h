// The settings dialog: the observer, the equipment lists and the CCD
// defaults. Equipment records are written to their files as they are saved
// or removed; the observer record and the defaults list are handed back
// through `observer` and `defaults` when OK succeeds.
#pragma once

#include "config/configfiles.h"

#include <QDialog>
#include <QList>
#include <QMap>

class GeneralTab;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class SettingsTab;

class TabDialog : public QDialog {
    Q_OBJECT
public:
    // `items` maps "location", "telescope", "eyepiece" and "camera" to their
    // records (without "Naked Eye"); the dialog edits them in place, so
    // `items` must outlive it. `defaults` holds 13 values.
    TabDialog(const QStringList& observer, const QStringList& defaults,
        QMap<QString, RecordList>* items, QWidget* parent = nullptr);

    // The results: the given values until OK succeeds.
    QStringList observer;
    QStringList defaults;

    QTabWidget* tabs;
    GeneralTab* general;
    QList<QLineEdit*> observerFields; // ICQ code, first name, last name
    SettingsTab* locations;
    SettingsTab* telescopes;
    SettingsTab* cameras;
    SettingsTab* eyepieces;
    GeneralTab* ccdDefaults;
    QList<QLineEdit*> defaultFields; // defaults 3 to 8
    QComboBox* corrections; // default 9
    QComboBox* filters; // default 10
    QCheckBox* cometPosition; // default 11
    QCheckBox* showRequest; // default 12
    QPushButton* restoreButton;
    QPushButton* okButton;
    QPushButton* cancelButton;

public slots:
    void restoreDefaults();
    void savequit();
};
