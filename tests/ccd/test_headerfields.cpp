// What the CCD window takes from a header.
#include "ccd/headerfields.h"
#include "imaging/fitsread.h"
#include "support/workdir.h"

#include <gtest/gtest.h>

namespace {

FitsHeader headerWith(const QStringList& cards)
{
    return FitsHeader(cards);
}

// Cards are made with the FitsHeader class's own stringCard, so the tests read text values in the
// form that class writes.
QString card(const char* key, const char* value)
{
    return FitsHeader::stringCard(QString::fromLatin1(key), QString::fromLatin1(value));
}

} // namespace

TEST(ReadHeaderFields, FilterBandAndSource)
{
    struct Row {
        const char* name;
        QStringList cards;
        QString peak;
        QString band;
        // These are the choices expected for filter and source. An empty optional means that the
        // header and the peak together choose nothing.
        std::optional<int> filter, source;
    };
    // N comes back as band C, and then the peak matters: 445 gives source 0, while an empty peak
    // gives 1. Clear keeps its own name and gives source 1 even with the peak at 445. A FILTER of
    // three spaces counts as absent, so the band is C, filter stays unset and the peak 658 alone
    // picks source 2. Halpha survives as the band although it selects neither filter nor source.
    const Row rows[] = {
        { "v_filter", { card("FILTER", "V") }, "540", "V", 2, 1 },
        { "n_read_as_c_with_peak", { card("FILTER", "N") }, "445", "C", 0, 0 },
        { "n_read_as_c_without_peak", { card("FILTER", "N") }, "", "C", 0, 1 },
        { "clear_is_unfiltered_without_peak", { card("FILTER", "Clear") }, "445", "Clear", 0, 1 },
        { "no_filter_peak_540_is_v", {}, "540", "C", std::nullopt, 1 },
        { "empty_filter_is_absent", { card("FILTER", "   ") }, "658", "C", std::nullopt, 2 },
        { "peak_not_digits_ignored", {}, "540nm", "C", std::nullopt, std::nullopt },
        { "sloan_r", { card("FILTER", "r'") }, "", "r'", 6, 5 },
        { "unknown_letter_chooses_nothing", { card("FILTER", "Halpha") }, "", "Halpha",
            std::nullopt, std::nullopt },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CcdHeaderFields f = ReadHeaderFields(headerWith(row.cards), row.peak);
        EXPECT_EQ(f.band, row.band);
        EXPECT_EQ(f.filter, row.filter);
        EXPECT_EQ(f.source, row.source);
    }
}

TEST(ReadHeaderFields, DateTimeExposureFrames)
{
    struct Row {
        const char* name;
        QStringList cards;
        std::optional<QString> date, time, exposure, frames;
    };
    // Seconds are cut off, not rounded: 21:07:33.250 becomes 21:07, where rounding would give
    // 21:08. The exposure is rounded to one decimal, so 29.96 reads "30.0", and the spaces around
    // 12 are gone from the frame count.
    const Row rows[] = {
        { "iso_date_time", { card("DATE-OBS", "2024-03-05T21:07:33.250") }, "2024/03/05", "21:07",
            std::nullopt, std::nullopt },
        // The time keeps its minutes when the seconds are absent.
        { "minutes_without_seconds", { card("DATE-OBS", "2024-03-05T21:07") }, "2024/03/05",
            "21:07", std::nullopt, std::nullopt },
        { "date_with_time_obs", { card("DATE-OBS", "2024-03-05"), card("TIME-OBS", "02:09:05") },
            "2024/03/05", "02:09", std::nullopt, std::nullopt },
        { "date_alone", { card("DATE-OBS", "2024-03-05") }, "2024/03/05", std::nullopt,
            std::nullopt, std::nullopt },
        { "exposure_and_frames",
            { FitsHeader::numberCard("EXPTIME", 29.96), card("SUBFRMS", " 12 ") }, std::nullopt,
            std::nullopt, "30.0", "12" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The peak is left empty here, so the expected values can come only from the cards.
        const CcdHeaderFields f = ReadHeaderFields(headerWith(row.cards), "");
        EXPECT_EQ(f.date, row.date);
        EXPECT_EQ(f.time, row.time);
        EXPECT_EQ(f.exposure, row.exposure);
        EXPECT_EQ(f.frames, row.frames);
    }
}

TEST(ReadHeaderFields, RealFrames)
{
    const FitsImageFile lt = ReadFitsImage(testData("ccd/LT_RATCam_20120312_39_R100.fits"));
    const CcdHeaderFields a = ReadHeaderFields(lt.header, "658");
    EXPECT_EQ(a.date, "2012/03/12");
    EXPECT_EQ(a.time, "21:33");
    EXPECT_EQ(a.exposure, "100.0");
    EXPECT_EQ(a.band, "C");
    EXPECT_EQ(a.source, 2); // the camera's peak: APASS calc. R mag
    const FitsImageFile sip = ReadFitsImage(testData("ccd/ccdproc_sip-wcs.fit"));
    // The peak is 658 again, yet source is 0 here and not 2: this frame's own filter outweighs the
    // peak.
    const CcdHeaderFields b = ReadHeaderFields(sip.header, "658");
    EXPECT_EQ(b.filter, 1); // "Filter - B"
    EXPECT_EQ(b.source, 0); // "APASS B mag"
    EXPECT_EQ(b.exposure, "120.0");
    EXPECT_EQ(b.date, "2011/09/01");
    EXPECT_EQ(b.time, "02:09");
}

TEST(ExposureAnswer, DigitsOnly)
{
    // Whole digits get ".0" appended, and surrounding spaces are ignored. A decimal point, a sign
    // or an empty string gives no value at all, so callers must test the optional before using it.
    EXPECT_EQ(ExposureAnswer("30"), "30.0");
    EXPECT_EQ(ExposureAnswer(" 120 "), "120.0");
    EXPECT_FALSE(ExposureAnswer("30.5").has_value());
    EXPECT_FALSE(ExposureAnswer("-3").has_value());
    EXPECT_FALSE(ExposureAnswer("").has_value());
}

TEST(CentroidRadius, ByBinning)
{
    // The radius is 18 divided by the binning. All three cases divide exactly, so they do not
    // settle how a remainder would be rounded.
    EXPECT_EQ(CentroidRadius(1), 18);
    EXPECT_EQ(CentroidRadius(2), 9);
    EXPECT_EQ(CentroidRadius(3), 6);
}
