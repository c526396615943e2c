// The local sky level round an aperture, from a square annulus.
#pragma once

#include "imaging/imagearray.h"

#include <optional>

struct SkyBackground {
    double sky = 0.0; // the sky level, in pixel units
    int innerCol = 0; // first (smallest) column and row of the inner box
    int innerRow = 0;
    int outerCol = 0; // first column and row of the outer box
    int outerRow = 0;
};

// Half-sizes of the two boxes for an aperture radius `rad` (pixels):
// d1 = floor(rad/3 + rad), d2 = floor(rad/3 + 2 rad).
int SkyInnerHalf(double rad);
int SkyOuterHalf(double rad);

// The sky level round (x column, y row), both truncated to whole pixels, for
// an aperture of radius `rad`: the outer box spans rows y - d2 ... y + d2 and
// columns x - d2 ... x + d2, the inner box the same with d1, both cut to the
// image. The candidates are the finite pixels of the outer box outside the
// inner box (by position) that are not above the 60th percentile of the whole
// outer box (inner box included, finite pixels, linear interpolation); the
// sky is their median. Nothing ("Sky error") when there is no candidate.
std::optional<SkyBackground> BackgroundSky(const ImageArray& image, double x, double y, double rad);
