#include "gui/icons.h"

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
