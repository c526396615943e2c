// Reading and writing the program's small text files.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// Replaces the whole file at `path` with `data`: the data goes to a temporary
// file in the same folder, which is then renamed over the old one, so a crash
// never leaves a half-written file. Returns false (and the reason in `error`)
// when the file could not be written; the old file is then untouched.
bool writeFileAtomic(const QString& path, const QByteArray& data, QString* error = nullptr);
bool writeTextAtomic(const QString& path, const QString& text, QString* error = nullptr);

// The whole file as UTF-8 text, or nullopt when it cannot be opened.
std::optional<QString> readTextFile(const QString& path);

// Appends `text` (UTF-8) to the file, creating it when missing. The file is
// rewritten whole (as writeFileAtomic does), so a crash during the append
// leaves either the old content or the old content followed by all of
// `text`: a record line is appended whole or not at all. Returns false, the
// file unchanged (and the reason in `error`), when it could not be read or
// written.
bool appendText(const QString& path, const QString& text, QString* error = nullptr);

// As appendText, but `text` starts on a line of its own: a file whose last
// byte is not a line break gets one first.
bool appendLine(const QString& path, const QString& text, QString* error = nullptr);
