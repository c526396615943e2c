// Geocentric positions of the Sun and the Moon from mean elements, and the
// geocentric place of a body given heliocentrically.
#include "orbcore/numeric.h"
#include "orbcore/orbcore.h"

#include <cmath>

namespace orbcore {

using namespace detail;

SunPosition sunpos(double d)
{
    // The angle is not reduced, so it grows with d, and the anomaly returned is equally unreduced.
    const double m = rad(356.047 + 0.9856002585 * d);
    const double e = 0.016709 - 1.151e-9 * d;
    const double w = rad(282.9404 + 4.70935e-5 * d);
    const double obliquity = rad(23.4393 - 3.563e-7 * d);
    // A single correction step in place of iterating Kepler's equation; with e near 0.0167 the
    // error left is of the order of e cubed.
    const double ea = m + e * std::sin(m) * (1 + e * std::cos(m));
    // Orbital-plane coordinates with a semi-major axis of 1, which makes r come out in AU.
    const double x = std::cos(ea) - e;
    const double y = std::sqrt(1 - e * e) * std::sin(ea);
    const double v = std::atan2(y, x);
    const double r = std::sqrt(x * x + y * y);
    return { m, v + w, r, obliquity };
}

SunXY suncoords(double longitude, double distance)
{
    return { distance * std::cos(longitude), distance * std::sin(longitude) };
}

RaDec sunrade(double x, double y, double obliquity)
{
    // Turns the ecliptic vector (x, y, 0) about the x axis by the obliquity. With no z component,
    // the equatorial z is just y * sin(obliquity).
    const double yc = y * std::cos(obliquity);
    const double ra = raHours(std::atan2(yc, x));
    const double dec = deg(std::atan2(y * std::sin(obliquity), std::sqrt(yc * yc + x * x)));
    return { ra, dec };
}

RaDec sunradec(double distance, double longitude, double obliquity)
{
    // The same rotation as in sunrade, starting from polar coordinates. A positive distance scales
    // all components alike and so does not affect either angle beyond rounding.
    const double yc = std::cos(obliquity) * std::sin(longitude) * distance;
    const double x = std::cos(longitude) * distance;
    const double ra = raHours(std::atan2(yc, x));
    const double dec = deg(std::atan2(
        std::sin(obliquity) * std::sin(longitude) * distance, std::sqrt(yc * yc + x * x)));
    return { ra, dec };
}

ObliquityTerms obliquityterms(double obliquity)
{
    return { std::sin(obliquity), std::cos(obliquity) };
}

GeoPosition objradec(
    double r, double longitude, double latitude, double sunX, double sunY, double obliquity)
{
    // Forwards to the overload below, so the two cannot drift apart.
    return objradec(r, longitude, latitude, sunX, sunY, obliquityterms(obliquity));
}

GeoPosition objradec(double r, double longitude, double latitude, double sunX, double sunY,
    const ObliquityTerms& obliquity)
{
    // Adding the Sun's geocentric vector to the body's heliocentric one gives the body as seen
    // from the Earth. The Sun's ecliptic latitude is taken as 0, so zg gets no such term.
    const double xg = r * std::cos(longitude) * std::cos(latitude) + sunX;
    const double yg = r * std::sin(longitude) * std::cos(latitude) + sunY;
    const double zg = r * std::sin(latitude);
    const double ye = obliquity.cos * yg - obliquity.sin * zg;
    const double ze = obliquity.sin * yg + obliquity.cos * zg;
    const double ra = raHours(std::atan2(ye, xg));
    const double dec = deg(std::atan2(ze, std::sqrt(xg * xg + ye * ye)));
    // The distance can use the ecliptic components because the turn by the obliquity does not
    // change a vector's length.
    return { ra, dec, std::sqrt(xg * xg + yg * yg + zg * zg) };
}

MoonPosition moonpos(double d, double obliquity)
{
    const double n = rad(125.1228 - 0.0529538083 * d);
    const double w = rad(318.0634 + 0.1643573223 * d);
    const double m = rad(115.3654 + 13.0649929509 * d);
    // Already in radians (about 5.145 deg), unlike the angles above, so it must not go through
    // rad.
    const double incl = 0.08980417133211624;
    // In Earth radii, which sets the unit of r and of the returned distance.
    const double a = 60.2666;
    const double e = 0.0549;

    // Fixed-point iteration of Kepler's equation; contracts by e per step.
    double ea = m + e * std::sin(m);
    double next = m + e * std::sin(ea);
    // The tolerance is in radians. As each step shrinks the error by at least the factor e, the
    // value kept is within about 6e-6 of the solution. A NaN makes the comparison false, so such
    // input ends the loop.
    while (std::fabs(next - ea) > 1e-4) {
        ea = next;
        next = m + e * std::sin(ea);
    }
    ea = next;

    const double x = a * (std::cos(ea) - e);
    // 0.99698599 is 1 - e * e for e = 0.0549; change the two together.
    const double y = a * std::sqrt(0.99698599) * std::sin(ea);
    double r = std::sqrt(x * x + y * y);
    // Angle from the ascending node along the orbit: true anomaly plus argument of perigee. The
    // next lines tilt it by the inclination and turn it by the node into ecliptic axes.
    const double u = std::atan2(y, x) + w;
    const double xh = r * (std::cos(n) * std::cos(u) - std::sin(n) * std::sin(u) * std::cos(incl));
    const double yh = r * (std::sin(n) * std::cos(u) + std::cos(n) * std::sin(u) * std::cos(incl));
    const double zh = r * std::sin(u) * std::sin(incl);
    double lon = std::atan2(yh, xh);
    double lat = std::atan2(zh, std::sqrt(xh * xh + yh * yh));

    // The Sun's mean anomaly and mean longitude, from the same elements as in sunpos; a change
    // there belongs here too. dd is then the Moon's mean elongation from the Sun and f its mean
    // distance from the node.
    const double ms = rad(356.047 + 0.9856002585 * d);
    const double ls = ms + rad(282.9404 + 4.70935e-5 * d);
    const double lm = n + w + m;
    const double dd = lm - ls;
    const double f = lm - n;

    // Periodic perturbations by the Sun, with coefficients in degrees, hence rad around the sum.
    // These and the corrections to lat and r use only the mean angles, so their order does not
    // matter. The sum can carry lon slightly past pi, and it is not brought back.
    lon += rad(0.658 * std::sin(2 * dd) - 1.274 * std::sin(m - 2 * dd) - 0.186 * std::sin(ms)
        - 0.059 * std::sin(2 * m - 2 * dd) - 0.057 * std::sin(m - 2 * dd + ms)
        + 0.053 * std::sin(m + 2 * dd) + 0.046 * std::sin(2 * dd - ms) + 0.041 * std::sin(m - ms)
        - 0.035 * std::sin(dd) - 0.031 * std::sin(m + ms) - 0.015 * std::sin(2 * f - 2 * dd)
        + 0.011 * std::sin(m - 4 * dd));
    lat += rad(-0.173 * std::sin(f - 2 * dd) - 0.055 * std::sin(m - f - 2 * dd)
        - 0.046 * std::sin(m + f - 2 * dd) + 0.033 * std::sin(f + 2 * dd)
        + 0.017 * std::sin(2 * m + f));
    // These coefficients are in Earth radii, not degrees.
    r += -0.58 * std::cos(m - 2 * dd) - 0.46 * std::cos(2 * dd);

    // A unit vector is enough here, since only the direction is needed for right ascension and
    // declination.
    const double xe = std::cos(lon) * std::cos(lat);
    const double ye
        = std::sin(lon) * std::cos(lat) * std::cos(obliquity) - std::sin(obliquity) * std::sin(lat);
    const double ze
        = std::sin(lon) * std::cos(lat) * std::sin(obliquity) + std::cos(obliquity) * std::sin(lat);
    const double ra = raHours(std::atan2(ye, xe));
    const double dec = deg(std::atan2(ze, std::sqrt(xe * xe + ye * ye)));
    return { lon, lat, ra, dec, r };
}

} // namespace orbcore
