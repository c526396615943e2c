#include "ccd/imagestats.h"

#include <algorithm>
#include <cmath>
#include <limits>

std::vector<double> Percentiles(std::vector<float>& values, const std::vector<double>& p)
{
    std::vector<double> out(p.size(), 0.0);
    const std::size_t n = values.size();
    if (n == 0)
        return out;
    // Each percentile needs the order statistics k and k + 1. Selecting them
    // in ascending order on the part not yet ordered keeps every
    // nth_element on a shrinking range.
    auto begin = values.begin();
    std::size_t done = 0; // values[0, done) are the `done` smallest, in place
    for (std::size_t i = 0; i < p.size(); ++i) {
        const double pos = std::clamp(p[i], 0.0, 100.0) / 100.0 * double(n - 1);
        const std::size_t k = std::min(std::size_t(std::floor(pos)), n - 1);
        const double frac = pos - double(k);
        if (k >= done) {
            std::nth_element(begin + done, begin + k, values.end());
            done = k + 1;
        }
        double lower = values[k];
        double upper = lower;
        if (frac > 0.0 && k + 1 < n) {
            if (k + 1 >= done) {
                // The (k+1)-th value is the smallest of the unordered rest.
                auto it = std::min_element(begin + done, values.end());
                std::iter_swap(begin + done, it);
                done = k + 2;
            }
            upper = values[k + 1];
        }
        out[i] = lower + (upper - lower) * frac;
    }
    return out;
}

ImageStatistics ImageStats(const ImageArray& image)
{
    ImageStatistics s;
    std::vector<float> values;
    values.reserve(image.pixels.size());
    float maxValue = -std::numeric_limits<float>::infinity();
    for (float v : image.pixels) {
        if (std::isfinite(v)) {
            values.push_back(v);
            maxValue = std::max(maxValue, v);
        }
    }
    if (values.empty())
        return s;
    s.saturation = maxValue;

    // The selection reorders `values`; the sky mean below does not depend on
    // their order.
    const auto q = Percentiles(values, { 5.0, 50.0, 60.0, 99.0 });
    s.dmin = q[0];
    s.median = q[1];
    const double threshold = q[2];
    s.dmax = q[3];

    double sum = 0.0;
    std::size_t count = 0;
    for (float v : values) {
        if (double(v) <= threshold) {
            sum += v;
            ++count;
        }
    }
    s.sky = count ? sum / double(count) : 0.0;
    return s;
}
