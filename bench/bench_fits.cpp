// Loading a 6000 x 4000 32-bit float FITS image and computing its display
// statistics, as the CCD window does after "Open FITS Image". Times are
// wall-clock; CPU is the whole process (the statistics run on every core).
#include "imaging/fitsread.h"
#include "imaging/imagestats.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fitsio.h>
#include <memory>
#include <random>
#include <vector>

namespace {

// Writes the test image once: a sky of about 1000 counts with noise and a
// sprinkling of stars.
QString largeImagePath()
{
    static std::unique_ptr<QTemporaryDir> dir;
    static QString path;
    if (!path.isEmpty())
        return path;
    dir = std::make_unique<QTemporaryDir>();
    path = dir->filePath("large.fits");
    const long cols = 6000, rows = 4000;
    std::vector<float> v(std::size_t(cols * rows));
    std::mt19937 gen(7);
    std::normal_distribution<float> sky(1000.0f, 30.0f);
    for (float& x : v)
        x = sky(gen);
    std::uniform_int_distribution<std::size_t> where(0, v.size() - 1);
    for (int i = 0; i < 20000; ++i)
        v[where(gen)] += 20000.0f;
    fitsfile* f = nullptr;
    int status = 0;
    long axes[2] = { cols, rows };
    const QByteArray name = QFile::encodeName(path);
    fits_create_diskfile(&f, name.constData(), &status);
    fits_create_img(f, FLOAT_IMG, 2, axes, &status);
    fits_write_img(f, TFLOAT, 1, LONGLONG(v.size()), v.data(), &status);
    fits_close_file(f, &status);
    if (status != 0)
        path.clear();
    return path;
}

void BM_LoadAndStats(benchmark::State& state)
{
    const QString path = largeImagePath();
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the test image");
        return;
    }
    for (auto _ : state) {
        const FitsImageFile f = ReadFitsImage(path);
        const ImageStatistics s = ImageStats(f.image);
        benchmark::DoNotOptimize(s);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 6000 * 4000 * 4);
}
BENCHMARK(BM_LoadAndStats)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->MinTime(2.0);

void BM_LoadOnly(benchmark::State& state)
{
    const QString path = largeImagePath();
    for (auto _ : state) {
        const FitsImageFile f = ReadFitsImage(path);
        benchmark::DoNotOptimize(f.image.pixels.data());
    }
}
BENCHMARK(BM_LoadOnly)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

void BM_StatsOnly(benchmark::State& state)
{
    const FitsImageFile f = ReadFitsImage(largeImagePath());
    for (auto _ : state) {
        const ImageStatistics s = ImageStats(f.image);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_StatsOnly)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace
