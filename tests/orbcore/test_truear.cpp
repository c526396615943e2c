// Positions on Kepler orbits: the branches of truear, their limits and their
// agreement with exact solutions found here by bisection.
#include "orbcore/orbcore.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double k = 0.01720209895;
constexpr double arcsec = M_PI / 180 / 3600;

struct Polar {
    double r;
    double v;
};

// Root of f on [lo, hi] (f(lo) <= 0 <= f(hi)) by bisection.
template <typename F> double bisect(F f, double lo, double hi)
{
    for (int i = 0; i < 200; ++i) {
        const double mid = 0.5 * (lo + hi);
        (f(mid) > 0 ? hi : lo) = mid;
    }
    return 0.5 * (lo + hi);
}

// Exact distance and true anomaly for any e > 0, e != 1.
Polar exactOrbit(double q, double e, double t)
{
    if (e < 1) {
        const double a = q / (1 - e);
        const double m = std::remainder(t * k / std::pow(a, 1.5), 2 * M_PI);
        const double ea = bisect([&](double x) { return x - e * std::sin(x) - m; }, -M_PI, M_PI);
        const double x = a * (std::cos(ea) - e);
        const double y = a * std::sqrt(1 - e * e) * std::sin(ea);
        return { std::hypot(x, y), std::atan2(y, x) };
    }
    const double a = q / (e - 1);
    const double m = t * k / std::pow(a, 1.5);
    const double lim = std::asinh(std::fabs(m) / e + 1) + 50;
    const double h = bisect([&](double x) { return e * std::sinh(x) - x - m; }, -lim, lim);
    const double x = a * (e - std::cosh(h));
    const double y = a * std::sqrt(e * e - 1) * std::sinh(h);
    return { std::hypot(x, y), std::atan2(y, x) };
}

// With w = node = incl = 0 the longitude is the true anomaly.
Polar inPlane(double q, double e, double t)
{
    const auto [r, lon, lat] = orbcore::truear(q, e, t, 0, 0, 0);
    EXPECT_EQ(lat, 0.0);
    return { r, lon };
}

double angleDiff(double a, double b)
{
    return std::fabs(std::remainder(a - b, 2 * M_PI));
}

TEST(Truear, CircularOrbitMovesUniformly)
{
    // e = 0: v = M = t k / a^1.5 with a = q.
    const double times[] = { 0.0, 10.0, 100.0, -250.0, 365.25 };
    for (double t : times) {
        SCOPED_TRACE(t);
        const Polar p = inPlane(1.0, 0.0, t);
        EXPECT_NEAR(p.r, 1.0, 1e-14);
        EXPECT_NEAR(angleDiff(p.v, t * k), 0.0, 1e-12);
    }
}

TEST(Truear, PerihelionOnEveryBranch)
{
    const double eccentricities[] = { 0.0, 0.5, 0.9998, 0.9999, 1.0, 1.0001, 1.001, 1.002, 6.0 };
    for (double e : eccentricities) {
        SCOPED_TRACE(e);
        const Polar p = inPlane(0.7, e, 0.0);
        EXPECT_NEAR(p.r, 0.7, 1e-14);
        EXPECT_NEAR(p.v, 0.0, 1e-14);
    }
}

TEST(Truear, ParabolaClosedForm)
{
    // q = 1, v = 90 deg is reached after sqrt(2)/k * 4/3 days, at r = 2.
    const double t = std::sqrt(2.0) / k * 4 / 3;
    const Polar after = inPlane(1.0, 1.0, t);
    EXPECT_NEAR(after.r, 2.0, 1e-12);
    EXPECT_NEAR(after.v, M_PI / 2, 1e-12);
    const Polar before = inPlane(1.0, 1.0, -t);
    EXPECT_NEAR(before.r, 2.0, 1e-12);
    EXPECT_NEAR(before.v, -M_PI / 2, 1e-12);
}

struct OrbitCase {
    const char* name;
    double q, e, t;
    double tolerance; // radians, on the anomaly; relative on r
};

TEST(Truear, AgreesWithExactSolutionOnEveryBranch)
{
    const OrbitCase cases[] = {
        { "Encke-like ellipse", 0.34, 0.85, 123.0, 1e-8 },
        { "ellipse many turns", 0.34, 0.85, -5000.0, 1e-8 },
        { "ellipse e 0.9998 (Kepler)", 1.0, 0.9998, 60.0, 1e-8 },
        { "ellipse e 0.9998 long after", 1.0, 0.9998, 4000.0, 1e-8 },
        { "series e 0.9999", 1.0, 0.9999, 60.0, 0.1 * arcsec },
        { "series e 0.9999 before", 1.0, 0.9999, -200.0, 0.1 * arcsec },
        { "series e 1.0001", 1.0, 1.0001, 60.0, 0.1 * arcsec },
        { "series e 1.0005", 0.5, 1.0005, 300.0, 0.1 * arcsec },
        { "series e 1.001", 1.0, 1.001, 200.0, 0.1 * arcsec },
        { "hyperbola e 1.0011", 1.0, 1.0011, 200.0, 1e-8 },
        { "hyperbola e 1.03", 1.0, 1.03, 300.0, 1e-8 },
        { "hyperbola e 1.2", 2.0, 1.2, -700.0, 1e-8 },
        { "hyperbola e 6 ('Oumuamua-like)", 0.25, 6.0, 400.0, 1e-8 },
        { "hyperbola e 6 far out", 0.25, 6.0, 1e5, 1e-8 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Polar got = inPlane(c.q, c.e, c.t);
        const Polar want = exactOrbit(c.q, c.e, c.t);
        EXPECT_NEAR(angleDiff(got.v, want.v), 0.0, c.tolerance);
        EXPECT_NEAR(got.r / want.r, 1.0, 1e-7);
    }
}

TEST(Truear, HyperbolicOrbitsNoLongerUseTheSeries)
{
    // The near-parabolic series is off by 17' at e = 1.03 and by degrees at
    // e >= 1.1. Evaluate it here and make sure truear is far from it.
    auto series = [](double q, double e, double t) {
        const double w = 0.75 * k * t * std::sqrt((1 + e) / (q * q * q));
        const double b = std::sqrt(1 + w * w);
        const double s = std::cbrt(b + w) - std::cbrt(b - w);
        const double s2 = s * s, f = (1 - e) / (1 + e), c = s2 / (1 + s2), h = f * c, g = h * c;
        const double a1 = 2.0 / 3 + 0.4 * s2;
        const double a2 = 1.4 + 33.0 / 35 * s2 + 37.0 / 175 * s2 * s2;
        const double a3 = s2 * (432.0 / 175 + 956.0 / 1125 * s2 + 84.0 / 1575 * s2 * s2);
        return 2 * std::atan(s * (1 + h * (a1 + a2 * g + a3 * g * g)));
    };
    struct Case {
        double q, e, t;
        double seriesOffArcmin;
    };
    const Case cases[] = { { 0.3, 1.03, 3000, 20 }, { 1.0, 1.5, 300, 30 }, { 1.0, 6.0, 300, 600 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "q " << c.q << " e " << c.e << " t " << c.t);
        const double exact = exactOrbit(c.q, c.e, c.t).v;
        EXPECT_GT(angleDiff(series(c.q, c.e, c.t), exact), c.seriesOffArcmin * 60 * arcsec);
        EXPECT_NEAR(angleDiff(inPlane(c.q, c.e, c.t).v, exact), 0.0, 1e-8);
    }
}

// The near-parabolic series written out: the corrected tan(v/2) = w and the
// two distances, from w (on the orbit) and from the uncorrected s.
struct SeriesPlace {
    double v, rFromW, rFromS;
};

SeriesPlace seriesPlace(double q, double e, double t)
{
    const double w = 0.75 * k * t * std::sqrt((1 + e) / (q * q * q));
    const double b = std::sqrt(1 + w * w);
    const double s = std::cbrt(b + w) - std::cbrt(b - w);
    const double s2 = s * s, f = (1 - e) / (1 + e), c = s2 / (1 + s2), h = f * c, g = h * c;
    const double a1 = 2.0 / 3 + 0.4 * s2;
    const double a2 = 1.4 + 33.0 / 35 * s2 + 37.0 / 175 * s2 * s2;
    const double a3 = s2 * (432.0 / 175 + 956.0 / 1125 * s2 + 84.0 / 1575 * s2 * s2);
    const double tanHalf = s * (1 + h * (a1 + a2 * g + a3 * g * g));
    const double w2 = tanHalf * tanHalf;
    return { 2 * std::atan(tanHalf), q * (1 + w2) / (1 + f * w2), q * (1 + s2) / (1 + f * s2) };
}

TEST(Truear, BranchChosenByEccentricity)
{
    // 0.9998 solves Kepler's equation, 0.9999 to 1.001 take the series, 1
    // exactly the closed parabola (which the series reproduces, f being 0),
    // above 1.001 the hyperbolic Kepler equation.
    struct Case {
        const char* name;
        double e;
        bool series;
    };
    const Case cases[]
        = { { "e 0.9998 Kepler", 0.9998, false }, { "e 0.9999 series", 0.9999, true },
              { "e 1.0001 series", 1.0001, true }, { "e 1.001 series", 1.001, true },
              { "e 1 closed form", 1.0, true }, { "e 1.0011 hyperbola", 1.0011, false } };
    const double times[] = { -900.0, 45.0, 3000.0 };
    for (const auto& c : cases)
        for (double t : times) {
            SCOPED_TRACE(testing::Message() << c.name << " t " << t);
            const Polar got = inPlane(0.9, c.e, t);
            const SeriesPlace series = seriesPlace(0.9, c.e, t);
            if (c.series) {
                EXPECT_NEAR(angleDiff(got.v, series.v), 0.0, 1e-13);
                EXPECT_NEAR(got.r, series.rFromW, 1e-12 * got.r);
            } else {
                const Polar exact = exactOrbit(0.9, c.e, t);
                EXPECT_NEAR(angleDiff(got.v, exact.v), 0.0, 1e-8);
                EXPECT_NEAR(got.r, exact.r, 1e-8 * exact.r);
            }
        }
}

TEST(Truear, SeriesDistanceLiesOnTheOrbit)
{
    // r = q (1 + e) / (1 + e cos v) for the returned anomaly. The distance
    // from the uncorrected s misses the orbit by 0.35 % at 10 AU and by 2 %
    // at 50 AU for e = 1.001, while the anomaly itself is good to 0.1".
    struct Case {
        double e, t, sMissesBy;
    };
    const Case cases[] = { { 0.9999, 10000, 1.5e-3 }, { 1.0001, 10000, 1.5e-3 },
        { 1.001, 1000, 3e-3 }, { 1.001, 10000, 1.5e-2 }, { 1.0005, -3000, 3e-3 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "e " << c.e << " t " << c.t);
        const Polar got = inPlane(1.0, c.e, c.t);
        const double onOrbit = (1 + c.e) / (1 + c.e * std::cos(got.v));
        EXPECT_NEAR(got.r / onOrbit, 1.0, 1e-12);
        EXPECT_NEAR(got.r / exactOrbit(1.0, c.e, c.t).r, 1.0, 3e-6);
        EXPECT_GT(std::fabs(seriesPlace(1.0, c.e, c.t).rFromS / onOrbit - 1), c.sMissesBy);
    }
}

TEST(Truear, ContinuousAcrossBranchLimits)
{
    // Both sides of each limit, a hair apart, must agree within 0.1".
    const double limits[] = { 0.9999, 1.0, 1.001 };
    const double times[] = { -400.0, -30.0, 5.0, 90.0, 400.0 };
    for (double e : limits)
        for (double t : times) {
            SCOPED_TRACE(testing::Message() << "e " << e << " t " << t);
            const Polar below = inPlane(0.8, std::nextafter(e, 0.0), t);
            const Polar above = inPlane(0.8, std::nextafter(e, 2.0), t);
            const Polar at = inPlane(0.8, e, t);
            EXPECT_NEAR(angleDiff(below.v, above.v), 0.0, 0.1 * arcsec);
            EXPECT_NEAR(angleDiff(at.v, above.v), 0.0, 0.1 * arcsec);
            EXPECT_NEAR(below.r / above.r, 1.0, 1e-7);
            EXPECT_NEAR(at.r / above.r, 1.0, 1e-7);
        }
}

// The Newton iteration exactly as first described: unreduced mean anomaly,
// starting value M + e sin M (1 + e cos M), no limit on the steps.
Polar literalEllipse(double q, double e, double t, long& steps)
{
    const double a = q / (1 - e);
    const double m = t * k / std::pow(a, 1.5);
    double ea = m + e * std::sin(m) * (1 + e * std::cos(m));
    double change;
    steps = 0;
    do {
        const double next = ea - (ea - e * std::sin(ea) - m) / (1 - e * std::cos(ea));
        change = next - ea;
        ea = next;
        ++steps;
    } while (std::fabs(change) > 1e-6 && steps < 10000000);
    const double x = a * (std::cos(ea) - e);
    const double y = a * std::sqrt(1 - e * e) * std::sin(ea);
    return { std::hypot(x, y), std::atan2(y, x) };
}

TEST(Truear, EllipseInputsThatStalledTheOldStartConvergeToTheSameRoot)
{
    // Mean anomalies for which the old starting value needs ten to eighty
    // thousand Newton steps.
    struct Stall {
        double e, m;
    };
    const Stall stalls[] = {
        { 0.99989, 6.285558551215533 },
        { 0.99989, -6.316853072971635 },
        { 0.99985, 6.278961741461845 },
        { 0.9998, 6.2800469555559495 },
        { 0.99985, 0.0045455764818489305 },
        { 0.99989, 18.84789323746961 },
    };
    for (const auto& s : stalls) {
        SCOPED_TRACE(testing::Message() << "e " << s.e << " M " << s.m);
        const double q = 1.0;
        const double t = s.m * std::pow(q / (1 - s.e), 1.5) / k;
        long steps = 0;
        const Polar old = literalEllipse(q, s.e, t, steps);
        EXPECT_GT(steps, 1000);
        const Polar got = inPlane(q, s.e, t);
        EXPECT_NEAR(got.r, old.r, 1e-9 * old.r);
        EXPECT_NEAR(angleDiff(got.v, old.v), 0.0, 1e-9);
    }
}

TEST(Truear, EllipseMatchesTheDescribedIterationWhereItConverges)
{
    const double eccentricities[] = { 0.0, 0.1, 0.5, 0.85, 0.97, 0.995 };
    for (double e : eccentricities)
        for (double t = -3000; t <= 3000; t += 97.3) {
            SCOPED_TRACE(testing::Message() << "e " << e << " t " << t);
            long steps = 0;
            const Polar old = literalEllipse(2.0, e, t, steps);
            const Polar got = inPlane(2.0, e, t);
            EXPECT_NEAR(got.r, old.r, 1e-9 * old.r);
            EXPECT_NEAR(angleDiff(got.v, old.v), 0.0, 1e-9);
        }
}

TEST(Truear, OrientsTheOrbit)
{
    // Inclination 90 deg, node 0, w 90 deg: at perihelion the body stands at
    // the north ecliptic pole direction; with i = 0 longitude = w + node + v.
    const auto polar = orbcore::truear(1.0, 0.5, 0.0, 90, 0, 90);
    EXPECT_NEAR(polar.r, 1.0, 1e-14);
    EXPECT_NEAR(polar.latitude, M_PI / 2, 1e-12);
    const auto flat = orbcore::truear(1.0, 0.5, 0.0, 30, 40, 0);
    EXPECT_NEAR(flat.longitude, 70.0 / 180 * M_PI, 1e-12);
    EXPECT_NEAR(flat.latitude, 0.0, 1e-14);
    // Retrograde (i = 180): longitude = node - w.
    const auto retro = orbcore::truear(1.0, 0.5, 0.0, 30, 40, 180);
    EXPECT_NEAR(retro.longitude, 10.0 / 180 * M_PI, 1e-12);
}

TEST(Truear, NotANumberEccentricityGivesZeroDistance)
{
    const auto p = orbcore::truear(1.0, std::numeric_limits<double>::quiet_NaN(), 50, 10, 20, 30);
    EXPECT_EQ(p.r, 0.0);
    EXPECT_EQ(p.latitude, 0.0);
}

TEST(Truear, NonFiniteTimeReturnsWithoutHanging)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double eccentricities[] = { 0.5, 0.99, 1.5 };
    for (double e : eccentricities) {
        SCOPED_TRACE(e);
        EXPECT_TRUE(std::isnan(orbcore::truear(1, e, nan, 0, 0, 0).r));
        EXPECT_FALSE(std::isfinite(orbcore::truear(1, e, inf, 0, 0, 0).r));
    }
}

} // namespace
