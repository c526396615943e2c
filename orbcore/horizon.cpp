// Horizon coordinates, rise/set times at a given depth and the best time to
// observe a body during the night.
#include "orbcore/numeric.h"
#include "orbcore/orbcore.h"

#include <cmath>

namespace orbcore {

using namespace detail;

namespace {

    // Time of day in 0 <= T < 24 hours from a fraction of days q of any
    // sign. For a negative whole q the fraction is 0 and adding 24 would give
    // 24 itself; that is midnight, 0.
    double timeOfDay(double q)
    {
        double t = (q - truncate(q)) * 24;
        if (q < 0)
            t += 24;
        if (t >= 24)
            t -= 24;
        return t;
    }

} // namespace

double rawHourAngle(const FixedBody& b, double siderealTime)
{
    const double q = (siderealTime - b.ra + 12) / 24;
    return rad(((q - truncate(q)) * 24 - 12) * 15);
}

FixedBody fixedbody(double ra, double dec, double latitude)
{
    const double d = rad(dec);
    const double phi = rad(latitude);
    return { ra, std::sin(d), std::cos(d), std::sin(phi), std::cos(phi) };
}

namespace {

    // A prepared body at raw hour angle h in the horizon frame: x toward
    // the south, y toward the west, z toward the zenith.
    struct Horizon {
        double x;
        double y;
        double z;
    };

    Horizon horizonOf(const FixedBody& b, double h)
    {
        const double cosH = std::cos(h);
        return { b.sinLat * cosH * b.cosDec - b.cosLat * b.sinDec, std::sin(h) * b.cosDec,
            b.sinLat * b.sinDec + b.cosLat * cosH * b.cosDec };
    }

    // The altitude of a horizon place, with refraction above -20 deg.
    double refractedAltitude(const Horizon& p)
    {
        double alt = deg(std::atan2(p.z, std::sqrt(p.x * p.x + p.y * p.y)));
        if (alt > -20)
            alt += 1.02 / std::tan(rad(alt + 10.3 / (alt + 5.11))) / 60;
        return alt;
    }

} // namespace

AzAlt objaltaaz(double siderealTime, double ra, double dec, double latitude)
{
    const FixedBody b = fixedbody(ra, dec, latitude);
    const Horizon p = horizonOf(b, rawHourAngle(b, siderealTime));
    double az = deg(std::atan2(p.y, p.x));
    if (az < 0)
        az += 360;
    return { az, refractedAltitude(p) };
}

double objalt(const FixedBody& body, double siderealTime)
{
    return refractedAltitude(horizonOf(body, rawHourAngle(body, siderealTime)));
}

double objaltAtHourAngle(const FixedBody& body, double rawHour)
{
    return refractedAltitude(horizonOf(body, rawHour));
}

double hourAngle(const FixedBody& body, double siderealTime)
{
    return std::remainder(rawHourAngle(body, siderealTime), twoPi);
}

double hourAngleReach(const FixedBody& body, double floor)
{
    // sin(alt) = sinLat sinDec + cosLat cosDec cos(H): below `floor` exactly
    // where cos(H) is below c.
    const double spread = body.cosLat * body.cosDec;
    if (!(spread > 0))
        return 2 * pi; // at a pole the altitude does not change with H
    const double c = (std::sin(rad(floor)) - body.sinLat * body.sinDec) / spread;
    if (c > 1)
        return -1;
    if (!(c > -1))
        return 2 * pi;
    return std::acos(c);
}

Crossings riseset(double sunLongitude, double ra, double dec, double longitude, double latitude,
    double depression)
{
    const double q = ((15 * ra - (deg(sunLongitude) + 180) - longitude) / 15) / 24;
    const double t = timeOfDay(q);
    const double phi = rad(latitude);
    const double d = rad(dec);
    const double x = (std::sin(rad(-depression)) - std::sin(phi) * std::sin(d))
        / (std::cos(phi) * std::cos(d));
    if (!(x >= -1 && x <= 1))
        return { t + 12, t + 12 };
    const double h0 = deg(std::acos(x)) / 15.04107;
    return { t + h0, t - h0 };
}

double transit(double reference, double longitude, double ra, double evening, double morning)
{
    const double t = timeOfDay((15 * ra - reference - longitude) / 15.04107 / 24);
    const double tz = evening;
    const double tv = morning;
    if (tv > tz) {
        if (t >= tz && t <= tv)
            return t;
        if (t < tz)
            return (24 - tv + t) > (tz - t) ? tz : tv;
        return (t - tv) > (24 - t + tz) ? tz : tv;
    }
    if (tz == tv)
        return 0;
    if (tz > tv) {
        if (t > tz || t < tv)
            return t;
        return (t - tv) > (tz - t) ? tz : tv;
    }
    return 0; // a limit is not a number
}

} // namespace orbcore
