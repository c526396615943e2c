// The configuration files of ./config-files/: creation of the working tree at
// start-up, the four equipment files and the filter-to-method table.
//
// Equipment files (location.dat, telescope.dat, eyepiece.dat, camera.dat):
// one record a line, fields joined with "," without quoting. All fields are
// texts; consumers convert them to numbers.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// A list of equipment records, each a list of field texts, in file order.
using RecordList = QList<QStringList>;

// The four equipment categories, in menu order: "location", "telescope",
// "eyepiece", "camera".
QStringList EquipmentCategories();

// Number of fields of a full record of `category` (location 5, telescope 6,
// eyepiece 3, camera 9); 0 for an unknown category.
int RecordWidth(const QString& category);

// "./config-files/" + category + ".dat".
QString EquipmentPath(const QString& category);

// Creates what is missing of the working tree: ./comet-data/, ./config-files/
// and the configuration files with their default contents (the comet data file
// through its one-time download; the services file). Existing files are never
// touched. Returns "all" when ./config-files/ had to be created, otherwise
// `missing`. Files that could not be created are listed in `problems`.
QString filecheck(const QString& missing = QString(), QStringList* problems = nullptr);

// Creates the file at `path` when it does not exist: empty, then filled with
// `text`; the marker text "cometdata" fills it by the comet data download
// instead (it stays empty when the download fails). Returns false when the
// file could not be created.
bool checkname(const QString& path, const QString& text = QString());

// The default contents of the files filecheck creates; both have no final
// line feed.
QString DefaultSettingsText();
QString DefaultMagMethodsText();

// An equipment list as read, with what was found wrong in the file. The
// records are safe to index: a record shorter than its category's width is
// padded with empty fields (a 4-field telescope record, the older form, is
// kept as it is, and so is the "Naked Eye" record).
struct EquipmentList {
    RecordList records;
    QStringList problems; // texts for the user, one per fault; empty when sound
};

// Reads the equipment file of `category`: line feeds and carriage returns are
// dropped, lines giving fewer than two fields are skipped. "telescope" gets
// the "Naked Eye" record appended; "camera" has 8-field records upgraded with
// an empty ninth field and camera.dat rewritten with the kept records (when
// that changes the file: a file already in that form is left alone).
EquipmentList ReadEquipment(const QString& category);

// The records of ReadEquipment(category), without the problems.
RecordList doRead(const QString& category);

// Rewrites the equipment file of `category` whole (atomically), one record a
// line, fields joined with "," and followed by a line feed. Returns false,
// with the reason in `error`, when it could not be written; the old file is
// then unchanged.
bool doWrite(const QString& category, const RecordList& records, QString* error = nullptr);

// Field texts must not hold the separators of the configuration files.
bool HasSeparator(const QString& text);
// The first field of `fields` holding "," or ";", or -1 when there is none.
int FirstFieldWithSeparator(const QStringList& fields);
// Message for the "Input error" box when the field labelled `label` holds a
// separator: Field "<label>" must not contain "," or ";"!
QString SeparatorMessage(const QString& label);

// ICQ magnitude-method letter and reference-catalogue code of a filter.
struct MagMethod {
    QString method; // for example "J"
    QString catalogue; // for example "AQ"
};

// Looks the filter name ("C", "V", "g'", ...) up in ./config-files/
// magmethods.dat, read afresh at each call. Nothing when the file is missing
// or does not list the filter.
std::optional<MagMethod> MagMethods(const QString& filter);
