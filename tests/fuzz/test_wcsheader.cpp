// Damaged FITS headers on their way to wcslib: value cards that break the
// card syntax, a linear matrix that cannot be inverted.
#include "imaging/fitscards.h"
#include "imaging/fitsread.h"
#include "imaging/skycoords.h"
#include "records/obsfiles.h"
#include "support/workdir.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks how FitsHeader's text form treats malformed cards and how SkyProjection::FromHeader
// answers headers that wcslib cannot handle. The parameterised suite sends one card at a time
// through FitsHeader::text() and expects either the card back or 80 blanks. The later tests build
// whole headers from card strings or data files and look at whether FromHeader gives a projection.
// Some of them pair a refusal with a real header that must still be accepted, so a filter that
// blanks too much fails as well.
FitsHeader realHeader()
{
    const FitsImageFile file = ReadFitsImage(testData("ccd/ccdproc_sip-wcs.fit"));
    // ASSERT_FALSE returns without a value and so cannot stand in a function that returns one. A
    // failed read is recorded here and the empty header still goes to the caller.
    EXPECT_FALSE(file.header.isEmpty());
    return file.header;
}

struct CardCase {
    // Becomes the last part of the test's name, so it must be unique in the list and made of
    // letters, digits and underscores.
    const char* name;
    const char* card;
    // True when text() must give 80 spaces in place of the card.
    bool blanked;
};

class HeaderTextCard : public testing::TestWithParam<CardCase> { };

TEST_P(HeaderTextCard, UnclosedStringsAreBlanked)
{
    const CardCase& c = GetParam();
    const QByteArray text = FitsHeader({ QString::fromLatin1(c.card) }).text();
    // The text goes on after the one card given, so only its first 80 characters are compared.
    const QByteArray card = text.left(80);
    // A refused card is replaced by blanks, not dropped, so the text keeps its 80-column grid.
    if (c.blanked)
        EXPECT_EQ(card, QByteArray(80, ' '));
    else
        EXPECT_EQ(card.trimmed(), QByteArray(c.card).trimmed());
}

// The cases come in near pairs that mark the limits. A doubled quote stands for one quote inside a
// string, so 'O''Neil' is closed by its fourth quote and stays open with three. An axis count of
// 99 passes and 100 is blanked. A missing value is accepted for BLANKVAL but not for a SIP
// coefficient, which must be a number.
INSTANTIATE_TEST_SUITE_P(Cards, HeaderTextCard,
    testing::Values(CardCase { "unclosed_empty", "CUNIT2  = '", true },
        CardCase { "unclosed_text", "OBJECT  = 'C/2020 F3 / a comment", true },
        CardCase { "closed", "OBJECT  = 'C/2020 F3' / a comment", false },
        CardCase { "doubled_quote_closed", "OBSERVER= 'O''Neil'", false },
        CardCase { "doubled_quote_unclosed", "OBSERVER= 'O''Neil", true },
        CardCase { "number", "EXPTIME =                120.0", false },
        CardCase { "comment_card", "COMMENT   it's a note", false },
        CardCase { "number_and_junk", "BP_2_0  = 9FK5     '", true },
        CardCase { "unquoted_text", "CTYPE1  = RA---TAN", true },
        CardCase { "lower_case_key", "ctype1  = 'RA---TAN'", true },
        CardCase { "d_exponent", "CD1_1   =           -1.5D-04 / scale", false },
        CardCase { "logical", "SIMPLE  =                    T", false },
        CardCase { "complex", "ZVALUE  = (1.5, -2E3)", false },
        CardCase { "no_value", "BLANKVAL=          / none given", false },
        CardCase { "history_card", "HISTORY   flat-fielded", false },
        CardCase { "blank_key_card", "          a note", false },
        CardCase { "key_without_indicator", "BP_2_0  9 9.961", true },
        CardCase { "key_alone", "NAXIS2", true },
        CardCase { "sip_comment_only", "AP_0_2  = / undefined", true },
        CardCase { "sip_string", "A_0_2   = 'abc'", true },
        CardCase { "sip_logical", "B_1_1   =                    T", true },
        CardCase { "sip_complex", "BP_0_1  = (1, 2)", true },
        CardCase { "sip_number", "A_0_2   =           -2.5E-06 / coefficient", false },
        CardCase { "sip_order", "A_ORDER =                    2", false },
        CardCase { "axes_two", "WCSAXES =                    2 / axes", false },
        CardCase { "axes_largest", "NAXIS   =                   99", false },
        CardCase { "axes_millions", "WCSAXES =              6831275 / n", true },
        CardCase { "axes_alternate_huge", "WCSAXESB=                 7788", true },
        CardCase { "axes_just_too_many", "NAXIS   =                  100", true },
        CardCase { "axes_negative", "WCSAXES =                   -2", true },
        CardCase { "axes_real", "WCSAXES =                  2.0", true }),
    [](const testing::TestParamInfo<CardCase>& info) { return std::string(info.param.name); });

TEST(DamagedHeader, RealHeadersPassWhole)
{
    for (const char* frame : { "ccd/ccdproc_sip-wcs.fit", "ccd/LT_RATCam_20120312_39_R100.fits" }) {
        const FitsHeader header = ReadFitsImage(testData(QString::fromLatin1(frame))).header;
        ASSERT_FALSE(header.isEmpty()) << frame;
        QByteArray cards;
        for (const QString& card : header.cards())
            cards += card.toLatin1();
        // The last 80 characters of the text match no entry of cards(), so they are cut off before
        // the comparison.
        EXPECT_EQ(header.text().chopped(80), cards) << frame;
    }
}

TEST(DamagedHeader, UnclosedStringDoesNotReachTheNextCard)
{
    // wcslib carried the unclosed string on into the next card, past the
    // end of its unit field.
    QString error;
    // The quote in the second card would close the string opened in the first if the two were read
    // as one.
    EXPECT_FALSE(SkyProjection::FromHeader(FitsHeader({ "CUNIT2  = '", "?'" }), &error));
    EXPECT_FALSE(error.isEmpty());

    // The other cards of a real header still give its world coordinates.
    QStringList cards = realHeader().cards();
    // The damaged card goes in among the real ones, so cards after it must still be read in their
    // own columns.
    cards.insert(5, QStringLiteral("OBJECT  = 'C/2020 F3"));
    EXPECT_TRUE(SkyProjection::FromHeader(FitsHeader(cards)));
}

TEST(DamagedHeader, SingularMatrixIsRefused)
{
    // A PC matrix that cannot be inverted, found by fuzzing.
    QFile file(testData("fuzz/fits_image/singular-matrix"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const FitsImageFile image = ReadFitsImageData(file.readAll());
    // An empty header would be refused too, and the check below would then prove nothing about the
    // matrix.
    ASSERT_FALSE(image.header.isEmpty());
    QString error;
    EXPECT_FALSE(SkyProjection::FromHeader(image.header, &error));
    EXPECT_EQ(error, "the header's world coordinate system is not valid");
}

TEST(DamagedHeader, DamagedSipCoefficientIsNotRead)
{
    // wcslib read through a null pointer for these SIP coefficients.
    for (const char* card : { "BP_2_0  = 9FK5     '", "BP_2_0  9 9.961", "AP_0_2  = /" }) {
        // The three cards break in different ways: junk after the digit, no value indicator in its
        // columns, and a comment with no value.
        QString error;
        EXPECT_FALSE(SkyProjection::FromHeader(
            FitsHeader({ "NAXIS   =                    2", card }), &error))
            << card;
    }
}

TEST(DamagedHeader, HugeAxisCountIsNotAllocated)
{
    // wcslib allocated the matrices of millions of axes (gigabytes) or spent
    // seconds filling them; found by fuzzing, the inputs are kept there.
    QFile image(testData("fuzz/fits_image/huge-wcsaxes"));
    ASSERT_TRUE(image.open(QIODevice::ReadOnly));
    const FitsHeader fromFile = ReadFitsImageData(image.readAll()).header;
    ASSERT_FALSE(fromFile.isEmpty());
    EXPECT_FALSE(SkyProjection::FromHeader(fromFile));

    QFile cards(testData("fuzz/fits_header/huge-wcsaxes"));
    ASSERT_TRUE(cards.open(QIODevice::ReadOnly));
    // This input is text with one card to a line, so it goes straight to FitsHeader without the
    // image reader.
    EXPECT_FALSE(
        SkyProjection::FromHeader(FitsHeader(SplitLines(QString::fromLatin1(cards.readAll())))));

    // A real header with its WCSAXES card keeps its world coordinates.
    QStringList real = realHeader().cards();
    // Two axes lie well inside the accepted range, so the limit on the count must leave this card
    // alone.
    real.insert(3, QStringLiteral("WCSAXES =                    2"));
    EXPECT_TRUE(SkyProjection::FromHeader(FitsHeader(real)));
}

} // namespace
