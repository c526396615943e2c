/*
 * Measures each overlay star of a session on its image and hands the facts to the scoring rules.
 * For one star the centre, the bounds, the sky and the net count are worked out in that order, and
 * the first that fails ends the work with a reason. The centre then fixes one box of pixels that
 * yields both the ring noise and the star's radial profile, against which image neighbours are
 * judged. Facts are appended in starlist order, failures included, so a position in the facts is
 * also a starlist index.
 */
#include "ccd/ccdsuggest.h"

#include "ccd/centroid.h"
#include "ccd/cometmeasure.h"
#include "ccd/median.h"
#include "ccd/photometry.h"
#include "ccd/skybackground.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace {

constexpr double kMadToSigma = 1.4826;
constexpr double kDetect = 5.0; // sigma of an image neighbour's peak
constexpr double kDetectNext = 2.5; // sigma of a pixel beside it
constexpr double kCore = 3.0; // pixels round the centre left to the star itself

// Works on its own copy because the values are overwritten by their deviations. For 10, 11, 12,
// 13, 100 the median is 12, the deviations are 2, 1, 0, 1, 88 and their median is 1, so the result
// is 1.4826 and the outlier hardly matters.
double madSigma(std::vector<float> values)
{
    if (values.empty())
        return 0.0;
    const double median = MedianOf(values);
    for (float& v : values)
        v = float(std::fabs(v - median));
    return kMadToSigma * MedianOf(values);
}

CcdStarFacts unmeasurable(CcdStarFacts f, const QString& why)
{
    f.measurable = false;
    f.unmeasurable = why;
    return f;
}

} // namespace

CcdStarFacts MeasureStarFacts(const CcdSession& s, int index, const CcdSuggestInput& in)
{
    const SessionStar& star = s.starlist[index];
    CcdStarFacts f;
    // The catalogue position stays in the facts; the centre found below serves the measurement
    // only.
    f.x = star.x;
    f.y = star.y;
    f.mag = star.mag;
    f.bv = star.bv;
    f.saturation = in.saturation;
    const ImageArray& image = s.image;
    if (star.mag == 50.0)
        return unmeasurable(f, QStringLiteral("no catalogue magnitude"));
    // Tested with the search radius, not R: these are the same bounds Centroid uses for its box,
    // so the image edge does not cut the search.
    if (in.R <= 0 || !ApertureOnImage(star.x, star.y, s.searchRadius(), image.rows, image.cols))
        return unmeasurable(f, QStringLiteral("too near the image edge"));
    const PixelPoint centre = in.centroid
        ? Centroid(image, star.x, star.y, s.skyLevel, s.searchRadius())
        : PixelPoint { star.x, star.y };
    if (std::hypot(centre.x - star.x, centre.y - star.y) > in.R)
        return unmeasurable(f, QStringLiteral("the centroid lands on another star"));
    // Tested again with the real aperture, since the centre may have moved by up to R pixels.
    if (!ApertureOnImage(centre.x, centre.y, in.R, image.rows, image.cols))
        return unmeasurable(f, QStringLiteral("aperture off the image"));
    const auto sky = BackgroundSky(image, centre.x, centre.y, in.R);
    if (!sky)
        return unmeasurable(f, QStringLiteral("no sky round the star"));
    const PhotomResult p = Photometry(image, centre.x, centre.y, in.R, sky->sky, in.saturation);
    // The negated test also refuses a NaN. A positive net count keeps the square root and the
    // division of the S/N below defined.
    if (!p.ok() || !(p.net > 0))
        return unmeasurable(f, QStringLiteral("no net count"));

    // Peak and area of the aperture.
    const ApertureWeights w = PhotomMatrix(centre.y, centre.x, in.R, image.rows, image.cols);
    double area = 0.0;
    f.peak = -std::numeric_limits<double>::infinity();
    for (int row = w.box.row0; row < w.box.row1; ++row)
        for (int col = w.box.col0; col < w.box.col1; ++col) {
            const float weight = w.at(row, col);
            if (weight <= 0.0f)
                continue;
            area += weight;
            f.peak = std::max(f.peak, double(image(row, col)));
        }

    // The square ring and the outer box, as BackgroundSky takes them.
    const int xc = int(std::trunc(centre.x)), yc = int(std::trunc(centre.y));
    // Offsets count from the truncated centre: with xc = 100 and d2 = 20 the box covers columns 80
    // to 120, less whatever the image edge cuts off.
    const int d1 = SkyInnerHalf(in.R), d2 = SkyOuterHalf(in.R);
    const int r0 = std::max(yc - d2, 0), r1 = std::min(yc + d2 + 1, image.rows);
    const int c0 = std::max(xc - d2, 0), c1 = std::min(xc + d2 + 1, image.cols);
    std::vector<float> ring;
    std::map<int, std::vector<float>> byDistance;
    for (int row = r0; row < r1; ++row)
        for (int col = c0; col < c1; ++col) {
            const float v = image(row, col);
            if (!std::isfinite(v))
                continue;
            if (std::abs(row - yc) > d1 || std::abs(col - xc) > d1)
                ring.push_back(v);
            // Each bin is an annulus about one pixel wide round the unrounded centre, so distances
            // 4.6 and 5.4 both go to bin 5.
            byDistance[int(std::lround(std::hypot(col - centre.x, row - centre.y)))].push_back(v);
        }
    // A perfectly flat or empty ring gives 0; the floor keeps the division by the noise in
    // excess() defined.
    const double sigma = std::max(madSigma(ring), 1e-6);
    // With a net count of 10000, an area of 50 and a sigma of 10 this is 10000 / sqrt(15000),
    // about 81.6.
    f.snr = p.net / std::sqrt(p.net + area * sigma * sigma);

    // Neighbours from the catalogue.
    auto inAperture
        = [&](double x, double y) { return std::hypot(x - centre.x, y - centre.y) <= in.R + 2.0; };
    auto inBox = [&](double x, double y) {
        return std::fabs(x - centre.x) <= d2 && std::fabs(y - centre.y) <= d2;
    };
    // Positions already counted, so that the image search below does not count the same object
    // twice.
    QList<PixelPoint> counted;
    for (int j = 0; j < s.starlist.size(); ++j) {
        if (j == index)
            continue;
        const SessionStar& o = s.starlist[j];
        if (inAperture(o.x, o.y))
            ++f.neighboursInAperture;
        else if (inBox(o.x, o.y))
            ++f.neighboursInRing;
        else
            continue;
        counted << PixelPoint { o.x, o.y };
    }
    // The comet measured on this image is no comparison star, and its coma
    // spoils a sky ring it reaches.
    if (s.cometClick) {
        const PixelPoint c = *s.cometClick;
        if (inAperture(c.x, c.y))
            ++f.neighboursInAperture;
        else if (inBox(c.x, c.y))
            ++f.neighboursInRing;
        if (inAperture(c.x, c.y) || inBox(c.x, c.y))
            counted << c;
    }

    // Neighbours on the image: what stands out of the star's own profile.
    std::map<int, std::pair<double, double>> profile; // distance -> median, noise
    // The median of an annulus is hardly moved by a neighbour that fills a small part of it. Its
    // noise never falls below the ring's, and rises where the star's wings scatter more.
    for (auto& [d, values] : byDistance) {
        const double median = MedianOf(values);
        profile[d] = { median, std::max(sigma, madSigma(values)) };
    }
    // Call only for finite pixels inside the box: these have a bin, while operator[] would make a
    // zero entry for a missing one. A pixel of 260 where the median is 200 and the noise 10 gives
    // 6.
    auto excess = [&](int row, int col) {
        const auto& [median, noise]
            = profile[int(std::lround(std::hypot(col - centre.x, row - centre.y)))];
        return (double(image(row, col)) - median) / noise;
    };
    // One pixel is left out along each side so that the eight neighbours read below stay inside
    // the box.
    for (int row = r0 + 1; row < r1 - 1; ++row)
        for (int col = c0 + 1; col < c1 - 1; ++col) {
            if (std::hypot(col - centre.x, row - centre.y) < kCore)
                continue;
            const float v = image(row, col);
            if (!std::isfinite(v) || excess(row, col) <= kDetect)
                continue;
            bool peak = true, beside = false;
            for (int dr = -1; dr <= 1 && peak; ++dr)
                for (int dc = -1; dc <= 1; ++dc) {
                    if (dr == 0 && dc == 0)
                        continue;
                    const float o = image(row + dr, col + dc);
                    // Equal neighbours do not disqualify a peak. On a small flat top the first
                    // pixel is counted and the others are dropped below as known.
                    if (o > v) {
                        peak = false;
                        break;
                    }
                    beside
                        = beside || (std::isfinite(o) && excess(row + dr, col + dc) > kDetectNext);
                }
            if (!peak || !beside)
                continue;
            const bool known = std::any_of(counted.cbegin(), counted.cend(),
                [&](const PixelPoint& q) { return std::hypot(q.x - col, q.y - row) <= kCore; });
            if (known)
                continue;
            counted << PixelPoint { double(col), double(row) };
            if (inAperture(col, row))
                ++f.neighboursInAperture;
            else
                ++f.neighboursInRing;
        }
    f.measurable = true;
    return f;
}

QList<int> CcdSuggestions::suggested() const
{
    return SuggestedByRank(scores);
}

CcdSuggestions SuggestSessionStars(const CcdSession& session, const CcdSuggestInput& in, int count)
{
    CcdSuggestions out;
    for (int i = 0; i < session.starlist.size(); ++i)
        out.facts << MeasureStarFacts(session, i, in);
    const double diagonal = std::hypot(double(session.image.cols), double(session.image.rows));
    out.scores = SuggestCcd(out.facts, diagonal, count);
    return out;
}
