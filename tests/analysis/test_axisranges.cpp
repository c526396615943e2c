// Axis limits: half periods, limits from rows and fields, defaults, empty
// lists, and the conversion of the x limits between axis kinds.
#include "analysis/axisranges.h"

#include "analysisfixtures.h"
#include "catalogue/comet.h"
#include "common/numtext.h"
#include "ephemeris/datetext.h"
#include "ephemeris/ephem.h"
#include "orbcore/orbcore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(HalfPeriod, EllipsesAndOpenOrbits)
{
    // The half period follows from a = q / (1 - e) and Kepler's third law, 365.25 * a^1.5 / 2
    // days. For e 0.9 and q 1 that is a = 10 AU and 5775.1 days. For q 2, a = 20 AU would give
    // about 16335 days, so the result stops at the cap of 9566.5. The parabola and the hyperbola
    // have no period and get the same cap.
    const struct {
        const char* name;
        double e, q, half;
    } cases[] = {
        { "a_10_au", 0.9, 1.0, 5775.1 },
        { "a_20_au", 0.9, 2.0, 9566.5 },
        { "parabola", 1.0, 1.0, 9566.5 },
        { "hyperbola", 1.2, 1.0, 9566.5 },
        { "encke", 0.846941, 0.339589, 603.53 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(perilen(c.e, c.q), c.half, 0.05);
    }
    // A day count outside the half period is cut to the nearer end and keeps its sign; one inside,
    // such as -12.5, comes back unchanged.
    EXPECT_EQ(DTNorm(7000, 5775.1), 5775.1);
    EXPECT_EQ(DTNorm(-7000, 5775.1), -5775.1);
    EXPECT_EQ(DTNorm(-12.5, 5775.1), -12.5);
}

// The arguments are the wanted distance, q and e. Distances that the orbit does not reach must
// still give a finite day count: 0 below q, and the half period beyond aphelion. Encke's aphelion
// is a * (1 + e), about 4.1 AU, so 10 AU takes the second way.
TEST(DaysToDistance, InsidePerihelionAndBeyondAphelion)
{
    EXPECT_EQ(DaysToR(0.2, 0.295, 0.9992), 0.0); // below q: at perihelion
    EXPECT_EQ(DaysToR(0.295, 0.295, 0.9992), 0.0);
    EXPECT_DOUBLE_EQ(DaysToR(2.0, 0.295, 0.9992), orbcore::finddt(2.0, 0.295, 0.9992));
    // Encke never reaches 10 AU: half its period.
    EXPECT_DOUBLE_EQ(DaysToR(10.0, 0.339589, 0.846941), perilen(0.846941, 0.339589));
}

// Builds a row whose date, days, distance and magnitude are set independently, so that each axis
// kind can be given its own limits. The value logr is derived from r here because the code reads
// it as a field of its own.
AnalysisRow at(double jd, double days, double r, double mag)
{
    AnalysisRow row = Row(days, mag);
    row.jd = jd;
    row.r = r;
    row.logr = std::log10(r);
    return row;
}

TEST(RowLimits, TextsAndNumbers)
{
    const double t = eDatetoJday(QStringLiteral("2020/07/04.0539"));
    // The rows are deliberately out of time order, so the limits have to come from a search for
    // the smallest and largest value and not from the first and last row.
    const AnalysisRows rows = { at(t + 10.4, 10.4, 0.61234, 4.04), at(t - 3.2, -3.2, 0.3456, 1.96),
        at(t + 40, 40, 1.00049, 7.25) };
    const auto date = getranges(rows, kAxisDate);
    ASSERT_TRUE(date);
    EXPECT_EQ(date->from, JdaytoeDate(t - 3.2));
    EXPECT_EQ(date->to, JdaytoeDate(t + 40));
    // Faint is the largest magnitude and bright the smallest. The tie 7.25 must round away from
    // zero to 7.3, where rounding half to even would give 7.2.
    EXPECT_EQ(date->faint, QStringLiteral("7.3"));
    EXPECT_EQ(date->bright, QStringLiteral("2.0"));
    const auto r = getranges(rows, kAxisR);
    EXPECT_EQ(r->from, QStringLiteral("0.346"));
    // Distances are rounded to three decimals and lose trailing zeros, but keep one decimal:
    // 1.00049 becomes 1.000 and then 1.0.
    EXPECT_EQ(r->to, QStringLiteral("1.0"));
    EXPECT_FALSE(getranges({}, kAxisR));

    // The first list holds the included rows and the second the excluded ones. The row at 40 days
    // and 7.25 mag is in the second list, so it widens the limits only when the last argument is
    // true: the end moves from 10.4 to 40 and faint from 4.04 to 7.25.
    const auto numbers = NumRanges(kAxisDays, rows.mid(0, 2), rows.mid(2), false);
    ASSERT_TRUE(numbers);
    EXPECT_EQ(numbers->from, -3.2);
    EXPECT_EQ(numbers->to, 10.4);
    EXPECT_EQ(numbers->faint, 4.04);
    const auto compared = NumRanges(kAxisDays, rows.mid(0, 2), rows.mid(2), true);
    EXPECT_EQ(compared->to, 40);
    EXPECT_EQ(compared->faint, 7.25);
    const auto keys = NumRanges(kAxisDate, rows, {}, false);
    EXPECT_EQ(KeyDateTime(keys->from), JdaytoDtime(t - 3.2));
    // Nothing to measure: no limits (the window falls back).
    EXPECT_FALSE(NumRanges(kAxisDays, {}, rows, false));
    EXPECT_TRUE(NumRanges(kAxisDays, {}, rows, true));
    EXPECT_FALSE(GetListLim({}, rows, kAxisDays, false));
    EXPECT_EQ(*GetListLim({}, rows, kAxisDays, true), qMakePair(-3.2, 40.0));
}

// The four texts are x from, x to, faint and bright. A text that cannot be read is reported by the
// label of its field, so the user can be told where to look. Limits of x in the wrong order are
// refused and reported at From, while magnitudes in the wrong order are simply exchanged.
TEST(FieldLimits, ReadAndRefused)
{
    const auto ok = StrNumRanges(kAxisDate, { "2020/07/01", "2020/07/31.5", "9.5", "2" });
    ASSERT_TRUE(ok.ok());
    EXPECT_EQ(KeyDateTime(ok.limits.to), timecvt(QStringLiteral("2020/07/31.5")));
    EXPECT_EQ(ok.limits.faint, 9.5);
    const struct {
        const char* name;
        int kind;
        TextLimits texts;
        const char* field;
    } cases[] = {
        { "y_from", kAxisR, { "1", "2", "faint", "2" }, "Axis y ranges: From" },
        { "y_to", kAxisR, { "1", "2", "9", "" }, "Axis y ranges: To" },
        { "x_date", kAxisDate, { "2020/07/01", "tomorrow", "9", "2" }, "Axis x ranges: To" },
        { "x_order", kAxisDays, { "5", "-5", "9", "2" }, "Axis x ranges: From" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StrNumRanges(c.kind, c.texts).field, QString::fromLatin1(c.field));
    }
    // Magnitudes typed the other way round are taken faint first.
    const auto swapped = StrNumRanges(kAxisR, { "1", "2", "2", "9" });
    EXPECT_EQ(swapped.limits.faint, 9);
    EXPECT_EQ(swapped.limits.bright, 2);
}

// Sorting an empty list of lines still yields the perihelion table of the comet, so these tests
// need no observations. The table holds the returns of 2023 and 2027, in that order.
class EnckeReturns : public testing::Test {
protected:
    void SetUp() override
    {
        WriteCatalogue(work);
        encke.LoadComet(QStringLiteral("2P"));
        table = sort({}, encke, false, {}, {}).perihelions;
        ASSERT_EQ(table.size(), 2);
    }
    TempWorkDir work;
    comet encke;
    PerihelionTable table;
};

TEST_F(EnckeReturns, DefaultLimitsFromTheEnabledReturns)
{
    // Each entry is the name of a return, its enabled flag and its colour. The date limits run
    // from 100 days before the first enabled return to 100 days after the last, so switching 2023
    // off moves only the lower limit.
    const ReturnList both = { { "2023", 1, "a" }, { "2027", 1, "b" } };
    const ReturnList later = { { "2023", 0, "" }, { "2027", 1, "b" } };
    EXPECT_EQ(GetDefaultLim(kAxisDate, both, table)->first, DateKey(table[0].jd - 100));
    EXPECT_EQ(GetDefaultLim(kAxisDate, both, table)->second, DateKey(table[1].jd + 100));
    EXPECT_EQ(GetDefaultLim(kAxisDate, later, table)->first, DateKey(table[1].jd - 100));
    EXPECT_EQ(*GetDefaultLim(kAxisDays, later, table), qMakePair(-100.0, 100.0));
    // The two returns have slightly different q. The lower limit is the smaller one, 0.338838 of
    // 2027, and the upper is the larger one plus half an AU: 0.339589 + 0.5 = 0.839589.
    EXPECT_NEAR(GetDefaultLim(kAxisR, both, table)->first, 0.338838, 1e-9);
    EXPECT_NEAR(GetDefaultLim(kAxisR, both, table)->second, 0.839589, 1e-9);
    EXPECT_NEAR(GetDefaultLim(kAxisLogR, both, table)->second, std::log10(0.839589), 1e-12);
    // No return enabled: every perihelion of the table; no table: nothing.
    const ReturnList none = { { "2023", 0, "" }, { "2027", 0, "" } };
    EXPECT_EQ(GetDefaultLim(kAxisDate, none, table), GetDefaultLim(kAxisDate, both, table));
    EXPECT_FALSE(GetDefaultLim(kAxisDays, none, {}));
}

TEST_F(EnckeReturns, PerihelionLookupsAndMarkers)
{
    const auto p = FindPeriele(table, QStringLiteral("2027"));
    ASSERT_TRUE(p);
    EXPECT_DOUBLE_EQ(p->jd, eDatetoJday(QStringLiteral("2027/02/10.2378")));
    EXPECT_FALSE(FindPeriele(table, QStringLiteral("2030")));
    // The marker sits where the perihelion falls on the given axis: day 0, q, log10 of q, or the
    // date itself.
    EXPECT_EQ(*GetPlineX(*p, kAxisDays), 0.0);
    EXPECT_DOUBLE_EQ(*GetPlineX(*p, kAxisR), 0.338838);
    EXPECT_DOUBLE_EQ(*GetPlineX(*p, kAxisLogR), std::log10(0.338838));
    EXPECT_EQ(KeyDateTime(*GetPlineX(*p, kAxisDate)), JdaytoDtime(p->jd));
}

// Unlike the default limits, which fall back to the whole table, a conversion has no perihelion to
// count from here and returns nothing.
TEST_F(EnckeReturns, NoEnabledReturnConvertsNothing)
{
    const ReturnList none = { { "2023", 0, "" }, { "2027", 0, "" } };
    EXPECT_FALSE(RangeConversion(none, table, {}, {}, { kAxisDays, "-10", "10" }, kAxisR, false));
}

// With two perihelia enabled, a date range has no single range of days. The typed limits, 30 days
// outside the returns, are therefore dropped, and the days of the included rows, -20 and 5, are
// shown.
TEST_F(EnckeReturns, TwoEnabledReturnsShowTheObservedRange)
{
    const ReturnList both = { { "2023", 1, "a" }, { "2027", 1, "b" } };
    const AnalysisRows included
        = { at(table[0].jd - 20, -20, 0.9, 10), at(table[1].jd + 5, 5, 0.4, 8) };
    const auto got = RangeConversion(both, table, included, {},
        { kAxisDate, JdaytoeDate(table[0].jd - 30), JdaytoeDate(table[1].jd + 30) }, kAxisDays,
        false);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->fromText, QStringLiteral("-20.0"));
    EXPECT_EQ(got->toText, QStringLiteral("5.0"));
}

class NeowiseReturn : public testing::Test {
protected:
    void SetUp() override
    {
        WriteCatalogue(work);
        neowise.LoadComet(QStringLiteral("C/2020 F3"));
        table = sort({}, neowise, false, {}, {}).perihelions;
        ASSERT_EQ(table.size(), 1);
        orbit.readdb(table[0].elements);
    }
    // Gives the distance at a date straight from the ephemeris, as a check on the conversions that
    // does not go through them. It needs the elements read in SetUp.
    double rAt(double jd)
    {
        orbit.compute(PreciseDate(jd), QStringLiteral("00:00"), { "comet" });
        return orbit.r;
    }
    TempWorkDir work;
    comet neowise;
    PerihelionTable table;
    ephem orbit;
    const ReturnList returns = { { "2020", 1, "darkslategrey" } };
};

TEST_F(NeowiseReturn, DistanceRangeBecomesSymmetricDays)
{
    // Only the larger distance counts: the comet is within 3 AU from d days before perihelion to d
    // days after it, so the lower limit of 1 AU has no effect on the days.
    const auto got
        = RangeConversion(returns, table, {}, {}, { kAxisR, "1.0", "3.0" }, kAxisDays, false);
    ASSERT_TRUE(got);
    const double d = got->to.days;
    EXPECT_EQ(got->from.days, -d);
    EXPECT_NEAR(rAt(table[0].jd + d), 3.0, 1e-4);
    EXPECT_NEAR(rAt(table[0].jd - d), 3.0, 1e-4);
    EXPECT_EQ(got->toText, PlainNumber(RoundHalfAway(d, 3)));
    EXPECT_EQ(got->from.date, JdaytoeDate(table[0].jd - d));
    // Log(r) limits the same through 10^x.
    const auto logr = RangeConversion(returns, table, {}, {},
        { kAxisLogR, "0", QString::number(std::log10(3.0), 'g', 17) }, kAxisDays, false);
    EXPECT_NEAR(logr->to.days, d, 1e-6);
    // A range inside q: the perihelion itself, no NaN date.
    const auto inside
        = RangeConversion(returns, table, {}, {}, { kAxisR, "0.1", "0.2" }, kAxisDate, false);
    ASSERT_TRUE(inside);
    EXPECT_EQ(inside->toText, JdaytoeDate(table[0].jd));
}

TEST_F(NeowiseReturn, DayRangeAcrossPerihelionHasQAsSmallerDistance)
{
    const auto got
        = RangeConversion(returns, table, {}, {}, { kAxisDays, "-20", "30" }, kAxisR, false);
    ASSERT_TRUE(got);
    // The range from -20 to 30 days contains day 0, so the smallest distance is q and not the
    // distance at either end. The largest is at whichever end is farther out. From 10 to 30 days
    // perihelion is outside, and the near end gives the smaller distance.
    EXPECT_NEAR(got->from.r, 0.295056, 1e-9);
    EXPECT_NEAR(got->to.r, std::max(rAt(table[0].jd - 20), rAt(table[0].jd + 30)), 1e-9);
    EXPECT_EQ(got->from.date, JdaytoeDate(table[0].jd - 20));
    const auto after
        = RangeConversion(returns, table, {}, {}, { kAxisDays, "10", "30" }, kAxisR, false);
    EXPECT_NEAR(after->from.r, rAt(table[0].jd + 10), 1e-9);
    EXPECT_EQ(after->fromText, PlainNumber(RoundHalfAway(rAt(table[0].jd + 10), 3)));
    // Days beyond the half period are clamped.
    const auto far
        = RangeConversion(returns, table, {}, {}, { kAxisDays, "-20000", "30" }, kAxisDays, false);
    EXPECT_EQ(far->from.days, -9566.5);
}

TEST_F(NeowiseReturn, DateRangeToDaysAndUnreadableLimit)
{
    const auto got = RangeConversion(
        returns, table, {}, {}, { kAxisDate, "2020/07/01", "2020/07/31" }, kAxisDays, false);
    ASSERT_TRUE(got);
    EXPECT_EQ(
        got->fromText, PlainNumber(RoundHalfAway(eDatetoJday("2020/07/01") - table[0].jd, 3)));
    // The optional last argument receives the reading result, which carries the label of the
    // refused field to the caller.
    RangeRead read;
    EXPECT_FALSE(RangeConversion(
        returns, table, {}, {}, { kAxisDate, "2020/07/01", "soon" }, kAxisDays, false, &read));
    EXPECT_EQ(read.field, QStringLiteral("Axis x ranges: To"));
}

} // namespace
