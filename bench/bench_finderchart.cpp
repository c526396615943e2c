// The finder chart from catalogue answers already fetched: 5 000 APASS rows
// (the pickable stars) and 20 000 UCAC4 rows (the supplementary stars) of a
// 1-degree chart, in the service's layout (heading, dashes, fixed columns).
// Beside it, one WorldtoPix call, which builds the WCS from the header each
// time: what a star costs when it is projected on its own.
#include "imaging/skycoords.h"
#include "visual/finderchart.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <random>

namespace {

const QStringList kParams { "150.0", "20.0", "1.0", "18", "UCAC4", "150.0", "20.0", "C/2020 F3" };

QStringList answer(const char* heading, const char* dashes, int rows, bool apass, unsigned seed)
{
    QStringList lines { "#", "#   VizieR Astronomical Server (generated)", "", heading,
        "         \"deg\"        \"deg\"", dashes };
    std::mt19937 gen(seed);
    // A box a little larger than the chart, so some rows fall outside it.
    std::uniform_real_distribution<double> ra(149.4, 150.6), de(19.55, 20.45), mag(8.0, 19.0),
        bv(-0.2, 1.8);
    char line[128];
    for (int i = 0; i < rows; ++i) {
        if (apass)
            std::snprintf(line, sizeof line, "%8.6f %12.8f %+12.8f %6.3f %6.3f", 0.0001 * i,
                ra(gen), de(gen), bv(gen), mag(gen));
        else
            std::snprintf(line, sizeof line, "%8.6f %12.8f %+12.8f %6.3f", 0.0001 * i, ra(gen),
                de(gen), mag(gen));
        lines << QString::fromLatin1(line);
    }
    lines << ""
          << "#END#";
    return lines;
}

ChartRows cache()
{
    ChartRows rows;
    rows.rows = answer("_r       _RAJ2000     _DEJ2000     B-V    Vmag",
        "-------- ------------ ------------ ------ ------", 5000, true, 7);
    rows.ucacRows = answer("_r       _RAJ2000     _DEJ2000     f.mag",
        "-------- ------------ ------------ ------", 20000, false, 8);
    rows.mapparam = kParams;
    return rows;
}

void BM_GenerateMap(benchmark::State& state)
{
    const ChartRows rows = cache();
    qsizetype stars = 0;
    for (auto _ : state) {
        const ChartMap map = GenerateMap(kParams, rows);
        stars = map.pickable.size() + map.supplementary.size();
        benchmark::DoNotOptimize(stars);
    }
    state.counters["stars_on_chart"] = double(stars);
    state.counters["rows"] = 25000;
}
BENCHMARK(BM_GenerateMap)->Unit(benchmark::kMillisecond);

void BM_WorldtoPixPerStar(benchmark::State& state)
{
    const FitsHeader header = ChartHeader(150.0, 20.0, 1.0);
    double ra = 149.6;
    for (auto _ : state) {
        const auto p = WorldtoPix(header, ra, 20.1);
        benchmark::DoNotOptimize(p);
        ra = ra > 150.4 ? 149.6 : ra + 1e-4;
    }
}
BENCHMARK(BM_WorldtoPixPerStar)->Unit(benchmark::kMicrosecond);

void BM_SkyProjectionPerStar(benchmark::State& state)
{
    const auto projection = SkyProjection::FromHeader(ChartHeader(150.0, 20.0, 1.0));
    double ra = 149.6;
    for (auto _ : state) {
        const auto p = projection->toPixel(ra, 20.1);
        benchmark::DoNotOptimize(p);
        ra = ra > 150.4 ? 149.6 : ra + 1e-4;
    }
}
BENCHMARK(BM_SkyProjectionPerStar)->Unit(benchmark::kMicrosecond);

} // namespace
