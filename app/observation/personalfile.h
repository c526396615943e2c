// The observer's personal observation file: <ICQ code>.txt in the working
// directory, one record text appended per "Append ICQ code".
#pragma once

#include <QString>

// "./" + code + ".txt"; empty when the code is empty or holds anything but
// ASCII letters and digits (it would name another file or folder).
QString PersonalFilePath(const QString& obscode);

struct AppendResult {
    QString path; // the file written (or meant)
    QString error; // text for a critical message naming the file; empty on success
    bool ok() const { return error.isEmpty(); }
};

// Appends the record text (ICQ line, ";", note and its line break) to the
// personal file, creating it when missing. A file whose last byte is not a
// line break gets one first. The file is replaced whole and atomically
// (appendLine), so a crash or a full disk leaves the old content or the old
// content with the whole record, never part of a record.
AppendResult AppendPersonal(const QString& obscode, const QString& record);
