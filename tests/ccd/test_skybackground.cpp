// The local sky level, the centroid and the nearest catalogue star.
#include "ccd/centroid.h"
#include "ccd/skybackground.h"
#include "imaging/fitsread.h"
#include "support/percentile.h"
#include "support/workdir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

// The estimator by full sorting: outer box minus inner box, values not above
// the 60th percentile of the whole outer box, their median.
double referenceSky(const ImageArray& image, int x, int y, double rad)
{
    // For rad = 8 the half-widths are 10 and 18, giving an inner box of 21 by 21 pixels inside an
    // outer one of 37 by 37 before the image edge cuts them.
    const int d1 = int(std::floor(rad / 3 + rad)), d2 = int(std::floor(rad / 3 + 2 * rad));
    std::vector<double> all, ring;
    for (int row = std::max(y - d2, 0); row <= std::min(y + d2, image.rows - 1); ++row)
        for (int col = std::max(x - d2, 0); col <= std::min(x + d2, image.cols - 1); ++col) {
            const double v = image(row, col);
            if (!std::isfinite(v))
                continue;
            // The threshold list takes the inner box as well, star included; only the ring list
            // leaves it out. A pixel exactly d1 away on both axes still belongs to the inner box.
            all.push_back(v);
            if (std::abs(row - y) > d1 || std::abs(col - x) > d1)
                ring.push_back(v);
        }
    const double p60 = SortedPercentile(all, 60);
    std::vector<double> kept;
    for (double v : ring)
        if (v <= p60)
            kept.push_back(v);
    // At least one ring value must have passed the threshold, so this reference suits only images
    // where the sky can be found.
    return SortedPercentile(kept, 50);
}

struct Star {
    double x, y;
};

} // namespace

TEST(BackgroundSky, EqualsTheFullSortReference)
{
    std::mt19937 gen(11);
    std::normal_distribution<double> noise(1000.0, 10.0);
    ImageArray image = ImageArray::zeros(300, 300);
    for (float& v : image.pixels)
        v = float(noise(gen));
    struct Row {
        const char* name;
        double x, y, rad;
    };
    // The fractional centre in the first row shows whether coordinates are truncated or rounded.
    // The corner rows push the boxes over the image edge: at 5.2, 3.9 with rad 12 the half-widths
    // are 16 and 28, so both boxes would start at negative indices.
    const Row rows[] = {
        { "middle", 150.4, 149.7, 8 },
        { "even_count", 100, 100, 6 },
        { "top_left_corner_cut", 5.2, 3.9, 12 },
        { "bottom_right_corner_cut", 297, 295, 10 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const auto s = BackgroundSky(image, row.x, row.y, row.rad);
        ASSERT_TRUE(s.has_value());
        // The centre is truncated, so 149.7 means row 149. Rounding it would shift both boxes by a
        // pixel and change the set of values.
        EXPECT_DOUBLE_EQ(s->sky, referenceSky(image, int(row.x), int(row.y), row.rad));
    }
    const auto corner = BackgroundSky(image, 5.2, 3.9, 12);
    EXPECT_EQ(corner->outerCol, 0);
    EXPECT_EQ(corner->outerRow, 0);
    EXPECT_EQ(corner->innerCol, 0);
    EXPECT_EQ(corner->innerRow, 0);
    const auto middle = BackgroundSky(image, 150.4, 149.7, 8);
    EXPECT_EQ(middle->innerCol, 150 - 10);
    EXPECT_EQ(middle->outerRow, 149 - 18);
}

TEST(BackgroundSky, LtFrameEqualsTheReference)
{
    const FitsImageFile f = ReadFitsImage(testData("ccd/LT_RATCam_20120312_39_R100.fits"));
    ASSERT_EQ(f.status, FitsImageFile::Status::Image);
    for (double rad : { 6.0, 8.0, 12.0 }) {
        // Truncation matters here too: 526.81 must give column 526, as the reference is told.
        const auto s = BackgroundSky(f.image, 526.81, 386.12, rad);
        ASSERT_TRUE(s.has_value());
        EXPECT_DOUBLE_EQ(s->sky, referenceSky(f.image, 526, 386, rad)) << rad;
    }
}

TEST(BackgroundSky, ZerosBlanksAndNothingLeft)
{
    struct Row {
        const char* name;
        // Each fill edits an image that already holds 5 everywhere, so 5 is the level to expect
        // where the edit has no effect on the estimate.
        std::function<void(ImageArray&)> fill;
        std::optional<double> sky;
    };
    const Row rows[] = {
        // Half of the annulus holds genuine 0 pixels: they are candidates.
        { "genuine_zero_pixels_count",
            [](ImageArray& a) {
                // With centre 20 and rad 6 the outer box spans 6 to 34, and columns 6 to 24 of it
                // are zero: 551 of 841 pixels. The 60th percentile is therefore 0 and only zeros
                // are kept. Treating 0 as blank would give 5 instead.
                for (int row = 0; row < a.rows; ++row)
                    for (int col = 0; col < 25; ++col)
                        a(row, col) = 0.0f;
            },
            0.0 },
        { "blank_pixels_left_out",
            [](ImageArray& a) {
                for (int col = 0; col < a.cols; col += 2)
                    a(0, col) = std::numeric_limits<float>::quiet_NaN();
            },
            5.0 },
        { "all_blank", [](ImageArray& a) { std::fill(a.pixels.begin(), a.pixels.end(), NAN); },
            std::nullopt },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ImageArray image = ImageArray::zeros(41, 41);
        std::fill(image.pixels.begin(), image.pixels.end(), 5.0f);
        row.fill(image);
        const auto s = BackgroundSky(image, 20, 20, 6);
        ASSERT_EQ(s.has_value(), row.sky.has_value());
        if (s) {
            EXPECT_EQ(s->sky, *row.sky);
        }
    }
    // Inner box covering the whole image: no candidate.
    ImageArray small = ImageArray::zeros(5, 5);
    // For rad 6 the inner half-width is 8, more than the whole 5 by 5 image, so the ring is empty
    // and no sky is returned.
    EXPECT_FALSE(BackgroundSky(small, 2, 2, 6).has_value());
}

TEST(Centroid, CentreOfLightAndFallBacks)
{
    ImageArray image = ImageArray::zeros(60, 60);
    std::fill(image.pixels.begin(), image.pixels.end(), 100.0f);
    image(30, 31) = 1100.0f;
    image(30, 32) = 1100.0f;
    // Less the sky of 100, the two bright pixels weigh 1000 each and the rest nothing, so x is the
    // mean of columns 31 and 32. Columns map to x and rows to y.
    const PixelPoint c = Centroid(image, 28.0, 29.0, 100.0, 15.0);
    EXPECT_NEAR(c.x, 31.5, 1e-9);
    EXPECT_NEAR(c.y, 30.0, 1e-9);
    // Kept values summing to 0: the click.
    ImageArray dark = ImageArray::zeros(60, 60);
    // Every pixel lies 100 below the sky and adds no weight. The click must come back with its
    // fractions intact, hence the exact comparisons.
    const PixelPoint d = Centroid(dark, 28.4, 29.6, 100.0, 15.0);
    EXPECT_EQ(d.x, 28.4);
    EXPECT_EQ(d.y, 29.6);
    // A box leaving the image is cut to it.
    image(0, 1) = 5000.0f;
    // The box reaches only to about row 16, so the bright pair on row 30 stays out and the pixel
    // at row 0, column 1 decides alone.
    const PixelPoint e = Centroid(image, 2.0, 1.0, 100.0, 15.0);
    EXPECT_NEAR(e.x, 1.0, 1e-9);
    EXPECT_NEAR(e.y, 0.0, 1e-9);
}

TEST(ClosestStar, RangeTiesAndNothing)
{
    struct Row {
        const char* name;
        QList<Star> stars;
        std::optional<qsizetype> index;
    };
    // The range is strict on each axis: an offset of exactly 50 is already too far. In the fourth
    // row the squared distances are 900, 200 and 3200, so index 1 wins. At equal distance the
    // later entry replaces the earlier one, which makes the list order part of the result.
    const Row rows[] = {
        { "only_star_exactly_50_in_x", { { 150.0, 100.0 } }, std::nullopt },
        { "only_star_exactly_50_in_y", { { 100.0, 50.0 } }, std::nullopt },
        { "no_stars", {}, std::nullopt },
        { "nearest_by_squared_distance", { { 130, 100 }, { 110, 110 }, { 140, 140 } }, 1 },
        { "tie_goes_to_the_later", { { 110, 100 }, { 90, 100 } }, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ClosestStar(100.0, 100.0, row.stars), row.index);
    }
}
