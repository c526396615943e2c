// Not implemented yet: every result is NaN.
#include "orbcore/orbcore.h"

#include <limits>

namespace orbcore {
namespace {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
}

PhaseTerms phasec(double, double, double)
{
    return { nan, nan };
}
double phasemag(double)
{
    return nan;
}
double fwscmag(double, double, double, double, double)
{
    return nan;
}
double extcalc(double, double, double)
{
    return nan;
}
PixelOffset centr(double, double, double, double)
{
    return { nan, nan, nan };
}
double pythc(double, double)
{
    return nan;
}
double pytha(double, double)
{
    return nan;
}

} // namespace orbcore
