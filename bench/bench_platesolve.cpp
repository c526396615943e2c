// Plate solving with astrometry.net: the 1 x 0.75 degree synthetic frame
// (stars of the installed Tycho-2 index files through a known TAN
// projection, Gaussian stars on a noisy sky) solved with scale and place
// hints, with the scale hint only, and as an x/y list. Each run is a whole
// solve-field process, as the CCD window starts it.
#include "imaging/platesolver.h"
#include "support/fitswriter.h"
#include "support/indexsky.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <fitsio.h>

namespace {

constexpr int kCols = 1200, kRows = 900;
constexpr double kScale = 3.0;
constexpr double kRa = 150.2, kDe = 30.4;

struct Frame {
    QTemporaryDir dir;
    QString image, xyList;
    bool ok = false;
    Frame()
    {
        const TanFrame t = TanFrame::Make(kRa, kDe, kScale, 23.0, false, kCols, kRows);
        const QList<FrameStar> stars = StarsOnFrame(t, IndexStars(kRa, kDe, 1.0), 12.0);
        image = dir.filePath("frame.fits");
        xyList = dir.filePath("stars.xyls");
        ok = stars.size() >= 10
            && WriteFitsImage(image, FLOAT_IMG, { kCols, kRows }, RenderFrame(t, stars, 10.0, 7))
            && WriteXyList(xyList, stars);
    }
};

const Frame& frame()
{
    static const Frame f;
    return f;
}

void solve(benchmark::State& state, bool place, bool xyList)
{
    const QString why = SolverUnavailable();
    if (!why.isEmpty() || !frame().ok) {
        state.SkipWithError(qPrintable(why.isEmpty() ? QStringLiteral("no synthetic frame") : why));
        return;
    }
    SolveRequest request;
    request.framePath = xyList ? frame().xyList : frame().image;
    request.xyList = xyList;
    request.width = kCols;
    request.height = kRows;
    request.timeLimitSeconds = 120;
    request.hints.scaleArcsec = kScale * 1.1;
    if (place) {
        request.hints.centre = SkyPoint { kRa + 0.3, kDe - 0.2 };
        request.hints.radiusDeg = 3.0;
    }
    AstrometryNetSolver solver;
    for (auto _ : state) {
        const SolveOutcome out = solver.solve(request, {});
        if (!out.solved()) {
            state.SkipWithError("not solved");
            return;
        }
        benchmark::DoNotOptimize(out.solution.size());
    }
}

void BM_SolveImageWithHints(benchmark::State& state)
{
    solve(state, true, false);
}
void BM_SolveImageScaleOnly(benchmark::State& state)
{
    solve(state, false, false);
}
void BM_SolveXyListWithHints(benchmark::State& state)
{
    solve(state, true, true);
}

} // namespace

BENCHMARK(BM_SolveImageWithHints)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_SolveImageScaleOnly)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_SolveXyListWithHints)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(3);
