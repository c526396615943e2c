// Drawing made-up sources into test images: a coma whose light within a
// radius grows as the radius, and a Gaussian star integrated exactly over
// each pixel. `add(row, col, value)` adds the value of one pixel, so the
// image may be any array.
#pragma once

#include <functional>

using AddPixel = std::function<void(int row, int col, double value)>;

// A source whose light within radius rho of (xc, yc) is k x rho (surface
// brightness k / (2 pi rho)), integrated over 10 x 10 samples a pixel, on
// the pixels whose centre lies within `cut`.
void AddComa(const AddPixel& add, double xc, double yc, double k, double cut);

// A Gaussian star of total flux `flux` (sigma 1.5 px) on the 21 x 21 pixels
// around (xc, yc).
void AddStar(const AddPixel& add, double xc, double yc, double flux);
