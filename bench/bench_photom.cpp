// Aperture photometry on a 6000 x 4000 frame: a comet's growth curve with
// its sky, and 50 stars each with centroid, sky and one aperture.
#include "ccd/centroid.h"
#include "ccd/photometry.h"
#include "ccd/skybackground.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

namespace {

// Sky 1000 with noise sigma 10, a 1/rho coma at (3000.3, 2000.7) and 50
// Gaussian stars (sigma 1.5) on a grid.
const ImageArray& frame()
{
    // Built once, on the first call, and shared by the benchmarks, which fetch it before their
    // loops so that its making is not timed. The fixed seed gives the same noise in each run.
    static const ImageArray image = [] {
        ImageArray a = ImageArray::zeros(4000, 6000);
        std::mt19937 gen(3);
        std::normal_distribution<float> noise(1000.0f, 10.0f);
        for (float& v : a.pixels)
            v = noise(gen);
        // The coma is added only in a 400 x 400 box, well beyond the radius of 60 measured below.
        // The floor of 0.5 on the distance caps the peak: pixel (3000, 2001) lies 0.42 away and
        // gets 4000.
        for (int row = 1800; row < 2200; ++row)
            for (int col = 2800; col < 3200; ++col)
                a(row, col)
                    += float(2000.0 / std::max(0.5, std::hypot(col - 3000.3, row - 2000.7)));
        for (int i = 0; i < 50; ++i) {
            // Ten stars to a row, five rows: i = 23 lands at (630.4, 700.6), far from the coma.
            const double xc = 300.4 + 110.0 * (i % 10), yc = 400.6 + 150.0 * (i / 10);
            for (int row = int(yc) - 8; row <= int(yc) + 8; ++row)
                for (int col = int(xc) - 8; col <= int(xc) + 8; ++col)
                    a(row, col) += float(
                        5000.0 * std::exp(-(std::pow(col - xc, 2) + std::pow(row - yc, 2)) / 4.5));
        }
        return a;
    }();
    return image;
}

void GrowthCurveWithSky(benchmark::State& state)
{
    const ImageArray& image = frame();
    const AcfSettings settings { 3, 2, 7.0, 100.0 };
    for (auto _ : state) {
        const auto sky = BackgroundSky(image, 3000.3, 2000.7, 60);
        const GrowthResult g = PhotometryACF(image, 3000.3, 2000.7, 60, sky->sky, 1e9, settings);
        benchmark::DoNotOptimize(g.last.magnitude);
    }
}
BENCHMARK(GrowthCurveWithSky)->Unit(benchmark::kMillisecond);

// The two parts of the growth curve apart.
void SkyRadius60(benchmark::State& state)
{
    const ImageArray& image = frame();
    for (auto _ : state)
        benchmark::DoNotOptimize(BackgroundSky(image, 3000.3, 2000.7, 60)->sky);
}
BENCHMARK(SkyRadius60)->Unit(benchmark::kMillisecond);

void GrowthCurveOnly(benchmark::State& state)
{
    const ImageArray& image = frame();
    // The frame's known sky level, 1000, stands in for the BackgroundSky result, which keeps the
    // sky's cost out of this figure.
    for (auto _ : state)
        benchmark::DoNotOptimize(
            PhotometryACF(image, 3000.3, 2000.7, 60, 1000.0, 1e9, AcfSettings {}).last.magnitude);
}
BENCHMARK(GrowthCurveOnly)->Unit(benchmark::kMillisecond);

void FiftyStars(benchmark::State& state)
{
    const ImageArray& image = frame();
    for (auto _ : state) {
        double total = 0.0;
        for (int i = 0; i < 50; ++i) {
            // Starts 0.6 pixel off the true centre on both axes, so Centroid has an offset to
            // find; its result then places both the sky and the aperture.
            const double x = 301.0 + 110.0 * (i % 10), y = 400.0 + 150.0 * (i / 10);
            const PixelPoint c = Centroid(image, x, y, 1000.0, 18.0);
            const auto sky = BackgroundSky(image, c.x, c.y, 8);
            total += Photometry(image, c.x, c.y, 8, sky->sky, 1e9).magnitude;
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(FiftyStars)->Unit(benchmark::kMillisecond);

} // namespace
