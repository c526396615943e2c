// The light-curve analyzer's computation: one redraw of a 20 000-line local
// file (rows with positions, filter, point series, the curves of the stored
// and two fitted formulas, limits) followed by the fit, and the fit with
// observer offsets on 20 000 rows of 300 observers. The redraw runs on 1
// and on 2 threads; its times are wall-clock times and its CPU column counts
// every thread of the process.
#include "analysis/analyzerstate.h"
#include "poolthreads.h"
#include "records/obsfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

QByteArray benchFile(const char* relative)
{
    QFile file(QStringLiteral(OLVEK_BENCH_DATA "/") + QString::fromLatin1(relative));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "missing benchmark data: %s\n", qUtf8Printable(file.fileName()));
        std::exit(1);
    }
    return file.readAll();
}

// The real NEOWISE records over and over, their dates spread evenly from
// 200 days before to 200 days after perihelion (2020 July 4).
QStringList neowiseLines(int count)
{
    const QStringList real = SplitLines(
        QString::fromUtf8(benchFile("records/C2020F3_NEOWISE_COBS_export_2020-07-10.dat")));
    const QDate t(2020, 7, 4);
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i) {
        QString line = real[i % real.size()];
        const double offset = -200.0 + 400.0 * i / count;
        const QDate day = t.addDays(static_cast<qint64>(std::floor(offset)));
        const int fraction = static_cast<int>((offset - std::floor(offset)) * 100);
        line.replace(11, 13,
            day.toString(QStringLiteral("yyyy MM dd"))
                + QStringLiteral(".%1").arg(fraction, 2, 10, QChar(u'0')));
        lines.append(line + u'\n');
    }
    return lines;
}

class WorkDir {
public:
    WorkDir()
        : previous_(QDir::currentPath())
    {
        QDir::setCurrent(dir_.path());
        QDir().mkpath(QStringLiteral("config-files"));
        QFile file(QStringLiteral("config-files/Elements.txt"));
        file.open(QIODevice::WriteOnly);
        file.write(benchFile("records/Elements.txt"));
    }
    ~WorkDir() { QDir::setCurrent(previous_); }

private:
    QTemporaryDir dir_;
    QString previous_;
};

void BM_RedrawAndFit(benchmark::State& state)
{
    const PoolThreads pool(state.range(0));
    WorkDir work;
    AnalyzerState analyzer;
    analyzer.entry.LoadComet(QStringLiteral("C/2020 F3"));
    analyzer.settings[kAsymmetry] = 1;
    RedrawInput in;
    in.lines = neowiseLines(20000);
    in.newData = true;
    analyzer.redraw(in);
    // The two fitted formulas as additional formulas, as after "Analyse".
    const auto limits = getranges(analyzer.rows, kAxisDate);
    const AnalysisResult fitted = analyzer.analyse({ kAxisDate, limits->from, limits->to });
    for (const FitResult& fit : fitted.fits)
        in.additional += FitResultText(fit).join(u'\n') + u'\n';
    in.newData = false;
    in.fields = *limits;
    qsizetype points = 0;
    for (auto _ : state) {
        const RedrawOutcome out = analyzer.redraw(in);
        const AnalysisResult fit = analyzer.analyse({ kAxisDate, limits->from, limits->to });
        points = 0;
        for (const ModelCurve& c : out.curves)
            points += c.x.size();
        benchmark::DoNotOptimize(fit.fits.size());
    }
    state.counters["rows"] = static_cast<double>(analyzer.rows.size());
    state.counters["included"] = static_cast<double>(analyzer.included.size());
    state.counters["curve_points"] = static_cast<double>(points);
}
BENCHMARK(BM_RedrawAndFit)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_ObserverOffsetFit(benchmark::State& state)
{
    AnalysisRows rows;
    rows.reserve(20000);
    for (int i = 0; i < 20000; ++i) {
        AnalysisRow row;
        row.r = 0.3 + 2.7 * i / 20000.0;
        row.logr = std::log10(row.r);
        row.days = i / 50.0 - 200.0;
        const int observer = (i * 7919) % 300;
        row.observer = QStringLiteral("O%1").arg(observer, 3, 10, QChar(u'0'));
        row.mag = 6.0 + 10.0 * row.logr + (observer % 11 - 5) * 0.1 + ((i * 37) % 17 - 8) * 0.02;
        rows << row;
    }
    AnalysisSettings settings = InitialSettings();
    settings[kObserverOffsets] = 1;
    settings[kOffsetMinimum] = 10;
    int offsets = 0;
    for (auto _ : state) {
        const AnalysisResult got = Analysis(rows, settings);
        offsets = got.fits.isEmpty() ? 0 : static_cast<int>(got.fits[0].offsets.size());
        benchmark::DoNotOptimize(offsets);
    }
    state.counters["observers"] = offsets;
}
BENCHMARK(BM_ObserverOffsetFit)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The redraw's parts on the same 20 000 lines: 0 rows (decoding and one
// position per line), 1 filter, 2 point series on a "Date" axis, 3 numeric
// limits, 4 three model curves over 400 days, 5 the asymmetric fit.
void BM_RedrawParts(benchmark::State& state)
{
    WorkDir work;
    comet entry;
    entry.LoadComet(QStringLiteral("C/2020 F3"));
    const QStringList lines = neowiseLines(20000);
    const SortResult sorted = sort(lines, entry, true, {}, {});
    const auto limits = getranges(sorted.rows, kAxisDate);
    const FormulaList formulas = { { 7.5, 5.2, -9999, 9999, "-" }, { 7.5, 5.2, -9999, 0, "--" },
        { 7.5, 5.2, 0, 9999, "--" } };
    AnalysisSettings asymmetric = InitialSettings();
    asymmetric[kAsymmetry] = 1;
    const char* names[] = { "rows", "filter", "series", "limits", "curves", "fit" };
    const int part = static_cast<int>(state.range(0));
    for (auto _ : state) {
        switch (part) {
        case 0:
            benchmark::DoNotOptimize(sort(lines, entry, true, {}, {}).rows.size());
            break;
        case 1:
            benchmark::DoNotOptimize(
                filtered_obs({}, sorted.rows, sorted.perihelions, InitialSettings(), InitialKinds(),
                    sorted.observers, sorted.returns, { kAxisDate, limits->from, limits->to }, {})
                    .included.size());
            break;
        case 2:
            benchmark::DoNotOptimize(
                PlotLists(sorted.rows, {}, InitialKinds(), sorted.returns, false, false, kAxisDate)
                    .size());
            break;
        case 3:
            benchmark::DoNotOptimize(NumRanges(kAxisDate, sorted.rows, {}, false));
            break;
        case 4:
            benchmark::DoNotOptimize(PlotLines(formulas, sorted.perihelions, sorted.returns, false,
                { kAxisDate, sorted.rows.first().jd, sorted.rows.last().jd }, 0)
                                         .size());
            break;
        default:
            benchmark::DoNotOptimize(Analysis(sorted.rows, asymmetric).fits.size());
        }
    }
    state.SetLabel(names[part]);
}
BENCHMARK(BM_RedrawParts)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace
