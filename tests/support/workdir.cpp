/*
 * Moves the process into a fresh temporary folder and back, and handles files by paths relative to
 * it. The current directory belongs to the whole process, so nested objects must end in reverse
 * order of creation.
 */
#include "support/workdir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TempWorkDir::TempWorkDir()
    : previous_(QDir::currentPath())
{
    QDir::setCurrent(dir_.path());
}

TempWorkDir::~TempWorkDir()
{
    // Runs before the members are destroyed, so the process has left the folder when dir_ removes
    // it.
    QDir::setCurrent(previous_);
}

void TempWorkDir::write(const QString& relative, const QByteArray& content) const
{
    // Resolved against dir_, so it holds even after the test changes directory.
    const QString full = dir_.filePath(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile file(full);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
}

QByteArray TempWorkDir::read(const QString& relative) const
{
    return FileBytes(dir_.filePath(relative));
}

bool TempWorkDir::exists(const QString& relative) const
{
    return QFileInfo::exists(dir_.filePath(relative));
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString testData(const QString& relative)
{
    return QStringLiteral(OLVEK_TEST_DATA) + u'/' + relative;
}

QByteArray readTestData(const QString& relative)
{
    QFile file(testData(relative));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing test data %s", qPrintable(relative));
    return file.readAll();
}
