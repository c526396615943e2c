// Shared constants and the truncation rule of the orbcore routines.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace orbcore::detail {

inline constexpr double pi = 3.141592653589793;
inline constexpr double twoPi = 6.283185307179586;
// Gaussian gravitational constant.
inline constexpr double gaussK = 0.01720209895;

inline double rad(double deg)
{
    return deg / 180.0 * pi;
}
inline double deg(double rad)
{
    return rad / pi * 180.0;
}

// Drops the fraction, rounding toward zero (truncate(-2.7) = -2). Equal to a
// conversion to a 32-bit integer within that range; values outside it and
// NaN pass through unchanged instead of being undefined.
inline double truncate(double x)
{
    return std::trunc(x);
}

// A truncated value as an int; NaN and values beyond the int range give 0 so
// that nonsense input never means undefined behaviour.
inline int toInt(double x)
{
    const double t = std::trunc(x);
    if (!(t >= std::numeric_limits<std::int32_t>::min()
            && t <= std::numeric_limits<std::int32_t>::max()))
        return 0;
    return static_cast<int>(t);
}

// Right ascension in hours (0 <= RA < 24) from an angle in radians from
// atan2: negative angles get 2pi added, then degrees are divided by 15. A
// negative angle too small to change 2pi would give 24 itself; that is 0.
inline double raHours(double angle)
{
    if (angle < 0)
        angle += twoPi;
    const double hours = deg(angle) / 15.0;
    return hours >= 24.0 ? hours - 24.0 : hours;
}

// The inputs of arccosine / area hyperbolic cosine that leave their domain
// only by a rounding error are put back on its edge; real excursions stay.
inline constexpr double roundingSlack = 1e-12;

} // namespace orbcore::detail
