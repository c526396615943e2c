// The comet ephemeris object on a real element line: one full computation
// with the best time of the night, as the planner makes it for every comet
// and date, and its lighter variants.
#include "ephemeris/ephem.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringList>

namespace {

// The element line of 2P/Encke from the real MPC list kept with the test data.
QString enckeLine()
{
    QFile file(QStringLiteral(OLVEK_BENCH_DATA "/catalogue/CometEls_epoch2024-01-04.txt"));
    if (file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        while (!file.atEnd()) {
            const QString line = QString::fromUtf8(file.readLine());
            if (line.mid(102).startsWith(QStringLiteral("2P/Encke")))
                return line;
        }
    }
    // The same line, should the data folder be missing.
    return QStringLiteral("0002P         2023 10 22.5281  0.339589  0.846941  187.2879  334.0185  "
                          " 11.3368  20240104  11.5  6.0  2P/Encke                              "
                          "                   MPEC 2023-XP6");
}

void computeWith(benchmark::State& state, const QStringList& options)
{
    ephem comet;
    comet.readdb(enckeLine());
    const QString date = QStringLiteral("2024/08/16");
    const QString time = QStringLiteral("22:00");
    for (auto _ : state) {
        comet.compute(date, time, options, 14.42, 50.08);
        benchmark::DoNotOptimize(comet.ra);
        benchmark::DoNotOptimize(comet.btime);
    }
}

void BM_ComputeCometExtendBestt(benchmark::State& state)
{
    computeWith(state, { "comet", "extend", "bestt" });
}
BENCHMARK(BM_ComputeCometExtendBestt);

void BM_ComputeAllOptions(benchmark::State& state)
{
    computeWith(state, { "comet", "extend", "phasec", "bestt" });
}
BENCHMARK(BM_ComputeAllOptions);

void BM_ComputeCometOnly(benchmark::State& state)
{
    computeWith(state, { "comet" });
}
BENCHMARK(BM_ComputeCometOnly);

// A planner run: 60 nightly dates of one comet, the date texts made in the
// loop as the planner makes them.
void BM_ComputeSixtyNights(benchmark::State& state)
{
    ephem comet;
    comet.readdb(enckeLine());
    const QStringList options { "comet", "extend", "bestt" };
    for (auto _ : state) {
        for (int day = 1; day <= 60; ++day) {
            const QString date
                = QStringLiteral("2024/%1/%2").arg(8 + (day - 1) / 30).arg((day - 1) % 30 + 1);
            comet.compute(date, QStringLiteral("22:00"), options, 14.42, 50.08);
            benchmark::DoNotOptimize(comet.mag);
        }
    }
    state.SetItemsProcessed(state.iterations() * 60);
}
BENCHMARK(BM_ComputeSixtyNights);

// The comet's position, distances and magnitude alone at a date and time
// already read, as tables compute it (the Sun of the date is kept).
void BM_CometPositionSameDate(benchmark::State& state)
{
    ephem comet;
    comet.readdb(enckeLine());
    const DateHour when { 2024, 8, 16, 22.0 };
    for (auto _ : state) {
        comet.compute(when, ephem::Comet, 14.42, 50.08);
        benchmark::DoNotOptimize(comet.ra);
        benchmark::DoNotOptimize(comet.mag);
    }
}
BENCHMARK(BM_CometPositionSameDate);

void BM_Readdb(benchmark::State& state)
{
    const QString line = enckeLine();
    ephem comet;
    for (auto _ : state) {
        comet.readdb(line);
        benchmark::DoNotOptimize(comet.q);
    }
}
BENCHMARK(BM_Readdb);

} // namespace
