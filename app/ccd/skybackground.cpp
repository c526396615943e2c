/*
 * Estimates a sky level from the pixels between two nested squares round a position. BackgroundSky
 * sizes the squares with the two half-size functions, gathers their finite pixels in one pass,
 * drops the bright ones by way of percentileOf and takes the median of the rest.
 */
#include "ccd/skybackground.h"

#include "ccd/median.h"
#include <algorithm>
#include <cmath>
#include <vector>

// For rad = 6 this gives floor(2 + 6) = 8 and SkyOuterHalf gives 14, so uncut boxes are 17 and 29
// pixels wide.
int SkyInnerHalf(double rad)
{
    return int(std::floor(rad / 3.0 + rad));
}

int SkyOuterHalf(double rad)
{
    return int(std::floor(rad / 3.0 + 2.0 * rad));
}

namespace {

// The p-th percentile (0..100) of v with linear interpolation; v is
// reordered.
double percentileOf(std::vector<float>& v, double p)
{
    // v must not be empty, or size() - 1 would wrap. For 10, 20, 30, 40, 50 and p = 60, pos is 2.4
    // and the result 30 + 0.4 x 10 = 34.
    const double pos = p / 100.0 * double(v.size() - 1);
    const std::size_t lo = std::size_t(std::floor(pos));
    const auto at = v.begin() + std::ptrdiff_t(lo);
    std::nth_element(v.begin(), at, v.end());
    const double a = *at;
    const double frac = pos - double(lo);
    if (frac == 0.0 || lo + 1 >= v.size())
        return a;
    // nth_element leaves nothing smaller than a behind it, so the minimum there is the next value
    // in order.
    const double b = *std::min_element(at + 1, v.end());
    return a + frac * (b - a);
}

} // namespace

std::optional<SkyBackground> BackgroundSky(const ImageArray& image, double x, double y, double rad)
{
    if (image.isEmpty() || !std::isfinite(x) || !std::isfinite(y))
        return std::nullopt;
    const int xc = int(std::trunc(x)), yc = int(std::trunc(y));
    const int d1 = SkyInnerHalf(rad), d2 = SkyOuterHalf(rad);
    const int ir0 = std::max(yc - d1, 0), ir1 = std::min(yc + d1 + 1, image.rows);
    const int ic0 = std::max(xc - d1, 0), ic1 = std::min(xc + d1 + 1, image.cols);
    const int or0 = std::max(yc - d2, 0), or1 = std::min(yc + d2 + 1, image.rows);
    const int oc0 = std::max(xc - d2, 0), oc1 = std::min(xc + d2 + 1, image.cols);
    if (or1 <= or0 || oc1 <= oc0)
        return std::nullopt;

    // Kept per thread to reuse their memory between calls, hence the clearing first.
    thread_local std::vector<float> all, ring;
    all.clear();
    ring.clear();
    for (int row = or0; row < or1; ++row) {
        const float* p = &image.pixels[std::size_t(row) * std::size_t(image.cols)];
        const bool crossesInner = row >= ir0 && row < ir1;
        for (int col = oc0; col < oc1; ++col) {
            const float v = p[col];
            if (!std::isfinite(v))
                continue;
            all.push_back(v);
            if (!(crossesInner && col >= ic0 && col < ic1))
                ring.push_back(v);
        }
    }
    if (ring.empty())
        return std::nullopt;
    const double p60 = percentileOf(all, 60.0);
    const auto end = std::remove_if(ring.begin(), ring.end(), [p60](float v) { return v > p60; });
    ring.erase(end, ring.end());
    // Happens when the whole ring is brighter than p60, as round a dark inner box.
    if (ring.empty())
        return std::nullopt;
    SkyBackground s;
    s.sky = MedianOf(ring);
    s.innerCol = ic0;
    s.innerRow = ir0;
    s.outerCol = oc0;
    s.outerRow = or0;
    return s;
}
