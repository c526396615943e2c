// The Sun, Moon and star helpers of the ephemeris module, checked against
// known sky situations.
#include "ephemeris/ephem.h"
#include "ephemeris/inputerror.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Smallest difference of two azimuths (deg).
double azimuthGap(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

struct SunRow {
    const char* name;
    const char* date;
    const char* time;
    double longitude, latitude;
    double az, azTolerance;
    double alt, altTolerance;
};

void PrintTo(const SunRow& row, std::ostream* out)
{
    *out << row.name;
}

class CalcSunRows : public testing::TestWithParam<SunRow> { };

TEST_P(CalcSunRows, HorizonPosition)
{
    const auto& w = GetParam();
    const HorizonPlace sun
        = calcSun(QString::fromUtf8(w.date), QString::fromUtf8(w.time), w.longitude, w.latitude);
    EXPECT_LT(azimuthGap(sun.az, w.az), w.azTolerance) << sun.az;
    EXPECT_NEAR(sun.alt, w.alt, w.altTolerance);
}

// Noon of the June solstice at Greenwich: 90 - 51.48 + 23.44 degrees high,
// due south (0); midnight: 15 degrees below the north point (180). At the
// equator at the March equinox the Sun culminates near the zenith and sets in
// the west (90) at about 18h local time.
INSTANTIATE_TEST_SUITE_P(Sky, CalcSunRows,
    testing::Values(SunRow { "greenwich_solstice_noon", "2024/06/21", "12:00", 0.0, 51.48, 0.0, 1.0,
                        61.97, 0.1 },
        SunRow { "greenwich_solstice_midnight", "2024/06/21", "00:00", 0.0, 51.48, 180.0, 1.0,
            -15.1, 0.2 },
        SunRow { "equator_equinox_evening", "2024/03/20", "18:07", 0.0, 0.0, 90.0, 1.0, 0.0, 0.6 },
        SunRow {
            "default_time_is_midnight", "2024/06/21", "00:00", 0.0, 0.0, 180.0, 30.0, -66.5, 1.0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CalcSun, DefaultTimeAndSite)
{
    const HorizonPlace given = calcSun(QStringLiteral("2024/06/21"), QStringLiteral("00:00"), 0, 0);
    const HorizonPlace defaulted = calcSun(QStringLiteral("2024/06/21"));
    EXPECT_EQ(given.az, defaulted.az);
    EXPECT_EQ(given.alt, defaulted.alt);
}

struct MoonRow {
    const char* name;
    const char* date;
    const char* time;
    double illum;
};

void PrintTo(const MoonRow& row, std::ostream* out)
{
    *out << row.name;
}

class CalcMoonRows : public testing::TestWithParam<MoonRow> { };

TEST_P(CalcMoonRows, IlluminatedFraction)
{
    const MoonPlace moon = calcMoon(
        QString::fromUtf8(GetParam().date), QString::fromUtf8(GetParam().time), 14.42, 50.08);
    EXPECT_NEAR(moon.illum, GetParam().illum, 0.03);
    EXPECT_GE(moon.az, 0.0);
    EXPECT_LT(moon.az, 360.0);
}

// Phases of the Moon in 2024 (UT).
INSTANTIATE_TEST_SUITE_P(Phases, CalcMoonRows,
    testing::Values(MoonRow { "new_moon", "2024/08/04", "11:13", 0.0 },
        MoonRow { "first_quarter", "2024/08/12", "15:19", 0.5 },
        MoonRow { "full_moon", "2024/08/19", "18:26", 1.0 },
        MoonRow { "last_quarter", "2024/08/26", "09:26", 0.5 }),
    [](const auto& info) { return std::string(info.param.name); });

// The topocentric altitude lies below the geocentric one by the parallax
// (about 0.95 degrees times the cosine of the altitude): compare two sites
// where the Moon stands high and low at the same moment.
TEST(CalcMoon, ParallaxLowersTheMoon)
{
    // Full Moon 2024/08/19 18:26 UT, Moon near RA 22h, Dec -15: from the
    // south pole it stands at about +15, from the north pole at about -15.
    const MoonPlace south = calcMoon(QStringLiteral("2024/08/19"), QStringLiteral("18:26"), 0, -90);
    const MoonPlace north = calcMoon(QStringLiteral("2024/08/19"), QStringLiteral("18:26"), 0, 90);
    // Without parallax the two altitudes would be opposite (refraction aside).
    EXPECT_GT(south.alt, 5.0);
    EXPECT_LT(north.alt, -5.0);
    EXPECT_NEAR(south.alt + north.alt, -2 * 0.93 * std::cos(south.alt / 180 * M_PI), 0.15);
}

TEST(StarAlt, PolarisStandsAtTheLatitude)
{
    for (const double latitude : { 20.0, 50.08, 70.0 }) {
        for (const char* time : { "00:00", "06:00", "12:00", "18:00" }) {
            SCOPED_TRACE(std::to_string(latitude) + " " + time);
            const double alt = StarAlt(2.530301, 89.264109, QStringLiteral("2024/08/16"),
                QString::fromUtf8(time), 14.42, latitude);
            EXPECT_NEAR(alt, latitude, 0.8);
        }
    }
}

TEST(StarAlt, OppositeSitesSeeOppositeAltitudes)
{
    // Sirius seen from two antipodal sites at the same moment.
    const double here = StarAlt(
        6.752481, -16.716116, QStringLiteral("2024/01/15"), QStringLiteral("23:00"), 14.42, 50.08);
    const double there = StarAlt(6.752481, -16.716116, QStringLiteral("2024/01/15"),
        QStringLiteral("23:00"), 14.42 - 180.0, -50.08);
    EXPECT_GT(here, 20.0);
    EXPECT_LT(there, -20.0);
    EXPECT_NEAR(here + there, 0.0, 0.1); // the refraction of the upper one
}

TEST(J2000rade, UndoesTwentyFiveYearsOfPrecession)
{
    // 25 Julian years after J2000.0 the J2000 origin has moved to RA 1.28
    // minutes of time and Dec +8.35 arcminutes (JD 2460676.25).
    const SkyPlace back = j2000rade(
        1.2796 / 60.0, 8.3474 / 60.0, QStringLiteral("2025/01/01"), QStringLiteral("18:00"));
    const double ra = back.ra > 12 ? back.ra - 24 : back.ra;
    EXPECT_NEAR(ra * 15 * 3600, 0.0, 2.0);
    EXPECT_NEAR(back.de * 3600, 0.0, 2.0);
}

TEST(J2000rade, DefaultTimeIsMidnight)
{
    const SkyPlace a = j2000rade(5.5, 20.0, QStringLiteral("2030/05/05"));
    const SkyPlace b = j2000rade(5.5, 20.0, QStringLiteral("2030/05/05"), QStringLiteral("00:00"));
    EXPECT_EQ(a.ra, b.ra);
    EXPECT_EQ(a.de, b.de);
}

TEST(SkyHelpers, UnreadableTextsAreRefused)
{
    EXPECT_THROW(calcSun(QStringLiteral("2024/06")), InputError);
    EXPECT_THROW(calcMoon(QStringLiteral("2024/06/21"), QStringLiteral("1200")), InputError);
    EXPECT_THROW(StarAlt(1, 2, QStringLiteral("x/y/z")), InputError);
    EXPECT_THROW(j2000rade(1, 2, QStringLiteral("2024/06/21"), QStringLiteral("")), InputError);
}

} // namespace
