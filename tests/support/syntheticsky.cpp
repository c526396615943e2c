/*
 * Both routines walk a box of pixels round the source and hand each pixel's light to the caller's
 * function. Pixel centres lie at whole coordinates.
 */
#include "support/syntheticsky.h"

#include <algorithm>
#include <cmath>

void AddComa(const AddPixel& add, double xc, double yc, double k, double cut)
{
    for (int row = int(yc - cut - 2); row <= int(yc + cut + 2); ++row)
        for (int col = int(xc - cut - 2); col <= int(xc + cut + 2); ++col) {
            if (std::hypot(col - xc, row - yc) > cut)
                continue;
            double s = 0.0;
            for (int i = 0; i < 10; ++i)
                for (int j = 0; j < 10; ++j) {
                    // Samples sit at -0.45, -0.35 ... 0.45 from the pixel centre, the middles of
                    // 10 x 10 cells.
                    const double rho
                        = std::hypot(col - 0.45 + j * 0.1 - xc, row - 0.45 + i * 0.1 - yc);
                    // The floor of 0.02 keeps the brightness finite at the centre; 100 is the
                    // number of samples.
                    s += k / (2 * M_PI * std::max(rho, 0.02)) / 100.0;
                }
            add(row, col, s);
        }
}

void AddStar(const AddPixel& add, double xc, double yc, double flux)
{
    const double sigma = 1.5;
    auto cdf
        = [&](double t, double c) { return 0.5 * std::erf((t - c) / (sigma * std::sqrt(2.0))); };
    // The difference between the two pixel edges is the share of light along one axis, and the two
    // axes multiply.
    for (int row = int(yc) - 10; row <= int(yc) + 10; ++row)
        for (int col = int(xc) - 10; col <= int(xc) + 10; ++col)
            add(row, col,
                flux * (cdf(col + 0.5, xc) - cdf(col - 0.5, xc))
                    * (cdf(row + 0.5, yc) - cdf(row - 0.5, yc)));
}
