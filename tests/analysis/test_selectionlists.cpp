// The edits of the analysis settings dialog without widgets: free colours,
// moving returns and observers, the order of kinds and the number fields.
#include "analysis/selectionlists.h"

#include "analysis/mpcselect.h"
#include "config/reftables.h"

#include <gtest/gtest.h>

namespace {

// Starting with "d" and "b" in use, excluding 2001 clears its colour and makes "a", "c" and "d"
// free. Including both again hands these out from the end, in the order of the returns.
TEST(ReturnColours, ExcludedAndIncludedAgainTakesTheLastFreeColour)
{
    const QStringList colors = { "a", "b", "c", "d" };
    const ReturnList start = { { "2001", 1, "d" }, { "1990", 1, "b" }, { "2010", 0, "" } };
    EXPECT_EQ(FreeColors(start, colors), (QStringList { "a", "c" }));
    const ReturnList out = MoveReturns(start, { "2001" }, false, colors);
    EXPECT_EQ(out, (ReturnList { { "1990", 1, "b" }, { "2001", 0, "" }, { "2010", 0, "" } }));
    const ReturnList back = MoveReturns(out, { "2001", "2010" }, true, colors);
    // 2001 takes the last free colour "d", 2010 the next one, "c".
    EXPECT_EQ(back, (ReturnList { { "1990", 1, "b" }, { "2001", 1, "d" }, { "2010", 1, "c" } }));
    // Colours compared without regard to case.
    EXPECT_EQ(FreeColors({ { "2001", 1, "D" } }, colors), (QStringList { "a", "b", "c" }));
}

// With "a" and "b" both taken, the included return shares the last colour of the list, "b",
// instead of staying without one.
TEST(ReturnColours, NoFreeColourCyclesFromTheEnd)
{
    const QStringList colors = { "a", "b" };
    const ReturnList full = { { "1", 1, "a" }, { "2", 1, "b" }, { "3", 0, "" } };
    const ReturnList got = MoveReturns(full, { "3" }, true, colors);
    EXPECT_EQ(got[2], (ReturnEntry { "3", 1, "b" }));
}

// Only the flag of the named code changes; the order and the other flags stay. Both calls begin
// from the same start list, so BBB is back at 1 in the second result.
TEST(Observers, FlagsSetByCode)
{
    const ObserverList start = { { "AAA", 1 }, { "BBB", 1 }, { "CCC", 0 } };
    EXPECT_EQ(MoveObservers(start, { "BBB" }, false),
        (ObserverList { { "AAA", 1 }, { "BBB", 0 }, { "CCC", 0 } }));
    EXPECT_EQ(MoveObservers(start, { "CCC" }, true),
        (ObserverList { { "AAA", 1 }, { "BBB", 1 }, { "CCC", 1 } }));
}

// Checks the order alone; the other fields of the entries are not looked at.
TEST(Kinds, SortedByName)
{
    QStringList names;
    for (const KindEntry& k : SortedByKind(InitialKinds()))
        names << k.kind;
    EXPECT_EQ(names, (QStringList { "ccd", "mpcn", "mpct", "vis" }));
}

// A case spoils one field at most, so the expected name does not depend on the order in which the
// fields are checked. The strings stand in the order band, ratio, slope, minimum.
TEST(SettingFields, RefusedValuesNameTheField)
{
    const struct {
        const char* name;
        SettingFields fields;
        const char* field; // empty: accepted
    } cases[] = {
        { "defaults", { "1.0", "1.0", "4.0", "10" }, "" },
        { "band_zero", { "0", "1.0", "4.0", "10" }, "Border observations +/-" },
        { "band_negative", { "-1", "1.0", "4.0", "10" }, "Border observations +/-" },
        { "band_text", { "wide", "1.0", "4.0", "10" }, "Border observations +/-" },
        { "ratio_zero", { "1", "0", "4.0", "10" }, "Dust-to-Gas ratio" },
        { "ratio_infinite", { "1", "inf", "4.0", "10" }, "Dust-to-Gas ratio" },
        { "slope_nan", { "1", "1", "nan", "10" }, "Fixed slope, n" },
        { "slope_negative_allowed", { "1", "1", "-2", "10" }, "" },
        { "minimum_one", { "1", "1", "4", "1" }, "Observer offsets, min. observations" },
        { "minimum_fraction", { "1", "1", "4", "2.5" }, "Observer offsets, min. observations" },
        { "minimum_two", { "1", "1", "4", "2" }, "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SettingFieldsRead got = ReadSettingFields(c.fields);
        EXPECT_EQ(got.field, QString::fromLatin1(c.field));
        // Ties the two ways of asking for success together: ok() must hold exactly when no field
        // is named.
        EXPECT_EQ(got.ok(), got.field.isEmpty());
    }
    const SettingFieldsRead ok = ReadSettingFields({ "0.5", "2", "3.5", "12" });
    EXPECT_EQ(ok.band, 0.5);
    EXPECT_EQ(ok.ratio, 2);
    EXPECT_EQ(ok.slope, 3.5);
    EXPECT_EQ(ok.minimum, 12);
    // A whole number keeps one decimal, so 1.0 does not shrink to "1".
    EXPECT_EQ(ShortNumber(1.0), QStringLiteral("1.0"));
    EXPECT_EQ(ShortNumber(0.25), QStringLiteral("0.25"));
}

TEST(MpcSlope, TieOnTheRoundedSpreadGoesToTheSmallerSlope)
{
    // n = 2..8; n = 3 and n = 5 both round to 0.20.
    EXPECT_EQ(2 + SmallestRoundedSpread({ 0.5, 0.201, 0.3, 0.204, 0.6, 0.7, 0.8 }), 3);
    EXPECT_EQ(2 + SmallestRoundedSpread({ 0.5, 0.3, 0.3, 0.196, 0.6, 0.7, 0.8 }), 5);
}

} // namespace
