// Heliocentric position of a body on a Kepler orbit of any eccentricity.
#include "orbcore/numeric.h"
#include "orbcore/orbcore.h"

#include <algorithm>
#include <cmath>

namespace orbcore {

using namespace detail;

namespace {

    // Branch limits of the eccentricity: below the first, Kepler's equation of
    // the ellipse; up to the second, the near-parabolic series; beyond, the
    // hyperbolic Kepler equation.
    constexpr double ellipseLimit = 0.9999;
    constexpr double seriesLimit = 1.001;
    constexpr double convergence = 1e-6;
    // Never reached for 0 <= e < 1 (a few dozen steps at most); it only
    // bounds the work for meaningless input such as a negative eccentricity.
    constexpr int maxSteps = 200;

    struct Anomaly {
        double r;
        double v;
    };

    // Eccentric anomaly of the ellipse for mean anomaly m (rad, any value).
    // The anomaly is solved for |m| reduced to [0, pi], where the function
    // E - e sin E - m is increasing and convex: every Newton step from the
    // usual starting value lands at or above the root, and from there the
    // steps descend to it monotonically, kept below pi. So no input stalls,
    // also with e close to 1, and the root is the same as for the unreduced
    // anomaly (up to whole turns, which do not change the position).
    double eccentricAnomaly(double m, double e)
    {
        const double reduced = std::remainder(m, twoPi);
        const double sign = reduced < 0 ? -1.0 : 1.0;
        const double mm = std::fabs(reduced);
        double ea = std::clamp(mm + e * std::sin(mm) * (1 + e * std::cos(mm)), 0.0, pi);
        double change;
        int steps = 0;
        do {
            double next = ea - (ea - e * std::sin(ea) - mm) / (1 - e * std::cos(ea));
            next = std::clamp(next, 0.0, pi);
            change = next - ea;
            ea = next;
        } while (std::fabs(change) > convergence && ++steps < maxSteps);
        return sign * ea;
    }

    Anomaly ellipse(const Orbit& o, double t)
    {
        const double ea = eccentricAnomaly(t * gaussK / o.scale, o.e);
        const double x = o.axis * (std::cos(ea) - o.e);
        const double y = o.axis * o.minor * std::sin(ea);
        return { std::sqrt(x * x + y * y), std::atan2(y, x) };
    }

    Anomaly parabola(const Orbit& o, double t)
    {
        const double w = 1.5 * gaussK / std::sqrt(2.0) * t / o.scale;
        const double b = std::sqrt(w * w + 1);
        const double s = std::cbrt(w + b) - std::cbrt(b - w);
        return { o.q * (1 + s * s), 2 * std::atan(s) };
    }

    Anomaly nearParabola(const Orbit& o, double t)
    {
        const double w = 0.75 * gaussK * t * o.scale;
        const double b = std::sqrt(1 + w * w);
        const double s = std::cbrt(b + w) - std::cbrt(b - w);
        const double s2 = s * s;
        const double f = o.minor;
        const double c = s2 / (1 + s2);
        const double h = f * c;
        const double g = h * c;
        const double a1 = 0.6666666666666666 + 0.4 * s2;
        const double a2 = 1.4 + 0.9428571428571428 * s2 + 0.21142857142857144 * s2 * s2;
        const double a3
            = s2 * (2.4685714285714284 + 0.8497777777777777 * s2 + 0.05333333333333334 * s2 * s2);
        // tan(v/2): the parabolic s corrected for the eccentricity.
        const double w2 = s * (1 + h * (a1 + a2 * g + a3 * g * g));
        // The distance follows from the corrected anomaly, r = q(1+e)/(1+e cos v).
        // With the uncorrected s it would be off by up to a few parts in a
        // thousand within this branch and jump at both of its limits.
        return { o.q * (1 + w2 * w2) / (1 + f * w2 * w2), 2 * std::atan(w2) };
    }

    // Hyperbolic anomaly H with e sinh H - H = m. For m >= 0 the function is
    // increasing and convex; the start is the least of three upper bounds of
    // the root, so Newton's steps descend to it monotonically.
    double hyperbolicAnomaly(double m, double e)
    {
        const double sign = m < 0 ? -1.0 : 1.0;
        const double mm = std::fabs(m);
        const double cubic = std::cbrt(6 * mm / e);
        double h = std::min({ cubic, mm / (e - 1), std::asinh((mm + cubic) / e) });
        double change;
        int steps = 0;
        do {
            const double next = h - (e * std::sinh(h) - h - mm) / (e * std::cosh(h) - 1);
            change = next - h;
            h = next;
        } while (
            std::fabs(change) > convergence * std::max(1.0, std::fabs(h)) && ++steps < maxSteps);
        return sign * h;
    }

    Anomaly hyperbola(const Orbit& o, double t)
    {
        const double h = hyperbolicAnomaly(t * gaussK / o.scale, o.e);
        const double x = o.axis * (o.e - std::cosh(h));
        const double y = o.axis * o.minor * std::sinh(h);
        return { std::sqrt(x * x + y * y), std::atan2(y, x) };
    }

    Anomaly onOrbit(const Orbit& o, double t)
    {
        switch (o.kind) {
        case Orbit::Ellipse:
            return ellipse(o, t);
        case Orbit::Parabola:
            return parabola(o, t);
        case Orbit::NearParabola:
            return nearParabola(o, t);
        case Orbit::Hyperbola:
            return hyperbola(o, t);
        case Orbit::Undefined:
            break;
        }
        return { 0, 0 }; // e is not a number
    }

} // namespace

Orbit orbit(double q, double e, double w, double incl)
{
    Orbit o {};
    o.q = q;
    o.e = e;
    o.w = rad(w);
    const double i = rad(incl);
    o.sinI = std::sin(i);
    o.cosI = std::cos(i);
    if (e < ellipseLimit) {
        o.kind = Orbit::Ellipse;
        o.axis = q / (1 - e);
        o.scale = std::pow(o.axis, 1.5);
        o.minor = std::sqrt(1 - e * e);
    } else if (e == 1) {
        o.kind = Orbit::Parabola;
        o.scale = std::pow(q, 1.5);
    } else if (e > seriesLimit) {
        o.kind = Orbit::Hyperbola;
        o.axis = q / (e - 1); // semi-major axis, taken positive
        o.scale = std::pow(o.axis, 1.5);
        o.minor = std::sqrt(e * e - 1);
    } else if (e >= ellipseLimit) {
        o.kind = Orbit::NearParabola;
        o.scale = std::sqrt((1 + e) / (q * q * q));
        o.minor = (1 - e) / (1 + e);
    } else {
        o.kind = Orbit::Undefined;
    }
    return o;
}

HelioPosition truear(const Orbit& o, double t, double node)
{
    const Anomaly pos = onOrbit(o, t);
    const double u = o.w + pos.v;
    const double om = rad(node);
    const double x = pos.r * (std::cos(om) * std::cos(u) - std::sin(om) * std::sin(u) * o.cosI);
    const double y = pos.r * (std::sin(om) * std::cos(u) + std::cos(om) * std::sin(u) * o.cosI);
    const double z = pos.r * std::sin(u) * o.sinI;
    return { pos.r, std::atan2(y, x), std::atan2(z, std::sqrt(x * x + y * y)) };
}

HelioPosition truear(double q, double e, double t, double w, double node, double incl)
{
    return truear(orbit(q, e, w, incl), t, node);
}

} // namespace orbcore
