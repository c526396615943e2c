// The observation journal: one entry written (a CCD entry with five stars,
// a 30-radius growth curve and ten Afρ rows) on an open journal, the list
// of a journal of 10 000 entries, opening that journal (with its soundness
// check), and 1 000 visual entries reduced again.
#include "journal/journal.h"
#include "journal/rereduce.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Times the journal on made-up entries whose numbers come from the real reduction and record
// building. visualEntry makes the base entry and ccdEntry adds the CCD parts; the benchmarks then
// write such an entry, reduce many of them again, or list and open one large journal that is
// filled at first use and shared. Entries are prepared before the timed loops, so the cost of
// making them is not measured. Some paths are relative to the working directory, so two of the
// benchmarks first move into a temporary folder.
JournalEntry visualEntry(int i)
{
    RefStars refs;
    const double degrees[] = { -2, 1, 3, -1, 2 }, mags[] = { 3.5, 4.6, 5.2, 4.0, 5.0 };
    const char* alts[] = { "40.5", "31.25", "22.75", "35.1", "28.4" };
    for (int k = 0; k < 5; ++k) {
        RefStar r;
        r.value = degrees[k];
        // The index shifts all five magnitudes together: for i = 250 the first star goes from 3.5
        // to 3.75.
        r.mag = mags[k] + 0.001 * i;
        r.alt = alts[k];
        r.designation = QStringLiteral("TYC %1-%2-1").arg(100 + k).arg(i);
        refs << r;
    }
    VisualJournalInput in;
    VisualObsInput& o = in.obs;
    o.comet = QStringLiteral("C/2020 F3");
    // Days stay within 01 to 28: i = 27 gives 2020/07/28 and i = 28 is back at 2020/07/01.
    o.date = QStringLiteral("2020/07/%1").arg(1 + i % 28, 2, 10, QLatin1Char('0'));
    o.time = QStringLiteral("20:30");
    o.coma = QStringLiteral("3.0");
    o.dc = QStringLiteral("5/");
    o.method = QStringLiteral("Morris");
    o.obsType = QStringLiteral("Positive");
    o.catalogue = QStringLiteral("TYC-2");
    o.telescope = { "Newton", "L", "200", "1000", "", "" };
    o.eyepiece = { "Plossl 26", "26", "52" };
    o.obscode = QStringLiteral("NOV01");
    o.comment = QStringLiteral("Comment");
    o.name = QStringLiteral("C/2020 F3 (NEOWISE)");
    o.cometAlt = 30.0;
    // Must be set before BuildVisualRecord reads o below. As o refers to in.obs, VisualEntry gets
    // the same reduction.
    o.reduction = ProcessObs(refs, QStringLiteral("No Extinction"), o.cometAlt, 300);
    const VisualRecord record = BuildVisualRecord(o);
    in.extinction = QStringLiteral("No Extinction");
    in.site = SiteLocation { 14.5, 46.05, 300, QStringLiteral("Ljubljana"), {} };
    in.observer = { "NOV01", "Ivan", "Novak" };
    for (const RefStar& r : refs)
        in.stars << JournalStar { r, 150.0, 20.0, QStringLiteral("TYC-2") };
    in.record = record.build.record;
    in.readable = record.build.summary;
    return VisualEntry(in);
}

// Starts from the visual entry of the same index, so its date, site, observer and stars carry
// over.
JournalEntry ccdEntry(int i)
{
    JournalEntry e = visualEntry(i);
    e.kind = kKindCcd;
    e.camera = { "RATCam", "ATK", "CCD42-40", "E2V", "1024", "1024", "27", "27", "658" };
    e.band = QStringLiteral("V");
    e.pixelDeg = 7.7e-5;
    // Radii 4, 6, ... 62 make the 30 points, brightening from 13.96 to 13.38.
    for (int r = 4; r < 64; r += 2)
        e.growth[r] = GrowthPoint { 14.0 - 0.01 * r, false };
    for (int k = 0; k < 10; ++k)
        e.afrho << AfrhoRow { "C/2020 F3", 2459051.35, 0.7, 0.6, 60.0, "V", 1000.0 * (k + 1),
            4000.0 + k, 40.0 };
    for (JournalStar& s : e.stars) {
        s.flux = 12345.0;
        s.sky = 101.0;
        s.aperture = 12;
    }
    return e;
}

// A working folder for the run; the journal goes to ./comet-data/.
struct Folder {
    QTemporaryDir dir;
    QString previous = QDir::currentPath();
    Folder() { QDir::setCurrent(dir.path()); }
    // The destructor body runs before dir is destroyed, so the process has left the temporary
    // folder when it is removed.
    ~Folder() { QDir::setCurrent(previous); }
};

void BM_JournalWriteEntry(benchmark::State& state)
{
    // Declared before the journal, so it is destroyed after it and the folder outlasts the open
    // journal.
    Folder folder;
    Journal journal;
    const JournalEntry entry = ccdEntry(1);
    if (!journal.open()) {
        state.SkipWithError(qPrintable(journal.error()));
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(journal.write(entry));
}
BENCHMARK(BM_JournalWriteEntry)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A journal of 10 000 entries, written once per run.
const QString& bigJournal()
{
    // Static, so the folder and its journal last until the program ends, however often the
    // benchmarks are called.
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.path() + QStringLiteral("/journal.sqlite");
        Journal journal(p);
        if (!journal.open()) {
            std::fprintf(stderr, "%s\n", qPrintable(journal.error()));
            std::exit(1);
        }
        const JournalEntry visual = visualEntry(3), ccd = ccdEntry(4);
        // One entry in four is a CCD entry: 2500 CCD and 7500 visual. The same two entries are
        // written repeatedly, each write counting as a new one in the list.
        for (int i = 0; i < 10000; ++i)
            if (!journal.write(i % 4 == 0 ? ccd : visual)) {
                std::fprintf(stderr, "%s\n", qPrintable(journal.error()));
                std::exit(1);
            }
        return p;
    }();
    return path;
}

void BM_JournalList10000(benchmark::State& state)
{
    Journal journal(bigJournal());
    if (!journal.open()) {
        state.SkipWithError(qPrintable(journal.error()));
        return;
    }
    for (auto _ : state) {
        const QList<JournalSummary> list = journal.list();
        if (list.size() != 10000)
            state.SkipWithError("not 10 000 entries");
        benchmark::DoNotOptimize(list.data());
    }
}
BENCHMARK(BM_JournalList10000)->Unit(benchmark::kMillisecond);

void BM_JournalOpen10000(benchmark::State& state)
{
    const QString path = bigJournal();
    for (auto _ : state) {
        // Made inside the loop, so constructing and destroying the journal is timed along with
        // open().
        Journal journal(path);
        if (!journal.open())
            state.SkipWithError(qPrintable(journal.error()));
    }
}
BENCHMARK(BM_JournalOpen10000)->Unit(benchmark::kMillisecond);

void BM_ReReduceVisual1000(benchmark::State& state)
{
    Folder folder; // BuildVisualRecord looks the comet's name up in ./config-files
    QList<JournalEntry> entries;
    for (int i = 0; i < 1000; ++i)
        entries << visualEntry(i);
    for (auto _ : state)
        for (const JournalEntry& e : entries) {
            // Entries made with "No Extinction" are reduced with "Winter". The result goes to
            // r.entry and e stays unchanged, so each pass repeats the same work.
            const ReReduction r = ReReduce(e, { QStringLiteral("Winter"), {} });
            if (!r.ok())
                state.SkipWithError(qPrintable(r.error));
            benchmark::DoNotOptimize(r.entry.m1);
        }
}
BENCHMARK(BM_ReReduceVisual1000)->Unit(benchmark::kMillisecond);

} // namespace
