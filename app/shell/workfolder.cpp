/*
 * Settles the current directory at start-up. Relative paths such as ./config-files/ depend on it,
 * so EnterWorkFolder has to run before they are used.
 */
#include "shell/workfolder.h"

#include <QDir>
#include <QFileInfo>

QString PerUserFolder()
{
    // XDG_DATA_HOME when it is an absolute path (a relative one is to be
    // ignored), otherwise ~/.local/share.
    QString data = qEnvironmentVariable("XDG_DATA_HOME");
    if (data.isEmpty() || QDir::isRelativePath(data)) {
        const QString home = qEnvironmentVariable("HOME");
        if (home.isEmpty() || QDir::isRelativePath(home))
            return {};
        data = QDir(home).filePath(QStringLiteral(".local/share"));
    }
    return QDir::cleanPath(QDir(data).filePath(QStringLiteral("olvek")));
}

WorkFolder EnterWorkFolder()
{
    WorkFolder result;
    result.path = QDir::currentPath();
    // Looks in the current directory; a plain file of that name does not count.
    if (QFileInfo(QStringLiteral("config-files")).isDir())
        return result;

    const QString folder = PerUserFolder();
    if (folder.isEmpty()) {
        result.error = QStringLiteral("No per-user data folder is known (HOME is not set).");
        return result;
    }
    // mkpath also creates missing parents and succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        result.error = QStringLiteral("The folder %1 could not be created.").arg(folder);
        return result;
    }
    if (!QDir::setCurrent(folder)) {
        result.error = QStringLiteral("The folder %1 could not be entered.").arg(folder);
        return result;
    }
    // Read back after the change, so `path` names the folder entered; after an error it keeps the
    // starting one.
    result.path = QDir::currentPath();
    result.perUser = true;
    return result;
}
