// A temporary working directory for a test: the process changes into it on
// construction and back on destruction, so code that uses the program's
// relative paths (./config-files/...) runs against a fresh tree.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class TempWorkDir {
public:
    TempWorkDir();
    ~TempWorkDir();
    TempWorkDir(const TempWorkDir&) = delete;
    TempWorkDir& operator=(const TempWorkDir&) = delete;

    QString path() const { return dir_.path(); }
    // Writes `content` to `relative` below the directory, creating folders.
    void write(const QString& relative, const QByteArray& content) const;
    // The content of `relative`, or an empty array when it does not exist.
    QByteArray read(const QString& relative) const;
    bool exists(const QString& relative) const;

private:
    QTemporaryDir dir_;
    QString previous_;
};

// The content of the file at `path`, or an empty array when it cannot be
// read.
QByteArray FileBytes(const QString& path);

// Path of a checked-in test data file (tests/data/<relative>).
QString testData(const QString& relative);
// The content of a checked-in test data file; a missing one stops the test
// program with its name.
QByteArray readTestData(const QString& relative);
