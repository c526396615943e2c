// Aperture weights, one aperture, the averaged-circle filter and the growth
// curve, on small synthetic images and on the LT frame.
#include "ccd/photometry.h"
#include "ccd/skybackground.h"
#include "imaging/fitsread.h"
#include "imaging/imagestats.h"
#include "support/workdir.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

ImageArray flat(int rows, int cols, float value)
{
    ImageArray a = ImageArray::zeros(rows, cols);
    std::fill(a.pixels.begin(), a.pixels.end(), value);
    return a;
}

// Area of the pixel (row, col) inside the circle of radius r round (y0, x0),
// by the chord integral over 4000 strips (error well below 1e-6).
double exactArea(int row, int col, double y0, double x0, double r)
{
    const double a0 = row - 0.5 - y0, a1 = row + 0.5 - y0;
    const double b0 = col - 0.5 - x0, b1 = col + 0.5 - x0;
    const int n = 4000;
    double s = 0.0;
    for (int i = 0; i < n; ++i) {
        const double u = a0 + (i + 0.5) * (a1 - a0) / n;
        if (std::fabs(u) >= r)
            continue;
        const double h = std::sqrt(r * r - u * u);
        const double lo = std::max(b0, -h), hi = std::min(b1, h);
        if (hi > lo)
            s += (hi - lo);
    }
    return s * (a1 - a0) / n;
}

} // namespace

TEST(PhotomMatrix, EdgeWeights)
{
    struct Row {
        const char* name;
        int drow, dcol; // pixel offset from the centre (10, 10)
        double r;
        double weight;
        double tolerance;
    };
    const Row rows[] = {
        // The 11-sample rule: far corner at 3.5 > 3.4, so a partial weight.
        { "three_rows_away_same_column", 3, 0, 3.4, 0.875, 1e-6 },
        { "three_columns_away_same_row", 0, 3, 3.4, 0.88746, 5e-6 },
        { "centre_pixel_of_a_small_circle", 0, 0, 0.3, 1.0, 0.0 },
        { "centre_pixel_of_a_tiny_circle", 0, 0, 0.01, 1.0, 0.0 },
        { "deep_inside", 2, 2, 10.0, 1.0, 0.0 },
        { "wholly_outside_in_the_box", 4, 4, 3.4, 0.0, 0.0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ApertureWeights w = PhotomMatrix(10, 10, row.r, 40, 40);
        EXPECT_NEAR(w.at(10 + row.drow, 10 + row.dcol), row.weight, row.tolerance);
    }
    // The exact area of the same-row pixel is 0.88771: the rule is 0.03 % low.
    EXPECT_NEAR(exactArea(10, 13, 10, 10, 3.4), 0.88771, 1e-5);
}

TEST(Integrace, WholeSquaresAndNothing)
{
    EXPECT_NEAR(Integrace(1.5, 1.5, 10.0), 1.0, 1e-12);
    EXPECT_EQ(Integrace(20.0, 20.0, 3.0), 0.0);
    EXPECT_EQ(cszero(0.0), 0.0);
    EXPECT_EQ(cszero(-2.0), -0.5);
    EXPECT_EQ(DeltaY(0.3, -1.0), 0.3); // mirrored to [0, 1]
}

TEST(PhotomMatrix, BoxIsCutToTheImage)
{
    // x in (R, R + 1): the box would start at column -1.
    const ApertureWeights w = PhotomMatrix(10.0, 3.5, 3.0, 30, 30);
    EXPECT_EQ(w.box.col0, 0);
    EXPECT_EQ(w.box.row0, 6);
    // The same aperture on an image five columns wider on the left.
    ImageArray image = flat(30, 30, 100.0f), wide = flat(30, 35, 100.0f);
    image(10, 2) = 900.0f;
    wide(10, 7) = 900.0f;
    const PhotomResult a = Photometry(image, 3.5, 10.0, 3.0, 100.0, 1e9);
    const PhotomResult b = Photometry(wide, 8.5, 10.0, 3.0, 100.0, 1e9);
    EXPECT_NEAR(a.net, b.net, 1e-9);
    EXPECT_NEAR(a.net, 800.0, 1e-9);
}

TEST(Photometry, SaturationFlag)
{
    struct Row {
        const char* name;
        int dcol; // column offset of the bright pixel from the centre
        float value;
        double limit;
        bool flag;
    };
    const Row rows[] = {
        { "fully_inside_pixel_at_the_limit", 1, 5000.0f, 5000.0, true },
        { "same_pixel_at_the_edge_with_partial_weight", 4, 5000.0f, 5000.0, false },
        { "pixel_above_a_lowered_limit", 1, 5000.0f, 4000.0, true },
        // The field shows the maximum in 12 digits: 4272.75146484375 reads
        // back as 4272.75146484, a little below the pixel.
        { "maximum_read_back_from_twelve_digits", 0, 4272.75146484375f, 4272.75146484, true },
        { "below_the_limit", 1, 3000.0f, 5000.0, false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ImageArray image = flat(30, 30, 100.0f);
        image(15, 15 + row.dcol) = row.value;
        const PhotomResult res = Photometry(image, 15.0, 15.0, 4.2, 100.0, row.limit);
        ASSERT_TRUE(res.ok());
        EXPECT_EQ(res.flag, row.flag);
    }
}

TEST(Photometry, RefusalsWithoutMagnitude)
{
    struct Row {
        const char* name;
        float background;
        double sky;
        bool blank;
        PhotomFailure failure;
    };
    const Row rows[] = {
        { "sky_subtracted_image", 0.0f, 0.0, false, PhotomFailure::NonPositive },
        { "net_below_zero", 90.0f, 100.0, false, PhotomFailure::NonPositive },
        { "blank_pixel_in_the_aperture", 110.0f, 100.0, true, PhotomFailure::BlankPixels },
        { "sound", 110.0f, 100.0, false, PhotomFailure::None },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ImageArray image = flat(30, 30, row.background);
        if (row.blank)
            image(15, 16) = std::numeric_limits<float>::quiet_NaN();
        const PhotomResult res = Photometry(image, 15.0, 15.0, 5.0, row.sky, 1e9);
        EXPECT_EQ(res.failure, row.failure);
        EXPECT_EQ(std::isnan(res.magnitude), row.failure != PhotomFailure::None);
    }
    PhotomResult bad;
    bad.failure = PhotomFailure::NonPositive;
    bad.sky = 0.0;
    bad.net = -12.5;
    const PhotomMessage m = PhotomFailureMessage(bad);
    EXPECT_EQ(m.title, "Photometry error");
    EXPECT_TRUE(m.text.contains("0.0") && m.text.contains("-12.5")) << m.text.toStdString();
}

TEST(Photometry, MagnitudeOnZeroPointFortyScaledBySky)
{
    ImageArray image = flat(40, 40, 100.0f);
    image(20, 20) = 1100.0f; // net 1000 with sky 100
    const PhotomResult res = Photometry(image, 20.0, 20.0, 3.0, 100.0, 1e9);
    EXPECT_NEAR(res.magnitude, 40.0 - 2.5 * std::log10(10.0), 1e-9);
}

// A noiseless Gaussian star integrated exactly over each pixel (erf).
TEST(Photometry, NoiselessGaussianStarWithinHalfAPercent)
{
    const double flux = 1e5, sigma = 2.0, sky = 1000.0, xc = 100.37, yc = 99.71;
    ImageArray image = flat(200, 200, float(sky));
    auto cdf
        = [&](double a, double c) { return 0.5 * std::erf((a - c) / (sigma * std::sqrt(2.0))); };
    for (int row = 80; row < 120; ++row)
        for (int col = 80; col < 120; ++col)
            image(row, col) += float(flux * (cdf(col + 0.5, xc) - cdf(col - 0.5, xc))
                * (cdf(row + 0.5, yc) - cdf(row - 0.5, yc)));
    const auto s = BackgroundSky(image, xc, yc, 4 * sigma);
    ASSERT_TRUE(s.has_value());
    EXPECT_NEAR(s->sky, sky, 1e-3);
    const PhotomResult res = Photometry(image, xc, yc, 4 * sigma, s->sky, 1e9);
    const double inside = 1.0 - std::exp(-8.0); // fraction of the flux within 4 sigma
    EXPECT_NEAR(res.net / (flux * inside), 1.0, 0.005);
}

TEST(AverCircFlt, StarPixelInTheRing)
{
    // Ring of radius 6 round (20, 20): every pixel 10 above the sky, one
    // pixel ten times the median.
    ImageArray image = flat(41, 41, 110.0f);
    const ApertureWeights outer = PhotomMatrix(20, 20, 6, 41, 41);
    const ApertureWeights inner = PhotomMatrix(20, 20, 4, 41, 41);
    ApertureWeights ring = outer;
    double area = 0.0;
    for (int row = outer.box.row0; row < outer.box.row1; ++row)
        for (int col = outer.box.col0; col < outer.box.col1; ++col) {
            float& w = ring.w[std::size_t(row - outer.box.row0) * outer.box.width()
                + (col - outer.box.col0)];
            w -= inner.at(row, col);
            area += w;
        }
    image(20, 25) = 200.0f; // fully in the ring (weight 1)
    struct Row {
        const char* name;
        double cut;
        double expected;
    };
    const Row rows[] = {
        { "left_out_with_cut_100", 100.0, area * 10.0 },
        { "kept_with_a_wide_cut", 1000.0, area * 10.0 + 90.0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_NEAR(AverCircFlt(ring, image, 100.0, row.cut), row.expected, 1e-3);
    }
}

TEST(AverCircFlt, MedianNotAboveZeroGivesThePlainSum)
{
    // A pure-noise ring whose sky is estimated 2 too high: the median is
    // negative, and keeping only u <= 2 median would keep the low tail.
    std::mt19937 gen(7);
    std::normal_distribution<double> noise(0.0, 10.0);
    ImageArray image = ImageArray::zeros(201, 201);
    for (float& v : image.pixels)
        v = float(1000.0 + noise(gen));
    const ApertureWeights ring = PhotomMatrix(100, 100, 40, 201, 201);
    double plain = 0.0;
    for (int row = ring.box.row0; row < ring.box.row1; ++row)
        for (int col = ring.box.col0; col < ring.box.col1; ++col)
            plain += (image(row, col) - 1002.0) * ring.at(row, col);
    EXPECT_NEAR(AverCircFlt(ring, image, 1002.0, 100.0), plain, 1e-6 * std::fabs(plain));
}

TEST(AverCircFlt, NothingKeptGivesThePlainSum)
{
    // A cut of -100 % keeps only pixels at or below 0: none here.
    ImageArray image = flat(3, 10, 110.0f);
    ApertureWeights ring;
    ring.box = { 1, 2, 0, 10 };
    ring.w.assign(10, 0.5f);
    EXPECT_NEAR(AverCircFlt(ring, image, 100.0, -100.0), 10 * 0.5 * 10.0, 1e-9);
}

TEST(AverCircFlt, PixelsEqualToTheSkyCountInTheMedian)
{
    // An integer image: 40 % of the ring equals the sky, 50 % is 10 above,
    // 10 % is a star at 100 above. Dropping the pixels equal to the sky
    // would give a median of 10 and area x 10; with them the median is 10
    // still but their zeros pull the mean down to 5.56.
    ImageArray image = flat(21, 21, 100.0f);
    ApertureWeights ring;
    ring.box = { 0, 1, 0, 20 };
    ring.w.assign(20, 1.0f);
    for (int col = 0; col < 20; ++col)
        image(0, col) = col < 8 ? 100.0f : col < 18 ? 110.0f : 200.0f;
    EXPECT_NEAR(AverCircFlt(ring, image, 100.0, 100.0), 20.0 * (10.0 * 10.0 / 18.0), 1e-9);
}

TEST(AcfSettings, StartAndStepMustBeWholeNumbersOfAtLeastOne)
{
    struct Row {
        const char* name;
        QString start, step, ignore, cut;
        const char* named; // the setting named by the message, or nullptr
    };
    const Row rows[] = {
        { "defaults", "3", "2", "7", "100", nullptr },
        { "step_zero_would_never_end", "3", "0", "7", "100", "Radius steps (px)" },
        { "fractional_start", "2.5", "2", "7", "100", "Starting radius (px)" },
        { "start_zero", "0", "2", "7", "100", "Starting radius (px)" },
        { "cut_not_a_number", "3", "2", "7", "lots", "ACF cut (% above average)" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QString error;
        const auto s = AcfSettingsFromDefaults(
            { "5", "2", "1", "60000", row.start, row.step, row.ignore, row.cut }, &error);
        EXPECT_EQ(s.has_value(), row.named == nullptr);
        if (row.named) {
            EXPECT_TRUE(error.contains(row.named)) << error.toStdString();
        }
    }
}

// A star pixel at a given distance enters the curve at the ring that holds
// it; rings beyond the ignore radius, and the last, filter it out.
TEST(PhotometryACF, RadiiAndFilteredRings)
{
    const AcfSettings settings; // 3, 2, 7, 100
    struct Row {
        const char* name;
        int distance; // column offset of a star pixel from the centre
        int ring; // the radius whose ring holds it fully
        bool filtered;
    };
    const Row rows[] = {
        { "ring_5_plain", 4, 5, false },
        { "ring_7_plain", 6, 7, false },
        { "ring_9_filtered", 8, 9, true },
        { "ring_11_filtered", 10, 11, true },
        { "last_ring_12_filtered", 11, 12, true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A 1/rho coma (net per pixel 1000/rho) on a sky of 100.
        ImageArray image = flat(61, 61, 100.0f);
        for (int r = 0; r < 61; ++r)
            for (int c = 0; c < 61; ++c)
                image(r, c) += float(1000.0 / std::max(0.5, std::hypot(r - 30.0, c - 30.0)));
        const GrowthResult clean = PhotometryACF(image, 30.0, 30.0, 12, 100.0, 1e9, settings);
        image(30, 30 + row.distance) += 20000.0f;
        const GrowthResult star = PhotometryACF(image, 30.0, 30.0, 12, 100.0, 1e9, settings);
        ASSERT_TRUE(star.last.ok());
        std::vector<int> radii;
        for (const auto& [radius, point] : star.curve)
            radii.push_back(radius);
        EXPECT_EQ(radii, (std::vector<int> { 3, 5, 7, 9, 11, 12 }));
        const double change
            = star.curve.at(row.ring).magnitude - clean.curve.at(row.ring).magnitude;
        if (row.filtered)
            EXPECT_NEAR(change, 0.0, 0.01);
        else
            EXPECT_LT(change, -0.1);
    }
}

TEST(PhotometryACF, PlainCurveWithoutTheFilter)
{
    ImageArray image = flat(61, 61, 110.0f);
    image(30, 39) = 5000.0f;
    const GrowthResult g = PhotometryACF(image, 30.0, 30.0, 12, 100.0, 1e9, AcfSettings {}, false);
    ASSERT_TRUE(g.last.ok());
    EXPECT_EQ(g.curve.size(), 6u);
    // Each radius as one aperture.
    for (const auto& [radius, point] : g.curve) {
        const PhotomResult one = Photometry(image, 30.0, 30.0, radius, 100.0, 1e9);
        EXPECT_NEAR(point.magnitude, one.magnitude, 1e-5) << radius;
    }
}

TEST(PhotometryACF, Refusals)
{
    struct Row {
        const char* name;
        int r;
        float background;
        double sky;
        PhotomFailure failure;
        std::size_t stored; // radii in the curve afterwards
    };
    const Row rows[] = {
        { "two_radii_only", 5, 110.0f, 100.0, PhotomFailure::ApertureTooSmall, 0 },
        { "below_the_start", 2, 110.0f, 100.0, PhotomFailure::ApertureTooSmall, 0 },
        { "three_radii", 6, 110.0f, 100.0, PhotomFailure::None, 3 },
        { "sky_not_above_zero", 12, 0.0f, 0.0, PhotomFailure::NonPositive, 0 },
        { "net_not_above_zero", 12, 90.0f, 100.0, PhotomFailure::NonPositive, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ImageArray image = flat(61, 61, row.background);
        const GrowthResult g
            = PhotometryACF(image, 30.0, 30.0, row.r, row.sky, 1e9, AcfSettings {});
        EXPECT_EQ(g.last.failure, row.failure);
        EXPECT_EQ(g.curve.size(), row.stored);
    }
}

TEST(PhotometryACF, InnerRadiiWithoutNetLeaveTheCurve)
{
    ImageArray image = flat(61, 61, 100.0f);
    for (int r = 27; r <= 33; ++r)
        for (int c = 27; c <= 33; ++c)
            image(r, c) = 95.0f; // a dip in the middle
    for (int r = 0; r < 61; ++r)
        image(r, 40) = 400.0f; // light further out
    const GrowthResult g = PhotometryACF(image, 30.0, 30.0, 12, 100.0, 1e9, AcfSettings {}, false);
    ASSERT_TRUE(g.last.ok());
    EXPECT_FALSE(g.curve.count(3));
    EXPECT_TRUE(g.curve.count(12));
}

// The LT frame: isolated stars, each measured with its own sky against an
// exact-overlap sum over the same pixels.
TEST(Photometry, LtFrameAgainstExactOverlap)
{
    const FitsImageFile f = ReadFitsImage(testData("ccd/LT_RATCam_20120312_39_R100.fits"));
    ASSERT_EQ(f.status, FitsImageFile::Status::Image);
    const ImageArray& image = f.image;
    const double stars[][2] = { { 526.81, 386.12 }, { 280.14, 131.19 }, { 925.86, 210.83 },
        { 234.83, 803.86 }, { 569.00, 276.49 } };
    for (const auto& s : stars) {
        for (double r : { 6.0, 8.0, 12.0 }) {
            SCOPED_TRACE(testing::Message() << s[0] << "," << s[1] << " r=" << r);
            const auto bg = BackgroundSky(image, s[0], s[1], r);
            ASSERT_TRUE(bg.has_value());
            const PhotomResult res = Photometry(image, s[0], s[1], r, bg->sky, 1e12);
            ASSERT_TRUE(res.ok());
            double exact = 0.0;
            for (int row = int(s[1] - r - 2); row <= int(s[1] + r + 2); ++row)
                for (int col = int(s[0] - r - 2); col <= int(s[0] + r + 2); ++col)
                    exact += (image(row, col) - bg->sky) * exactArea(row, col, s[1], s[0], r);
            EXPECT_NEAR(res.net / exact, 1.0, 0.0005);
        }
    }
    // The brightest pixel with the default limit (the image maximum).
    const ImageStatistics st = ImageStats(image);
    const auto it = std::max_element(image.pixels.begin(), image.pixels.end());
    const int k = int(it - image.pixels.begin());
    const double x = k % image.cols, y = k / image.cols;
    const PhotomResult bright = Photometry(image, x, y, 6.0, st.sky, st.saturation);
    EXPECT_TRUE(bright.flag);
}
