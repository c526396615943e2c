#include "shell/workfolder.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString PerUserFolder()
{
    // XDG_DATA_HOME when it is an absolute path, otherwise ~/.local/share.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : QDir(data).filePath(QStringLiteral("olvek"));
}

WorkFolder EnterWorkFolder()
{
    WorkFolder result;
    result.path = QDir::currentPath();
    if (QFileInfo(QStringLiteral("config-files")).isDir())
        return result;

    const QString folder = PerUserFolder();
    if (folder.isEmpty()) {
        result.error = QStringLiteral("No per-user data folder is known (HOME is not set).");
        return result;
    }
    if (!QDir().mkpath(folder)) {
        result.error = QStringLiteral("The folder %1 could not be created.").arg(folder);
        return result;
    }
    if (!QDir::setCurrent(folder)) {
        result.error = QStringLiteral("The folder %1 could not be entered.").arg(folder);
        return result;
    }
    result.path = QDir::currentPath();
    result.perUser = true;
    return result;
}
