// Cost of the orbit solver on each of its branches.
#include "orbcore/orbcore.h"

#include <benchmark/benchmark.h>

namespace {

// One call per iteration; the time since perihelion steps through a range so
// that every call solves a different anomaly.
void runTruear(benchmark::State& state, double q, double e, double from, double to)
{
    const int steps = 997;
    const double step = (to - from) / steps;
    int i = 0;
    for (auto _ : state) {
        const double t = from + step * i;
        i = i + 1 == steps ? 0 : i + 1;
        benchmark::DoNotOptimize(orbcore::truear(q, e, t, 186.5, 334.6, 11.8));
    }
}

void TruearEllipse(benchmark::State& state)
{
    runTruear(state, 0.3396, 0.8469, -600, 600);
}
void TruearEllipseNearLimit(benchmark::State& state)
{
    // e just below the series: the range where the plain Newton start stalls.
    runTruear(state, 1.0, 0.99989, -2e5, 2e5);
}
void TruearNearParabolic(benchmark::State& state)
{
    runTruear(state, 1.2, 1.0004, -600, 600);
}
void TruearParabola(benchmark::State& state)
{
    runTruear(state, 1.2, 1.0, -600, 600);
}
void TruearHyperbola(benchmark::State& state)
{
    runTruear(state, 2.1, 1.05, -600, 600);
}
void TruearHyperbolaLargeE(benchmark::State& state)
{
    runTruear(state, 0.255, 1.2, -2e4, 2e4);
}

} // namespace

BENCHMARK(TruearEllipse);
BENCHMARK(TruearEllipseNearLimit);
BENCHMARK(TruearNearParabolic);
BENCHMARK(TruearParabola);
BENCHMARK(TruearHyperbola);
BENCHMARK(TruearHyperbolaLargeE);
