// The median of pixel values or magnitudes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

// The middle value of `v` (not empty), or the mean of the two middle values
// of an even count; `v` is reordered.
template <class T> double MedianOf(std::vector<T>& v)
{
    const std::size_t n = v.size();
    const auto mid = v.begin() + std::ptrdiff_t(n / 2);
    std::nth_element(v.begin(), mid, v.end());
    const double upper = *mid;
    if (n % 2)
        return upper;
    return (double(*std::max_element(v.begin(), mid)) + upper) / 2.0;
}
