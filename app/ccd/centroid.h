// The centre of a star or comet near a click, and the catalogue star nearest
// to a click.
#pragma once

#include "imaging/imagearray.h"
#include "imaging/skycoords.h"

#include <QList>
#include <optional>

// The centre near (x0 column, y0 row): over the pixels whose far corner
// (orbcore::centr) lies closer than r + 1 to the click, in the box of
// columns trunc(x0 - r - 1) to trunc(x0 + r + 2) (exclusive) and the same
// rows, cut to the image, the values pixel - sky below their 99th percentile
// are set to 0 and the rest weight the mean column and row. Non-finite
// pixels are left out. When the kept values do not sum above 0 (or no pixel
// is on the image) the click itself is returned.
PixelPoint Centroid(const ImageArray& image, double x0, double y0, double sky, double r = 15.0);

// The index of the star nearest to (x, y) among those whose x lies strictly
// between x - 50 and x + 50 and whose y strictly between y - 50 and y + 50
// (smallest squared distance; on a tie the later star). Nothing when no star
// is in range. `Star` has members x and y.
template <class Star>
std::optional<qsizetype> ClosestStar(double x, double y, const QList<Star>& stars)
{
    std::optional<qsizetype> best;
    double bestD = 0.0;
    for (qsizetype i = 0; i < stars.size(); ++i) {
        const double sx = stars[i].x, sy = stars[i].y;
        if (!(sx > x - 50 && sx < x + 50 && sy > y - 50 && sy < y + 50))
            continue;
        const double d = (sx - x) * (sx - x) + (sy - y) * (sy - y);
        if (!best || d <= bestD) {
            best = i;
            bestD = d;
        }
    }
    return best;
}
