// Not implemented yet: every result is NaN.
#include "orbcore/orbcore.h"

#include <limits>

namespace orbcore {
namespace {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
}

SunPosition sunpos(double)
{
    return { nan, nan, nan, nan };
}
SunXY suncoords(double, double)
{
    return { nan, nan };
}
RaDec sunrade(double, double, double)
{
    return { nan, nan };
}
RaDec sunradec(double, double, double)
{
    return { nan, nan };
}
GeoPosition objradec(double, double, double, double, double, double)
{
    return { nan, nan, nan };
}
MoonPosition moonpos(double, double)
{
    return { nan, nan, nan, nan, nan };
}

} // namespace orbcore
