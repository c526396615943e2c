/*
 * Checks how header cards are parsed into text and numbers, how cards made by setNumber and
 * setString look and read back, and how moving CRPIX1 and CRPIX2 acts on the conversion from pixel
 * to sky. The headers are built in memory, so no FITS file is read here.
 */
#include "imaging/fitscards.h"
#include "imaging/skycoords.h"

#include <gtest/gtest.h>

TEST(FitsCards, ValuesOfCards)
{
    // Twelve cards, given shorter than the 80 characters of a real one. A doubled quote inside a
    // string stands for one quote and trailing blanks are dropped, so 'O''Neil  ' reads O'Neil.
    // END is left out but does not stop the parsing: AFTER behind it is still found.
    const FitsHeader h(QStringList {
        "OBJECT  = 'C/2020 F3'          / target",
        "OBSERVER= 'O''Neil  '",
        "EXPTIME =                 120. / [s] exposure",
        "GAIN    =              1.5D+00",
        "SIMPLE  =                    T",
        "COMMENT a comment card, no value",
        "HISTORY = not a value either",
        "EMPTY   =                      / nothing here",
        "FILTER  = 'V       '",
        "BROKEN  = 'no closing quote",
        "END",
        "AFTER   =                    1",
    });
    struct {
        const char* key;
        std::optional<QString> text;
        std::optional<double> number;
    } cases[] = {
        { "OBJECT", "C/2020 F3", std::nullopt },
        { "OBSERVER", "O'Neil", std::nullopt },
        { "EXPTIME", "120.", 120.0 },
        { "GAIN", "1.5D+00", 1.5 },
        { "SIMPLE", "T", std::nullopt },
        { "COMMENT", std::nullopt, std::nullopt },
        { "HISTORY", std::nullopt, std::nullopt },
        { "EMPTY", std::nullopt, std::nullopt },
        { "filter", "V", std::nullopt },
        { "BROKEN", std::nullopt, std::nullopt },
        { "MISSING", std::nullopt, std::nullopt },
        { "AFTER", "1", 1.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(h.value(c.key), c.text);
        EXPECT_EQ(h.number(c.key), c.number);
    }
    EXPECT_EQ(h.size(), 11); // the END card is not kept
    EXPECT_FALSE(h.contains("END"));
}

TEST(FitsCards, WrittenCardsReadBack)
{
    FitsHeader h;
    h.setNumber("CRPIX1", 512.25);
    h.setString("CTYPE1", "RA---TAN");
    h.setNumber("CRPIX1", -3); // replaces in place
    ASSERT_EQ(h.size(), 2);
    EXPECT_EQ(h.cards()[0], FitsHeader::numberCard("CRPIX1", -3));
    // The value ends in column 30: 8 characters of keyword, "= ", then the number right-aligned in
    // 20. A whole number gets a decimal point.
    EXPECT_EQ(h.cards()[0].left(30), "CRPIX1  =                  -3.");
    EXPECT_EQ(h.cards()[1].left(20), "CTYPE1  = 'RA---TAN'");
    EXPECT_DOUBLE_EQ(h.number("CRPIX1").value(), -3.0);
    h.setNumber("CDELT1", -7.7420398E-05);
    EXPECT_DOUBLE_EQ(h.number("CDELT1").value(), -7.7420398E-05);
    EXPECT_EQ(h.text().size(), 4 * 80);
    EXPECT_TRUE(h.text().endsWith("END" + QByteArray(77, ' ')));
}

// The astrometry fix moves the reference pixel: every sky position moves
// with it.
TEST(FitsCards, ShiftedReferencePixelShiftsTheSky)
{
    FitsHeader h = ChartHeader(150.0, -20.0, 1.5);
    const auto before = PixToWorld(h, 300.0, 200.0);
    h.setNumber("CRPIX1", h.number("CRPIX1").value() + 4);
    h.setNumber("CRPIX2", h.number("CRPIX2").value() - 1);
    // The probed pixel moves by (+4, -1) just like the reference pixel, so their difference, and
    // with it the sky position, stays the same.
    const auto after = PixToWorld(h, 304.0, 199.0);
    ASSERT_TRUE(before && after);
    EXPECT_NEAR(after->ra, before->ra, 1e-12);
    EXPECT_NEAR(after->de, before->de, 1e-12);
}
