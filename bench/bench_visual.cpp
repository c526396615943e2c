// The visual workspace: the COBS comparison of an own Hale-Bopp observation
// with the 2240 records of the real ICQ list (CRLF line ends), the fit of H0
// and n and the 600-point light curve; the catalogue is read once per run.
#include "observation/cobscompare.h"
#include "records/icqcode.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

QByteArray ReadBenchData(const char* relative)
{
    QFile file(QStringLiteral(OLVEK_BENCH_DATA "/") + QString::fromLatin1(relative));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "missing benchmark data: %s\n", qUtf8Printable(file.fileName()));
        std::exit(1);
    }
    return file.readAll();
}

void BM_CompareObsHaleBopp(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QDir().mkpath(QStringLiteral("config-files"));
    QFile elements(QStringLiteral("config-files/Elements.txt"));
    elements.open(QIODevice::WriteOnly);
    elements.write(ReadBenchData("ephemeris/halebopp_jpl226_element_line.txt"));
    elements.close();

    const QStringList lines
        = QString::fromLatin1(ReadBenchData("records/C1995O1_HaleBopp_ICQ_GreeneWithBiver.txt"))
              .split(u'\n');
    icqcode own { .comet = QStringLiteral("C/1995 O1"),
        .date = QStringLiteral("1997/03/29"),
        .time = QStringLiteral("20:00"),
        .method = QStringLiteral("S"),
        .mag = -0.8,
        .apert = 200,
        .ttype = QStringLiteral("L"),
        .coma = 12.0,
        .obscode = QStringLiteral("ICQxx") };
    const QString output = own.build_line().record;

    int used = 0;
    for (auto _ : state) {
        const CobsComparison got = CompareObs(output, lines, QStringLiteral("C/1995 O1"));
        used = got.used;
        benchmark::DoNotOptimize(got.curve.values.data());
    }
    state.counters["records"] = static_cast<double>(lines.size());
    state.counters["used"] = used;
    QDir::setCurrent(previous);
}
BENCHMARK(BM_CompareObsHaleBopp)->Unit(benchmark::kMillisecond);

} // namespace
