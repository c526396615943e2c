// The straightforward reference percentile the pixel statistics are checked
// against.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

// Full sort, linear interpolation at p/100*(n-1).
inline double SortedPercentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const double pos = p / 100.0 * double(v.size() - 1);
    const std::size_t k = std::size_t(std::floor(pos));
    if (k + 1 >= v.size())
        return v.back();
    return v[k] + (v[k + 1] - v[k]) * (pos - double(k));
}
