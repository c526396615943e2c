/*
 * Compares ImageStats, Percentiles and RankValues with slow, plain calculations that work from the
 * sorted finite pixels. The helper reference gives the expected percentiles, maximum and sky mean,
 * and blockMean repeats the order of summation so that the sky can be compared to the last bit.
 * Inputs run from a single pixel to about a million, on both sides of the size at which the
 * histogram pass starts. The generators have fixed seeds, so a failing case can be repeated.
 */
#include "imaging/fitsread.h"
#include "imaging/imagestats.h"
#include "support/percentile.h"
#include "support/workdir.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace {

// Needs at least one value and no NaN or infinity. The sky is the mean of the values up to and
// including the 60th percentile: for 1, 2, 3 that threshold is 2.2, so the sky is 1.5. The
// smallest value never lies above the threshold, which keeps n from being 0.
ImageStatistics reference(const std::vector<double>& finite)
{
    ImageStatistics s;
    const double threshold = SortedPercentile(finite, 60);
    double sum = 0;
    int n = 0;
    for (double v : finite)
        if (v <= threshold) {
            sum += v;
            ++n;
        }
    s.sky = sum / n;
    s.saturation = *std::max_element(finite.begin(), finite.end());
    s.dmin = SortedPercentile(finite, 5);
    s.dmax = SortedPercentile(finite, 99);
    s.median = SortedPercentile(finite, 50);
    return s;
}

// The sky mean as the statistics define it to the last bit: the finite
// pixels not above the threshold summed in float over blocks of 1024 pixels
// in pixel order, the block sums then added in double in block order.
double blockMean(const std::vector<float>& v, double threshold)
{
    double total = 0.0;
    std::size_t n = 0;
    // Blocks are cut by position over all pixels, blanks included, so a NaN does not push later
    // pixels into another block. With 2500 pixels the blocks start at 0, 1024 and 2048, and the
    // last holds 452.
    for (std::size_t b = 0; b < v.size(); b += 1024) {
        float sum = 0.0f;
        for (std::size_t k = b; k < std::min(v.size(), b + 1024); ++k)
            if (std::isfinite(v[k]) && double(v[k]) <= threshold) {
                // Float addition rounds at each step, so the result depends on the order; another
                // order or block size would change the last bits.
                sum += v[k];
                ++n;
            }
        total += sum;
    }
    return total / double(n);
}

// The caller must pass exactly rows * cols values, in row order; the sizes are not compared here.
ImageArray arrayOf(int rows, int cols, const std::vector<float>& v)
{
    ImageArray a;
    a.rows = rows;
    a.cols = cols;
    a.pixels.assign(v.begin(), v.end());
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
    // Percentiles interpolate linearly at rank p / 100 * (n - 1). For 4 and 2 the 5th is 2 + 0.05
    // * 2 = 2.1 and the 60th is 3.2, so only the 2 counts for the sky. Without a finite pixel all
    // five numbers are 0.
    struct {
        const char* name;
        std::vector<float> values;
        // The five numbers stand in the order sky, saturation, dmin, dmax, median.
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
    // One bright pixel among 77100 sets the saturation to 65535 but hardly moves the percentiles.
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
    const std::vector<float> v { 50, 20, 30, 40, 10 };
    // The answers follow the order of the requests, repeats included. 37.5 % of the way through
    // five values is rank 0.375 * 4 = 1.5, halfway between 20 and 30.
    const auto q = Percentiles(v, { 100, 25, 0, 37.5, 25 });
    EXPECT_DOUBLE_EQ(q[0], 50);
    EXPECT_DOUBLE_EQ(q[1], 20);
    EXPECT_DOUBLE_EQ(q[2], 10);
    EXPECT_DOUBLE_EQ(q[3], 25);
    EXPECT_DOUBLE_EQ(q[4], 20);
}

// Large inputs go through the histogram pass: ranks that fall in one bin, in
// neighbouring bins, at the ends, and values of both signs with blanks.
TEST(ImageStats, RankSelectionOnLargeInputsAgainstFullSort)
{
    // The cases share this generator, so adding or moving one changes the values drawn for those
    // after it.
    std::mt19937 gen(99);
    struct {
        const char* name;
        std::function<float()> draw;
    } cases[] = {
        { "narrow_sky", [&] { return std::normal_distribution<float>(1000, 0.01f)(gen); } },
        { "both_signs", [&] { return std::uniform_real_distribution<float>(-1e4f, 1e4f)(gen); } },
        { "integers_with_ties",
            [&] { return float(std::uniform_int_distribution<int>(0, 9)(gen)); } },
        { "wide_range",
            [&] { return std::exp(std::uniform_real_distribution<float>(-30, 30)(gen)); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> v(200003);
        for (float& x : v)
            x = c.draw();
        // One NaN and one infinity leave 200001 of the 200003 values, so rank 200000 below is the
        // maximum and rank 100000 the median.
        v[17] = NAN;
        v[18] = -INFINITY;
        std::vector<double> finite;
        for (float x : v)
            if (std::isfinite(x))
                finite.push_back(x);
        std::vector<double> sorted = finite;
        std::sort(sorted.begin(), sorted.end());
        // Neighbouring ranks, both ends and no sorted order, so the results must be put back in
        // the order asked for.
        const std::vector<std::size_t> ranks { 0, 1, 100000, 100001, 5, 200000, 199999 };
        const auto got = RankValues(v.data(), v.size(), finite.size(), ranks);
        for (std::size_t i = 0; i < ranks.size(); ++i)
            EXPECT_EQ(got[i], sorted[ranks[i]]) << "rank " << ranks[i];
        for (double p : { 5.0, 50.0, 60.0, 99.0 })
            EXPECT_DOUBLE_EQ(Percentiles(v, { p })[0], SortedPercentile(finite, p)) << p;
    }
}

// Property: on random images of odd sizes, on both sides of the size where
// the histogram pass starts, with ties, blanks and both signs, ImageStats
// gives exactly the percentiles of a full sort with linear interpolation,
// the exact maximum, and the sky mean of the same pixels (infinite pixels
// left out like NaN).
TEST(ImageStats, SameNumbersAsAFullSortOnRandomImages)
{
    enum class Draw { Sky, FewLevels, BothSigns, Saturated };
    struct {
        const char* name;
        int rows, cols;
        Draw draw;
        double blankFraction; // NaN pixels
        bool infinities;
    } cases[] = {
        { "1x1", 1, 1, Draw::Sky, 0.0, false },
        { "3x5_ties", 3, 5, Draw::FewLevels, 0.0, false },
        { "7x9_nan", 7, 9, Draw::Sky, 0.2, false },
        { "31x33_both_signs", 31, 33, Draw::BothSigns, 0.05, false },
        { "101x99_ties_nan", 101, 99, Draw::FewLevels, 0.1, false },
        { "255x257_direct_path", 255, 257, Draw::Sky, 0.01, false },
        { "257x259_histogram_path", 257, 259, Draw::Sky, 0.01, false },
        { "259x257_ties_histogram", 259, 257, Draw::FewLevels, 0.0, false },
        { "513x511_saturated", 513, 511, Draw::Saturated, 0.001, false },
        { "301x303_both_signs_inf", 301, 303, Draw::BothSigns, 0.02, true },
        { "1001x1003_sky", 1001, 1003, Draw::Sky, 0.003, false },
    };
    std::mt19937 gen(20261216);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case: a normal_distribution may hold back a spare value between
        // calls, which would otherwise pass into the next case.
        std::normal_distribution<float> sky(1200.0f, 35.0f);
        std::uniform_int_distribution<int> level(0, 6);
        std::uniform_real_distribution<float> wide(-5e3f, 5e3f);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        std::vector<float> v(std::size_t(c.rows) * std::size_t(c.cols));
        for (float& x : v) {
            switch (c.draw) {
            case Draw::Sky:
                x = sky(gen);
                break;
            case Draw::FewLevels:
                // Seven levels from 100 to 101.5 in steps of 0.25, all exact in float, so ties are
                // true ties.
                x = 100.0f + 0.25f * float(level(gen));
                break;
            case Draw::BothSigns:
                x = wide(gen);
                break;
            case Draw::Saturated:
                // About 2 % of the pixels are saturated, more than the 1 % above the 99th
                // percentile, so dmax lands on 65535 as well.
                x = u(gen) < 0.02 ? 65535.0f : sky(gen);
                break;
            }
            if (u(gen) < c.blankFraction)
                x = NAN;
        }
        if (c.infinities) {
            // Set after the loop, so that no random blank can overwrite them.
            v[3] = INFINITY;
            v[v.size() / 2] = -INFINITY;
        }
        std::vector<double> finite;
        for (float x : v)
            if (std::isfinite(x))
                finite.push_back(x);
        ASSERT_FALSE(finite.empty());
        const ImageStatistics want = reference(finite);
        const ImageStatistics got = ImageStats(arrayOf(c.rows, c.cols, v));
        // Percentiles and maximum are compared without tolerance: a histogram that returned the
        // middle of a bin instead of a pixel value would fail.
        EXPECT_EQ(got.dmin, want.dmin);
        EXPECT_EQ(got.median, want.median);
        EXPECT_EQ(got.dmax, want.dmax);
        EXPECT_EQ(got.saturation, want.saturation);
        // The sky is a mean of float pixels, summed in float blocks: float precision.
        EXPECT_NEAR(got.sky, want.sky, 1e-6 * std::max(1.0, std::fabs(want.sky)));
        // Stricter than the comparison above: a sum taken in another order passes there but fails
        // here.
        EXPECT_EQ(got.sky, blockMean(v, SortedPercentile(finite, 60)));
        for (double p : { 0.0, 5.0, 37.5, 50.0, 60.0, 99.0, 100.0 })
            EXPECT_EQ(Percentiles(v, { p })[0], SortedPercentile(finite, p)) << p;
    }
}
