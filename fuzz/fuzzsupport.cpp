/*
 * Turns raw fuzz input into Qt types and gives file-based readers a private folder, aborting on a
 * set-up failure so that it cannot pass for a reader's result.
 */
#include "fuzzsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

QByteArray FuzzBytes(const uint8_t* data, size_t size)
{
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

QString FuzzText(const uint8_t* data, size_t size)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
}

void EnterFuzzWorkDir()
{
    static QTemporaryDir* dir = nullptr;
    if (dir)
        return;
    dir = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/olvek-fuzz-XXXXXX"));
    if (!dir->isValid() || !QDir::setCurrent(dir->path())) {
        std::fprintf(stderr, "no temporary working directory\n");
        std::abort();
    }
    QDir().mkpath(QStringLiteral("config-files"));
    QDir().mkpath(QStringLiteral("comet-data"));
    // The process steps out of the folder first, because some platforms refuse to remove a current
    // directory; deleting dir then removes it with its contents.
    std::atexit([] {
        QDir::setCurrent(QDir::tempPath());
        delete dir;
    });
}

void PutFile(const char* path, const QByteArray& data)
{
    QFile file(QString::fromLatin1(path));
    // A short write counts as failure too.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
        std::fprintf(stderr, "cannot write %s\n", path);
        std::abort();
    }
}
