// Not implemented yet: every result is NaN.
#include "orbcore/orbcore.h"

#include <limits>

namespace orbcore {
namespace {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
}

HelioPosition truear(double, double, double, double, double, double)
{
    return { nan, nan, nan };
}

} // namespace orbcore
