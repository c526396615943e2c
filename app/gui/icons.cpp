/*
 * Finds each icon on disk or in the program's own resources, and can write the resource copies out
 * to disk. LoadIcon and LoadExitIcon both go through IconPath, which tests the disk first; it and
 * CopyBuiltInIcons register the resources before any ":/icons/" path is used.
 */
#include "gui/icons.h"

#include "common/textfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The built-in icons sit in a static library, where nothing else refers to
// their resource data: register it explicitly, once. (The registration
// macro must stand outside any namespace.)
static void RegisterBuiltInIcons()
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(icons);
        return true;
    }();
    (void)registered;
}

QString IconPath(const QString& workingPath, const QString& name)
{
    if (QFileInfo::exists(workingPath))
        return workingPath;
    RegisterBuiltInIcons();
    return QStringLiteral(":/icons/") + name;
}

QIcon LoadIcon(const QString& name)
{
    return QIcon(IconPath(QStringLiteral("./icons/") + name, name));
}

QIcon LoadExitIcon()
{
    return QIcon(IconPath(QStringLiteral("exit.png"), QStringLiteral("exit.png")));
}

QStringList CopyBuiltInIcons()
{
    RegisterBuiltInIcons();
    QStringList failed;
    // A file already at the target is kept, so a user's own icon survives. Only a source that
    // cannot be opened or a write that fails puts the target in the returned list.
    const auto copy = [&failed](const QString& name, const QString& target) {
        if (QFileInfo::exists(target))
            return;
        QFile source(QStringLiteral(":/icons/") + name);
        if (!source.open(QIODevice::ReadOnly) || !writeFileAtomic(target, source.readAll()))
            failed << target;
    };
    // The folder has to exist before the first "./icons/" target is written.
    QDir().mkpath(QStringLiteral("icons"));
    for (const char* name : { "telescope.png", "camera.png", "obsplanner.png", "analysis.png",
             "observations.png", "settings.png", "comet.png" })
        copy(QString::fromLatin1(name), QStringLiteral("./icons/") + QString::fromLatin1(name));
    copy(QStringLiteral("exit.png"), QStringLiteral("./exit.png"));
    return failed;
}
