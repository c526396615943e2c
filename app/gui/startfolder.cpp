/*
 * Enters the working folder, adds icons to a per-user one, and gathers all failures into one
 * dialog before returning the path.
 */
#include "gui/startfolder.h"

#include "common/dialogs.h"
#include "gui/icons.h"
#include "shell/workfolder.h"

QString EnterStartFolder()
{
    const WorkFolder folder = EnterWorkFolder();
    QStringList problems;
    if (!folder.error.isEmpty())
        problems << folder.error << QStringLiteral("OLVEK works in %1 instead.").arg(folder.path);
    // The icons go to relative paths, so they are copied only after EnterWorkFolder has entered
    // the folder.
    if (folder.perUser)
        for (const QString& icon : CopyBuiltInIcons())
            problems << QStringLiteral("%1 could not be written.").arg(icon);
    if (!problems.isEmpty())
        InfoDialog(1, QStringLiteral("Errors were encountered"),
            QStringLiteral("The working directory could not be prepared completely."),
            problems.join(QLatin1Char('\n')));
    return folder.path;
}
