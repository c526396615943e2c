// Azimuth and altitude, crossings of a depth below the horizon, and the best
// time of the night.
#include "orbcore/orbcore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

namespace {

constexpr double d2r = M_PI / 180;

// Refraction added to a true altitude h (deg) above -20 deg.
double refraction(double h)
{
    return 1.02 / std::tan((h + 10.3 / (h + 5.11)) * d2r) / 60;
}

struct AltAzCase {
    const char* name;
    double lst, ra, dec, latitude;
    double azimuth, trueAltitude;
};

TEST(Objaltaaz, Cases)
{
    const AltAzCase cases[] = {
        { "equator, hour angle +6h, setting in the west", 6, 0, 0, 0, 90, 0 },
        { "equator, hour angle -6h, rising in the east", 18, 0, 0, 0, 270, 0 },
        { "meridian south of the zenith", 10, 10, 20, 50, 0, 60 },
        { "meridian north of the zenith", 10, 10, 70, 50, 180, 70 },
        { "lower culmination of a circumpolar star", 22, 10, 70, 50, 180, 30 },
        { "unreduced sidereal time above 24", 30, 0, 0, 0, 90, 0 },
        { "negative sidereal time", -18, 0, 0, 0, 90, 0 },
        { "right ascension above the sidereal time", 2, 20, 0, 0, 90, 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [az, alt] = orbcore::objaltaaz(c.lst, c.ra, c.dec, c.latitude);
        EXPECT_NEAR(std::remainder(az - c.azimuth, 360.0), 0.0, 1e-9);
        EXPECT_GE(az, 0.0);
        EXPECT_LT(az, 360.0);
        EXPECT_NEAR(alt, c.trueAltitude + refraction(c.trueAltitude), 1e-9);
    }
}

TEST(Objaltaaz, RefractionAtTheHorizonIsAboutHalfADegree)
{
    const auto [az, alt] = orbcore::objaltaaz(6, 0, 0, 0);
    EXPECT_NEAR(az, 90.0, 1e-9);
    EXPECT_NEAR(alt, 0.48, 0.01);
}

TEST(Objaltaaz, RefractionStopsAtMinus20Degrees)
{
    // At the north pole the altitude is the declination.
    const double minus25 = orbcore::objaltaaz(0, 0, -25, 90).altitude;
    EXPECT_NEAR(minus25, -25.0, 1e-9);
    const double minus19 = orbcore::objaltaaz(0, 0, -19, 90).altitude;
    EXPECT_NEAR(minus19, -19 + refraction(-19), 1e-9);
    EXPECT_LT(minus19, -19.0);
    EXPECT_GT(minus19, -19.1);
}

// The night diagram asks objalt for thousands of sidereal times per comet;
// its curves must be those objaltaaz gives: every bit, over the sky, both
// poles, the refraction limit at -20 deg and sidereal times of any sign.
TEST(Objalt, TheAltitudeOfObjaltaazBitForBit)
{
    for (double latitude : { -90.0, -50.08, -1e-9, 0.0, 21.31, 50.08, 78.9, 90.0 }) {
        for (double dec : { -89.9, -60.0, -25.0, -0.3, 0.0, 12.5, 45.0, 89.99 }) {
            for (double ra : { 0.0, 5.25, 12.0, 23.999 }) {
                const orbcore::FixedBody body = orbcore::fixedbody(ra, dec, latitude);
                for (double lst = -30.0; lst < 50.0; lst += 0.173) {
                    const double expected = orbcore::objaltaaz(lst, ra, dec, latitude).altitude;
                    const double alt = orbcore::objalt(body, lst);
                    ASSERT_EQ(std::memcmp(&alt, &expected, sizeof alt), 0)
                        << "lst " << lst << " ra " << ra << " dec " << dec << " lat " << latitude
                        << ": " << alt << " vs " << expected;
                    const double atHour
                        = orbcore::objaltAtHourAngle(body, orbcore::rawHourAngle(body, lst));
                    ASSERT_EQ(std::memcmp(&atHour, &expected, sizeof atHour), 0)
                        << "lst " << lst << " ra " << ra << " dec " << dec << " lat " << latitude;
                }
            }
        }
    }
    // Around the refraction limit the two must take the same branch.
    for (double dec = -20.01; dec < -19.99; dec += 0.0007) {
        const double expected = orbcore::objaltaaz(0, 0, dec, 90).altitude;
        const double alt = orbcore::objalt(orbcore::fixedbody(0, dec, 90), 0);
        EXPECT_EQ(std::memcmp(&alt, &expected, sizeof alt), 0) << dec;
    }
}

// The night diagram skips the columns beyond the reach of -21 deg: there the
// altitude objalt gives must be lower, and inside the reach the body must
// stand at least that high, over the sky, both poles and sidereal times of
// any sign.
TEST(HourAngleReach, BoundsTheAltitude)
{
    constexpr double floor = -21.0;
    int beyond = 0, inside = 0;
    for (double latitude : { -90.0, -50.08, -1e-9, 0.0, 21.31, 50.08, 78.9, 90.0 }) {
        for (double dec : { -89.9, -69.0, -60.0, -25.0, -0.3, 0.0, 12.5, 45.0, 89.99 }) {
            for (double ra : { 0.0, 5.25, 12.0, 23.999 }) {
                const orbcore::FixedBody body = orbcore::fixedbody(ra, dec, latitude);
                const double reach = orbcore::hourAngleReach(body, floor);
                for (double lst = -30.0; lst < 50.0; lst += 0.0731) {
                    const double h = orbcore::hourAngle(body, lst);
                    ASSERT_LE(std::abs(h), std::numbers::pi);
                    const double alt = orbcore::objalt(body, lst);
                    if (std::abs(h) > reach) {
                        ++beyond;
                        ASSERT_LT(alt, floor + 1e-9) << "lst " << lst << " ra " << ra << " dec "
                                                     << dec << " lat " << latitude;
                    } else if (std::abs(h) < reach - 1e-6) {
                        ++inside;
                        ASSERT_GT(alt, floor - 1e-9) << "lst " << lst << " ra " << ra << " dec "
                                                     << dec << " lat " << latitude;
                    }
                }
            }
        }
    }
    EXPECT_GT(beyond, 0);
    EXPECT_GT(inside, 0);
}

// The night diagram leaves out the columns where a comet stands below -6
// deg: refraction must not lift anything from -5.2 deg or lower above the
// horizon, also near the pole of its formula at -5.11 deg (at the north pole
// the true altitude is the declination).
TEST(Objaltaaz, RefractionLiftsNothingFromBelowMinus5Point2AboveTheHorizon)
{
    for (double dec = -30.0; dec <= -5.2; dec += 1e-5)
        ASSERT_LT(orbcore::objaltaaz(0, 0, dec, 90).altitude, 0.0) << dec;
}

TEST(HourAngleReach, NeverAndAlways)
{
    // From 50 deg north a body at -69 deg never rises above -21 deg (-9 at
    // best), a body at +60 never sinks below it (+20 at worst).
    EXPECT_EQ(orbcore::hourAngleReach(orbcore::fixedbody(3, -69, 50), -21), -1.0);
    EXPECT_GT(orbcore::hourAngleReach(orbcore::fixedbody(3, 60, 50), -21), std::numbers::pi);
    // At the pole the altitude is the declination at every hour angle.
    EXPECT_EQ(orbcore::hourAngleReach(orbcore::fixedbody(3, -30, 90), -21), -1.0);
    EXPECT_GT(orbcore::hourAngleReach(orbcore::fixedbody(3, -20, 90), -21), std::numbers::pi);
    // On the equator a body on the celestial equator is at -21 deg 111 deg
    // from the meridian.
    EXPECT_NEAR(orbcore::hourAngleReach(orbcore::fixedbody(3, 0, 0), -21),
        (90.0 + 21.0) * std::numbers::pi / 180.0, 1e-12);
}

TEST(Riseset, SunAtTheEquinoxFromTheEquator)
{
    // Sun's longitude 0: transit at 12h UT at longitude 0; with p = 0 the
    // half-arc is 90 deg / 15.04107 deg/h.
    const auto [later, earlier] = orbcore::riseset(0, 0, 0, 0, 0, 0);
    const double h0 = 90 / 15.04107;
    EXPECT_NEAR(later, 12 + h0, 1e-9);
    EXPECT_NEAR(earlier, 12 - h0, 1e-9);
}

TEST(Riseset, EastLongitudeMovesTheTransitEarlier)
{
    const auto greenwich = orbcore::riseset(0, 0, 0, 0, 0, 18);
    const auto east = orbcore::riseset(0, 0, 0, 30, 0, 18);
    EXPECT_NEAR(greenwich.later - east.later, 2.0, 1e-9);
    // Far east the Sun's transit falls just after 0h UT and the earlier
    // crossing below 0; far west just before 24h and the later one above 24.
    // Neither is reduced.
    const auto east170 = orbcore::riseset(0, 0, 0, 170, 0, 18);
    EXPECT_NEAR(east170.later + east170.earlier, 2 * (12 - 170 / 15.0), 1e-9);
    EXPECT_LT(east170.earlier, 0.0);
    const auto west170 = orbcore::riseset(0, 0, 0, -170, 0, 18);
    EXPECT_NEAR(west170.later + west170.earlier, 2 * (12 + 170 / 15.0), 1e-9);
    EXPECT_GT(west170.later, 24.0);
}

TEST(Riseset, NoDarknessAtLatitude70NearTheJuneSolstice)
{
    const double d = orbcore::jday(2024, 6, 20, 0) - 2451543.5;
    const auto sun = orbcore::sunpos(d);
    const auto [x, y] = orbcore::suncoords(sun.longitude, sun.distance);
    const auto [ra, dec] = orbcore::sunrade(x, y, sun.obliquity);
    const auto [tz, tv] = orbcore::riseset(sun.longitude, ra, dec, 15, 70, 18);
    EXPECT_EQ(tz, tv);
    // The equal pair is the Sun's transit plus 12 hours, near midnight.
    EXPECT_NEAR(std::remainder(tz - 24, 24.0), -1.0, 0.2);
    EXPECT_EQ(orbcore::transit(sun.longitude / d2r + 180, 15, 3.0, tz, tv), 0.0);
}

TEST(Riseset, NotANumberIsNoCrossing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const auto [tz, tv] = orbcore::riseset(0, 0, nan, 0, 0, 18);
    EXPECT_EQ(tz, tv);
    EXPECT_DOUBLE_EQ(tz, 24.0);
}

TEST(Riseset, TransitAtAWholeNegativeDayIsMidnightNot24)
{
    // 15 RA - (Sun's longitude + 180) - longitude = -360 exactly: q = -1.
    const auto [later, earlier] = orbcore::riseset(M_PI, 0, 0, 0, 0, 0);
    const double h0 = 90 / 15.04107;
    EXPECT_NEAR(later, h0, 1e-9);
    EXPECT_NEAR(earlier, -h0, 1e-9);
    // No crossing: the pair is 0 + 12, not 24 + 12.
    const auto polar = orbcore::riseset(M_PI, 0, -80, 0, 80, 18);
    EXPECT_DOUBLE_EQ(polar.later, 12.0);
}

// A right ascension whose meridian transit (with reference angle 0 and
// longitude 0) falls at UT hour t.
double raTransitingAt(double t)
{
    return t * 15.04107 / 15;
}

struct TransitCase {
    const char* name;
    double transitAt, evening, morning;
    double best;
};

TEST(Transit, EveryLayoutOfTheNight)
{
    const TransitCase cases[] = {
        // Darkness over midnight (evening > morning).
        { "over midnight: late evening transit is dark", 23.0, 20.5, 4.0, 23.0 },
        { "over midnight: early morning transit is dark", 2.0, 20.5, 4.0, 2.0 },
        { "over midnight: afternoon transit goes to evening", 13.0, 20.5, 4.0, 20.5 },
        { "over midnight: morning transit goes to morning", 8.0, 20.5, 4.0, 4.0 },
        { "over midnight: just before the tie, evening", 12.2501, 20.5, 4.0, 20.5 },
        { "over midnight: just after the tie, morning", 12.2499, 20.5, 4.0, 4.0 },
        // Darkness within one UT day (morning > evening).
        { "same day: transit before evening goes to evening", 1.0, 2.0, 9.0, 2.0 },
        { "same day: transit in the dark", 5.0, 2.0, 9.0, 5.0 },
        { "same day: transit at the evening limit", 2.0, 2.0, 9.0, 2.0 },
        { "same day: transit just after morning", 12.0, 2.0, 9.0, 9.0 },
        { "same day: transit late goes round to evening", 20.0, 2.0, 9.0, 2.0 },
        { "same day: just before the tie after morning, morning", 16.9999, 1.0, 9.0, 9.0 },
        { "same day: just after the tie after morning, evening", 17.0001, 1.0, 9.0, 1.0 },
        { "same day: transit before evening, morning nearer round midnight", 1.0, 6.0, 20.0, 20.0 },
        // No crossing.
        { "no darkness", 5.0, 24.0, 24.0, 0.0 },
        { "no darkness, both limits 12", 12.0, 12.0, 12.0, 0.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(orbcore::transit(0, 0, raTransitingAt(c.transitAt), c.evening, c.morning),
            c.best, 1e-9);
    }
}

TEST(Transit, ReferenceAngleAndLongitudeShiftTheTransit)
{
    // Inside a long night the result is the transit itself.
    const double base = orbcore::transit(0, 0, 6.0, 0.0, 23.9);
    EXPECT_NEAR(base, 6 * 15 / 15.04107, 1e-9);
    EXPECT_NEAR(orbcore::transit(15.04107, 0, 6.0, 0.0, 23.9), base - 1, 1e-9);
    EXPECT_NEAR(orbcore::transit(0, -15.04107, 6.0, 0.0, 23.9), base + 1, 1e-9);
    // Above 24 the transit wraps into 0..24.
    EXPECT_NEAR(orbcore::transit(-20 * 15.04107, 0, 6.0, 0.0, 23.9), base + 20 - 24, 1e-9);
}

TEST(Transit, TransitAtAWholeNegativeDayIsMidnightNot24)
{
    // (15 RA - S - longitude) / 15.04107 / 24 = -1 exactly: T = 0, which lies
    // in a night from 20.5h to 4h and is returned; 24 would be out of range.
    const double s = 15.04107 * 24;
    ASSERT_EQ((0 - s - 0) / 15.04107 / 24, -1.0);
    EXPECT_EQ(orbcore::transit(s, 0, 0, 20.5, 4.0), 0.0);
    // A night within one UT day: the nearer limit, the evening one.
    EXPECT_EQ(orbcore::transit(s, 0, 0, 2.0, 9.0), 2.0);
}

} // namespace
