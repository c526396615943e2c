// Comet catalogue lookups: LoadComet + FindElements for one comet, on the
// real MPC element list and on a generated catalogue of 1000 comets with a
// 1 MB CometData.dat, and a scan of every comet of the real list.
#include "catalogue/cataloguefiles.h"
#include "catalogue/comet.h"
#include "catalogue/designation.h"
#include "catalogue/elementline.h"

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
        // Without the list every lookup would measure an empty catalogue.
        std::fprintf(stderr, "missing benchmark data: %s\n", qUtf8Printable(file.fileName()));
        std::exit(1);
    }
    return file.readAll();
}

QList<QByteArray> lines(const QByteArray& data)
{
    QList<QByteArray> out = data.split('\n');
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// A working directory with ./config-files/ holding the given catalogue files.
class Catalogue {
public:
    Catalogue(const QByteArray& elements, const QByteArray& cometData, const QByteArray& custom,
        const QByteArray& magParams)
        : previous_(QDir::currentPath())
    {
        QDir(dir_.path()).mkpath(QStringLiteral("config-files"));
        QDir::setCurrent(dir_.path());
        write(kElementsPath, elements);
        write(kCometDataPath, cometData);
        write(kCustomElementsPath, custom);
        write(kMagParamsPath, magParams);
    }
    ~Catalogue() { QDir::setCurrent(previous_); }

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

// 1000 comets of the real list as Elements.txt, and CometData.dat of at least
// 1 MB: earlier returns (every 6 years back) of the list's periodic comets.
struct Generated {
    QByteArray elements;
    QByteArray cometData;
};

Generated generated()
{
    const QList<QByteArray> real = lines(realList());
    Generated g;
    for (qsizetype i = 0; i < real.size() && i < 1000; ++i)
        g.elements += real[i] + '\n';
    for (int back = 6; g.cometData.size() < 1024 * 1024; back += 6) {
        for (const QByteArray& line : real) {
            const QString destig = DestigFromName(NameField(QString::fromLatin1(line)));
            if (destig.isEmpty() || !destig.left(4).contains(u'P'))
                continue;
            QByteArray earlier = line;
            const int year = line.mid(14, 4).toInt() - back;
            earlier.replace(14, 4, QByteArray::number(year));
            g.cometData += earlier + '\n';
            if (g.cometData.size() >= 1024 * 1024)
                break;
        }
    }
    return g;
}

void lookup(benchmark::State& state, const char* destig)
{
    for (auto _ : state) {
        comet c;
        c.LoadComet(QString::fromLatin1(destig));
        const FoundElements found = c.FindElements(QStringLiteral("2026/01/03.5"));
        benchmark::DoNotOptimize(found.elements.size());
    }
}

void BM_LookupRealList(benchmark::State& state, const char* destig)
{
    const Catalogue files(realList(), {}, {}, QByteArrayLiteral("103P,9.0,3.0,-100,100\n"));
    lookup(state, destig);
}
BENCHMARK_CAPTURE(BM_LookupRealList, 103P, "103P")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LookupRealList, C_2012_S1, "C/2012 S1")->Unit(benchmark::kMillisecond);

void BM_Lookup1000CometsAnd1MBCometData(benchmark::State& state, const char* destig)
{
    const Generated g = generated();
    QByteArray custom;
    for (int i = 0; i < 20; ++i)
        custom += lines(g.elements)[i * 40] + '\n';
    QByteArray params;
    for (int i = 0; i < 200; ++i)
        params += "C/2030 A" + QByteArray::number(i) + ",9.0,3.0,-100,100\n";
    params += "103P,9.0,3.0,-100,100\n";
    const Catalogue files(g.elements, g.cometData, custom, params);
    state.counters["CometData_bytes"] = static_cast<double>(g.cometData.size());
    state.counters["sets"] = [&] {
        comet c;
        c.LoadComet(QString::fromLatin1(destig));
        return static_cast<double>(c.elements.size());
    }();
    lookup(state, destig);
}
BENCHMARK_CAPTURE(BM_Lookup1000CometsAnd1MBCometData, 103P, "103P")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Lookup1000CometsAnd1MBCometData, C_2012_S1, "C/2012 S1")
    ->Unit(benchmark::kMillisecond);

// Every comet of the real list, one after another, as the planner does for a
// list of comets.
void BM_ScanWholeRealList(benchmark::State& state)
{
    const QByteArray data = realList();
    QStringList designations;
    for (const QByteArray& line : lines(data))
        designations << DestigFromName(NameField(QString::fromLatin1(line)));
    const Catalogue files(data, {}, {}, {});
    for (auto _ : state) {
        qsizetype total = 0;
        for (const QString& destig : designations) {
            comet c;
            c.LoadComet(destig);
            total += c.FindElements(QStringLiteral("2026/01/03.5")).elements.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["comets"] = static_cast<double>(designations.size());
}
BENCHMARK(BM_ScanWholeRealList)->Unit(benchmark::kMillisecond);

} // namespace
