// Helpers shared by the fuzz targets: the input as text and lines, and a
// private working directory for the readers that take their input from the
// files of ./config-files/.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

// The input bytes, copied.
QByteArray FuzzBytes(const uint8_t* data, size_t size);
// The input as UTF-8 text (invalid sequences become U+FFFD, as the readers
// get them from QString::fromUtf8).
QString FuzzText(const uint8_t* data, size_t size);
// Makes the current directory a fresh temporary folder holding an empty
// ./config-files/ and ./comet-data/ (once per process; later calls only
// return). The folder is removed at exit.
void EnterFuzzWorkDir();
// Writes `data` to `path` (relative to the working directory), replacing it.
void PutFile(const char* path, const QByteArray& data);
