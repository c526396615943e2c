// Calendar dates, Julian Dates, sidereal time and the time from perihelion
// for a given heliocentric distance.
#include "orbcore/numeric.h"
#include "orbcore/orbcore.h"

#include <cmath>

namespace orbcore {

using namespace detail;

double jday(double year, double month, double day, double hour)
{
    double y = year;
    double m = month;
    if (m < 3) {
        m += 12;
        y -= 1;
    }
    const double a = truncate(y / 100);
    const double b = 2 - a + truncate(a * 0.25);
    return truncate(365.25 * y) - truncate(-30.6001 * (m + 1)) + (day + hour / 24) + 1720994.5 + b;
}

CalendarDate gdate(double jd)
{
    const double z = truncate(jd + 0.5);
    const double f = jd + 0.5 - z;
    const double alpha = truncate((z - 1867216.25) / 36524.25);
    const double a = z > 2299160 ? z + 1 + alpha - truncate(alpha * 0.25) : z;
    const double b = a + 1524;
    const double c = truncate((b - 122.1) / 365.25);
    const double d = truncate(c * 365.25);
    const double e = truncate((b - d) / 30.6001);
    const double day = b - d - truncate(e * 30.6001) + f;
    const int month = e < 13.5 ? toInt(e - 1) : toInt(e - 13);
    const int year = month > 2.5 ? toInt(c - 4716) : toInt(c - 4715);
    return { year, month, day };
}

SiderealTime lst(double longitude, double jd)
{
    const double jd0 = truncate(jd - 0.5) + 0.5;
    const double t = (jd0 - 2451545) / 36525;
    double g = (6.697374558 + 2400.05133691 * t + 2.58622e-5 * t * t - 1.7e-9 * t * t * t) / 24;
    g = (g - truncate(g)) * 24;
    if (g < 0)
        g += 24;
    return { longitude / 15 + (jd - jd0) * 24 * 1.0027379093 + g, g };
}

namespace {

    // Puts x back into [-1, 1] when it is outside only by rounding.
    double clampCosine(double x)
    {
        if (x > 1 && x <= 1 + roundingSlack)
            return 1;
        if (x < -1 && x >= -1 - roundingSlack)
            return -1;
        return x;
    }

} // namespace

double finddt(double r, double q, double e)
{
    if (e < 1) {
        // At perihelion the time is 0 for every ellipse, the circle included
        // (whose anomaly formula is 0/0 there).
        if (r == q)
            return 0;
        const double a = q / (1 - e);
        const double ea = std::acos(clampCosine((1 - r / a) / e));
        return (ea - e * std::sin(ea)) * std::pow(a, 1.5) / gaussK;
    }
    if (e == 1) {
        const double s = std::sqrt(r / q - 1);
        return std::sqrt(q) * (s * s * s + 3 * s) * q / 0.0364911624;
    }
    if (e > 1) {
        // Exact inverse of the hyperbolic Kepler equation.
        if (r == q)
            return 0;
        const double a = q / (1 - e);
        double coshF = (1 - r / a) / e;
        if (coshF < 1 && coshF >= 1 - roundingSlack)
            coshF = 1;
        const double f = std::acosh(coshF);
        return (e * std::sinh(f) - f) * std::pow(-a, 1.5) / gaussK;
    }
    return 0;
}

} // namespace orbcore
