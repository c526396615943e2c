// Start-up of the program before the main window is shown: the working tree,
// the element refresh, reading the configuration and the completeness check.
#pragma once

#include "config/configfiles.h"

#include <QMap>
#include <QString>
#include <QStringList>

// Equipment lists by category key ("location", "telescope", "eyepiece",
// "camera"), each in file order; the telescope list ends with "Naked Eye".
using EquipmentItems = QMap<QString, RecordList>;

// Creates what is missing of the working tree (filecheck). What could not be
// created is reported in one "Errors were encountered" message; start-up goes
// on with what is there. Returns what filecheck returned.
QString PrepareWorkingTree();

// Creates what is missing of the working tree (PrepareWorkingTree), then refreshes the
// comet elements when due (CometUpdate); when there is still no element list,
// puts the list shipped with the program in its place (UseShippedElements).
// Returns what filecheck returned: "all" when ./config-files/ had to be
// created, otherwise empty.
QString DataCheck();

// The configuration as read from the files.
struct Configuration {
    QStringList observer; // ICQ code, first name, second name
    QStringList defaults; // always 13 values
    EquipmentItems items; // the four equipment lists
    QStringList problems; // what was found damaged, for the user; empty when sound
};

// Reads settings.dat (observer record and defaults list; an 11-value
// defaults list gets "0" twice) and the four equipment files.
Configuration Initialize();

// Completeness check of the configuration: the messages to show, in order,
// or an empty list when the observer and the equipment are filled in.
QStringList ItemCheck(
    const QStringList& observer, const EquipmentItems& items, const QString& missing);

// True when `telescope` is the pseudo-telescope "Naked Eye".
bool IsNakedEye(const QStringList& telescope);
