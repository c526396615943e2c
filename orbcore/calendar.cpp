// Not implemented yet: every result is NaN.
#include "orbcore/orbcore.h"

#include <limits>

namespace orbcore {
namespace {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
}

double jday(double, double, double, double)
{
    return nan;
}
CalendarDate gdate(double)
{
    return { 0, 0, nan };
}
SiderealTime lst(double, double)
{
    return { nan, nan };
}
double finddt(double, double, double)
{
    return nan;
}

} // namespace orbcore
