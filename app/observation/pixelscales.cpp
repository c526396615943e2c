/*
 * Computes arc seconds per pixel from the typed camera data, refusing unusable input before any
 * division.
 */
#include "observation/pixelscales.h"

#include "common/numtext.h"

#include <cmath>

namespace {

constexpr double kArcsecFactor = 206.3; // arc seconds per radian / 1000 (um per mm)

std::optional<double> positive(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // Written as !(v > 0.0) so that zero is refused with the negatives; a zero focal length would
    // otherwise be a divisor.
    if (!ok || !std::isfinite(v) || !(v > 0.0))
        return std::nullopt;
    return v;
}

} // namespace

double PixelScales::xpix() const
{
    // Dividing by the binning restores the unbinned scale for rounding: 9 um at 1000 mm with
    // binning 2 has x = 3.7134, so 1.8567 rounds to 1.9 and gives 3.8.
    return RoundHalfAway(x / binning, 1) * binning;
}

double PixelScales::ypix() const
{
    return RoundHalfAway(y / binning, 1) * binning;
}

std::optional<PixelScales> CameraPixelScales(
    const QString& pixelSizeX, const QString& pixelSizeY, const QString& focalLength, int binning)
{
    const auto px = positive(pixelSizeX), py = positive(pixelSizeY), f = positive(focalLength);
    if (!px || !py || !f || binning < 1 || binning > 3)
        return std::nullopt;
    return PixelScales { *px / *f * kArcsecFactor * binning, *py / *f * kArcsecFactor * binning,
        binning };
}
