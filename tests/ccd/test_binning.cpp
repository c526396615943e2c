/*
 * Runs a table of image and camera sizes through SetBinning, then input for which it must return
 * no value.
 */
#include "ccd/binning.h"

#include <gtest/gtest.h>

// The first ratio belongs to the height, the second to the width: for 3000 x 2000 they are 4000 /
// 3000, rounded to 1, and 6000 / 2000 = 3. Unequal ratios do not match and show "1x1"; equal
// ratios of 4 match but show "1x1" too.
TEST(SetBinning, CameraAndImageSizes)
{
    struct {
        const char* name;
        int height, width;
        QString resX, resY;
        int ratio1, ratio2;
        QString label;
        bool matches;
    } cases[] = {
        { "binned_2x2", 2000, 3000, "6000", "4000", 2, 2, "2x2", true },
        { "full_frame", 4000, 6000, "6000", "4000", 1, 1, "1x1", true },
        { "portrait_refused", 3000, 2000, "6000", "4000", 1, 3, "1x1", false },
        { "binned_3x3", 1333, 2000, "6000", "4000", 3, 3, "3x3", true },
        { "binned_4x4_shows_1x1", 1000, 1500, "6000", "4000", 4, 4, "1x1", true },
        { "half_rounds_away", 1600, 2400, "6000", "4000", 3, 3, "3x3", true }, // 2.5 -> 3
        { "square_chip", 1024, 1024, "2048", "2048", 2, 2, "2x2", true },
        { "decimal_texts", 2000, 3000, " 6000.0 ", "4000", 2, 2, "2x2", true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto b = SetBinning(c.height, c.width, c.resX, c.resY);
        ASSERT_TRUE(b.has_value());
        EXPECT_EQ(b->ratio1, c.ratio1);
        EXPECT_EQ(b->ratio2, c.ratio2);
        EXPECT_EQ(b->label, c.label);
        // The choice counts from zero, so "2x2" is choice 1.
        EXPECT_EQ(b->choice + 1, c.label.left(1).toInt());
        EXPECT_EQ(b->matches(), c.matches);
    }
}

TEST(SetBinning, UnusableInputGivesNothing)
{
    // An empty text, a non-number and a zero size must all be refused, as each ratio needs two
    // usable sizes.
    EXPECT_FALSE(SetBinning(2000, 3000, "", "4000"));
    EXPECT_FALSE(SetBinning(2000, 3000, "6000", "abc"));
    EXPECT_FALSE(SetBinning(2000, 3000, "0", "4000"));
    EXPECT_FALSE(SetBinning(0, 3000, "6000", "4000"));
    EXPECT_FALSE(SetBinning(768, 0, "6000", "4000"));
}
