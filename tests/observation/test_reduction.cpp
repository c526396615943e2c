/*
 * Checks the path from reference stars to a comet magnitude. ProcessObs takes the used stars,
 * corrects their magnitudes for extinction when a season is chosen, fits a line of magnitude
 * against degree and reads the comet at degree 0; bad input gives an error text instead. MeanStar
 * and DeviationText compare single stars with the mean of the used ones. CometObsInf supplies
 * comet, Moon and Sun values from element files in the working directory, so its tests write those
 * files first.
 */
#include "observation/reduction.h"

#include "orbcore/orbcore.h"
#include "support/workdir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The degree comes before the magnitude. Altitude is text as typed and empty by default, which is
// accepted only while no extinction is chosen.
RefStar Star(
    double degree, double mag, QString alt = {}, QString flag = "o", QString designation = {})
{
    return RefStar {
        .flag = flag, .value = degree, .mag = mag, .alt = alt, .designation = designation
    };
}

struct ExtinctionCase {
    const char* name;
    QString choice;
    double coefficient; // < 0: no correction
    QString code;
};

class ExtcalcTable : public testing::TestWithParam<ExtinctionCase> { };

TEST_P(ExtcalcTable, CoefficientAndCode)
{
    const ExtinctionCase& c = GetParam();
    const Extinction got = extcalc(c.choice, 35.0, 420.0);
    EXPECT_EQ(got.code, c.code);
    // A negative coefficient in the table marks the row without correction, where the magnitude
    // must be exactly 0 and no library value exists to compare with.
    if (c.coefficient < 0)
        EXPECT_EQ(got.mag, 0.0);
    else
        EXPECT_DOUBLE_EQ(got.mag, orbcore::extcalc(c.coefficient, 35.0, 420.0));
}

// Text that is neither a known season nor "No Extinction" is not refused: it gets the spring and
// autumn coefficient 0.05 and code "a".
INSTANTIATE_TEST_SUITE_P(Seasons, ExtcalcTable,
    testing::Values(ExtinctionCase { "winter", "Winter", 0.035, "w" },
        ExtinctionCase { "summer", "Summer", 0.065, "s" },
        ExtinctionCase { "spring_autumn", "Spring/Autumn", 0.05, "a" },
        ExtinctionCase { "any_other_text", "Monsoon", 0.05, "a" },
        ExtinctionCase { "none", "No Extinction", -1, " " }),
    [](const auto& info) { return std::string(info.param.name); });

struct ReductionCase {
    const char* name;
    RefStars stars;
    QString extinction;
    double cometAlt;
    double elevation;
    double mag;
    double slope;
    QString code;
    QList<double> y;
};

class ProcessObsTable : public testing::TestWithParam<ReductionCase> { };

// Expected values of the three-star rows from a hand calculation: air mass
// 1 / (cos z + 0.025 exp(-11 cos z)), zenith extinction
// k 0.51^-1.3 exp(-h/1.5) + 0.1451 exp(-h/7.996) + 0.016 with h in km, the
// stars at altitudes 30, 45 and 60 deg, the comet at 40 deg, 500 m; then the
// least-squares line through (-2, y1), (1, y2), (3, y3).
TEST_P(ProcessObsTable, MagnitudeSlopeAndPoints)
{
    const ReductionCase& c = GetParam();
    const VisualReduction got = ProcessObs(c.stars, c.extinction, c.cometAlt, c.elevation);
    ASSERT_TRUE(got.ok()) << got.error.toStdString();
    // The tabulated values are rounded to six decimals, so an exact comparison would fail.
    EXPECT_NEAR(got.mag, c.mag, 1e-5);
    EXPECT_NEAR(got.slope, c.slope, 1e-5);
    EXPECT_EQ(got.code, c.code);
    // Must stop the test on a mismatch, since the loop below indexes got.y by the expected size.
    ASSERT_EQ(got.y.size(), c.y.size());
    for (qsizetype i = 0; i < c.y.size(); ++i)
        EXPECT_NEAR(got.y[i], c.y[i], 1e-5) << "point " << i;
}

// Without extinction the mean degree is 2/3 and the mean magnitude 11.1. The slope is 5.3 /
// 12.6667 = 0.418421, and the line at degree 0 gives 11.1 - 0.418421 * 2/3 = 10.821053.
const RefStars kThree { Star(-2, 10.0, "30.0", "o", "A"), Star(1, 11.2, "45.0", "o", "B"),
    Star(3, 12.1, "60.0", "o", "C") };

// Equal degrees leave no spread to divide by, so the result is the mean with slope 0, also when
// the shared degree is 2 and not 0. Extinction works relative to the comet at 40 degrees: in
// winter the star at 30 goes from 10.0 to 10.094327 and the one at 60 from 12.1 to 12.014799.
INSTANTIATE_TEST_SUITE_P(Cases, ProcessObsTable,
    testing::Values(ReductionCase { "two_stars_either_side", { Star(-2, 9.0), Star(2, 11.0) },
                        "No Extinction", 40, 0, 10.0, 0.5, " ", { 9.0, 11.0 } },
        ReductionCase { "all_degrees_zero_mean", { Star(0, 9.0), Star(0, 10.0), Star(0, 11.5) },
            "No Extinction", 40, 0, 10.166666667, 0.0, " ", { 9.0, 10.0, 11.5 } },
        ReductionCase { "equal_nonzero_degrees_mean", { Star(2, 9.0), Star(2, 10.0) },
            "No Extinction", 40, 0, 9.5, 0.0, " ", { 9.0, 10.0 } },
        ReductionCase { "excluded_and_comet_skipped",
            { Star(-2, 9.0), Star(0, 3.0, {}, "x"), Star(1, 1.0, {}, "c"), Star(2, 11.0) },
            "No Extinction", 40, 0, 10.0, 0.5, " ", { 9.0, 11.0 } },
        ReductionCase { "three_stars_no_extinction", kThree, "No Extinction", 40, 500, 10.821053,
            0.418421, " ", { 10.0, 11.2, 12.1 } },
        ReductionCase { "three_stars_winter", kThree, "Winter", 40, 500, 10.838303, 0.382077, "w",
            { 10.094327, 11.169938, 12.014799 } },
        ReductionCase { "three_stars_spring_autumn", kThree, "Spring/Autumn", 40, 500, 10.840397,
            0.377665, "a", { 10.105776, 11.166288, 12.004457 } },
        ReductionCase { "three_stars_summer", kThree, "Summer", 40, 500, 10.842491, 0.373254, "s",
            { 10.117226, 11.162639, 11.994115 } }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessObs, FittedLineStartsAtMinAndLeavesMaxOut)
{
    const VisualReduction got
        = ProcessObs({ Star(-1, 9.0), Star(1, 10.0) }, "No Extinction", 40, 0);
    // The step is the range divided by 100, (1 - -1) / 100 = 0.02, so the last of the 100 points
    // lies at 0.98 and not at the maximum 1.
    ASSERT_EQ(got.lineX.size(), 100);
    EXPECT_DOUBLE_EQ(got.lineX.front(), -1.0);
    // t = min + i * 0.02, not accumulated: the last point is exactly this.
    EXPECT_DOUBLE_EQ(got.lineX.back(), -1.0 + 99 * 0.02);
    EXPECT_DOUBLE_EQ(got.lineY.back(), got.mag + got.lineX.back() * got.slope);
    EXPECT_EQ(got.designations.size(), 2);
}

// One star has no range to draw a line over; the comet simply takes that star's magnitude,
// whatever its degree.
TEST(ProcessObs, OneUsedStarHasNoLine)
{
    const VisualReduction got = ProcessObs({ Star(1, 9.0) }, "No Extinction", 40, 0);
    ASSERT_TRUE(got.ok());
    EXPECT_DOUBLE_EQ(got.mag, 9.0);
    EXPECT_TRUE(got.lineX.isEmpty());
}

struct RefusalCase {
    const char* name;
    RefStars stars;
    QString extinction;
    QString mentions; // part of the error text
};

class ProcessObsRefusal : public testing::TestWithParam<RefusalCase> { };

TEST_P(ProcessObsRefusal, NamesTheStar)
{
    const RefusalCase& c = GetParam();
    const VisualReduction got = ProcessObs(c.stars, c.extinction, 40, 0);
    EXPECT_FALSE(got.ok());
    EXPECT_TRUE(got.error.contains(c.mentions)) << got.error.toStdString();
    // A refusal must not leave a partly filled point list behind, even when an earlier star was
    // good.
    EXPECT_TRUE(got.x.isEmpty());
}

// Star numbers skip the comet record but count excluded stars: with comet, excluded and used in
// that order, the used star is number 2. The designation follows in brackets only if there is one.
// Altitudes are checked under a season, degrees also without one.
INSTANTIATE_TEST_SUITE_P(Cases, ProcessObsRefusal,
    testing::Values(RefusalCase { "altitude_empty_under_season",
                        { Star(-1, 9, "20"), Star(1, 10, "", "o", "TYC 1-2-1") }, "Winter",
                        "Star nr. 2 (TYC 1-2-1): the altitude \"\" is not a number" },
        RefusalCase { "altitude_text_under_season", { Star(-1, 9, "abc"), Star(1, 10, "20") },
            "Summer", "Star nr. 1: the altitude \"abc\" is not a number" },
        RefusalCase { "altitude_below_horizon", { Star(-1, 9, "20"), Star(1, 10, "-0.5") },
            "Spring/Autumn", "Star nr. 2: the altitude -0.5 is below the horizon" },
        RefusalCase { "row_number_counts_excluded_not_comet",
            { Star(0, 0, "", "c"), Star(-1, 9, "20", "x"), Star(1, 10, "-3") }, "Winter",
            "Star nr. 2:" },
        RefusalCase { "degree_too_large", { Star(-1, 9), Star(100, 10) }, "No Extinction",
            "Star nr. 2: the Argelander degree" },
        RefusalCase { "degree_not_finite", { Star(NAN, 9), Star(1, 10) }, "No Extinction",
            "Star nr. 1: the Argelander degree" },
        RefusalCase {
            "no_used_star", { Star(-1, 9, "", "x") }, "No Extinction", "No reference star" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProcessObs, AltitudeIgnoredWithoutExtinction)
{
    EXPECT_TRUE(ProcessObs({ Star(-1, 9, ""), Star(1, 10, "-5") }, "No Extinction", 40, 0).ok());
}

// The limit of 99 is inclusive on both sides; infinity is refused as well.
TEST(ProcessObs, DegreeBoundaryOf99Accepted)
{
    EXPECT_TRUE(DegreeUsable(99.0));
    EXPECT_TRUE(DegreeUsable(-99.0));
    EXPECT_FALSE(DegreeUsable(99.01));
    EXPECT_FALSE(DegreeUsable(INFINITY));
}

// Averages degree minus magnitude: -5.0 - 11.0 = -16.0 and -4.0 - 12.4 = -16.4 give -16.2. With no
// used record the result is NaN, so it cannot be taken for a real mean of 0.
TEST(MeanStar, UsedRecordsOnly)
{
    EXPECT_DOUBLE_EQ(MeanStar({ Star(-5.0, 11.0), Star(-4.0, 12.4), Star(3.0, 1.0, {}, "x"),
                         Star(-10.0, 0.0, {}, "c") }),
        -16.2);
    EXPECT_TRUE(std::isnan(MeanStar({ Star(1, 2, {}, "x") })));
    EXPECT_TRUE(std::isnan(MeanStar({})));
}

// The deviation is the mean minus the star's own difference: -16.10 - (-5.00 - 11.00) = -0.10. In
// the second call the two cancel, and a tiny floating-point remainder must not show up as "-0.00".
TEST(MeanStar, DeviationText)
{
    EXPECT_EQ(DeviationText(-16.10, -5.00, 11.00), "-0.10 mag");
    EXPECT_EQ(DeviationText(-16.10, -5.10, 11.00), "0.00 mag");
    EXPECT_EQ(DeviationText(-6.0, -5.0, 11.0), "10.00 mag");
}

const char* kNeowiseLine = "    CK20F030  2020 07  4.0539  0.295056  0.999211   37.3883   "
                           "61.0892  129.1370  20240104   7.5  5.2  C/2020 F3 (NEOWISE)"
                           "                                      MPEC 2021-O56\n";

TEST(CometObsInf, CircumstancesOfTheComet)
{
    TempWorkDir work;
    work.write("config-files/Elements.txt", kNeowiseLine);
    const ObsCircumstances got = CometObsInf("C/2020 F3", "2020/07/15", "02:30", 14.5, 46.0);
    ephem expected;
    expected.readdb(QString::fromLatin1(kNeowiseLine));
    expected.compute("2020/07/15", "02:30", { "comet", "extend" }, 14.5, 46.0);
    EXPECT_EQ(got.comet.name, "C/2020 F3 (NEOWISE)");
    EXPECT_DOUBLE_EQ(got.comet.alt, expected.alt);
    EXPECT_DOUBLE_EQ(got.comet.dist, expected.dist);
    EXPECT_DOUBLE_EQ(got.comet.ra, expected.ra); // not moved to the best time
    // Moon and Sun altitudes are rounded to 0.1 and the Moon's lit part to 0.01, while the comet
    // values above are compared unrounded.
    const MoonPlace moon = calcMoon("2020/07/15", "02:30", 14.5, 46.0);
    EXPECT_DOUBLE_EQ(got.moonAlt, std::round(moon.alt * 10) / 10);
    EXPECT_DOUBLE_EQ(got.moonIllum, std::round(moon.illum * 100) / 100);
    EXPECT_DOUBLE_EQ(
        got.sunAlt, std::round(calcSun("2020/07/15", "02:30", 14.5, 46.0).alt * 10) / 10);
}

TEST(CometObsInf, CustomLineWinsAndUnknownCometKeepsDefaults)
{
    TempWorkDir work;
    work.write("config-files/Elements.txt", kNeowiseLine);
    QByteArray custom(kNeowiseLine);
    // Both texts are ten characters wide, so the rest of the line keeps its columns. Only the
    // magnitude figures differ, which makes comet.mag show which file was read.
    custom.replace("  7.5  5.2", " 12.0  4.0");
    work.write("config-files/CustomElements.dat", custom);
    const ObsCircumstances got = CometObsInf("C/2020 F3", "2020/07/15", "02:30", 14.5, 46.0);
    ephem expected;
    expected.readdb(QString::fromLatin1(custom));
    expected.compute("2020/07/15", "02:30", { "comet", "extend" }, 14.5, 46.0);
    EXPECT_DOUBLE_EQ(got.comet.mag, expected.mag);

    // One digit more than the stored designation must count as another comet, not as a partial
    // match.
    const ObsCircumstances none = CometObsInf("C/2020 F33", "2020/07/15", "02:30", 14.5, 46.0);
    EXPECT_EQ(none.comet.name, "");
    EXPECT_EQ(none.comet.alt, 0.0);
    EXPECT_EQ(none.comet.dist, 0.0);
}
} // namespace
