/*
 * Checks the image statistics and the percentile routine against results that are easy to verify
 * by hand or by brute force. Small arrays are compared with worked values, while a random image
 * and a real frame go through a slow reference that sorts all the pixels. The reference accepts
 * finite values only, so blank pixels are covered by the worked cases alone. Both routes end in
 * one comparison with an absolute tolerance.
 */
#include "ccd/fitsread.h"
#include "ccd/imagestats.h"
#include "support/workdir.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <random>

namespace {

// Straightforward reference: full sort, linear interpolation at p/100*(n-1).
double sortedPercentile(std::vector<double> v, double p)
{
    // v is a copy, so the caller's order is untouched. It must hold at least one value, because
    // size() - 1 would wrap round on an empty vector.
    std::sort(v.begin(), v.end());
    const double pos = p / 100.0 * double(v.size() - 1);
    const std::size_t k = std::size_t(std::floor(pos));
    // At p = 100, or with a single value, k is the last index and has no right-hand neighbour to
    // interpolate with.
    if (k + 1 >= v.size())
        return v.back();
    return v[k] + (v[k + 1] - v[k]) * (pos - double(k));
}

ImageStatistics reference(const std::vector<double>& finite)
{
    ImageStatistics s;
    // The smallest value never exceeds the threshold, so n ends at 1 or more. For 2 and 4 the
    // threshold is 3.2, which leaves only 2 and a sky of 2.
    const double threshold = sortedPercentile(finite, 60);
    double sum = 0;
    int n = 0;
    for (double v : finite)
        if (v <= threshold) {
            sum += v;
            ++n;
        }
    s.sky = sum / n;
    s.saturation = *std::max_element(finite.begin(), finite.end());
    s.dmin = sortedPercentile(finite, 5);
    s.dmax = sortedPercentile(finite, 99);
    s.median = sortedPercentile(finite, 50);
    return s;
}

ImageArray arrayOf(int rows, int cols, const std::vector<float>& v)
{
    // Nothing here checks that v holds rows * cols values; the caller must see to it.
    ImageArray a;
    a.rows = rows;
    a.cols = cols;
    a.pixels = v;
    return a;
}

void expectStats(const ImageStatistics& got, const ImageStatistics& want, double tol)
{
    EXPECT_NEAR(got.sky, want.sky, tol);
    EXPECT_NEAR(got.saturation, want.saturation, tol);
    EXPECT_NEAR(got.dmin, want.dmin, tol);
    EXPECT_NEAR(got.dmax, want.dmax, tol);
    EXPECT_NEAR(got.median, want.median, tol);
}

} // namespace

TEST(ImageStats, SmallArraysAgainstWorkedValues)
{
    struct {
        const char* name;
        std::vector<float> values;
        // The initialisers run sky, saturation, dmin, dmax, median. With the NANs removed, 1, 2, 3
        // have a 60th percentile of 2.2, so sky is the mean of 1 and 2. An array with no finite
        // value must give zeros, not NaN.
        ImageStatistics want;
    } cases[] = {
        // 0..9: 5th = 0.45, median 4.5, 60th = 5.4 -> sky = mean(0..5) = 2.5, 99th = 8.91
        { "ten_values", { 9, 3, 0, 7, 1, 8, 2, 6, 5, 4 }, { 2.5, 9, 0.45, 8.91, 4.5 } },
        { "one_value", { 7 }, { 7, 7, 7, 7, 7 } },
        { "two_values", { 4, 2 }, { 2, 4, 2.1, 3.98, 3 } },
        { "ties", { 5, 5, 5, 5 }, { 5, 5, 5, 5, 5 } },
        { "nan_blanks_left_out", { NAN, 1, 2, NAN, 3 }, { 1.5, 3, 1.1, 2.98, 2 } },
        { "blank_chart", std::vector<float>(12, 0.0f), { 0, 0, 0, 0, 0 } },
        { "all_nan", { NAN, NAN }, { 0, 0, 0, 0, 0 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectStats(ImageStats(arrayOf(1, int(c.values.size()), c.values)), c.want, 1e-6);
    }
}

TEST(ImageStats, RandomImageAgainstFullSort)
{
    std::mt19937 gen(12345);
    std::lognormal_distribution<float> sky(5.0f, 0.3f);
    std::vector<float> v(300 * 257);
    for (float& x : v)
        x = sky(gen);
    // One pixel far above the rest fixes the expected saturation, while it barely moves the
    // percentiles of 77100 values.
    v[1000] = 65535.0f;
    const ImageStatistics got = ImageStats(arrayOf(300, 257, v));
    expectStats(got, reference(std::vector<double>(v.begin(), v.end())), 1e-3);
}

TEST(ImageStats, RealFrameAgainstFullSort)
{
    const FitsImageFile f = ReadFitsImage(testData("ccd/LT_RATCam_20120312_39_R100.fits"));
    ASSERT_EQ(f.status, FitsImageFile::Status::Image);
    const ImageStatistics got = ImageStats(f.image);
    const ImageStatistics want
        = reference(std::vector<double>(f.image.pixels.begin(), f.image.pixels.end()));
    expectStats(got, want, 1e-3);
    // The pipeline's own background estimate for this frame is 119.25 counts.
    EXPECT_NEAR(got.median, 119.25, 2.0);
}

TEST(ImageStats, PercentilesInAnyOrderOfRequests)
{
    std::vector<float> v { 10, 20, 30, 40, 50 };
    // With five values, 37.5 falls at position 1.5, halfway between 20 and 30. The repeated 25
    // must fill two slots, so that results stay aligned with requests.
    const auto q = Percentiles(v, { 0, 25, 25, 37.5, 100 });
    EXPECT_DOUBLE_EQ(q[0], 10);
    EXPECT_DOUBLE_EQ(q[1], 20);
    EXPECT_DOUBLE_EQ(q[2], 20);
    EXPECT_DOUBLE_EQ(q[3], 25);
    EXPECT_DOUBLE_EQ(q[4], 50);
}
