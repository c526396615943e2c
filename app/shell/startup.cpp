/*
 * Prepares the working tree and the comet elements, reads the settings and equipment files into
 * one Configuration, and judges whether enough is filled in to observe. The text that DataCheck
 * hands back is the `missing` argument of ItemCheck, where "all" cuts the check short.
 */
#include "shell/startup.h"

#include "catalogue/elementupdate.h"
#include "common/dialogs.h"
#include "common/shippedfiles.h"
#include "config/settingsfile.h"

namespace {

// IsNakedEye compares this with the first field of a telescope record, exactly and with case.
const QString kNakedEye = QStringLiteral("Naked Eye");

// Placeholders of a new settings.dat; an observer field holding one of them
// (or nothing at all) has not been filled in yet.
bool IsPlaceholder(const QString& field)
{
    return field.isEmpty() || field == QLatin1String("ICQxx")
        || field == QLatin1String("first name") || field == QLatin1String("second name");
}

} // namespace

QString PrepareWorkingTree()
{
    QStringList problems;
    QString missing = filecheck(QString(), &problems);
    if (!problems.isEmpty())
        InfoDialog(1, QStringLiteral("Errors were encountered"),
            QStringLiteral("The working directory could not be prepared completely."),
            problems.join(QLatin1Char('\n')));
    return missing;
}

QString DataCheck()
{
    QString missing = PrepareWorkingTree();
    CometUpdate();
    // No list could ever be downloaded: the one shipped with the program
    // serves until a download succeeds.
    UseShippedElements(ShippedElementsFile());
    return missing;
}

Configuration Initialize()
{
    Configuration config;
    const SettingsData settings = ReadSettings();
    config.observer = settings.observer;
    config.defaults = settings.defaults;
    config.problems = settings.problems;
    for (const QString& category : EquipmentCategories()) {
        EquipmentList list = ReadEquipment(category);
        config.items.insert(category, list.records);
        // Settings problems come first, then those of each category, so one damaged file does not
        // hide the next.
        config.problems += list.problems;
    }
    return config;
}

bool IsNakedEye(const QStringList& telescope)
{
    return !telescope.isEmpty() && telescope.first() == kNakedEye;
}

QStringList ItemCheck(
    const QStringList& observer, const EquipmentItems& items, const QString& missing)
{
    // A tree created just now holds no user data, so a single message replaces the separate ones
    // below.
    if (missing == QLatin1String("all"))
        return { QStringLiteral("Fill all your settings first") };

    QStringList messages;
    // An empty observer record skips the loop, so the size test is what marks it unfilled.
    bool unfilled = observer.size() < 3;
    for (const QString& field : observer)
        unfilled = unfilled || IsPlaceholder(field);
    if (unfilled)
        messages << QStringLiteral("Fill your ICQ code and name first");

    if (items.value(QStringLiteral("location")).isEmpty())
        messages << QStringLiteral("Input your observing location first");

    const RecordList telescopes = items.value(QStringLiteral("telescope"));
    // The pseudo-telescope is itself a record, so a list holding it alone counts as having no
    // telescope.
    if (telescopes.isEmpty() || (telescopes.size() == 1 && IsNakedEye(telescopes.first())))
        messages << QStringLiteral("Input your observing telescope first");

    // One of the two is enough; the message appears when both lists are empty.
    if (items.value(QStringLiteral("camera")).isEmpty()
        && items.value(QStringLiteral("eyepiece")).isEmpty())
        messages << QStringLiteral("Input your observing eyepiece or camera first");
    return messages;
}
