// Every row of the three code tables, exactly as published (descriptions
// with their trailing blanks), so that a typo in any entry is caught.
#include "config/reftables.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Rows = std::vector<std::pair<const char*, const char*>>;

// The map the rows make: a repeated description keeps the code of its last
// row.
QMap<QString, QString> MapOf(const Rows& rows)
{
    // Rows are inserted from first to last and QMap::insert replaces the value of an existing key,
    // so the order of the rows decides which code a repeated description ends up with.
    QMap<QString, QString> map;
    for (const auto& [description, code] : rows)
        map.insert(QString::fromUtf8(description), QString::fromUtf8(code));
    return map;
}

// Compares in both directions: the first loop finds missing entries and wrong codes, the second
// finds entries that the rows do not have. The size check alone would miss one entry swapped for
// another.
void ExpectSameTable(const QMap<QString, QString>& actual, const Rows& rows)
{
    const QMap<QString, QString> expected = MapOf(rows);
    EXPECT_EQ(actual.size(), expected.size());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        // The quotes around the key make a trailing blank visible in the failure message.
        SCOPED_TRACE(QStringLiteral("\"%1\"").arg(it.key()).toStdString());
        // A missing key ends this helper at once, so later keys and the search for extra entries
        // are not reached. Without the check, value() would return an empty string for it and the
        // failure would look like a wrong code.
        ASSERT_TRUE(actual.contains(it.key()));
        EXPECT_EQ(actual.value(it.key()), it.value());
    }
    for (auto it = actual.cbegin(); it != actual.cend(); ++it)
        EXPECT_TRUE(expected.contains(it.key()))
            << "extra entry \"" << it.key().toStdString() << "\"";
}

// The blanks at the end of "Coronagraph " and "Klevtsov-Cassegrain " belong to the keys. Trimming
// them here makes the lookup in the table fail.
const Rows kTelescopeRows = {
    { "Camera lens", "A" },
    { "Binoculars", "B" },
    { "Cassegrain reflector", "C" },
    { "Schmidt reflector", "D" },
    { "Twin catadioptric Newtonian binocular", "F" },
    { "Coronagraph ", "G" },
    { "Hyperboloid astro-camera", "H" },
    { "Multiple-Mirror Telescope", "I" },
    { "Jones-Bird telescope", "J" },
    { "Klevtsov-Cassegrain ", "K" },
    { "Newtonian reflector", "L" },
    { "Maksutov reflector", "M" },
    { "1x monocular - 2 identical lenses", "N" },
    { "Opera glass", "O" },
    { "Prime focus of a reflector", "P" },
    { "Refractor", "R" },
    { "Schmidt-Newtonian telescope", "S" },
    { "Schmidt-Cassegrain reflector", "T" },
    { "Coude focus of a reflector", "U" },
    { "Volosov-Newtonian reflecting telescope", "V" },
    { "Wright-Schmidt reflector", "W" },
    { "Ritchey-Chretien telescope", "Y" },
};

// The three Finger Lakes rows share one description, so they fall on one key and FL9, the last of
// them, is the code expected. Sorting these rows by code would change the expected result.
const Rows kCameraRows = {
    { "Artemis 285AL-a", "AAL" },
    { "APOGEE AP47p", "Ap4" },
    { "Apogee Ap-7 or Ap-7p", "Ap7" },
    { "Apogee Alta U9000", "Ap9" },
    { "ATIK 2HS", "ATI" },
    { "BITRAN BT-11", "BT1" },
    { "Canon Kiss Digital camera", "CKD" },
    { "DillCam", "Dil" },
    { "Meade DSI Pro", "DSI" },
    { "Finger Lakes Instrumentation", "FLD" },
    { "Finger Lakes Instrumentation", "FLI" },
    { "Finger Lakes Instrumentation", "FL9" },
    { "Hi-Sis 24", "H24" },
    { "Mutoh CV-16II or CV-16", "MCV" },
    { "Starlight MX-916", "MX9" },
    { "Nikon D50 digital SLR camera", "Nik" },
    { "Pictor 416", "PIC" },
    { "Pictor 216 XT", "PIX" },
    { "Photometrics Star-I", "PSI" },
    { "QHY-6", "QHY" },
    { "a Russian CCD camera", "S1C" },
    { "SOHO LASCO C2-coronagraph camera", "SC2" },
    { "SOHO LASCO C3-coronagraph camera", "SC3" },
    { "SBIG ST-7E", "SE7" },
    { "SBIG ST-8E", "SE8" },
    { "SBIG STL-6303", "ST0" },
    { "SBIG ST-1001E", "ST1" },
    { "SBIG ST-2000XM", "ST2" },
    { "SBIG STL1301E", "ST3" },
    { "SBIG ST402", "ST4" },
    { "SBIG ST-6V", "ST6" },
    { "SBIG ST-7", "ST7" },
    { "SBIG ST-8", "ST8" },
    { "SBIG ST-9E", "ST9" },
    { "StarLight Express SXL8", "STE" },
    { "SBIG STL-11000M", "STL" },
    { "SBIG ST-10XME", "STM" },
    { "SBIG ST-10E", "STT" },
    { "SBIG ST8-XME", "STX" },
    { "Starlight Xpress SXV-H9", "SXV" },
};

// The descriptions all differ, so no row replaces another. None may hold a comma, which separates
// the fields of a record in the equipment files.
const Rows kChipRows = {
    { "APS-C CMOS for Canon Kiss Digital camera", "CAC" },
    { "2048x2048 EEV 42-40", "EEV" },
    { "Sony ExViewHAD tm", "EXV" },
    { "Fairchild CCD486 4000x4000 CCD", "F48" },
    { "Sony ICX259AL", "ICX" },
    { "Sony ICX285AL", "ICY" },
    { "Sony ICX-424AL", "ICZ" },
    { "KAF-1001E", "K10" },
    { "KAF-1600", "K16" },
    { "KAF-0261E", "K26" },
    { "KAF-3200ME", "K32" },
    { "KAF-0400", "K40" },
    { "KAF-0401E", "K41" },
    { "KAF-0402ME", "K42" },
    { "KAF-0400E", "K4E" },
    { "KAF-1602E", "K6E" },
    { "KAF-6303E", "K6F" },
    { "KAF-1603ME", "K6M" },
    { "KAF-0401", "KA0" },
    { "KAI-11000M", "KA1" },
    { "Kodak KAF-1301E", "KA2" },
    { "KAF-09000", "KA9" },
    { "KAI-2000M", "KAI" },
    { "Marconi 47-10", "M47" },
    { "Philips FT12", "PF1" },
    { "Sony 285AL", "SAL" },
    { "SIA502AB", "SIA" },
    { "TC-241 CCD chip", "T24" },
    { "TC255", "T25" },
    { "TH7883CDA", "TH7" },
    // Published with ", " in place of " - "; stored without the comma.
    { "thinned TK1024 - Tektronik 1K 1024x1024", "TK1" },
    { "Tektronik TK-1024-AV", "TK2" },
};

} // namespace

TEST(CodeTables, EveryTelescopeType)
{
    // Counts the rows of this list itself, so that a row lost here and in the table alike is still
    // noticed.
    ASSERT_EQ(kTelescopeRows.size(), 22u);
    ExpectSameTable(Telescopes(), kTelescopeRows);
}

TEST(CodeTables, EveryCameraWithTheFingerLakesRowsCollapsed)
{
    ASSERT_EQ(kCameraRows.size(), 40u);
    ExpectSameTable(Cameras(), kCameraRows);
    // The 40 rows give 38 entries, because two of the three Finger Lakes rows are replaced by the
    // last one.
    EXPECT_EQ(Cameras().size(), 38);
}

TEST(CodeTables, EveryChip)
{
    // With no repeated description, the 32 rows also mean 32 entries in the map.
    ASSERT_EQ(kChipRows.size(), 32u);
    ExpectSameTable(CCDChips(), kChipRows);
}
