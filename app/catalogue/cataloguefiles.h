// The comet catalogue files of ./config-files/ and the lookups by
// designation that read them afresh at every call.
#pragma once

#include <QString>
#include <QStringList>

inline const char* kElementsPath = "./config-files/Elements.txt";
inline const char* kCustomElementsPath = "./config-files/CustomElements.dat";
inline const char* kCometDataPath = "./config-files/CometData.dat";
inline const char* kMagParamsPath = "./config-files/MagParams.dat";

// Every line of the catalogue file at `path` whose name field gives the
// designation `destig`, in file order. Line ends are kept when `keepLineEnds`
// is true and removed otherwise. A missing file has no lines.
QStringList MatchingLines(const QString& path, const QString& destig, bool keepLineEnds = false);

// Every line of the file at `path`, line ends removed; a missing file gives
// an empty list and a final line end gives no empty last line.
QStringList FileLines(const QString& path);
// The same lines of a file's content (UTF-8).
QStringList SplitFileLines(const QByteArray& data);

// The element line of a comet from Elements.txt or CustomElements.dat (the
// last matching line, CustomElements.dat read after Elements.txt), whole with
// its line end. When none matches, shows "Elements of comet not found" titled
// "Elements not found" and returns an empty text.
QString loadcometid(const QString& destig);

// The name field of the comet's last matching line in the same two files,
// stripped of blanks, or an empty text (no message).
QString CometName(const QString& destig);
