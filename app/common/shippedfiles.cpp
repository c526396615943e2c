#include "common/shippedfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Set by the build: the installed data folder as seen from the installed
// program's folder, the source tree and the build tree.
#ifndef OLVEK_BIN_TO_DATA
#define OLVEK_BIN_TO_DATA "../share/olvek"
#endif
#ifndef OLVEK_SOURCE_DIR
#define OLVEK_SOURCE_DIR ""
#endif
#ifndef OLVEK_BUILD_DIR
#define OLVEK_BUILD_DIR ""
#endif

namespace {

// The path with links resolved when it exists, otherwise cleaned.
QString Canonical(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

// True when `path` is `folder` or lies below it.
bool IsBelow(const QString& path, const QString& folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString inner = Canonical(path);
    const QString outer = Canonical(folder);
    return !outer.isEmpty() && (inner == outer || inner.startsWith(outer + QLatin1Char('/')));
}

} // namespace

QString ShippedPath(const QString& installed, const QString& source)
{
    // The program's folder is known only once the application object exists.
    return ShippedPathFrom(
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString(),
        installed, source);
}

QString ShippedPathFrom(const QString& programDir, const QString& installed, const QString& source)
{
    QStringList candidates;
    if (!programDir.isEmpty())
        candidates << QDir(programDir).filePath(QStringLiteral(OLVEK_BIN_TO_DATA "/") + installed);
    // The source tree only for a program that runs from its build tree: an
    // installed program never reads a source tree that happens to be there.
    const QString sourceDir = QStringLiteral(OLVEK_SOURCE_DIR);
    if (!sourceDir.isEmpty() && IsBelow(programDir, QStringLiteral(OLVEK_BUILD_DIR)))
        candidates << QDir(sourceDir).filePath(source);
    for (const QString& path : candidates)
        if (QFileInfo::exists(path))
            return QDir::cleanPath(path);
    return {};
}

QString ShippedElementsFile()
{
    const QString folder = ShippedPath(QStringLiteral("."), QStringLiteral("data"));
    if (folder.isEmpty())
        return {};
    // The epoch is written yyyy-mm-dd: the last name is the newest list.
    const QStringList lists = QDir(folder).entryList(
        { QStringLiteral("CometEls_epoch*.txt") }, QDir::Files | QDir::Readable, QDir::Name);
    return lists.isEmpty() ? QString() : QDir(folder).filePath(lists.last());
}

QString UserGuideIndex()
{
    return ShippedPath(QStringLiteral("guide/index.html"), QStringLiteral("docs/guide/index.html"));
}
