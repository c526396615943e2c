/*
 * Checks which setup messages ItemCheck returns for an observer record and a set of equipment
 * lists, and in what order. A table pairs each input with the exact list expected, so a missing,
 * extra or reordered message fails. The equipment comes from Items, which builds small lists from
 * four switches. A second test covers IsNakedEye, since the Naked Eye entry must not pass for a
 * telescope.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>

namespace {

const QStringList kObserver { "XYZ01", "Ann", "Lee" };
// Placeholder values of a configuration not yet filled in. A single one of them in an observer
// record brings up the name message, even at another position.
const QStringList kNewObserver { "ICQxx", "first name", "second name" };
const QStringList kNakedEye { "Naked Eye", "E", "1", "0" };

const QString kFillAll = "Fill all your settings first";
const QString kFillName = "Fill your ICQ code and name first";
const QString kLocation = "Input your observing location first";
const QString kTelescope = "Input your observing telescope first";
const QString kEyepieceOrCamera = "Input your observing eyepiece or camera first";

// The Naked Eye record is in the telescope list even when telescope is false, so that list is
// never empty here; the case that needs an empty one clears it afterwards.
EquipmentItems Items(bool location, bool telescope, bool eyepiece, bool camera)
{
    EquipmentItems items;
    items["location"]
        = location ? RecordList { { "Home", "19", "47", "100", "1" } } : RecordList {};
    items["telescope"] = telescope
        ? RecordList { { "Newton", "L", "200", "1000", "", "" }, kNakedEye }
        : RecordList { kNakedEye };
    items["eyepiece"] = eyepiece ? RecordList { { "Plossl", "25", "52" } } : RecordList {};
    items["camera"] = camera
        ? RecordList { { "ST-8", "ST8", "KAF-1600", "K16", "1024", "1024", "9", "9", "" } }
        : RecordList {};
    return items;
}

struct ItemCase {
    const char* name;
    QStringList observer;
    EquipmentItems items;
    QString missing;
    // Empty means nothing is missing. Otherwise the order counts: name, location, telescope, then
    // eyepiece or camera.
    QStringList expected;
};

TEST(ItemCheck, MessagesInOrder)
{
    const ItemCase cases[] = {
        { "complete", kObserver, Items(true, true, true, true), "", {} },
        { "eyepiece only", kObserver, Items(true, true, true, false), "", {} },
        { "camera only", kObserver, Items(true, true, false, true), "", {} },
        { "missing all wins over a full configuration", kObserver, Items(true, true, true, true),
            "all", { kFillAll } },
        { "new configuration", kNewObserver, Items(false, false, false, false), "",
            { kFillName, kLocation, kTelescope, kEyepieceOrCamera } },
        { "only Naked Eye", kObserver, Items(true, false, true, false), "", { kTelescope } },
        { "telescope list empty", kObserver,
            [] {
                // A list with no records at all must give the same message as one that holds just
                // Naked Eye.
                auto items = Items(true, true, true, true);
                items["telescope"].clear();
                return items;
            }(),
            "", { kTelescope } },
        { "one placeholder name", { "XYZ01", "first name", "Lee" }, Items(true, true, true, true),
            "", { kFillName } },
        { "placeholder code", { "ICQxx", "Ann", "Lee" }, Items(true, true, true, true), "",
            { kFillName } },
        { "placeholder in another position still counts", { "XYZ01", "Ann", "ICQxx" },
            Items(true, true, true, true), "", { kFillName } },
        { "empty observer field", { "XYZ01", "", "Lee" }, Items(true, true, true, true), "",
            { kFillName } },
        { "short observer record", { "XYZ01" }, Items(true, true, true, true), "", { kFillName } },
        { "no location", kObserver, Items(false, true, false, true), "", { kLocation } },
        { "neither eyepiece nor camera", kObserver, Items(true, true, false, false), "",
            { kEyepieceOrCamera } },
    };
    for (const ItemCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ItemCheck(c.observer, c.items, c.missing), c.expected);
    }
}

TEST(ItemCheck, NakedEyeIsRecognisedByName)
{
    EXPECT_TRUE(IsNakedEye(kNakedEye));
    EXPECT_FALSE(IsNakedEye({ "Newton", "L", "200", "1000" }));
    // An empty record has no name field to compare and must simply give false.
    EXPECT_FALSE(IsNakedEye({}));
}

} // namespace
