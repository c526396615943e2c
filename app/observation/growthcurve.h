// The growth curve of a comet measurement: magnitude by aperture radius.
#pragma once

#include <map>

// Growth curve: radius (whole pixels) -> magnitude and saturation flag.
struct GrowthPoint {
    double magnitude = 0.0;
    bool flag = false;
};
using GrowthCurve = std::map<int, GrowthPoint>;
