// Statistics of an image for its display range and the default sky and
// saturation levels.
#pragma once

#include "imaging/imagearray.h"

#include <cstddef>
#include <vector>

struct ImageStatistics {
    double sky = 0.0; // mean of the pixels not above the 60th percentile
    double saturation = 0.0; // largest pixel value
    double dmin = 0.0; // display minimum: the 5th percentile
    double dmax = 0.0; // display maximum: the 99th percentile
    double median = 0.0;
};

// Percentiles interpolate linearly between sorted values: the p-th percentile
// of n values lies at position p/100 * (n - 1). Pixels that are not finite
// (NaN blanks of floating-point images) are left out. An image without finite
// pixels gives all zeros.
ImageStatistics ImageStats(const ImageArray& image);

// The p-th percentiles (0..100, any order) of the finite values of `values`;
// zeros when there are none.
std::vector<double> Percentiles(const std::vector<float>& values, const std::vector<double>& p);

// The values of the given ranks (0-based positions in sorted order of the
// `count` finite values among data[0, size)), by selection: std::nth_element
// on nested ranges, after a histogram pass over the bit patterns narrows each
// rank to one bin when the data is large. No full sort.
std::vector<double> RankValues(
    const float* data, std::size_t size, std::size_t count, std::vector<std::size_t> ranks);
