/*
 * Parses the camera's resolution texts, divides them by the image size and turns the rounded
 * quotients into a binning choice.
 */
#include "ccd/binning.h"

#include "common/numtext.h"

#include <cmath>

std::optional<BinningCheck> SetBinning(
    int height, int width, const QString& resolutionX, const QString& resolutionY)
{
    bool okX = false, okY = false;
    const double x = resolutionX.trimmed().toDouble(&okX);
    const double y = resolutionY.trimmed().toDouble(&okY);
    if (!okX || !okY || !(x > 0) || !(y > 0) || height <= 0 || width <= 0)
        return std::nullopt;
    double r1, r2;
    if (height < width && std::trunc(x) > std::trunc(y)) {
        r1 = x / width;
        r2 = y / height;
    } else {
        r1 = y / height;
        r2 = x / width;
    }
    const double w1 = RoundHalfAway(r1, 0), w2 = RoundHalfAway(r2, 0);
    // Keeps the int conversions in range; "inf" passes the test above 0 and ends here.
    if (w1 > 1e9 || w2 > 1e9)
        return std::nullopt;
    BinningCheck b;
    b.ratio1 = int(w1);
    b.ratio2 = int(w2);
    // 3072 / 1536 gives ratio 2, index 1, "2x2"; ratio 4 falls back to "1x1".
    b.choice = (b.ratio1 >= 1 && b.ratio1 <= 3) ? b.ratio1 - 1 : 0;
    b.label = QStringLiteral("%1x%1").arg(b.choice + 1);
    return b;
}
