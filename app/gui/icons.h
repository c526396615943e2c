// Icons of the window's actions: from the working directory when the file is
// there, otherwise the copy compiled into the program, so that no button is
// ever blank.
#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>

// ./icons/<name>, falling back to :/icons/<name>.
QIcon LoadIcon(const QString& name);
// ./exit.png, falling back to :/icons/exit.png.
QIcon LoadExitIcon();
// The file an icon is loaded from, by the same rules.
QString IconPath(const QString& workingPath, const QString& name);

// Writes the built-in icons into the working directory where they are
// missing (./icons/<name> and ./exit.png), as a new working directory is
// given them. Returns the paths that could not be written.
QStringList CopyBuiltInIcons();
