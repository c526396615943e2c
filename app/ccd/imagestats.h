// Statistics of an image for its display range and the default sky and
// saturation levels.
#pragma once

#include "ccd/imagearray.h"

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

// The p-th percentiles (ascending p, 0..100) of `values`, found by selection
// on nested ranges; `values` is reordered. Empty input gives zeros.
std::vector<double> Percentiles(std::vector<float>& values, const std::vector<double>& p);
