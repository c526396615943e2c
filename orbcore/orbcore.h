// orbcore: calendar, position, horizon, precession and photometric routines
// of the comet programs, as pure functions on numbers.
//
// Conventions shared by every routine:
//  - Julian Date (JD) in days; day number d = JD - 2451543.5 (d = 0 at
//    1999 December 31, 0h UT).
//  - Times of day in decimal hours UT, right ascension in decimal hours,
//    declination, altitude, latitude and orbital angles in decimal degrees,
//    geographic longitude in degrees east positive.
//  - Ecliptic longitudes/latitudes returned by the position routines are in
//    radians; distances in AU (the Moon's in Earth radii).
//  - "truncate" means rounding toward zero, never floor.
//  - No routine checks its domain: out-of-range input gives IEEE results
//    (NaN, infinity) and never an error or exception.
//  - All routines are pure and re-entrant; no state, no allocation.
#pragma once

namespace orbcore {

// ---------------------------------------------------------------- results

/* Calendar date: year and month as integers, day of month with the fraction
   of the day (1.5 = noon of the 1st). */
struct CalendarDate {
    int year;
    int month;
    double day;
};

/* Sidereal time in hours: local sidereal time (not reduced to 0-24, may be
   negative or above 24) and the Greenwich mean sidereal time at the preceding
   0h UT (0 <= gmst0 < 24). */
struct SiderealTime {
    double lst;
    double gmst0;
};

/* The Sun for a day number: mean anomaly (rad), geocentric ecliptic
   longitude (rad, not reduced to 0-2pi), Sun-Earth distance (AU),
   obliquity of the ecliptic (rad). */
struct SunPosition {
    double anomaly;
    double longitude;
    double distance;
    double obliquity;
};

/* Sun's geocentric ecliptic rectangular coordinates x, y (AU). */
struct SunXY {
    double x;
    double y;
};

/* Equatorial position: right ascension (h, 0 <= ra < 24), declination
   (deg). */
struct RaDec {
    double ra;
    double dec;
};

/* Heliocentric position on an orbit: distance r (AU), ecliptic longitude
   (rad, -pi..pi) and latitude (rad). */
struct HelioPosition {
    double r;
    double longitude;
    double latitude;
};

/* Geocentric equatorial position: right ascension (h, 0..24), declination
   (deg), geocentric distance Delta (AU). */
struct GeoPosition {
    double ra;
    double dec;
    double delta;
};

/* The Moon: ecliptic longitude (rad, not reduced) and latitude (rad), right
   ascension (h, 0..24), declination (deg), distance (Earth radii). */
struct MoonPosition {
    double longitude;
    double latitude;
    double ra;
    double dec;
    double distance;
};

/* Horizon position: azimuth (deg, 0 = south, 90 = west, 180 = north,
   270 = east; 0..360) and altitude with refraction (deg). */
struct AzAlt {
    double azimuth;
    double altitude;
};

/* A body at a fixed RA (h) seen from a fixed latitude, prepared for its
   altitude at many sidereal times: the sines and cosines of its declination
   and of the latitude. */
struct FixedBody {
    double ra;
    double sinDec;
    double cosDec;
    double sinLat;
    double cosLat;
};

/* Times (UT h) at which a body stands at a given depth: the crossing after
   its meridian transit (may exceed 24) and the one before (may be negative).
   Two equal values (transit + 12) mean there is no crossing. */
struct Crossings {
    double later;
    double earlier;
};

/* Phase-angle terms of a comet's magnitude (mag): the phase law and the
   forward-scattering brightening (positive = brighter; opposite sign to
   fwscmag). */
struct PhaseTerms {
    double phase;
    double forward;
};

/* A pixel relative to a centre: distance to the pixel corner farthest from
   the centre, and the offsets dx, dy (+0.5, -0.5 or 0) that reach it. */
struct PixelOffset {
    double distance;
    double dx;
    double dy;
};

// ----------------------------------------------- calendar, sidereal time

/* Julian Date of a Gregorian calendar date at a time of day. year, month
   (1-12), day (may carry a fraction, may run past the month's end or be 0),
   hour (decimal hours UT). Always Gregorian, also before 1582 October 15.
   jday(2000, 1, 1, 12) = 2451545.0. */
double jday(double year, double month, double day, double hour);

/* Calendar date of a Julian Date: Gregorian from JD 2299160.5 (1582
   October 15, 0h) on, Julian before. gdate(2451545.0) = {2000, 1, 1.5}.
   A JD that is not a number gives year and month 0 and a NaN day. */
CalendarDate gdate(double jd);

/* Sidereal time for an east longitude (deg) at a Julian Date. */
SiderealTime lst(double longitude, double jd);

/* Unsigned time (days) between perihelion and the moment a body with
   perihelion distance q (AU) and eccentricity e is at distance r (AU).
   0 at r = q; NaN for r < q or (ellipse) beyond aphelion; 0 for e NaN. */
double finddt(double r, double q, double e);

// ----------------------------------------------- Sun, Moon, orbit positions

/* The Sun for day number d (low-precision mean elements). */
SunPosition sunpos(double d);

/* Sun's ecliptic x, y (AU) from its longitude (rad) and distance (AU). */
SunXY suncoords(double longitude, double distance);

/* Sun's RA (h, 0..24) and Dec (deg) from its ecliptic x, y (AU) and the
   obliquity (rad); the Sun's latitude is taken as 0. */
RaDec sunrade(double x, double y, double obliquity);

/* Sun's RA (h, 0..24) and Dec (deg) from its distance (AU), ecliptic
   longitude (rad) and the obliquity (rad). */
RaDec sunradec(double distance, double longitude, double obliquity);

/* Heliocentric position of a body on a Kepler orbit: perihelion distance q
   (AU), eccentricity e (>= 0), time since perihelion t (days, negative
   before), argument of perihelion w, ascending node node, inclination incl
   (deg). Ellipse for e < 0.9999, series for 0.9999 <= e <= 1.001 (e != 1),
   closed form for e = 1, hyperbolic Kepler equation for e > 1.001.
   e NaN gives r = 0. */
HelioPosition truear(double q, double e, double t, double w, double node, double incl);

/* An orbit prepared for positions at many times: what truear computes from
   q, e, w and incl (deg) alone. */
struct Orbit {
    enum Kind { Ellipse, Parabola, NearParabola, Hyperbola, Undefined };
    Kind kind;
    double q;
    double e;
    double w; /* rad */
    double sinI;
    double cosI;
    double axis; /* semi-major axis (ellipse, hyperbola; taken positive) */
    double scale; /* what time since perihelion is divided (multiplied for
                     the series) by */
    double minor; /* sqrt(|1 - e^2|); (1 - e)/(1 + e) for the series */
};
Orbit orbit(double q, double e, double w, double incl);

/* truear on a prepared orbit, bit for bit the same position. */
HelioPosition truear(const Orbit& orbit, double t, double node);

/* Geocentric RA (h), Dec (deg) and distance (AU) of a body at heliocentric
   r (AU), ecliptic longitude and latitude (rad), with the Sun's ecliptic
   x, y (AU, from suncoords) and the obliquity (rad). */
GeoPosition objradec(
    double r, double longitude, double latitude, double sunX, double sunY, double obliquity);

/* The sine and cosine of the obliquity (rad), std::sin and std::cos of it,
   for objradec at many positions with one Sun. */
struct ObliquityTerms {
    double sin;
    double cos;
};
ObliquityTerms obliquityterms(double obliquity);

/* objradec with the obliquity's sine and cosine taken beforehand: bit for
   bit the same position. */
GeoPosition objradec(double r, double longitude, double latitude, double sunX, double sunY,
    const ObliquityTerms& obliquity);

/* The Moon for day number d and the obliquity (rad). */
MoonPosition moonpos(double d, double obliquity);

// ----------------------------------------------- horizon, rise/set, transit

/* Azimuth and refracted altitude of RA (h), Dec (deg) at local sidereal
   time (h, any value, taken modulo 24) and latitude (deg). Refraction is
   added above a true altitude of -20 deg. */
AzAlt objaltaaz(double siderealTime, double ra, double dec, double latitude);

/* A body at RA (h), Dec (deg) seen from latitude (deg), for objalt. */
FixedBody fixedbody(double ra, double dec, double latitude);

/* Refracted altitude (deg) of a prepared body at local sidereal time (h,
   any value, taken modulo 24): bit for bit the altitude objaltaaz gives for
   the same RA, Dec and latitude, without the azimuth and with the sines and
   cosines of declination and latitude not taken again. */
double objalt(const FixedBody& body, double siderealTime);

/* The hour angle (rad, -pi to pi) of a prepared body at local sidereal time
   (h, any value), as objalt takes it. */
double hourAngle(const FixedBody& body, double siderealTime);

/* The hour angle (rad, -3 pi < h < pi) of a prepared body at local
   sidereal time (h, any value) before it is taken to -pi..pi: the angle
   objalt turns the body by (hourAngle is its remainder by 2 pi). */
double rawHourAngle(const FixedBody& body, double siderealTime);

/* objalt of a prepared body at the raw hour angle (rad) rawHourAngle gives
   for the sidereal time: bit for bit the same altitude, for a caller that
   has the hour angle already. */
double objaltAtHourAngle(const FixedBody& body, double rawHour);

/* How far from the meridian (rad) the hour angle of a prepared body goes
   before its true altitude falls below `floor` (deg): at every |hour angle|
   beyond the result it stands lower. -1 when it stands lower at every hour
   angle; more than pi when never (also at a pole, where the altitude does
   not change). */
double hourAngleReach(const FixedBody& body, double floor);

/* UT hours at which a body at RA (h), Dec (deg) stands depression (deg)
   below the horizon, for the Sun's ecliptic longitude (rad), east longitude
   and latitude (deg). Not reduced to 0-24; equal values mean no crossing. */
Crossings riseset(double sunLongitude, double ra, double dec, double longitude, double latitude,
    double depression);

/* Best time (UT h) to observe a body at RA (h) between the evening limit
   and the morning limit of darkness (UT h, from riseset): its meridian
   transit (0 <= T < 24) if that is dark, else the nearer limit as given (a
   tie goes to the morning limit). Limits outside 0-24 h are taken as they
   are, so a caller reduces them to hours of one UT day first. reference is
   the Sun's ecliptic longitude in deg plus 180, longitude east in deg.
   Returns 0 if the limits are equal. */
double transit(double reference, double longitude, double ra, double evening, double morning);

// ----------------------------------------------- precession

/* RA (h) and Dec (deg) for J2000.0 precessed to the mean equinox of the
   Julian Date (no nutation, no aberration). Result RA in 0..24 h. */
RaDec appradec(double ra, double dec, double jd);

/* RA (h) and Dec (deg) for the mean equinox of the Julian Date precessed
   back to J2000.0; the inverse of appradec. Result RA in 0..24 h. */
RaDec normradec(double ra, double dec, double jd);

// ----------------------------------------------- photometry, pixel geometry

/* Phase-law and forward-scattering terms (mag) for the Sun-Earth, Sun-comet
   and Earth-comet distances (AU). NaN if the distances violate the triangle
   inequality. */
PhaseTerms phasec(double sunEarth, double r, double delta);

/* Phase-law term (mag) for a phase angle (deg, 0..180). */
double phasemag(double phaseAngle);

/* Forward-scattering correction (mag, negative = brighter) for a phase
   angle (deg), dust-to-gas ratio at 90 deg, forward and backward asymmetry
   parameters and the forward weight. */
double fwscmag(double phaseAngle, double delta90, double gForward, double gBackward, double weight);

/* Atmospheric extinction (mag) at an altitude (deg, 0..90) for an aerosol
   coefficient and a site elevation (m). Finite at the horizon. */
double extcalc(double aerosol, double altitude, double elevation);

/* Pixel (x, y) relative to a centre (x0, y0), in pixels. */
PixelOffset centr(double x, double x0, double y, double y0);

/* sqrt(a^2 + b^2). */
double pythc(double a, double b);

/* sqrt(r^2 - x^2), the half-chord of a circle of radius r at distance x
   from its centre; NaN for |x| > r. */
double pytha(double x, double r);

} // namespace orbcore
