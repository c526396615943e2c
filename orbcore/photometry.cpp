// Phase-angle and forward-scattering terms of a comet's magnitude,
// atmospheric extinction, and small pixel-geometry helpers.
#include "orbcore/numeric.h"
#include "orbcore/orbcore.h"

#include <cmath>

namespace orbcore {

using namespace detail;

namespace {

    // Phase-law polynomial P(beta), beta in degrees.
    double phasePolynomial(double b)
    {
        return 1.05 - 0.06 * b + 0.00289 * b * b - 7.81e-5 * std::pow(b, 3)
            + 1.12e-6 * std::pow(b, 4) - 7.77e-9 * std::pow(b, 5) + 2.11e-11 * std::pow(b, 6);
    }

    // Scattering function of asymmetry g for the cosine c of the scattering
    // angle.
    double henyeyGreenstein(double g, double c)
    {
        // Scaled to 1 at c = 0, a scattering angle of 90 deg, whatever g is. Positive g peaks at c
        // = 1, negative g at c = -1, and g = 0 gives 1 everywhere.
        return std::pow((1 + g * g) / (1 + g * g - 2 * g * c), 1.5);
    }

} // namespace

double phasemag(double phaseAngle)
{
    return 2.5 * std::log10(phasePolynomial(phaseAngle));
}

double fwscmag(double phaseAngle, double delta90, double gForward, double gBackward, double weight)
{
    // The scattering angle is the supplement of the phase angle: phase 180 deg gives c = 1, the
    // forward peak.
    const double c = std::cos(rad(180 - phaseAngle));
    const double phi
        = (1 - weight) * henyeyGreenstein(gBackward, c) + weight * henyeyGreenstein(gForward, c);
    // Equals (1 + delta90 * phi) / (1 + delta90), so at phase 90 deg, where phi is 1, the
    // correction is 0. A delta90 of 0 gives NaN.
    return -2.5 * std::log10((1 / delta90 + phi) * delta90 / (delta90 + 1));
}

PhaseTerms phasec(double sunEarth, double r, double delta)
{
    // Law of cosines for the angle at the comet; three distances of 1 AU give acos(0.5) = 60 deg.
    const double beta
        = deg(std::acos((r * r + delta * delta - sunEarth * sunEarth) / (2 * r * delta)));
    const double c = std::cos(rad(180 - beta));
    // The constants are henyeyGreenstein written out for g = -0.6 (1 + g * g = 1.36) with weight
    // 0.05 and g = 0.9 (1.81) with weight 0.95. With the ratio at 90 deg taken as 1, the forward
    // term is fwscmag(beta, 1, 0.9, -0.6, 0.95) with its sign reversed.
    const double phi
        = 0.050000000000000044 * std::pow(1.3599999999999999 / (1.3599999999999999 + 1.2 * c), 1.5)
        + 0.95 * std::pow(1.81 / (1.81 - 1.8 * c), 1.5);
    return { 2.5 * std::log10(phasePolynomial(beta)), 2.5 * std::log10((1 + phi) / 2) };
}

double extcalc(double aerosol, double altitude, double elevation)
{
    const double c = std::cos(rad(90 - altitude));
    const double h = elevation / 1000;
    // The exponential keeps the air mass finite: at altitude 0, c is 0 and the result is 1 / 0.025
    // = 40.
    const double airMass = 1 / (c + 0.025 * std::exp(-11 * c));
    // Extinction for one air mass. The first two terms fall off with height on scales of 1.5 and
    // 7.996 km, which is why the elevation is converted to km; the last is the same at every site.
    const double zenith = aerosol * std::pow(0.51, -1.3) * std::exp(-h / 1.5)
        + 0.1451 * std::exp(-h / 7.996) + 0.016;
    return airMass * zenith;
}

PixelOffset centr(double x, double x0, double y, double y0)
{
    // The half pixel points away from the centre: x = 5, x0 = 3 gives dx = 0.5 and, with y = y0, a
    // distance of 2.5.
    const double dx = x > x0 ? 0.5 : (x < x0 ? -0.5 : 0.0);
    const double dy = y > y0 ? 0.5 : (y < y0 ? -0.5 : 0.0);
    return { pythc(x - x0 + dx, y - y0 + dy), dx, dy };
}

double pythc(double a, double b)
{
    return std::sqrt(a * a + b * b);
}

double pytha(double x, double r)
{
    return std::sqrt(r * r - x * x);
}

} // namespace orbcore
