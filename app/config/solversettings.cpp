/*
 * Reads the plate solver's time limit from a key=value text file and can create that file with the
 * default value. Loading starts from the defaults and ignores what it cannot use, so a missing or
 * damaged file still gives usable settings.
 */
#include "config/solversettings.h"

#include "common/textfile.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

SolverSettings LoadSolverSettings()
{
    SolverSettings s;
    const auto text = readTextFile(QString::fromLatin1(kSolverSettingsPath));
    if (!text)
        return s;
    for (const QString& raw : text->split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips a line without "=" (-1) and one with nothing before it (0).
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed().toLower();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == u"timelimit") {
            bool ok = false;
            const int seconds = value.toInt(&ok);
            // A value such as "4" or "3601" leaves the limit as it was; of several valid lines the
            // last wins.
            if (ok && seconds >= 5 && seconds <= 3600)
                s.timeLimitSeconds = seconds;
        }
    }
    return s;
}

QString DefaultSolverSettingsText()
{
    return QStringLiteral("# Plate solver (astrometry.net's solve-field): seconds one solve may\n"
                          "# take, all attempts together (5 to 3600).\n"
                          "timelimit=%1\n")
        .arg(SolverSettings().timeLimitSeconds);
}

bool EnsureSolverSettingsFile()
{
    const QString path = QString::fromLatin1(kSolverSettingsPath);
    // An existing file is left untouched, so the user's edits survive.
    if (QFileInfo::exists(path))
        return true;
    QDir().mkpath(QFileInfo(path).absolutePath());
    return writeTextAtomic(path, DefaultSolverSettingsText());
}
