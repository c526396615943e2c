// Rigorous precession between the mean equinox J2000.0 and that of a date
// (IAU 1976 angles; no nutation, no aberration).
#include "orbcore/numeric.h"
#include "orbcore/orbcore.h"

#include <cmath>

namespace orbcore {

using namespace detail;

namespace {

    struct Matrix {
        double m[3][3];
    };

    // Rotation from J2000.0 to the equinox of jd. The three angles are polynomials in Julian
    // centuries, in degrees before rad. At JD 2451545 they are all 0 and the matrix is the
    // identity.
    Matrix precessionMatrix(double jd)
    {
        const double t = (jd - 2451545) / 36525;
        const double t2 = t * t;
        const double t3 = t2 * t;
        const double zeta = rad(0.6406161 * t + 8.39e-5 * t2 + 5e-6 * t3);
        const double z = rad(0.6406161 * t + 3.041e-4 * t2 + 5.1e-6 * t3);
        const double theta = rad(0.556753 * t - 1.185e-4 * t2 - 1.16e-5 * t3);
        const double cz = std::cos(z), sz = std::sin(z);
        const double ct = std::cos(theta), st = std::sin(theta);
        const double cf = std::cos(zeta), sf = std::sin(zeta);
        return { { { cz * ct * cf - sz * sf, -cz * ct * sf - sz * cf, -cz * st },
            { sz * ct * cf + cz * sf, -sz * ct * sf + cz * cf, -sz * st },
            { st * cf, -st * sf, ct } } };
    }

    // Turns the position into a unit vector, multiplies it by the matrix and reads the angles
    // back. A rotation's inverse is its transpose, so swapping the indices is enough to go from
    // the date back to J2000.0, with no second set of angles.
    RaDec rotate(double ra, double dec, double jd, bool transpose)
    {
        const double a = rad(ra * 15);
        const double d = rad(dec);
        const double v[3] = { std::cos(a) * std::cos(d), std::sin(a) * std::cos(d), std::sin(d) };
        const Matrix p = precessionMatrix(jd);
        double w[3];
        for (int i = 0; i < 3; ++i) {
            w[i] = 0;
            for (int j = 0; j < 3; ++j)
                w[i] += (transpose ? p.m[j][i] : p.m[i][j]) * v[j];
        }
        // Taking the declination from atan2 rather than an arcsine keeps it accurate near the
        // poles, and a w[2] that rounding has pushed just past 1 still gives a valid angle.
        return { raHours(std::atan2(w[1], w[0])),
            deg(std::atan2(w[2], std::sqrt(w[0] * w[0] + w[1] * w[1]))) };
    }

} // namespace

RaDec appradec(double ra, double dec, double jd)
{
    return rotate(ra, dec, jd, false);
}

RaDec normradec(double ra, double dec, double jd)
{
    // Undoes appradec, up to rounding, only when given the same jd, since both build their matrix
    // from it.
    return rotate(ra, dec, jd, true);
}

} // namespace orbcore
