/*
 * Finds the centre of light near a click from the brightest sky-subtracted pixels round it, and
 * falls back on the click when they give no usable sum.
 */
#include "ccd/centroid.h"

#include "orbcore/orbcore.h"

#include <algorithm>
#include <cmath>
#include <vector>

PixelPoint Centroid(const ImageArray& image, double x0, double y0, double sky, double r)
{
    const PixelPoint click { x0, y0 };
    if (image.isEmpty() || !std::isfinite(x0) || !std::isfinite(y0))
        return click;
    const int c0 = std::max(int(std::trunc(x0 - r - 1.0)), 0);
    const int c1 = std::min(int(std::trunc(x0 + r + 2.0)), image.cols);
    const int r0 = std::max(int(std::trunc(y0 - r - 1.0)), 0);
    const int r1 = std::min(int(std::trunc(y0 + r + 2.0)), image.rows);
    struct Noted {
        int col, row;
        double value;
    };
    // The buffers keep their memory between calls on a thread, so they must be cleared first.
    // Positions are kept apart because the selection below reorders the values.
    thread_local std::vector<Noted> noted;
    thread_local std::vector<double> values;
    noted.clear();
    values.clear();
    const double reach = r + 1.0;
    for (int row = r0; row < r1; ++row)
        for (int col = c0; col < c1; ++col) {
            const float v = image(row, col);
            if (!std::isfinite(v))
                continue;
            if (orbcore::centr(col, x0, row, y0).distance < reach) {
                noted.push_back({ col, row, v - sky });
                values.push_back(v - sky);
            }
        }
    if (noted.empty())
        return click;
    // The 99th percentile with linear interpolation, by selection.
    const double pos = 0.99 * double(values.size() - 1);
    const std::size_t lo = std::size_t(std::floor(pos));
    const auto at = values.begin() + std::ptrdiff_t(lo);
    // After this, nothing behind `at` is smaller than it, so the least of the tail is the next
    // value in order. With 51 values pos is 49.5, and the threshold lies halfway between the two
    // largest.
    std::nth_element(values.begin(), at, values.end());
    double threshold = *at;
    if (lo + 1 < values.size())
        threshold += (pos - double(lo)) * (*std::min_element(at + 1, values.end()) - threshold);
    double sum = 0.0, sx = 0.0, sy = 0.0;
    for (const Noted& n : noted) {
        if (n.value < threshold)
            continue;
        sum += n.value;
        sx += n.value * n.col;
        sy += n.value * n.row;
    }
    if (!(sum > 0.0))
        return click;
    return { sx / sum, sy / sum };
}
