// The comet measurement, pixel scales, kkm radii, the comet magnitude, Afrho
// and the checks of a CCD reduction.
#include "ccd/ccdchecks.h"
#include "ccd/cometmeasure.h"
#include "common/numtext.h"
#include "config/reftables.h"
#include "imaging/fitsread.h"
#include "observation/afrho.h"
#include "observation/ccdrecord.h"
#include "orbcore/orbcore.h"
#include "support/syntheticsky.h"
#include "support/workdir.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// Kilometres in one astronomical unit. An angle a seen at Delta AU spans tan(a) x Delta x kAuKm
// kilometres, the relation the expected radii below are built from.
constexpr double kAuKm = 149597870.7;

// Gives a sky without noise, so an expected magnitude or radius depends only on the sources drawn
// on top. The value has to match the skyLevel in the measurement input.
ImageArray flat(int rows, int cols, float value)
{
    ImageArray a = ImageArray::zeros(rows, cols);
    std::fill(a.pixels.begin(), a.pixels.end(), value);
    return a;
}

// Synthetic sources drawn into `a`.
AddPixel into(ImageArray& a)
{
    // Adds to the pixel instead of setting it, so overlapping sources and the sky sum up. The
    // lambda holds a reference to `a` and must not outlive the array.
    return [&a](int row, int col, double value) { a(row, col) += float(value); };
}

// Baseline that tests change field by field. With the centroid off, the given centre is used as it
// stands. The sky of 100 fits flat(..., 100.0f), and a limit of 1e9 keeps these images from
// counting as saturated. The filter flag acf stays at its default.
CometMeasureInput input(double x, double y, int R)
{
    CometMeasureInput in;
    in.x = x;
    in.y = y;
    in.R = R;
    in.centroid = false;
    in.skyLevel = 100.0;
    in.limit = 1e9;
    return in;
}

} // namespace

TEST(PixelScales, CameraScalesAndTheRecordsRounding)
{
    // 2.4 um at 2000 mm: 0.2476" a pixel, which the record writes as 0.2.
    const auto s = CameraPixelScales("2.4", "2.4", "2000", 1);
    ASSERT_TRUE(s.has_value());
    // 2.4 x 206.3 / 2000 = 0.24756. The tolerance pins the factor 206.3: with 206.265 the result
    // would be 0.24752 and the test would fail.
    EXPECT_NEAR(s->x, 0.24756, 1e-9);
    // xpix() keeps one decimal. The diameter checked next doubles its radius argument: 2 x 100 x
    // 0.24756 / 60 = 0.825, written 0.83, while the rounded 0.2 would give 0.67.
    EXPECT_DOUBLE_EQ(s->xpix(), 0.2);
    // The coma diameter uses the unrounded scale: 100 px -> 0.83', not 0.67'.
    EXPECT_DOUBLE_EQ(ComaDiameter(100, *s), 0.83);
    const auto binned = CameraPixelScales("9", "9", "1000", 2);
    EXPECT_NEAR(binned->x, 2 * 1.8567, 1e-9);
    // The rounding comes before the binning: 1.8567 becomes 1.9, then x 2 is 3.8. Binning first
    // would give 3.7134 and so 3.7.
    EXPECT_DOUBLE_EQ(binned->xpix(), 3.8); // 1.9 x 2
    // An empty pixel size or a focal length of zero yields no scale at all, so callers have to
    // test the optional before they use it.
    EXPECT_FALSE(CameraPixelScales("9", "", "1000", 1).has_value());
    EXPECT_FALSE(CameraPixelScales("9", "9", "0", 1).has_value());
}

TEST(PixelScales, PixelSizeFromTheWorldCoordinatesFirst)
{
    const FitsImageFile sip = ReadFitsImage(testData("ccd/ccdproc_sip-wcs.fit"));
    const auto camera = CameraPixelScales("9", "9", "1000", 1);
    // The camera scale of 1.8567" is passed as well, so the 0.5579" expected below shows that the
    // header's world coordinates win when both are there.
    const auto deg = ImagePixelSizeDeg(sip.header, camera);
    ASSERT_TRUE(deg.has_value());
    EXPECT_NEAR(*deg * 3600, 0.5579, 5e-5); // not the CDELT1 of 1 degree
    // rho of 3 px at Delta 1 is about 1214 km, and 25 kkm a few hundred px.
    EXPECT_NEAR(std::tan(3 * *deg * M_PI / 180) * kAuKm, 1214, 2);
    // 25000 km at 1 AU is 34.47", and 34.47 / 0.5579 = 61.8, cut to 61 and not rounded up.
    EXPECT_EQ(KkmToPx(25, *deg, 1.0), 61);
    // Without world coordinates: the camera's unrounded mean scale.
    EXPECT_NEAR(*ImagePixelSizeDeg(FitsHeader(), camera), 1.8567 / 3600, 1e-12);
    // With neither source there is no pixel size, which GetRad then reports for a kkm radius.
    EXPECT_FALSE(ImagePixelSizeDeg(FitsHeader(), std::nullopt).has_value());
}

TEST(KkmToPx, RadiusAtTheComet)
{
    EXPECT_EQ(KkmToPx(25, 0.0005, 0.5), 38); // 0.01915 deg / 0.0005 deg, truncated
    // A negative pixel size, as an axis running backwards gives, leads to the same radius: the
    // sign is dropped.
    EXPECT_EQ(KkmToPx(25, -0.0005, 0.5), 38);
}

TEST(GetRad, FieldTexts)
{
    // An empty pixelDeg or delta stands for a value not known yet. px is compared only in rows
    // without an error.
    struct Row {
        const char* name;
        QString text;
        std::optional<double> pixelDeg, delta;
        int px;
        const char* error; // part of the error text, or nullptr
    };
    // Whole pixels need neither scale nor distance, kkm needs both, and each missing one has its
    // own message. In "kkm_below_a_pixel" 100 km at 0.5 AU is 0.0000766 degrees, or 0.15 px, which
    // truncates to 0 and is refused instead of being used as an empty aperture.
    const Row rows[] = {
        { "whole_pixels", "12", std::nullopt, std::nullopt, 12, nullptr },
        { "kkm", "25kkm", 0.0005, 0.5, 38, nullptr },
        { "kkm_with_blank", "25 kkm", 0.0005, 0.5, 38, nullptr },
        { "kkm_without_pixel_size", "25kkm", std::nullopt, 0.5, 0, "pixel size" },
        { "kkm_without_distance", "25kkm", 0.0005, std::nullopt, 0, "date and time" },
        { "kkm_below_a_pixel", "0.1kkm", 0.0005, 0.5, 0, "less than one pixel" },
        { "zero", "0", std::nullopt, std::nullopt, 0, "whole number" },
        { "fraction", "12.5", std::nullopt, std::nullopt, 0, "whole number" },
        { "words", "big", std::nullopt, std::nullopt, 0, "whole number" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ApertureRadius r = GetRad(row.text, row.pixelDeg, row.delta);
        if (row.error) {
            EXPECT_TRUE(r.error.contains(row.error)) << r.error.toStdString();
        } else {
            EXPECT_TRUE(r.ok()) << r.error.toStdString();
            EXPECT_EQ(r.px, row.px);
        }
    }
}

TEST(PerformCometMeasure, RadiiWithoutTheFilter)
{
    ImageArray image = flat(101, 101, 100.0f);
    AddComa(into(image), 50.3, 50.6, 3000, 30);
    CometMeasureInput in = input(50.3, 50.6, 12);
    // Switched off so that the curve shows the plain series of radii.
    in.acf = false;
    const CometMeasure m = PerformCometMeasure(image, in);
    ASSERT_TRUE(m.ok());
    std::vector<int> radii;
    for (const auto& [radius, point] : m.curve)
        radii.push_back(radius);
    // Radii run from 3 in steps of 2, and the requested R closes the series even when it is off
    // the step: 11 is followed by 12, so the last point is the aperture asked for.
    EXPECT_EQ(radii, (std::vector<int> { 3, 5, 7, 9, 11, 12 }));
}

TEST(PerformCometMeasure, Refusals)
{
    struct Row {
        const char* name;
        double x, y;
        int R;
        double limit;
        PhotomFailure failure;
        bool saturated;
        bool curve; // radii kept
        const char* title;
    };
    // At x = 10 an aperture of 12 would reach column -2. R = 5 gives only the radii 3 and 5, one
    // short of the three needed. Saturation is a warning, not a failure: with the limit at 150 the
    // coma's core exceeds it, yet failure stays None and the curve is kept.
    const Row rows[] = {
        { "aperture_leaves_the_image", 10.0, 50.0, 12, 1e9, PhotomFailure::OutOfImage, false, false,
            "Aperure out of image" },
        { "fewer_than_three_radii", 50.0, 50.0, 5, 1e9, PhotomFailure::ApertureTooSmall, false,
            false, "Aperture error" },
        { "saturated", 50.3, 50.6, 12, 150.0, PhotomFailure::None, true, true,
            "Saturation possibility" },
        { "sound", 50.3, 50.6, 12, 1e9, PhotomFailure::None, false, true, "" },
    };
    ImageArray image = flat(101, 101, 100.0f);
    AddComa(into(image), 50.3, 50.6, 3000, 30);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CometMeasureInput in = input(row.x, row.y, row.R);
        in.limit = row.limit;
        const CometMeasure m = PerformCometMeasure(image, in);
        EXPECT_EQ(m.failure, row.failure);
        EXPECT_EQ(m.saturated, row.saturated);
        EXPECT_EQ(!m.curve.empty(), row.curve);
        EXPECT_EQ(m.message().title, QString(row.title));
    }
    // The sky box inside the aperture's own box: nothing left for the sky.
    ImageArray tiny = flat(30, 30, 100.0f);
    // Finite pixels remain only in rows and columns 7 to 23, within 8 of the centre, which is R +
    // 2 for R = 6. The NaN pixels around them cannot serve as sky.
    for (int row = 0; row < 30; ++row)
        for (int col = 0; col < 30; ++col)
            if (std::abs(row - 15) > 8 || std::abs(col - 15) > 8)
                tiny(row, col) = NAN;
    const CometMeasure none = PerformCometMeasure(tiny, input(15, 15, 6));
    // The skyLevel given in the input does not stand in for the missing local sky; the measurement
    // fails.
    EXPECT_EQ(none.failure, PhotomFailure::SkyError);
}

TEST(PerformCometMeasure, CentroidMovesTheCentre)
{
    ImageArray image = flat(101, 101, 100.0f);
    AddComa(into(image), 50.0, 50.0, 3000, 30);
    // The start is 4 px and 3 px off the coma's centre, 5 px in all, which lies inside the search
    // radius of 9 set below.
    CometMeasureInput in = input(46.0, 53.0, 12);
    in.centroid = true;
    in.searchRadius = 9;
    const CometMeasure m = PerformCometMeasure(image, in);
    EXPECT_NEAR(m.centre.x, 50.0, 0.5);
    EXPECT_NEAR(m.centre.y, 50.0, 0.5);
}

TEST(CalculateMag, MeanOfTheStarsAndPopulationDeviation)
{
    // Each star holds its instrumental magnitude, catalogue magnitude and altitude. The first
    // argument of CalculateMag is the comet's instrumental magnitude, the second its altitude; an
    // empty function means no extinction.
    const QList<MagStar> stars { { 20.0, 12.0, 40.0 }, { 21.0, 13.5, 30.0 }, { 19.0, 11.0, 50.0 } };
    // Values: 12 - (20 - 18) = 10, 13.5 - 3 = 10.5, 11 - 1 = 10.
    const CometMag plain = CalculateMag(18.0, 45.0, stars, {});
    EXPECT_EQ(plain.values, (QList<double> { 10.0, 10.5, 10.0 }));
    EXPECT_NEAR(plain.mag, 61.0 / 6.0, 1e-12);
    // The deviations from 10.1667 are -1/6, 1/3 and -1/6. Their squares are divided by 3, the
    // number of stars, and not by 2.
    EXPECT_NEAR(
        plain.sd, std::sqrt(((1.0 / 6) * (1.0 / 6) * 2 + (1.0 / 3) * (1.0 / 3)) / 3), 1e-12);
    // Extinction 0.01 x altitude: the stars get theirs, the comet's is
    // taken off the mean.
    const CometMag ext = CalculateMag(18.0, 45.0, stars, [](double alt) { return 0.01 * alt; });
    // The first star becomes 10 + 0.01 x 40 = 10.4. The values do not yet contain the comet's own
    // term of 0.45; only the mean does.
    EXPECT_EQ(ext.values, (QList<double> { 10.4, 10.8, 10.5 }));
    // 10.5667 - 0.45 = 10.1167. Without stars there is no mean, and the check after this one
    // expects NaN, not a magnitude that looks real.
    EXPECT_NEAR(ext.mag, (10.4 + 10.8 + 10.5) / 3 - 0.45, 1e-12);
    EXPECT_TRUE(std::isnan(CalculateMag(18.0, 45.0, {}, {}).mag));
}

namespace {

// One star of catalogue magnitude 12 measured at instrumental magnitude
// `inst`, so that a comet instrumental magnitude m gives magnitude m + 12 -
// inst.
AfrhoInput oneRadius(double rhoKm, double mag, const QString& band, double sun)
{
    AfrhoInput in;
    // Inverts rho = tan(radius x pixelDeg) x Delta x kAuKm for a radius of 1 px at Delta 1, so the
    // single curve point lies at exactly rhoKm.
    in.pixelDeg = std::atan(rhoKm / kAuKm) * 180 / M_PI;
    // Comet and star share the instrumental magnitude 30, so they cancel and the comet's magnitude
    // is `mag` itself: 12 - (30 - 30) = 12.
    in.curve[1] = { 30.0, false };
    in.stars = { { 30.0, mag, 40.0 } };
    // With both distances at 1 AU the geometric factor of Afrho reduces to (2 AU)^2 / rho.
    in.delta = 1.0;
    in.r = 1.0;
    in.comet = "2P";
    in.date = "2024/03/05";
    in.time = "21:30";
    in.band = band;
    in.sunMag = sun;
    return in;
}

} // namespace

TEST(AfrhoCalc, OneApertureInV)
{
    const AfrhoInput in = oneRadius(10000, 12.0, "V", -26.78);
    const AfrhoResult out = AfrhoCalc(in);
    ASSERT_EQ(out.rows.size(), 1);
    // The factor 100000 turns kilometres into centimetres. The magnitude base is 2.512, not
    // 10^0.4: over 38.78 magnitudes the two differ by about 0.2 %, far more than the tolerance of
    // 1e-9 allows.
    const double want = std::pow(2 * kAuKm, 2) / 10000 * std::pow(2.512, -(12.0 + 26.78)) * 100000;
    EXPECT_NEAR(out.rows[0].afrho, want, 1e-9 * want);
    EXPECT_NEAR(out.rows[0].afrho, 275, 1);
    // oneRadius sets no sigma, and the error is then exactly zero.
    EXPECT_EQ(out.rows[0].error, 0.0);
    EXPECT_NEAR(out.rows[0].radiusKm, 10000, 1e-6);
    // 21:30 is 21.5 hours. The row keeps the Julian date to five decimals, a little under a
    // second.
    EXPECT_DOUBLE_EQ(out.rows[0].jd, RoundHalfAway(orbcore::jday(2024, 3, 5, 21.5), 5));
    EXPECT_EQ(out.rows[0].band, "V");
    EXPECT_EQ(out.rows[0].comet, "2P");
    EXPECT_EQ(out.radiusKm.size(), 1);
    EXPECT_EQ(out.afrho.size(), 1);
}

TEST(AfrhoCalc, ErrorFromTheDeviation)
{
    AfrhoInput in = oneRadius(10000, 12.0, "V", -26.78);
    in.sigma = 0.2;
    const AfrhoResult out = AfrhoCalc(in);
    const double a = out.rows[0].afrho;
    // Half the difference between Afrho at half a sigma brighter and half a sigma fainter: 0.2 / 2
    // gives the exponents +-0.1, so the error is about 9 % of Afrho.
    EXPECT_NEAR(
        out.rows[0].error, (a * (std::pow(2.512, 0.1) - std::pow(2.512, -0.1))) / 2, 1e-9 * a);
}

// A date that cannot be read, or a limit that is no number, gives no lists
// and an error naming the field: never rows with a date of "nan" or no rows
// without a word.
TEST(AfrhoCalc, UnreadableInputsAreNamed)
{
    const struct {
        const char* name;
        QString date, time;
        double limit;
        const char* field;
    } rows[] = {
        { "date_of_words", "yesterday", "21:30", 60000, "Date YYYY/MM/DD" },
        { "month_13", "2024/13/05", "21:30", 60000, "Date YYYY/MM/DD" },
        { "time_of_words", "2024/03/05", "late", 60000, "Time HH:MM (UT)" },
        { "limit_not_a_number", "2024/03/05", "21:30", std::nan(""), "Afrho max radius (km)" },
        { "limit_zero", "2024/03/05", "21:30", 0.0, "Afrho max radius (km)" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // Starts from inputs that work, so the one field a row spoils is the only cause of the
        // error.
        AfrhoInput in = oneRadius(10000, 12.0, "R", GetSunMag("R")->magnitude);
        in.date = row.date;
        in.time = row.time;
        in.limitKm = row.limit;
        const AfrhoResult out = AfrhoCalc(in);
        EXPECT_FALSE(out.ok());
        EXPECT_TRUE(out.error.contains(QString::fromLatin1(row.field))) << out.error.toStdString();
        EXPECT_TRUE(out.rows.isEmpty());
        EXPECT_TRUE(out.radiusKm.isEmpty());
    }
}

TEST(AfrhoCalc, LimitAndBandC)
{
    struct Row {
        const char* name;
        QString band;
        double limit;
        int rows;
        int afrho;
    };
    // The lists and the rows are filtered separately. A radius of 10000 km over the limit of 5000
    // loses its row and its Afrho value but stays in radiusKm. Band C gets an Afrho value but no
    // row.
    const Row rows[] = {
        { "below_the_limit", "R", 60000, 1, 1 },
        { "above_the_limit", "R", 5000, 0, 0 },
        { "band_c_has_no_rows", "C", 60000, 0, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AfrhoInput in = oneRadius(10000, 12.0, row.band, GetSunMag(row.band)->magnitude);
        in.limitKm = row.limit;
        const AfrhoResult out = AfrhoCalc(in);
        EXPECT_EQ(out.rows.size(), row.rows);
        EXPECT_EQ(out.afrho.size(), row.afrho);
        // radiusKm therefore can be longer than afrho, and the two must not be paired by index
        // without a check.
        EXPECT_EQ(out.radiusKm.size(), 1);
    }
}

TEST(AfrhoCalc, QuadraticFitSlopeAtTheLargestRadius)
{
    // Magnitudes 14 - 1.5 x + 0.2 x^2 in x = log10 rho: slope -1.5 + 0.4 x.
    AfrhoInput in = oneRadius(1000, 12.0, "V", -26.78);
    // oneRadius has already stored a point at radius 1; left in, it would join the fit and bend
    // the parabola.
    in.curve.clear();
    in.stars = { { 0.0, 0.0, 40.0 } }; // magnitude = instrumental magnitude
    for (int k : { 3, 5, 7, 9, 11, 12 }) {
        const double x = std::log10(std::tan(k * in.pixelDeg * M_PI / 180) * kAuKm);
        in.curve[k] = { 14 - 1.5 * x + 0.2 * x * x, false };
    }
    const AfrhoResult out = AfrhoCalc(in);
    // The last entry belongs to k = 12, about 12000 km, so x = 4.079 and the slope is near +0.13.
    // The slope of a curved fit depends on where it is taken.
    const double xl = out.logRadius.last();
    EXPECT_NEAR(out.slope, -1.5 + 0.4 * xl, 1e-8);
    ASSERT_EQ(out.fitted.size(), 6);
    // The magnitudes lie exactly on a parabola, so a second-degree fit has to return them, in the
    // same order as out.mag.
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(out.fitted[i], out.mag[i], 1e-8);
}

TEST(AfrhoCalc, FewerRadiiFitLowerDegrees)
{
    struct Row {
        const char* name;
        std::vector<int> radii;
        double slope;
    };
    // Two points determine a line, here with slope -2.5, the value for light growing in proportion
    // to rho. One point allows only a constant, so the slope is 0 and there is still one fitted
    // value.
    const Row rows[] = {
        { "two_radii_a_line", { 3, 6 }, -2.5 },
        { "one_radius_no_slope", { 3 }, 0.0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        AfrhoInput in = oneRadius(1000, 12.0, "V", -26.78);
        in.curve.clear();
        in.stars = { { 0.0, 0.0, 40.0 } };
        for (int k : row.radii)
            in.curve[k]
                = { 20 - 2.5 * std::log10(std::tan(k * in.pixelDeg * M_PI / 180) * kAuKm), false };
        const AfrhoResult out = AfrhoCalc(in);
        EXPECT_NEAR(out.slope, row.slope, 1e-6);
        EXPECT_EQ(out.fitted.size(), qsizetype(row.radii.size()));
    }
}

TEST(IncreaseAperture, SlopeThreshold)
{
    // The threshold is -0.15 and the comparison is strict: only a curve still brightening more
    // steeply than that asks for a larger aperture.
    EXPECT_FALSE(IncreaseAperture(-0.10));
    EXPECT_TRUE(IncreaseAperture(-0.20));
    EXPECT_FALSE(IncreaseAperture(-0.15));
}

// A 1/rho coma cut at 30 px measured against stars of known flux: the
// comet's magnitude is that of its whole light, a star in the coma leaves
// the filtered curve, and Afrho of the inner apertures is A'Hearn's value.
TEST(CometPhotometry, SyntheticComaAgainstStars)
{
    // Z is the magnitude of unit flux. The coma holds k x rho of light within rho pixels up to its
    // cut at 30, so 90000 in total.
    const double Z = 25.0, k = 3000.0;
    const double xc = 200.3, yc = 200.7;
    ImageArray image = flat(400, 400, 1000.0f);
    AddComa(into(image), xc, yc, k, 30);
    const double fluxes[] = { 20000, 50000, 120000, 8000 };
    const double pos[][2] = { { 60.4, 70.2 }, { 330.7, 80.1 }, { 70.5, 320.3 }, { 340.2, 330.6 } };
    for (int i = 0; i < 4; ++i)
        AddStar(into(image), pos[i][0], pos[i][1], fluxes[i]);
    // Copied before the extra star is drawn, so `image` stays the clean reference. The star lies
    // 20 px from the centre, inside both the coma and the aperture of 40.
    ImageArray withStar = image;
    AddStar(into(withStar), xc + 20, yc, 20000);

    QList<MagStar> stars;
    for (int i = 0; i < 4; ++i) {
        // Each comparison star is measured against its own local sky, and its catalogue magnitude
        // comes from the known flux. That ties the instrumental scale to Z.
        const auto sky = BackgroundSky(image, pos[i][0], pos[i][1], 8);
        const PhotomResult p = Photometry(image, pos[i][0], pos[i][1], 8, sky->sky, 1e9);
        stars << MagStar { p.magnitude, Z - 2.5 * std::log10(fluxes[i]), 45.0 };
    }
    // R = 40 reaches past the cut at 30, so the aperture takes in the whole coma.
    CometMeasureInput in = input(xc, yc, 40);
    in.skyLevel = 1000.0;
    const CometMeasure clean = PerformCometMeasure(image, in);
    const CometMeasure acf = PerformCometMeasure(withStar, in);
    // Changed only after the two filtered measurements, since all three share `in`.
    in.acf = false;
    const CometMeasure plain = PerformCometMeasure(withStar, in);
    ASSERT_TRUE(clean.ok() && acf.ok() && plain.ok());

    const CometMag mag = CalculateMag(acf.magnitude, 45.0, stars, {});
    // 25 - 2.5 log10(90000) = 12.61, although the frame measured has the extra star in it.
    EXPECT_NEAR(mag.mag, Z - 2.5 * std::log10(k * 30), 0.01);
    auto flux = [&](double m) { return std::pow(10.0, -0.4 * m); };
    for (const auto& [radius, point] : clean.curve) {
        SCOPED_TRACE(radius);
        EXPECT_NEAR(flux(acf.curve.at(radius).magnitude) / flux(point.magnitude), 1.0, 0.01);
    }
    // Unfiltered, the star's light is counted too: (90000 + 20000) / 90000 = 1.22. This shows that
    // the filter, not the aperture, removed it above.
    EXPECT_NEAR(flux(plain.magnitude) / flux(clean.magnitude), 1.22, 0.01);

    // 2P on 2024 September 15 (Horizons): r 3.5069, Delta 2.6308 AU.
    const double r = 3.506900729137, delta = 2.63084474006346;
    AfrhoInput a;
    a.curve = acf.curve;
    a.stars = stars;
    a.cometAlt = 45.0;
    a.pixelDeg = 1.0 / 3600;
    // The distances go in with three decimals, 2.631 and 3.507, while the expected value below
    // uses the full ones. The 1 % tolerance covers the difference.
    a.delta = RoundHalfAway(delta, 3);
    a.r = RoundHalfAway(r, 3);
    a.sigma = mag.sd;
    a.comet = "2P";
    a.date = "2024/09/15";
    a.time = "00:00";
    a.band = "R";
    a.sunMag = GetSunMag("R")->magnitude;
    const AfrhoResult out = AfrhoCalc(a);
    int checked = 0;
    for (const AfrhoRow& row : out.rows) {
        // Undoes the conversion with the rounded a.delta, the distance AfrhoCalc was given, to
        // recover the aperture in pixels.
        const double px = std::atan(row.radiusKm / (a.delta * kAuKm)) * 180 / M_PI * 3600;
        // Beyond 30 px the light no longer grows as k rho, so the formula below would not hold.
        // The 1e-6 keeps the 9 px aperture when the round trip gives slightly less than 9.
        if (px < 9 - 1e-6 || px > 30)
            continue;
        // Light within rho px is k rho: m = Z - 2.5 log10(k rho).
        const double m = Z - 2.5 * std::log10(k * px);
        const double rhoCm = std::tan(px / 3600 * M_PI / 180) * delta * kAuKm * 1e5;
        // Delta and rho are in centimetres and r in AU, so the result is in centimetres like the
        // rows.
        const double ahearn = std::pow(2 * delta * kAuKm * 1e5 * r, 2) / rhoCm
            * std::pow(10.0, 0.4 * (a.sunMag - m));
        EXPECT_NEAR(row.afrho / ahearn, 1.0, 0.01) << px;
        ++checked;
    }
    // Without this count the test would pass even if the loop had skipped each row.
    EXPECT_GE(checked, 4);
}

TEST(ShowdialogCCD, FindingsInOrder)
{
    struct Row {
        const char* name;
        int comets, stars;
        QString apert, tail, pa, exptime, expnr;
        int count;
        QString summary;
    };
    // Findings keep a fixed order: comet, stars, aperture, tail, exposure time, number of
    // exposures. Two stars count as missing, three are enough. The position angle is required only
    // when a tail length is given, so both may stay empty.
    const Row rows[] = {
        { "no_comet_two_stars", 0, 2, "1.2", "", "", "60", "1", 2,
            "Comet data missing\nStar data missing\n" },
        { "tail_without_pa", 1, 3, "1.2", "0.5", "", "60", "1", 1, "Tail p.a. error\n" },
        { "empty_fields", 1, 3, "", "", "", "", "", 3,
            "Aperture error\nExposure time error\nExposure number error\n" },
        { "sound", 1, 5, "1.2", "0.5", "120", "60", "3", 0, "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const CheckVerdict v = showdialogCCD(
            row.comets, row.stars, row.apert, row.tail, row.pa, row.exptime, row.expnr);
        EXPECT_EQ(v.count, row.count);
        EXPECT_EQ(v.critical, row.count > 0);
        EXPECT_EQ(v.summary, row.summary);
    }
    // The detail text lists the same findings in the same order as the summary, but worded as
    // instructions.
    const CheckVerdict two = showdialogCCD(0, 2, "1", "", "", "1", "1");
    EXPECT_EQ(two.detail, "* Measure comet first\n* Measure at least 3 stars\n");
}

TEST(CcdNumberError, NamesTheField)
{
    struct Row {
        const char* name;
        QString coma, exptime, frames;
        const char* field; // nullptr when sound
    };
    // Coma diameter and number of frames have to be above zero, and the frames also a whole
    // number. The field is looked for inside the message, so the rest of the wording may change.
    const Row rows[] = {
        { "sound", "1.5", "120.0", "3", nullptr },
        { "coma_zero", "0", "120", "3", "Coma diameter" },
        { "coma_words", "big", "120", "3", "Coma diameter" },
        { "exposure_negative", "1.5", "-1", "3", "Total exp. time" },
        { "frames_fraction", "1.5", "120", "2.5", "Nr. of frames" },
        { "frames_zero", "1.5", "120", "0", "Nr. of frames" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const QString e = CcdNumberError(row.coma, row.exptime, row.frames);
        if (row.field) {
            EXPECT_TRUE(e.contains(row.field)) << e.toStdString();
        } else {
            EXPECT_TRUE(e.isEmpty()) << e.toStdString();
        }
    }
}

// An empty "Nr. of frames" is one frame, not an "Exposure number error".
TEST(FramesText, EmptyMeansOneFrame)
{
    EXPECT_EQ(FramesText(""), "1");
    // Blanks count as empty. Other text passes through unchanged, even when it is no valid count,
    // so that the later check can name it.
    EXPECT_EQ(FramesText("  "), "1");
    EXPECT_EQ(FramesText("3"), "3");
    EXPECT_EQ(FramesText("2.5"), "2.5"); // refused by CcdNumberError, named
    EXPECT_EQ(showdialogCCD(1, 3, "5", "", "", "100", FramesText("")).count, 0);
    EXPECT_TRUE(CcdNumberError("1.5", "120", FramesText("")).isEmpty());
}

TEST(CcdNote, AltitudeValuesAndComment)
{
    // Altitude and magnitudes are written with one decimal. The literal text "Comment" is treated
    // as no comment and gives the same note as an empty one.
    EXPECT_EQ(
        CcdNote(34.56, { 10.04, 10.56 }, "Comment"), "Comet Alt.:34.6 Calculated mags:10.0,10.6\n");
    EXPECT_EQ(CcdNote(34.56, { 10.04 }, ""), "Comet Alt.:34.6 Calculated mags:10.0\n");
    // Line breaks are taken out of the comment, which goes in front with no separator. 9.95 has to
    // become 10.0: the nearest double lies just below 9.95, so plain one-decimal formatting would
    // print 9.9.
    EXPECT_EQ(CcdNote(5.0, { 9.95 }, "Thin\ncirrus"),
        "Thincirrus"
        "Comet Alt.:5.0 Calculated mags:10.0\n");
}
