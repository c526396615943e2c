// ./config-files/settings.dat: line 1 the observer record, line 2 the
// defaults list, lines 3 to 6 the selected location, telescope, eyepiece and
// camera records. Fields are separated by ";"; every line ends with a line
// feed.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

inline const char* kSettingsPath = "./config-files/settings.dat";

// Number of values of the defaults list; older files hold the first 11.
inline constexpr int kDefaultsCount = 13;

// The defaults list of a new file, 11 values: 5;2;1;60000;3;2;7;100;0;0;0.
QStringList NewFileDefaults();

// Whether `value` at defaults position `position` is one its consumer can
// use: positions 3 to 8 numbers, 9 a correction index (0 to 5), 10 a filter
// index (0 to 7), 11 and 12 check states ("0" or "2"); 0 to 2 anything.
bool DefaultUsable(int position, const QString& value);

// Every line of settings.dat that is ended by a line feed, split at ";";
// text after the last line feed is ignored. Empty when the file is missing.
QList<QStringList> SettingsRead();

// settings.dat read for use, with what was found wrong in it.
struct SettingsData {
    QStringList observer; // always 3 texts: ICQ code, first name, second name
    QStringList defaults; // always 13 texts
    QList<QStringList> selection; // always 4 records: location, telescope,
                                  // eyepiece, camera; {""} when none is selected
    QStringList problems; // texts for the user; empty when the file is sound
};

// Reads settings.dat through SettingsRead and makes the result safe to index:
// an 11-value defaults list gets "0" and "0" appended; missing lines, missing
// fields and defaults that are not numbers (or out of range) are replaced by
// the new-file values and named in `problems`. A selection record shorter
// than its category's width is padded with empty fields.
SettingsData ReadSettings();

// Rewrites settings.dat whole (atomically) with the six-member selection:
// each member joined with ";" and followed by a line feed.
bool SettingsUpdate(const QList<QStringList>& settings, QString* error = nullptr);

// Replaces line 1 by the observer record and line 2 by the defaults list
// (each joined with ";") and keeps every other line of settings.dat as it is
// (the file is split at line feeds and joined again with them). Used after the
// settings dialog.
bool SettingsWriteHead(
    const QStringList& observer, const QStringList& defaults, QString* error = nullptr);
