// Not implemented yet: every result is NaN.
#include "orbcore/orbcore.h"

#include <limits>

namespace orbcore {
namespace {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
}

AzAlt objaltaaz(double, double, double, double)
{
    return { nan, nan };
}
Crossings riseset(double, double, double, double, double, double)
{
    return { nan, nan };
}
double transit(double, double, double, double, double)
{
    return nan;
}

} // namespace orbcore
