// Reading comparison stars from a local APASS copy: one zone file of
// 2 million lines scanned for the stars of a half-degree image.
#include "imaging/skycoords.h"
#include "stars/stardata.h"
#include "stars/zonecatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>
#include <random>

namespace {

constexpr int kLines = 2000000;

// A complete local catalogue whose zone +15..+20 degrees holds 2 million
// records spread over all right ascensions; the other zones are empty.
QString catalogueDir()
{
    // Both statics outlive the call, so the files are written once per process however often the
    // library re-enters the benchmark, and the folder goes when dir is destroyed at exit. An empty
    // path means not built yet.
    static std::unique_ptr<QTemporaryDir> dir;
    static QString path;
    if (!path.isEmpty())
        return path;
    dir = std::make_unique<QTemporaryDir>();
    path = dir->path() + "/16-olvekdr10/";
    QDir().mkpath(path);
    // Zone k starts at 5k degrees: k = 3 is +15..+20, and -18..17 spans pole to pole in 36 files.
    for (int k = -18; k <= 17; ++k) {
        QFile f(path + ZoneFileName(k));
        if (!f.open(QIODevice::WriteOnly))
            return path = QString();
        if (k != 3)
            continue;
        // The fixed seed repeats the same random sequence on each run, which keeps timings
        // comparable.
        std::mt19937 gen(11);
        std::uniform_real_distribution<double> ra(0.0, 360.0), de(15.0, 20.0), mag(10.0, 17.0);
        QByteArray block;
        char line[160];
        for (int i = 0; i < kLines; ++i) {
            const double v = mag(gen);
            // A record takes 65 characters at most, so it is never cut and n is its true length.
            const int n
                = std::snprintf(line, sizeof line, "%d %.6f %.6f %.3f %.3f %.3f %.3f %.3f\n",
                    20000000 + i, ra(gen), de(gen), v + 0.6, v, v + 0.3, v - 0.2, v - 0.35);
            block.append(line, n);
            // Writing out after about 4 MiB keeps the block small instead of holding all records
            // in memory.
            if (block.size() > (1 << 22)) {
                f.write(block);
                block.clear();
            }
        }
        // Writes the remainder below the threshold; f closes at the end of this pass.
        f.write(block);
    }
    return path;
}

void BM_GetLocalApass(benchmark::State& state)
{
    const QString dir = catalogueDir();
    if (dir.isEmpty()) {
        state.SkipWithError("cannot write the zone files");
        return;
    }
    // The only zone file with content, so its size stands for the whole input.
    const qint64 bytes = QFileInfo(dir + ZoneFileName(3)).size();
    // A 0.5-degree image of 2000 x 2000 pixels centred at RA 180, Dec 17.5.
    const FitsHeader header(QStringList { FitsHeader::stringCard("CTYPE1", "RA---TAN"),
        FitsHeader::stringCard("CTYPE2", "DEC--TAN"), FitsHeader::numberCard("CRVAL1", 180.0),
        FitsHeader::numberCard("CRVAL2", 17.5), FitsHeader::numberCard("CRPIX1", 1000),
        FitsHeader::numberCard("CRPIX2", 1000), FitsHeader::numberCard("CDELT1", -0.00025),
        FitsHeader::numberCard("CDELT2", 0.00025) });
    const auto projection = SkyProjection::FromHeader(header);
    const auto geometry = StarFieldOf(header, *projection, 0.0);
    std::size_t found = 0;
    for (auto _ : state) {
        // A fresh selection each pass keeps the star count that of a single read.
        StarSelection out;
        GetLocalApass(dir, 1, *projection, *geometry, 18.0, out);
        found = std::size_t(out.stars.size());
        benchmark::DoNotOptimize(out.stars.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes);
    state.counters["stars"] = double(found);
}
// Wall time also covers work done on other threads, which the main thread's CPU time would miss.
BENCHMARK(BM_GetLocalApass)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace
