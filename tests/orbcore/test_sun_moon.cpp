// The Sun and the Moon from mean elements, and the geocentric place of a body
// given heliocentrically.
#include "orbcore/orbcore.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

namespace {

constexpr double d2r = M_PI / 180;

double degrees0to360(double rad)
{
    const double d = std::fmod(rad / d2r, 360.0);
    return d < 0 ? d + 360 : d;
}

struct SunCase {
    const char* name;
    double d;
    double longitudeDeg, distance, raHours, decDeg;
};

TEST(Sunpos, AgreesWithReferencePositions)
{
    // Geometric longitudes for the mean equinox of date: 1999 Dec 31 0h from
    // the standard low-precision series, 1992 Oct 13 0h from the worked
    // example of the VSOP87 theory (199.9099 deg, R 0.99766, no aberration).
    const SunCase cases[] = {
        { "day number 0", 0.0, 278.853, 0.98333, 18.6423, -23.144 },
        { "1992 Oct 13", -2635.0, 199.910, 0.99766, 13.2254, -7.784 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [anomaly, longitude, distance, obliquity] = orbcore::sunpos(c.d);
        EXPECT_NEAR(degrees0to360(longitude), c.longitudeDeg, 0.02);
        EXPECT_NEAR(distance, c.distance, 2e-4);
        EXPECT_NEAR(obliquity, (23.4393 - 3.563e-7 * c.d) * d2r, 1e-15);
        EXPECT_NEAR(anomaly, (356.047 + 0.9856002585 * c.d) * d2r, 1e-12);
        const auto [x, y] = orbcore::suncoords(longitude, distance);
        EXPECT_NEAR(std::hypot(x, y), distance, 1e-15);
        const auto fromXY = orbcore::sunrade(x, y, obliquity);
        EXPECT_NEAR(fromXY.ra, c.raHours, 3e-3);
        EXPECT_NEAR(fromXY.dec, c.decDeg, 0.02);
        const auto fromPolar = orbcore::sunradec(distance, longitude, obliquity);
        EXPECT_NEAR(fromPolar.ra, fromXY.ra, 1e-12);
        EXPECT_NEAR(fromPolar.dec, fromXY.dec, 1e-12);
    }
}

TEST(Sunpos, LongitudeIsNotReduced)
{
    // In mid-April 2000 the true anomaly plus the argument of perihelion
    // passes 360 deg and is returned as it is; the mean anomaly grows on.
    const auto april = orbcore::sunpos(105.5);
    EXPECT_GT(april.longitude, 2 * M_PI);
    EXPECT_NEAR(degrees0to360(april.longitude), 25.0, 1.0);
    EXPECT_GT(orbcore::sunpos(36525).anomaly, 100 * 2 * M_PI);
}

struct RaCase {
    const char* name;
    double longitudeDeg;
    double raHours, decDeg;
};

TEST(Sunrade, QuadrantsAndRange)
{
    const double eps = 23.4393 * d2r;
    const RaCase cases[] = {
        { "vernal equinox", 0, 0, 0 },
        { "June solstice", 90, 6, 23.4393 },
        { "autumnal equinox", 180, 12, 0 },
        { "December solstice", 270, 18, -23.4393 },
        { "just before the equinox wraps to near 24h", 359.9, 23.99388, -0.0398 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [x, y] = orbcore::suncoords(c.longitudeDeg * d2r, 1.0);
        const auto [ra, dec] = orbcore::sunrade(x, y, eps);
        EXPECT_NEAR(std::remainder(ra - c.raHours, 24.0), 0.0, 1e-4);
        EXPECT_GE(ra, 0.0);
        EXPECT_LT(ra, 24.0);
        EXPECT_NEAR(dec, c.decDeg, 1e-3);
        const auto polar = orbcore::sunradec(1.0, c.longitudeDeg * d2r, eps);
        EXPECT_NEAR(std::remainder(polar.ra - ra, 24.0), 0.0, 1e-12);
        EXPECT_NEAR(polar.dec, dec, 1e-12);
    }
}

TEST(Sunrade, AngleJustBelowZeroIsZeroHoursNot24)
{
    // atan2 gives -1e-20 rad; adding 2 pi leaves 2 pi, which would be 24h.
    const auto [ra, dec] = orbcore::sunrade(1.0, -1e-20, 23.4393 * d2r);
    EXPECT_GE(ra, 0.0);
    EXPECT_LT(ra, 24.0);
    EXPECT_NEAR(dec, 0.0, 1e-12);
    const double geoRa = orbcore::objradec(0, 0, 0, 1.0, -1e-20, 0.4).ra;
    EXPECT_LT(geoRa, 24.0);
    EXPECT_LT(orbcore::appradec(-1e-18, 0, 2451545.0).ra, 24.0);
}

TEST(Objradec, BodyAtTheSunIsTheSun)
{
    const double d = 8999.5;
    const auto sun = orbcore::sunpos(d);
    const auto [xs, ys] = orbcore::suncoords(sun.longitude, sun.distance);
    const auto geo = orbcore::objradec(0, 1.0, 0.3, xs, ys, sun.obliquity);
    const auto [ra, dec] = orbcore::sunrade(xs, ys, sun.obliquity);
    EXPECT_NEAR(geo.ra, ra, 1e-12);
    EXPECT_NEAR(geo.dec, dec, 1e-12);
    EXPECT_NEAR(geo.delta, sun.distance, 1e-15);
}

TEST(Objradec, BodyBeyondTheSunAndAtTheEclipticPole)
{
    const double eps = 23.4393 * d2r;
    const auto [xs, ys] = orbcore::suncoords(90 * d2r, 1.0);
    // Heliocentric in the Sun's geocentric direction: seen behind the Sun.
    const auto behind = orbcore::objradec(2.0, 90 * d2r, 0, xs, ys, eps);
    EXPECT_NEAR(behind.ra, 6.0, 1e-12);
    EXPECT_NEAR(behind.dec, 23.4393, 1e-9);
    EXPECT_NEAR(behind.delta, 3.0, 1e-12);
    // Far above the ecliptic: near the north ecliptic pole, RA 18h,
    // Dec 90 - obliquity.
    const auto pole = orbcore::objradec(1e6, 0, M_PI / 2, xs, ys, eps);
    EXPECT_NEAR(pole.ra, 18.0, 1e-4);
    EXPECT_NEAR(pole.dec, 90 - 23.4393, 1e-4);
}

TEST(Moonpos, AgreesWithReferencePosition)
{
    // 1992 Apr 12 0h: longitude 133.1627 deg, latitude -3.2291 deg, distance
    // 368409.7 km = 57.762 Earth radii (worked example of the full lunar
    // theory); the mean-element series holds it to a few arcminutes.
    const double d = -2819.0;
    const double eps = orbcore::sunpos(d).obliquity;
    const auto [longitude, latitude, ra, dec, distance] = orbcore::moonpos(d, eps);
    EXPECT_NEAR(degrees0to360(longitude), 133.1627, 0.1);
    EXPECT_NEAR(latitude / d2r, -3.2291, 0.1);
    EXPECT_NEAR(distance, 57.762, 0.1);
    // RA/Dec are those of the returned ecliptic place.
    EXPECT_NEAR(ra, 134.6885 / 15, 0.1 / 15);
    EXPECT_NEAR(dec, 13.7684, 0.1);
    const auto [x, y] = orbcore::suncoords(longitude, std::cos(latitude));
    const double z = std::sin(latitude);
    const double ye = std::cos(eps) * y - std::sin(eps) * z;
    const double ze = std::sin(eps) * y + std::cos(eps) * z;
    double wantRa = std::atan2(ye, x) / d2r / 15;
    if (wantRa < 0)
        wantRa += 24;
    EXPECT_NEAR(ra, wantRa, 1e-12);
    EXPECT_NEAR(dec, std::atan2(ze, std::hypot(x, ye)) / d2r, 1e-12);
}

TEST(Moonpos, StaysWithinItsOrbit)
{
    for (double d = -4000; d <= 12000; d += 37.7) {
        SCOPED_TRACE(d);
        const auto moon = orbcore::moonpos(d, 23.44 * d2r);
        EXPECT_GT(moon.distance, 55.0);
        EXPECT_LT(moon.distance, 64.5);
        EXPECT_LT(std::fabs(moon.latitude / d2r), 5.4);
        EXPECT_GE(moon.ra, 0.0);
        EXPECT_LT(moon.ra, 24.0);
    }
}

} // namespace

// objradec with the obliquity's sine and cosine taken beforehand gives the
// same position bit for bit.
TEST(Objradec, ObliquityTermsGiveTheSamePosition)
{
    std::mt19937_64 random(2026);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 100000; ++i) {
        const double r = 0.01 + 50.0 * unit(random);
        const double lon = (unit(random) - 0.5) * 4.0 * M_PI;
        const double lat = (unit(random) - 0.5) * M_PI;
        const double xs = (unit(random) - 0.5) * 2.0, ys = (unit(random) - 0.5) * 2.0;
        const double eps = 0.4 + 0.02 * unit(random);
        const auto plain = orbcore::objradec(r, lon, lat, xs, ys, eps);
        const auto terms = orbcore::objradec(r, lon, lat, xs, ys, orbcore::obliquityterms(eps));
        ASSERT_EQ(std::bit_cast<std::uint64_t>(plain.ra), std::bit_cast<std::uint64_t>(terms.ra));
        ASSERT_EQ(std::bit_cast<std::uint64_t>(plain.dec), std::bit_cast<std::uint64_t>(terms.dec));
        ASSERT_EQ(
            std::bit_cast<std::uint64_t>(plain.delta), std::bit_cast<std::uint64_t>(terms.delta));
    }
}
