/*
 * Turns a pixel scale and a comet place, each optional, into solver hints; the scale is handled
 * first because it sizes the search radius.
 */
#include "ccd/solvehints.h"

#include <algorithm>
#include <cmath>

SolveHints FrameSolveHints(const std::optional<PixelScales>& scales,
    const std::optional<SkyPoint>& comet, int cols, int rows)
{
    SolveHints h;
    if (scales && std::isfinite(scales->mean()) && scales->mean() > 0.0) {
        h.scaleArcsec = scales->mean();
        h.scaleTolerance = 0.2;
    }
    if (comet && std::isfinite(comet->ra) && std::isfinite(comet->de)) {
        h.centre = comet;
        if (h.scaleArcsec) {
            // At 2 arcsec per pixel and 3000 pixels the field is 1.67 degrees, giving a radius of
            // 5.
            const double field = *h.scaleArcsec * std::max(cols, rows) / 3600.0;
            h.radiusDeg = std::clamp(3.0 * field, 2.0, 60.0);
        } else {
            h.radiusDeg = 10.0;
        }
    }
    return h;
}
