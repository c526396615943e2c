#include "gui/icons.h"

#include <QFileInfo>

QString IconPath(const QString& workingPath, const QString& name)
{
    if (QFileInfo::exists(workingPath))
        return workingPath;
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
