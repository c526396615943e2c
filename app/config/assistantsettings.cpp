/*
 * Reads and rewrites the assistant's pick count in its settings file. Reader and writer both trim
 * a line, skip "#" lines and ask isPickLine, so the writer replaces the same entries the reader
 * obeys. Nothing is cached: each call reads the file again.
 */
#include "config/assistantsettings.h"

#include "common/textfile.h"

#include <QStringList>
#include <algorithm>

namespace {

const QString kPickKey = QStringLiteral("pick");

bool isPickLine(const QString& line)
{
    const qsizetype eq = line.indexOf(u'=');
    // Above 0 rules out both a missing "=" (-1) and an empty key (0); "pick = 7" matches, "Pick=7"
    // does not.
    return eq > 0 && line.left(eq).trimmed() == kPickKey;
}

} // namespace

int SuggestPickCount()
{
    const std::optional<QString> text = readTextFile(QString::fromLatin1(kAssistantPath));
    if (!text)
        return kDefaultPickCount;
    int count = kDefaultPickCount;
    for (const QString& raw : text->split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'#') || !isPickLine(line))
            continue;
        bool ok = false;
        const int value = line.mid(line.indexOf(u'=') + 1).trimmed().toInt(&ok);
        // The last entry decides, even an unusable one: "pick=8" followed by "pick=50" gives 5,
        // not 8.
        count = ok && value >= 1 && value <= kMaxPickCount ? value : kDefaultPickCount;
    }
    return count;
}

bool SetSuggestPickCount(int count, QString* error)
{
    const QString path = QString::fromLatin1(kAssistantPath);
    const QString entry
        = kPickKey + QLatin1Char('=') + QString::number(std::clamp(count, 1, kMaxPickCount));
    QStringList lines;
    if (const std::optional<QString> text = readTextFile(path)) {
        lines = text->split(u'\n');
        // A final line feed leaves an empty last element; kept, it would add a blank line at every
        // save.
        if (!lines.isEmpty() && lines.back().isEmpty())
            lines.removeLast();
    }
    bool replaced = false;
    for (QString& line : lines)
        if (!line.trimmed().startsWith(u'#') && isPickLine(line.trimmed())) {
            // Every entry is replaced, so a later duplicate cannot override the new count.
            line = entry;
            replaced = true;
        }
    if (!replaced) {
        if (lines.isEmpty())
            lines << QStringLiteral("# Comparison-star assistant: stars picked by \"Pick "
                                    "suggested\" (1..20)");
        lines << entry;
    }
    return writeTextAtomic(path, lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), error);
}
