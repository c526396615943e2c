// The planner's computations on the real element list of 2026: the
// ephemeris table of every comet for 4 weekly dates (files read inside the
// loop, with a 1 MB CometData.dat and 200 MagParams.dat lines), and the
// night diagram's data (the sky list, the night times, 50 curves and the
// background). The comets are computed on the threads of Qt's pool; the
// argument is the number of threads it may use (1: the calling thread
// alone). Times are wall-clock times, the CPU column counts every thread
// of the process.
#include "catalogue/cataloguefiles.h"
#include "catalogue/cataloguesnapshot.h"
#include "catalogue/designation.h"
#include "catalogue/elementline.h"
#include "planner/ephemgen.h"
#include "planner/nightdiagram.h"
#include "planner/plannercomets.h"
#include "poolthreads.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

QByteArray realList()
{
    QFile file(QStringLiteral(OLVEK_BENCH_DATA "/catalogue/CometEls_epoch2026-01-03.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "missing benchmark data: %s\n", qUtf8Printable(file.fileName()));
        std::exit(1);
    }
    return file.readAll();
}

// ./config-files/ in a temporary working directory: the real list, earlier
// returns of its periodic comets (every 6 years back) up to 1 MB, and 200
// MagParams.dat lines (open ranges for 100 listed comets, 100 others).
class Catalogue {
public:
    Catalogue()
        : previous_(QDir::currentPath())
    {
        QDir(dir_.path()).mkpath(QStringLiteral("config-files"));
        QDir::setCurrent(dir_.path());
        const QByteArray list = realList();
        QList<QByteArray> lines = list.split('\n');
        lines.removeAll(QByteArray());
        QByteArray cometData;
        for (int back = 6; cometData.size() < 1024 * 1024; back += 6) {
            for (const QByteArray& line : lines) {
                const QString destig = DestigFromName(NameField(QString::fromLatin1(line)));
                if (destig.isEmpty() || !destig.left(4).contains(u'P'))
                    continue;
                QByteArray earlier = line;
                earlier.replace(14, 4, QByteArray::number(line.mid(14, 4).toInt() - back));
                cometData += earlier + '\n';
            }
        }
        QByteArray params;
        for (int i = 0; i < 100; ++i) {
            const QString destig = DestigFromName(NameField(QString::fromLatin1(lines[i * 10])));
            params += destig.toUtf8() + ",9.0,3.0,inf,inf\n";
            params += "C/2030 A" + QByteArray::number(i) + ",9.0,3.0,-100,100\n";
        }
        write(kElementsPath, list);
        write(kCometDataPath, cometData);
        write(kCustomElementsPath, {});
        write(kMagParamsPath, params);
        cometDataBytes = cometData.size();
    }
    ~Catalogue() { QDir::setCurrent(previous_); }
    qsizetype cometDataBytes = 0;

private:
    static void write(const char* path, const QByteArray& data)
    {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::WriteOnly))
            file.write(data);
    }
    QTemporaryDir dir_;
    QString previous_;
};

// One working directory for every benchmark: the program keeps the
// catalogue read while its files are unchanged, so only the first table
// reads them.
const Catalogue& catalogue()
{
    static const Catalogue files;
    return files;
}

const PlannerSite prague { 14.42, 50.08, 1.0 };

const QDateTime start(QDate(2026, 1, 3), QTime(0, 0), Qt::UTC);

void BM_EphemGenWholeList4Weeks(benchmark::State& state)
{
    const PoolThreads pool(state.range(0));
    const Catalogue& files = catalogue();
    for (auto _ : state) {
        const EphemTable table = EphemGen(prague, {}, 7, 4, start, QString());
        benchmark::DoNotOptimize(table.text.size());
    }
    // The table's lines counted once, outside the timing.
    const EphemTable table = EphemGen(prague, {}, 7, 4, start, QString());
    state.counters["lines"] = static_cast<double>(table.text.count(u'\n'));
    state.counters["CometData_bytes"] = static_cast<double>(files.cometDataBytes);
}
BENCHMARK(BM_EphemGenWholeList4Weeks)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The same table right after a catalogue file changed: the files are read,
// grouped and every element line read by the reading rules again.
void BM_EphemGenAfterCatalogueChange(benchmark::State& state)
{
    const PoolThreads pool(state.range(0));
    catalogue();
    QFile params(QString::fromLatin1(kMagParamsPath));
    params.open(QIODevice::ReadOnly);
    const QByteArray content = params.readAll();
    params.close();
    bool grow = false;
    for (auto _ : state) {
        // MagParams.dat one empty line longer or shorter: a new size.
        state.PauseTiming();
        grow = !grow;
        if (params.open(QIODevice::WriteOnly)) {
            params.write(grow ? content + '\n' : content);
            params.close();
        }
        state.ResumeTiming();
        const EphemTable table = EphemGen(prague, {}, 7, 4, start, QString());
        benchmark::DoNotOptimize(table.text.size());
    }
}
BENCHMARK(BM_EphemGenAfterCatalogueChange)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// The part of both that is done before the comets are computed: the four
// files read and grouped, and the comet list.
void BM_CatalogueSnapshotAndList(benchmark::State& state)
{
    catalogue();
    for (auto _ : state) {
        const CatalogueSnapshot catalogue = CatalogueSnapshot::Read();
        benchmark::DoNotOptimize(PlannerDesignations(QString(), catalogue).size());
    }
}
BENCHMARK(BM_CatalogueSnapshotAndList)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

void BM_NightDiagramData(benchmark::State& state)
{
    const PoolThreads pool(state.range(0));
    catalogue();
    PlannerLimits limits;
    limits.depression = 6.0;
    limits.altLimit = 5.0;
    qsizetype points = 0;
    for (auto _ : state) {
        const QList<SkyComet> sky
            = PlotGen(prague, limits, start, QString(), CatalogueSnapshot::Read());
        const NightTimes night = GenerateTimes(2026, 1, 3, 0, prague.longitude, prague.latitude, 1);
        const QList<DiagCurve> curves
            = DiagPlotList(2026, 1, 3, prague.longitude, prague.latitude, 1, night, sky.mid(0, 50));
        const DiagPicture picture = GenerateDiag(night);
        points = 0;
        for (const DiagCurve& c : curves)
            points += c.x.size();
        benchmark::DoNotOptimize(picture.ticks.size());
    }
    state.counters["points"] = static_cast<double>(points);
}
BENCHMARK(BM_NightDiagramData)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

} // namespace
