// Julian Dates, calendar dates, sidereal time and the time from perihelion.
#include "orbcore/orbcore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct JdayCase {
    const char* name;
    double year, month, day, hour;
    double jd;
};

TEST(Jday, KnownDates)
{
    const JdayCase cases[] = {
        { "J2000 noon", 2000, 1, 1, 12, 2451545.0 },
        { "1999 Dec 31 0h (day number 0)", 1999, 12, 31, 0, 2451543.5 },
        { "Gregorian switch 1582 Oct 15", 1582, 10, 15, 0, 2299160.5 },
        { "1987 Jan 27 0h", 1987, 1, 27, 0, 2446822.5 },
        { "1988 Jun 19 12h", 1988, 6, 19, 12, 2447332.0 },
        { "2024 Aug 16 0h (Horizons)", 2024, 8, 16, 0, 2460538.5 },
        { "day past month end counts on", 2012, 1, 32, 0, 2455958.5 },
        { "fractional day and hour add", 2012, 2, 29.25, 6, 2455987.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(orbcore::jday(c.year, c.month, c.day, c.hour), c.jd);
    }
}

TEST(Jday, DayPastMonthEndAndDayZero)
{
    EXPECT_DOUBLE_EQ(orbcore::jday(2012, 1, 32, 0), orbcore::jday(2012, 2, 1, 0));
    EXPECT_DOUBLE_EQ(orbcore::jday(2012, 2, 29, 12), orbcore::jday(2012, 3, 0.5, 0));
}

TEST(Jday, NeverSwitchesToTheJulianCalendar)
{
    // Gregorian throughout: 1582 Oct 4 lies 11 days before Oct 15, not 1.
    EXPECT_DOUBLE_EQ(orbcore::jday(1582, 10, 15, 0) - orbcore::jday(1582, 10, 4, 0), 11.0);
}

TEST(Jday, TruncatesTowardZeroForNegativeYears)
{
    // Year -100 (101 BC), March 1: 365.25 * -100 = -36525 exactly; with
    // A = -1, B = 2 - (-1) + trunc(-0.25) = 3 (floor would give 2).
    EXPECT_DOUBLE_EQ(orbcore::jday(-100, 3, 1, 0), -36525.0 + 122.0 + 1.0 + 1720994.5 + 3.0);
}

struct GdateCase {
    const char* name;
    double jd;
    int year, month;
    double day;
};

TEST(Gdate, KnownDates)
{
    const GdateCase cases[] = {
        { "J2000 noon", 2451545.0, 2000, 1, 1.5 },
        { "Gregorian switch", 2299160.5, 1582, 10, 15.0 },
        { "day before switch is Julian Oct 4", 2299159.5, 1582, 10, 4.0 },
        { "leap day noon", 2455987.0, 2012, 2, 29.5 },
        { "1987 Jan 27", 2446822.5, 1987, 1, 27.0 },
        { "1600 Dec 31 0h", 2305812.5, 1600, 12, 31.0 },
        { "Julian 333 Jan 27 noon", 1842713.0, 333, 1, 27.5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [year, month, day] = orbcore::gdate(c.jd);
        EXPECT_EQ(year, c.year);
        EXPECT_EQ(month, c.month);
        EXPECT_NEAR(day, c.day, 1e-9);
    }
}

TEST(Gdate, SwitchOf1582)
{
    const double switchJd = orbcore::jday(1582, 10, 15, 0);
    const auto after = orbcore::gdate(switchJd);
    EXPECT_EQ(after.year, 1582);
    EXPECT_EQ(after.month, 10);
    EXPECT_DOUBLE_EQ(after.day, 15.0);
    const auto before = orbcore::gdate(switchJd - 1);
    EXPECT_EQ(before.year, 1582);
    EXPECT_EQ(before.month, 10);
    EXPECT_DOUBLE_EQ(before.day, 4.0);
    // Below the switch jday and gdate are not inverse: jday(1582, 10, 4)
    // is the proleptic Gregorian day, which gdate shows in the Julian one.
    const auto proleptic = orbcore::gdate(orbcore::jday(1582, 10, 4, 0));
    EXPECT_EQ(proleptic.month, 9);
    EXPECT_DOUBLE_EQ(proleptic.day, 24.0);
}

TEST(Gdate, RoundTripAfter1582)
{
    // Every day from 1582 Oct 15 to 2100 at several times of day.
    const double hours[] = { 0.0, 6.5, 12.0, 23.75 };
    int checked = 0;
    for (double jd0 = 2299160.5; jd0 < 2488070.0; jd0 += 13.0) {
        for (double h : hours) {
            const double jd = jd0 + h / 24;
            const auto [year, month, day] = orbcore::gdate(jd);
            ASSERT_NEAR(orbcore::jday(year, month, day, 0), jd, 1e-6) << "JD " << jd;
            ASSERT_GE(month, 1);
            ASSERT_LE(month, 12);
            ASSERT_GE(day, 1.0);
            ASSERT_LT(day, 32.0);
            ++checked;
        }
    }
    EXPECT_GT(checked, 50000);
}

TEST(Gdate, NotANumberGivesNoUndefinedYear)
{
    const auto [year, month, day] = orbcore::gdate(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(year, 0);
    EXPECT_EQ(month, 0);
    EXPECT_TRUE(std::isnan(day));
}

struct LstCase {
    const char* name;
    double longitude, jd;
    double lst, gmst0;
    double tolerance;
};

TEST(Lst, Values)
{
    // GMST at 0h UT 2000 Jan 1 is 6h 39m 52.27s = 6.66452 h.
    const LstCase cases[] = {
        { "Greenwich J2000 noon", 0, 2451545.0, 18.697, 6.66452, 2e-3 },
        { "90 E stays above 24", 90, 2451545.0, 24.697, 6.66452, 2e-3 },
        { "90 W goes lower", -90, 2451545.0, 12.697, 6.66452, 2e-3 },
        { "midnight is gmst0 plus longitude", 15, 2451544.5, 7.66452, 6.66452, 2e-3 },
        // 1987 Apr 10 19:21 UT: GMST 8h 34m 57.09s (a standard example).
        { "1987 Apr 10 19:21 (unreduced)", 0, 2446896.30625, 8.582525 + 24, 13.1795463, 2e-4 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [local, greenwich] = orbcore::lst(c.longitude, c.jd);
        EXPECT_NEAR(local, c.lst, c.tolerance);
        EXPECT_NEAR(greenwich, c.gmst0, c.tolerance);
        EXPECT_GE(greenwich, 0.0);
        EXPECT_LT(greenwich, 24.0);
    }
}

TEST(Lst, LocalTimeIsNotReduced)
{
    const auto late = orbcore::lst(90, 2451545.0);
    EXPECT_GT(late.lst, 24.0);
    const auto base = orbcore::lst(0, 2451545.0);
    EXPECT_NEAR(late.lst - base.lst, 6.0, 1e-12);
}

struct FinddtCase {
    const char* name;
    double r, q, e;
    double days;
    double tolerance;
};

TEST(Finddt, Values)
{
    // Reference times from Kepler's and Barker's equations.
    const FinddtCase cases[] = {
        // e = 0.5, q = 1: a = 2; r = 2 is E = 90 deg: (pi/2 - 0.5) * 2^1.5 / k.
        { "ellipse at E = 90 deg", 2, 1, 0.5, (M_PI / 2 - 0.5) * std::pow(2.0, 1.5) / 0.01720209895,
            1e-9 },
        // Aphelion of that orbit: half the period.
        { "ellipse aphelion", 3, 1, 0.5, M_PI * std::pow(2.0, 1.5) / 0.01720209895, 1e-9 },
        // Parabola, q = 1, r = 2: v = 90 deg, s = 1: t = sqrt(2)/k * (1 + 1/3).
        { "parabola at v = 90 deg", 2, 1, 1, std::sqrt(2.0) / 0.01720209895 * (4.0 / 3.0), 1e-5 },
        // Hyperbola e = 1.0001, q = 1 at r = 10: the exact inverse.
        { "hyperbola e 1.0001 r 10", 10, 1, 1.0001, 986.0, 1.0 },
        // e = 2, q = 1 (a = -1) at r = 2: cosh F = 1.5.
        { "hyperbola e 2 r 2", 2, 1, 2,
            (2 * std::sinh(std::acosh(1.5)) - std::acosh(1.5)) / 0.01720209895, 1e-9 },
        { "not a number eccentricity", 2, 1, std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(orbcore::finddt(c.r, c.q, c.e), c.days, c.tolerance);
    }
}

TEST(Finddt, ZeroAtPerihelionForEveryEccentricity)
{
    // The literal formula gives 0/0 for the circle and an arccosine just
    // above 1 for some ellipses; the old hyperbolic fit gave -1.01 days.
    const double eccentricities[]
        = { 0.0, 0.1, 0.3, 0.5, 0.7, 0.9, 0.95, 0.99, 0.9999, 1.0, 1.0001, 1.5, 6.0 };
    const double distances[] = { 0.1, 0.3, 0.7, 1.0, 1.3, 3.7 };
    for (double e : eccentricities)
        for (double q : distances) {
            SCOPED_TRACE(testing::Message() << "e " << e << " q " << q);
            EXPECT_EQ(orbcore::finddt(q, q, e), 0.0);
        }
}

TEST(Finddt, RoundingBelowPerihelionIsStillPerihelion)
{
    // One unit in the last place inside q puts the arccosine argument above
    // 1 by rounding only: that is perihelion, not NaN.
    const double eccentricities[] = { 0.2, 0.6, 0.97, 1.2, 3.0 };
    for (double e : eccentricities) {
        SCOPED_TRACE(e);
        const double q = 0.7;
        const double dt = orbcore::finddt(std::nextafter(q, 0.0), q, e);
        EXPECT_FALSE(std::isnan(dt));
        EXPECT_NEAR(dt, 0.0, 1e-3);
    }
}

TEST(Finddt, OutsideTheOrbitIsNotANumber)
{
    EXPECT_TRUE(std::isnan(orbcore::finddt(0.9, 1, 0.5))); // inside perihelion
    EXPECT_TRUE(std::isnan(orbcore::finddt(3.1, 1, 0.5))); // beyond aphelion
    EXPECT_TRUE(std::isnan(orbcore::finddt(1.1, 1, 0.0))); // off the circle
    EXPECT_TRUE(std::isnan(orbcore::finddt(0.9, 1, 1.0)));
    EXPECT_TRUE(std::isnan(orbcore::finddt(0.9, 1, 1.5)));
}

TEST(Finddt, InvertsTheOrbitOnEveryBranch)
{
    // truear places the body at r after t days; finddt must give t back.
    struct Case {
        double e, t;
    };
    // Within the first half turn of the ellipses (e 0.2: 118 days).
    const Case cases[] = { { 0.2, 3 }, { 0.2, 40 }, { 0.2, 110 }, { 0.85, 40 }, { 0.85, 600 },
        { 0.99, 150 }, { 1.0, 3 }, { 1.0, 600 }, { 1.0005, 40 }, { 1.0005, 600 }, { 1.01, 150 },
        { 1.2, 600 }, { 3.0, 3 }, { 3.0, 600 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "e " << c.e << " t " << c.t);
        const double r = orbcore::truear(0.6, c.e, c.t, 0, 0, 0).r;
        EXPECT_NEAR(orbcore::finddt(r, 0.6, c.e), c.t, 1e-6 * c.t);
    }
}

} // namespace
