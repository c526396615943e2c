// Phase-angle terms, forward scattering, extinction and pixel geometry.
#include "orbcore/orbcore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// One row serves both phasemag and fwscmag: the argument is a phase angle in degrees, and the
// tolerance is set per row because some values are closed forms and others are rounded to two
// decimals.
struct ValueCase {
    const char* name;
    double argument;
    double value;
    double tolerance;
};

TEST(Phasemag, Values)
{
    const ValueCase cases[] = {
        { "zero phase", 0, 2.5 * std::log10(1.05), 1e-12 },
        { "60 deg", 60, -0.89, 0.01 },
        { "90 deg", 90, -0.07, 0.01 },
        { "150 deg", 150, 2.58, 0.01 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(orbcore::phasemag(c.argument), c.value, c.tolerance);
    }
}

TEST(Fwscmag, Values)
{
    // The term is zero at 90 deg and negative, that is brighter, towards both ends: slightly at 0
    // and by about 2.5 mag at 150.
    const ValueCase cases[] = {
        { "zero phase", 0, -0.27, 0.01 },
        { "90 deg", 90, 0.0, 0.01 },
        { "150 deg", 150, -2.47, 0.01 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(orbcore::fwscmag(c.argument, 1, 0.9, -0.6, 0.95), c.value, c.tolerance);
    }
}

TEST(Fwscmag, DustToGasRatioScalesTheBrightening)
{
    // A gas-rich coma (small ratio) brightens less in forward scattering.
    const double dusty = orbcore::fwscmag(150, 10, 0.9, -0.6, 0.95);
    const double normal = orbcore::fwscmag(150, 1, 0.9, -0.6, 0.95);
    const double gassy = orbcore::fwscmag(150, 0.1, 0.9, -0.6, 0.95);
    // These are magnitudes, so the lowest is the brightest; the last check keeps even the ratio
    // 0.1 from turning into a dimming.
    EXPECT_LT(dusty, normal);
    EXPECT_LT(normal, gassy);
    EXPECT_LT(gassy, 0.0);
}

TEST(Phasec, EquilateralTriangleIsSixtyDegrees)
{
    // The law of cosines gives (1 + 1 - 1) / 2 = 0.5 at the comet, hence 60 deg.
    const auto [phase, forward] = orbcore::phasec(1, 1, 1);
    EXPECT_NEAR(phase, orbcore::phasemag(60), 1e-12);
    EXPECT_NEAR(phase, -0.89, 0.01);
    EXPECT_NEAR(forward, -0.22, 0.01);
}

TEST(Phasec, ForwardTermIsFwscmagWithTheOtherSign)
{
    struct Geometry {
        const char* name;
        double sunEarth, r, delta;
    };
    const Geometry cases[] = {
        { "opposition", 1, 2, 1 },
        { "quadrature-like", 1, 1, std::sqrt(2.0) - 0.3 },
        { "forward scattering near conjunction", 1, 0.3, 0.75 },
        { "far comet", 1, 5, 4.5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Phase angle at the comet, opposite the Sun-Earth side. The opposition row is a flat
        // triangle, (4 + 1 - 1) / 4 = 1, so beta is 0; the others give about 56, 141 and 10 deg.
        const double beta = std::acos((c.r * c.r + c.delta * c.delta - c.sunEarth * c.sunEarth)
                                / (2 * c.r * c.delta))
            * 180 / M_PI;
        const auto [phase, forward] = orbcore::phasec(c.sunEarth, c.r, c.delta);
        EXPECT_NEAR(phase, orbcore::phasemag(beta), 1e-9);
        // phasec takes no dust parameters, so its result has to match fwscmag with exactly these
        // four; changing them on one side only breaks this.
        EXPECT_NEAR(forward, -orbcore::fwscmag(beta, 1, 0.9, -0.6, 0.95), 1e-9);
    }
}

TEST(Phasec, ImpossibleTriangleIsNotANumber)
{
    // The sides cannot close: the cosine would be (0.01 + 9 - 1) / 0.6 = 13.35, and both terms
    // must carry the NaN on.
    const auto [phase, forward] = orbcore::phasec(1, 0.1, 3);
    EXPECT_TRUE(std::isnan(phase));
    EXPECT_TRUE(std::isnan(forward));
}

struct ExtinctionCase {
    const char* name;
    double aerosol, altitude, elevation;
    double value, tolerance;
};

TEST(Extcalc, Values)
{
    // At 30 deg the path is twice that at the zenith, 0.80 against 0.40; at the horizon it is
    // about 40 times, where 1/sin(altitude) would be infinite.
    const ExtinctionCase cases[] = {
        { "zenith, sea level", 0.1, 90, 0, 0.40, 0.01 },
        { "altitude 30", 0.1, 30, 0, 0.80, 0.01 },
        { "horizon stays finite", 0.1, 0, 0, 16.0, 0.1 },
        { "zenith at 500 m", 0.1, 90, 500, 0.32, 0.01 },
        { "no aerosol: Rayleigh and ozone only", 0.0, 90, 0, 0.1451 + 0.016, 1e-3 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(orbcore::extcalc(c.aerosol, c.altitude, c.elevation), c.value, c.tolerance);
    }
}

// dx and dy are half-pixel steps pointing away from the centre, and distance includes them.
struct CentrCase {
    const char* name;
    double x, x0, y, y0;
    double distance, dx, dy;
};

TEST(Centr, Values)
{
    // For x = 5, x0 = 3 the offset 2 grows by dx = 0.5 to 2.5; on an axis where both coordinates
    // are equal the step is 0, so the centre itself stays at distance 0.
    const CentrCase cases[] = {
        { "at the centre", 3, 3, 3, 3, 0, 0, 0 },
        { "right of the centre", 5, 3, 3, 3, 2.5, 0.5, 0 },
        { "below and left", 1, 3, 1, 3, std::sqrt(12.5), -0.5, -0.5 },
        { "above only", 3, 3, 7, 3, 4.5, 0, 0.5 },
        { "fractional centre", 10, 9.5, 2, 2.5, std::hypot(1.0, -1.0), 0.5, -0.5 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto [distance, dx, dy] = orbcore::centr(c.x, c.x0, c.y, c.y0);
        EXPECT_NEAR(distance, c.distance, 1e-12);
        EXPECT_EQ(dx, c.dx);
        EXPECT_EQ(dy, c.dy);
    }
}

TEST(Pythagoras, Values)
{
    // pythc gives the hypotenuse from two legs, pytha the other leg from a leg and the hypotenuse,
    // in that order.
    EXPECT_DOUBLE_EQ(orbcore::pythc(3, 4), 5.0);
    EXPECT_DOUBLE_EQ(orbcore::pythc(-3, 4), 5.0);
    EXPECT_DOUBLE_EQ(orbcore::pytha(3, 5), 4.0);
    EXPECT_DOUBLE_EQ(orbcore::pytha(5, 5), 0.0);
    // A leg longer than the hypotenuse has no solution, whatever its sign: 25 - 36 is negative
    // under the root.
    EXPECT_TRUE(std::isnan(orbcore::pytha(6, 5)));
    EXPECT_TRUE(std::isnan(orbcore::pytha(-6, 5)));
}

} // namespace
