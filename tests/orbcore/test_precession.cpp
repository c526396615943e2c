// Precession between the mean equinox J2000.0 and that of a date.
#include "orbcore/orbcore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Dates in these tests are Julian Days built from this epoch plus whole or fractional Julian
// years; right ascensions are in hours and declinations in degrees, both as arguments and as
// results.
constexpr double j2000 = 2451545.0;
constexpr double julianYear = 365.25;

// Takes hours and degrees and returns arcseconds. A right ascension off by a full 24h does no
// harm: half of 360 deg is 180 deg, and the squared sine is the same.
double separationArcsec(double ra1, double dec1, double ra2, double dec2)
{
    const double d2r = M_PI / 180;
    const double a1 = ra1 * 15 * d2r, a2 = ra2 * 15 * d2r, d1 = dec1 * d2r, d2 = dec2 * d2r;
    // Haversine form: accurate for tiny separations.
    const double h = std::pow(std::sin((d1 - d2) / 2), 2)
        + std::cos(d1) * std::cos(d2) * std::pow(std::sin((a1 - a2) / 2), 2);
    return 2 * std::asin(std::sqrt(h)) / d2r * 3600;
}

struct Place {
    const char* name;
    double ra, dec;
};

// Near the poles a tiny shift on the sky is a large one in right ascension. The last place crosses
// 24h: 25 years add about 0.0214h, so 23.9999 must come out near 0.0213.
const Place places[] = {
    { "origin", 0, 0 },
    { "Vega-like", 18.6156, 38.7837 },
    { "southern", 6.4, -52.7 },
    { "near the north pole", 2.53, 89.26 },
    { "near the south pole", 21.1, -88.9 },
    { "just below 24h", 23.9999, -5 },
};

TEST(Precession, IdentityAtJ2000)
{
    for (const auto& p : places) {
        SCOPED_TRACE(p.name);
        const auto a = orbcore::appradec(p.ra, p.dec, j2000);
        EXPECT_NEAR(a.ra, p.ra, 1e-12);
        EXPECT_NEAR(a.dec, p.dec, 1e-12);
        const auto n = orbcore::normradec(p.ra, p.dec, j2000);
        EXPECT_NEAR(n.ra, p.ra, 1e-12);
        EXPECT_NEAR(n.dec, p.dec, 1e-12);
    }
}

TEST(Precession, OriginAfter25Years)
{
    // zeta + z = 0.32032 deg in RA (1.2813 min of time), theta = 8.351'.
    const auto [ra, dec] = orbcore::appradec(0, 0, j2000 + 25 * julianYear);
    // Results are in hours and degrees, so the one factor 60 gives minutes of time here and
    // arcminutes below: 0.32032 / 15 * 60 = 1.2813.
    EXPECT_NEAR(ra * 60, 1.2813, 1e-3);
    EXPECT_NEAR(dec * 60, 8.351, 1e-3);
}

TEST(Precession, AnnualRatesNearTheEquator)
{
    // General precession: m = 3.07496 s/yr, n = 20.0431"/yr; at RA 0,
    // Dec 0 the yearly change is m in RA and n in Dec.
    const auto [ra, dec] = orbcore::appradec(0, 0, j2000 + julianYear);
    EXPECT_NEAR(ra * 3600, 3.07496, 2e-4);
    EXPECT_NEAR(dec * 3600, 20.0431, 2e-3);
}

TEST(Precession, NormradecUndoesAppradec)
{
    const double dates[]
        = { j2000 - 200 * julianYear, j2000 - 3000.5, j2000 + 9131.25, j2000 + 50 * julianYear };
    for (const auto& p : places)
        for (double jd : dates) {
            SCOPED_TRACE(testing::Message() << p.name << " JD " << jd);
            const auto of = orbcore::appradec(p.ra, p.dec, jd);
            const auto back = orbcore::normradec(of.ra, of.dec, jd);
            // Compared on the sky, not per coordinate: at declination 89.26 an error in right
            // ascension counts only about 1/77.
            EXPECT_LT(separationArcsec(back.ra, back.dec, p.ra, p.dec), 1e-6);
            EXPECT_GE(back.ra, 0.0);
            EXPECT_LT(back.ra, 24.0);
            // Without this, two functions that both return their input unchanged would pass the
            // round trip.
            EXPECT_GT(separationArcsec(of.ra, of.dec, p.ra, p.dec), 0.0);
        }
}

TEST(Precession, RightAscensionOutsideTheDayIsAccepted)
{
    const double jd = j2000 + 10 * julianYear;
    const auto reference = orbcore::appradec(5.5, 12, jd);
    // 5.5 + 24, 5.5 - 24 and 5.5 + 48: the same direction as the reference.
    const double shifted[] = { 29.5, -18.5, 53.5 };
    for (double ra : shifted) {
        SCOPED_TRACE(ra);
        const auto a = orbcore::appradec(ra, 12, jd);
        EXPECT_NEAR(a.ra, reference.ra, 1e-9);
        EXPECT_NEAR(a.dec, reference.dec, 1e-9);
        const auto n = orbcore::normradec(ra, 12, jd);
        EXPECT_GE(n.ra, 0.0);
        EXPECT_LT(n.ra, 24.0);
    }
    // A negative right ascension comes out in 0..24.
    const auto wrapped = orbcore::appradec(-0.001, 0, jd);
    EXPECT_GE(wrapped.ra, 0.0);
    EXPECT_LT(wrapped.ra, 24.0);
}

} // namespace
