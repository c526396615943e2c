/*
 * Reads, repairs and writes settings.dat, whose lines are split at ";" into records. SettingsRead
 * gives the raw records; ReadSettings builds on it, fills gaps from new-file values and collects
 * texts for the user about the damage it finds, without writing anything back. SettingsUpdate
 * replaces the whole file, SettingsWriteHead just its first two lines. DefaultUsable is the common
 * rule for a default value, applied here on reading and by the settings dialog before it accepts
 * input.
 */
#include "config/settingsfile.h"

#include "common/textfile.h"
#include "config/configfiles.h"

namespace {

const QString kSettings = QString::fromLatin1(kSettingsPath);

// The observer placeholders of a new configuration; the completeness check
// of the main window asks for them to be filled.
QStringList newFileObserver()
{
    return { "ICQxx", "first name", "second name" };
}

// Default values of positions 11 and 12, appended to an 11-value list.
QStringList newFileDefaults13()
{
    return NewFileDefaults() << "0"
                             << "0";
}

// Settings-dialog labels of defaults positions 3 to 12.
QString defaultsLabel(int position)
{
    static const QStringList labels = { "Afrho max radius (km)", "Starting radius (px)",
        "Radius steps (px)", "ACF ignore radius (px)", "ACF cut (% above average)",
        "Max field of Vizier request (deg.)", "Preferred corrections", "Default filter",
        "Calculated comet pos.", "Show Vizier URL request" };
    return labels.value(position - 3);
}

bool isWholeIn(const QString& text, int low, int high)
{
    bool ok = false;
    // toInt refuses "3.0" as well as numbers too large for an int; both leave `ok` false.
    const int value = text.trimmed().toInt(&ok);
    return ok && value >= low && value <= high;
}

} // namespace

bool DefaultUsable(int position, const QString& value)
{
    if (position < 3)
        return true; // reserved, carried over as it is
    if (position <= 8) {
        bool ok = false;
        value.trimmed().toDouble(&ok);
        return ok;
    }
    if (position == 9)
        return isWholeIn(value, 0, 5); // image corrections
    if (position == 10)
        return isWholeIn(value, 0, 7); // filters
    // Compared without trimming: " 0" is refused here, while the numeric positions accept
    // surrounding blanks.
    return value == u"0" || value == u"2"; // check states
}

namespace {

QStringList checkedDefaults(QStringList values, QStringList& problems)
{
    const QStringList fallback = newFileDefaults13();
    if (values.size() == 11) {
        values << "0"
               << "0";
    } else if (values.size() != kDefaultsCount) {
        problems << QStringLiteral("settings.dat, line 2: the defaults list has %1 values instead "
                                   "of 13; missing values are taken from a new configuration.")
                        .arg(values.size());
        values = values.mid(0, kDefaultsCount);
        // Each gap takes the new-file value of its own position: a list of 5 gets fallback[5] =
        // "2" up to fallback[12] = "0". Longer lists were cut to 13 above, so the loop below can
        // index every position.
        while (values.size() < kDefaultsCount)
            values << fallback[values.size()];
    }
    for (int i = 0; i < kDefaultsCount; ++i) {
        if (DefaultUsable(i, values[i]))
            continue;
        problems << QStringLiteral("settings.dat, line 2: \"%1\" has the unusable value \"%2\"; "
                                   "%3 is used instead.")
                        .arg(defaultsLabel(i), values[i], fallback[i]);
        values[i] = fallback[i];
    }
    return values;
}

QStringList checkedSelection(int index, QStringList record, QStringList& problems)
{
    // An empty line splits into one empty field; it must stay that way, since padding would make
    // it look like a selected record.
    if (record.size() == 1 && record[0].isEmpty())
        return record; // nothing selected
    const QString category = EquipmentCategories()[index];
    const int width = RecordWidth(category);
    const bool sound = record.size() == width || (category == u"telescope" && record.size() == 4)
        || (category == u"camera" && record.size() == 8);
    if (!sound) {
        problems << QStringLiteral("settings.dat, line %1: the selected %2 has %3 fields instead "
                                   "of %4.")
                        .arg(index + 3)
                        .arg(category)
                        .arg(record.size())
                        .arg(width);
    }
    // Pads short records so that their fields can be indexed, except a telescope of 4 fields,
    // which keeps that length. A record with too many fields is reported above but not cut.
    if (!(category == u"telescope" && record.size() == 4)) {
        while (record.size() < width)
            record << QString();
    }
    return record;
}

} // namespace

QStringList NewFileDefaults()
{
    return { "5", "2", "1", "60000", "3", "2", "7", "100", "0", "0", "0" };
}

QList<QStringList> SettingsRead()
{
    QList<QStringList> lines;
    const std::optional<QString> text = readTextFile(kSettings);
    if (!text)
        return lines;
    QStringList pieces = text->split(u'\n');
    // split gives at least one piece, so there is a last one to remove. With text "a", line feed,
    // "b", only "a" is kept.
    pieces.removeLast(); // the text after the last line feed
    for (QString line : pieces) {
        // Otherwise a file with CR LF endings would carry the CR in the last field, and a check
        // state "0" there would be refused.
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines << line.split(u';');
    }
    return lines;
}

SettingsData ReadSettings()
{
    SettingsData data;
    const std::optional<QString> text = readTextFile(kSettings);
    if (!text) {
        data.problems << QStringLiteral("%1 could not be read.").arg(kSettings);
    } else {
        // Count the lines as the user sees them: a last line without a line
        // feed (as in a new file) counts here although it is not read back.
        QStringList shown = text->split(u'\n');
        if (shown.last().isEmpty())
            shown.removeLast();
        if (shown.size() < 6) {
            data.problems << QStringLiteral("settings.dat holds %1 of its 6 lines; what is "
                                            "missing is taken from a new configuration.")
                                 .arg(shown.size());
        }
    }
    const QList<QStringList> lines = SettingsRead();

    data.observer = lines.value(0, newFileObserver());
    if (!lines.isEmpty() && data.observer.size() != 3) {
        data.problems << QStringLiteral("settings.dat, line 1: the observer record has %1 fields "
                                        "instead of 3.")
                             .arg(data.observer.size());
        data.observer = data.observer.mid(0, 3);
        while (data.observer.size() < 3)
            data.observer << QString();
    }
    data.defaults = checkedDefaults(lines.value(1, NewFileDefaults()), data.problems);
    // i is the position in EquipmentCategories(). A missing line becomes one empty field, which
    // checkedSelection treats as nothing selected.
    for (int i = 0; i < 4; ++i)
        data.selection << checkedSelection(i, lines.value(2 + i, { QString() }), data.problems);
    return data;
}

// Nothing is checked or padded: the members must come in file order, and a field containing ";"
// would be read back as two. The line feed after the last member is needed too, as SettingsRead
// ignores an unfinished line.
bool SettingsUpdate(const QList<QStringList>& settings, QString* error)
{
    QString text;
    for (const QStringList& member : settings)
        text += member.join(u';') + u'\n';
    return writeTextAtomic(kSettings, text, error);
}

bool SettingsWriteHead(const QStringList& observer, const QStringList& defaults, QString* error)
{
    // A missing file counts as empty text: it is padded to three pieces and written as two lines,
    // each with its line feed.
    QStringList lines = readTextFile(kSettings).value_or(QString()).split(u'\n');
    // At least three pieces, so that the defaults line keeps its line feed
    // even in a damaged file.
    while (lines.size() < 3)
        lines << QString();
    lines[0] = observer.join(u';');
    lines[1] = defaults.join(u';');
    return writeTextAtomic(kSettings, lines.join(u'\n'), error);
}
