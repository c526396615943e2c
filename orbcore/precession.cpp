// Not implemented yet: every result is NaN.
#include "orbcore/orbcore.h"

#include <limits>

namespace orbcore {
namespace {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
}

RaDec appradec(double, double, double)
{
    return { nan, nan };
}
RaDec normradec(double, double, double)
{
    return { nan, nan };
}

} // namespace orbcore
