// The comet ephemeris object: a comet's orbital elements and the results of
// the last computation, with the Sun, Moon and star helpers.
#pragma once

#include "ephemeris/datetext.h"

#include <QString>
#include <QStringList>

#include <limits>

// One comet's elements and its last computed circumstances. The class is an
// aggregate: every attribute can be given at construction with a designated
// initialiser, ephem{.name = "2P/Encke", .q = 0.34}. Attributes a computation
// does not touch keep their values; reading new elements keeps the results.
class ephem {
public:
    QString name {}; // designation and name of the comet
    int tyear = 0; // perihelion time: year, month, day with fraction (UT)
    int tmonth = 0;
    double tday = 0;
    double q = 0.0; // perihelion distance (AU)
    double e = 0.0; // eccentricity
    double peri = 0.0; // argument of perihelion (deg)
    double node = 0.0; // longitude of the ascending node, J2000.0 (deg)
    double incl = 0.0; // inclination (deg)
    double eyear = 0.0; // epoch of osculation
    double emonth = 0.0;
    double eday = 0.0;
    double h0 = 0.0; // absolute magnitude H0
    double n = 0.0; // activity slope (the magnitude law uses 2.5 n)

    double ra = std::numeric_limits<double>::quiet_NaN(); // RA of date (h)
    double de = std::numeric_limits<double>::quiet_NaN(); // Dec of date (deg)
    double dist = 0.0; // geocentric distance (AU)
    double r = 0.0; // heliocentric distance (AU)
    double elong = 0.0; // solar elongation (deg)
    double phase = 0.0; // phase angle Sun-comet-Earth (deg)
    double mag = 0.0; // total magnitude m1
    double az = 0.0; // azimuth (deg, 0 = south, 90 = west)
    double alt = 0.0; // refracted altitude (deg)
    double btime = 0; // best time of observation (UT h of the date, 0 <= btime < 24)
    double tz = 0; // evening end of twilight (UT h, may exceed 24)
    double tv = 0; // morning start of twilight (UT h, may be negative)
                   // tz = tv: no darkness; tz = 0, tv = 24: dark all day
    double phasec = std::numeric_limits<double>::quiet_NaN(); // phase-law term (mag)
    double forwscac = std::numeric_limits<double>::quiet_NaN(); // forward scattering (mag)

    // Fills the elements from one element catalogue line (MPC one-line comet
    // format). When h0 and n are both 0 the line's H0 and n are taken.
    // Throws InputError for a malformed line; the object is then unchanged.
    void readdb(const QString& line, double h0 = 0, double n = 0);

    // Computes the comet for a UT date ("2012/04/03", real fields) and time
    // ("21:30"). Options: "comet" (position, distances, magnitude), "extend"
    // (altitude, azimuth, elongation, phase angle), "phasec" (phase and
    // forward-scattering terms), "bestt" (twilight limits, best time, and the
    // position, distances and magnitude recomputed at the best time).
    // Longitude east positive, latitude and depression in degrees; the zone
    // offset is not used. Throws InputError for unreadable date or time texts.
    void compute(const QString& date, const QString& time,
        const QStringList& options = { "comet", "extend", "bestt" }, double longitude = 0,
        double latitude = 0, double zone = 0, double depression = 18, double epoch = 2000.0);

    // The parts of a computation as flags: "extend" is Horizon | Angles.
    enum Part : unsigned {
        Comet = 1, // position, distances, magnitude
        Horizon = 2, // altitude and azimuth
        Angles = 4, // elongation and phase angle
        Phasec = 8, // phase and forward-scattering terms
        Bestt = 16, // twilight limits, best time, the comet at the best time
        // With Bestt: the twilight limits and the best time only. The comet
        // is not placed again at the best time: position and distances stay
        // those of the date, the magnitude is left as it was.
        BestTimeOnly = 32,
    };
    // The same computation for a date and time already read (readDateHour)
    // and the parts as flags; nothing is thrown.
    void compute(const DateHour& when, unsigned parts, double longitude = 0, double latitude = 0,
        double depression = 18, double epoch = 2000.0);
};

// The limits of darkness of a UT date (year, month, day, hour of the Sun
// used) for a site (longitude east, latitude, deg) and a depression of the
// Sun (deg): the evening end and the morning start of twilight (UT h,
// unreduced: the evening may exceed 24, the morning be negative), each
// refined four times with the Sun of that limit. Without a crossing both are
// riseset's equal value (the Sun's lower transit) and `kind` tells whether
// the Sun never gets down to the depression or never rises to it.
struct DarkLimits {
    enum Kind { Crossing, NeverDark, DarkAllDay };
    double evening;
    double morning;
    Kind kind;
};
DarkLimits darknessLimits(double year, double month, double day, double hour, double longitude,
    double latitude, double depression);

// Horizon position in degrees: azimuth from south through west, altitude.
struct HorizonPlace {
    double az;
    double alt;
};

// The Moon over the horizon: azimuth, topocentric altitude (deg) and the
// illuminated fraction (0 new, 1 full).
struct MoonPlace {
    double az;
    double alt;
    double illum;
};

// Right ascension (h) and declination (deg).
struct SkyPlace {
    double ra;
    double de;
};

// Azimuth and refracted altitude of the Sun at a UT date and time for a site
// (longitude east, latitude, deg). Throws InputError for unreadable texts.
HorizonPlace calcSun(
    const QString& date, const QString& time = "00:00", double longitude = 0, double latitude = 0);

// Azimuth, topocentric altitude and illuminated fraction of the Moon.
MoonPlace calcMoon(
    const QString& date, const QString& time = "00:00", double longitude = 0, double latitude = 0);

// Refracted altitude (deg) of a star given for J2000.0 (RA h, Dec deg).
double StarAlt(double ra, double de, const QString& date, const QString& time = "00:00",
    double longitude = 0, double latitude = 0);

// J2000.0 position of a position given for the equinox of the date.
SkyPlace j2000rade(double ra, double de, const QString& date, const QString& time = "00:00");
