// Decoding and merging a large COBS download into a comet's local
// observation file: 50 000 new record lines into a file that already holds
// 50 000, half of the new ones duplicates of stored lines.
#include "records/icqcode.h"
#include "records/obsfiles.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The real NEOWISE COBS records, each given its own date so that the lines
// are distinct observations.
QStringList syntheticLines(int first, int count)
{
    QFile file(
        QStringLiteral(OLVEK_BENCH_DATA "/records/C2020F3_NEOWISE_COBS_export_2020-07-10.dat"));
    if (!file.open(QIODevice::ReadOnly)) {
        // Without the records every benchmark would measure empty lists.
        std::fprintf(stderr, "missing benchmark data: %s\n", qUtf8Printable(file.fileName()));
        std::exit(1);
    }
    const QStringList real = SplitLines(QString::fromUtf8(file.readAll()));
    QStringList lines;
    lines.reserve(count);
    for (int i = first; i < first + count; ++i) {
        QString line = real[i % real.size()];
        const QDate day = QDate(2000, 1, 1).addDays(i / 100);
        line.replace(11, 13,
            day.toString(QStringLiteral("yyyy MM dd"))
                + QStringLiteral(".%1").arg(i % 100, 2, 10, QChar(u'0')));
        lines.append(line + u'\n');
    }
    return lines;
}

void BM_MergeCobsDownload(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString previous = QDir::currentPath();
    QDir::setCurrent(dir.path());
    QDir().mkpath(QStringLiteral("comet-data"));
    const QStringList stored = syntheticLines(0, 50000);
    const QStringList download = syntheticLines(25000, 50000);
    const QByteArray storedText = stored.join(QString()).toUtf8();
    const QString path = cfile(QStringLiteral("C/2020 F3"));
    int kept = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(storedText);
        file.close();
        state.ResumeTiming();
        const MergeResult result = MergeObservations(QStringLiteral("C/2020 F3"), download, false);
        kept = result.kept;
        benchmark::DoNotOptimize(result);
    }
    state.counters["kept_lines"] = kept;
    QDir::setCurrent(previous);
}
BENCHMARK(BM_MergeCobsDownload)->Unit(benchmark::kMillisecond);

void BM_DecodeRecordLines(benchmark::State& state)
{
    const QStringList lines = syntheticLines(0, 50000);
    for (auto _ : state) {
        double sum = 0.0;
        for (const QString& line : lines) {
            icqcode record;
            record.decode_icq(line);
            sum += record.mag + record.get_zoom() + record.get_coma();
        }
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_DecodeRecordLines)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

void BM_ObservationSignatures(benchmark::State& state)
{
    const QStringList lines = syntheticLines(0, 50000);
    for (auto _ : state) {
        qsizetype total = 0;
        for (const QString& line : lines)
            total += ObservationSignature(line)->size();
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ObservationSignatures)->Unit(benchmark::kMillisecond);

} // namespace
