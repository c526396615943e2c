/*
 * Checks the magnitude arithmetic and the sorting of stars by colour on plain values, with no
 * server or files. A source index leads through MagSourceAt to a kind, and the kind decides how
 * OnlineMagnitude turns up to three optional inputs into one magnitude. AddStar then files a star
 * in the full list and in one colour group.
 */
#include "stars/starrecords.h"

#include <gtest/gtest.h>

TEST(StarMagnitudes, ComputedRAndI)
{
    // ComputedI takes V, g' and i' in that order. At a colour of exactly 2.1 the first formula
    // gives 13.2185 and the second would give 13.189, so the boundary case shows which side 2.1
    // belongs to.
    struct {
        const char* name;
        double got, want;
    } cases[] = {
        // R = r' - 0.153 (r' - i') - 0.117
        { "R_blue_star", ComputedR(12.3, 12.2), 12.3 - 0.0153 - 0.117 },
        { "R_equal_bands", ComputedR(10.0, 10.0), 9.883 },
        // I = V - 0.675 (g' - i') - 0.364 up to g' - i' = 2.1
        { "I_small_colour", ComputedI(13.0, 13.5, 12.5), 13.0 - 0.675 - 0.364 },
        { "I_at_2.1", ComputedI(15.0, 2.1, 0.0), 15.0 - 0.675 * 2.1 - 0.364 },
        { "I_just_above_2.1", ComputedI(15.0, 2.2, 0.0), 15.0 - 1.11 * 2.2 + 0.52 },
        // ... and V - 1.11 (g' - i') + 0.52 above it
        { "I_red_star", ComputedI(15.0, 17.0, 14.5), 15.0 - 1.11 * 2.5 + 0.52 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.got, c.want, 1e-12);
    }
}

TEST(StarMagnitudes, KindsOfTheSourceLabels)
{
    const MagKind want[] = { MagKind::Column, MagKind::Column, MagKind::ComputedR,
        MagKind::ComputedI, MagKind::Column, MagKind::Column, MagKind::Column };
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        const auto s = MagSourceAt(i);
        ASSERT_TRUE(s.has_value());
        EXPECT_EQ(s->kind, want[i]);
    }
    EXPECT_EQ(MagSourceAt(2)->label, "APASS calc. R mag");
    EXPECT_EQ(MagSourceAt(3)->suffix, "&-out=Vmag&-out=g'mag&-out=i'mag");
    EXPECT_FALSE(MagSourceAt(7).has_value());
    EXPECT_FALSE(MagSourceAt(-1).has_value());
    EXPECT_EQ(MagKindOf("APASS calc. X mag"), MagKind::Column);
}

TEST(StarMagnitudes, MissingInputs)
{
    // A plain column without its value gives no magnitude, while a computed band with an input
    // missing gives the number 50, which ordinary magnitude limits then reject.
    struct {
        const char* name;
        MagKind kind;
        std::optional<double> m1, m2, m3;
        std::optional<double> want;
    } cases[] = {
        { "column_present", MagKind::Column, 12.5, std::nullopt, std::nullopt, 12.5 },
        { "column_missing_dropped", MagKind::Column, std::nullopt, 12.0, 11.0, std::nullopt },
        { "R_missing_i", MagKind::ComputedR, 14.3, std::nullopt, std::nullopt, 50.0 },
        { "R_missing_r", MagKind::ComputedR, std::nullopt, 14.3, std::nullopt, 50.0 },
        { "I_missing_g", MagKind::ComputedI, 14.0, std::nullopt, 13.0, 50.0 },
        { "I_complete", MagKind::ComputedI, 14.0, 14.5, 13.5, ComputedI(14.0, 14.5, 13.5) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OnlineMagnitude(c.kind, c.m1, c.m2, c.m3), c.want);
    }
}

TEST(StarMagnitudes, ColourGroups)
{
    // B-V is the fourth value. Both 0.5 and 0.8 count as yellow, and 0.49 and 0.81 fall just
    // outside on either side.
    StarSelection s;
    AddStar(s, { 1, 1, 10, 0.49 });
    AddStar(s, { 2, 2, 10, 0.5 });
    AddStar(s, { 3, 3, 10, 0.8 });
    AddStar(s, { 4, 4, 10, 0.81 });
    AddStar(s, { 5, 5, 10, std::nullopt });
    EXPECT_EQ(s.stars.size(), 5);
    EXPECT_EQ(s.blue, QList<QPointF> { QPointF(1, 1) });
    // The outer parentheses keep the macro from splitting its arguments at the comma between the
    // points.
    EXPECT_EQ(s.yellow, (QList<QPointF> { QPointF(2, 2), QPointF(3, 3) }));
    EXPECT_EQ(s.red, QList<QPointF> { QPointF(4, 4) });
    EXPECT_EQ(s.nocolour, QList<QPointF> { QPointF(5, 5) });
    EXPECT_EQ(s.stars[4].bvText(), "n/a");
    EXPECT_EQ(s.stars[1].bvText(), "0.5");
}
