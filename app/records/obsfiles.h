// The local observation files of the comets (./comet-data/), the merge of
// downloaded record lines into them, and the two small lists the user keeps:
// observers to exclude and personal magnitude corrections.
#pragma once

#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>

inline const char* kCometDataDir = "./comet-data";
inline const char* kExcludedPath = "./config-files/Excluded.dat";
inline const char* kPersonalCoefPath = "./config-files/Personal-coef.txt";

// Path of a comet's local observation file: "./comet-data/" + the
// designation without "/", "\" and blanks + ".dat" ("C/2020 F3" ->
// ./comet-data/C2020F3.dat).
QString cfile(const QString& designation);

// True when columns 29-32 of `line` read as a number (blanks around it
// allowed): the one test of whether a line is an observation record.
bool HasMagnitude(QStringView line);

// The lines of a text split at line breaks ("\n", "\r\n"), each without it;
// a final line break gives no empty last line.
QStringList SplitLines(const QString& text);

// With the word "local": every line of the comet's local observation file,
// each with its line break. Nothing when the file cannot be read (the caller
// reports it) or for any other word.
std::optional<QStringList> ObsFileUpdate(
    const QString& word, const QString& designation, const QStringList& lines);

// The duplicate signature of a decoded record line: designation columns,
// observer, instant, instrument type, aperture, method, columns 44-47 and
// coma as numbers in one fixed text form. Nothing when the coma text is not
// a number.
std::optional<QString> ObservationSignature(const QString& line);

// The observation instant of a decoded date text as "YYYY-MM-DD HH:MM:SS",
// the date-time timecvt gives (the date text itself when unreadable).
QString ObservationInstant(const QString& date);

struct MergeResult {
    bool written = false; // the local file was rewritten
    int newLines = 0; // observation lines among the new lines
    int kept = 0; // observation lines in the file afterwards
    int dropped = 0; // new lines without a magnitude, not written
    int replaced = 0; // stored lines that another text with their signature replaced
    QString backup; // where the file as it was went (when lines were replaced)
    QString error; // why nothing was written
};

// The backup beside a local observation file: its path + ".bak".
QString BackupPath(const QString& path);

// Merges `newLines` (COBS lines or selected MPC records, with or without
// line breaks) into the comet's local observation file: new lines first,
// then the stored ones; of lines with equal signatures only the first is
// kept, in order of first appearance. Stored lines without a magnitude (a
// coma or tail estimate alone) have no signature and are kept as they are.
// Without any new observation line (a failed request, an empty selection)
// the file is not rewritten at all. When stored lines are replaced by
// another text, the file as it was is first copied to BackupPath (one
// generation) and the message says how many. Files are replaced
// atomically, so a failed or abandoned merge leaves them as they were. A
// coma text that is not a number abandons the merge silently (no dialog,
// error set). Otherwise the warning "Magnitude data loaded" gives the
// counts when `showMessage`; a file that cannot be written is reported as
// an error.
MergeResult MergeObservations(
    const QString& designation, const QStringList& newLines, bool showMessage = true);

// Observer entries (code, enabled flag 0 or 1) with the flag set to 0 for
// every code listed in Excluded.dat. The file's codes are separated by
// commas; blanks, tabs and line breaks anywhere are ignored, empty entries
// skipped, and codes are compared without their blanks, so a record code
// padded to five columns ("BOR  ") matches "BOR". A missing file excludes
// nobody.
QList<QPair<QString, int>> exclude(QList<QPair<QString, int>> observers);

// Personal-coef.txt as a map from observer code to correction (magnitudes):
// "CODE=value" a line, the value ending at a second "=" if any; a later line
// for a code replaces an earlier one. Each code is stored as written without
// surrounding blanks and also padded to the five record columns ("BOR" and
// "BOR  "). Empty lines are skipped; lines without "=", without a code or
// with a value that is not a number are skipped, written to the console and
// listed in `ignored`. A missing file gives an empty map.
QMap<QString, double> LoadPersonalCoef(QStringList* ignored = nullptr);
