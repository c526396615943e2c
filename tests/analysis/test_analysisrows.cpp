// Analysis rows from real observation files: NEOWISE through the fake COBS,
// Hale-Bopp, 2P against JPL Horizons and 2P with two returns; the lists of
// returns and observers, the stored formulas and unusable dates.
#include "analysis/analysisrows.h"

#include "analysisfixtures.h"
#include "catalogue/comet.h"
#include "config/reftables.h"
#include "ephemeris/datetext.h"
#include "orbcore/orbcore.h"
#include "records/obsdownload.h"
#include "records/obsfiles.h"
#include "support/fakeserver.h"
#include "support/scripteddialogs.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Follows the observations the whole way: downloaded from the fake service, merged into the local
// file, read back from it, and only then turned into rows.
TEST(SortRows, NeowiseThroughTheFakeCobs)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    WriteCatalogue(work);
    FakeServer server;
    server.serveFile(QStringLiteral("/api/obs_list.api"),
        testData(QStringLiteral("services/obs_list_C2020F3.icq")));
    PointServicesAt(server);
    const QStringList lines = loadcobscomet(QStringLiteral("C/2020 F3"));
    ASSERT_TRUE(MergeObservations(QStringLiteral("C/2020 F3"), lines, false).written);
    const auto local = ObsFileUpdate(QStringLiteral("local"), QStringLiteral("C/2020 F3"), {});
    ASSERT_TRUE(local);
    comet neowise;
    neowise.LoadComet(QStringLiteral("C/2020 F3"));

    // The third argument says that the data is new. With no earlier observers or returns passed
    // in, both lists are built from the rows alone.
    const SortResult got = sort(*local, neowise, true, {}, {});
    EXPECT_EQ(got.rows.size(), 203);
    EXPECT_EQ(got.dropped, 0);
    ASSERT_EQ(got.returns.size(), 1);
    // A return is labelled with the year of its perihelion, and the first new one gets the last
    // colour of the list.
    EXPECT_EQ(got.returns[0], (ReturnEntry { QStringLiteral("2020"), 1, Colorlist().last() }));
    ASSERT_EQ(got.perihelions.size(), 1);
    EXPECT_DOUBLE_EQ(got.perihelions[0].jd, eDatetoJday(QStringLiteral("2020/07/04.0539")));
    for (const AnalysisRow& row : got.rows) {
        // Days count from perihelion: negative before it, positive after it.
        EXPECT_NEAR(row.days, row.jd - got.perihelions[0].jd, 1e-9);
        EXPECT_DOUBLE_EQ(row.logr, std::log10(row.r));
        EXPECT_GT(row.r, 0.29); // q = 0.295
    }
    // Every observer code once, in order of first appearance, enabled.
    QStringList codes;
    for (const AnalysisRow& row : got.rows)
        if (!codes.contains(row.observer))
            codes << row.observer;
    ASSERT_EQ(got.observers.size(), codes.size());
    for (qsizetype i = 0; i < codes.size(); ++i)
        EXPECT_EQ(got.observers[i], qMakePair(codes[i], 1));
}

TEST(SortRows, HaleBoppRowsAreTheLinesWithAMagnitude)
{
    TempWorkDir work;
    WriteHaleBopp(work);
    comet hb;
    hb.LoadComet(QStringLiteral("C/1995 O1"));
    const QStringList lines
        = dataLines(QStringLiteral("records/C1995O1_HaleBopp_ICQ_GreeneWithBiver.txt"));
    // The expected number comes from the raw lines, independently of sort(): records that describe
    // only coma or tail give no row.
    int withMagnitude = 0;
    for (const QString& line : lines)
        withMagnitude += HasMagnitude(line) ? 1 : 0;
    const SortResult got = sort(lines, hb, true, {}, {});
    EXPECT_EQ(got.rows.size(), withMagnitude);
    // Keeps the comparison above from passing on an empty file, where both counts would be 0.
    EXPECT_GT(withMagnitude, 2000);
    ASSERT_EQ(got.returns.size(), 1);
    // The label is the perihelion year, 1997, and not the 1995 of the designation.
    EXPECT_EQ(got.returns[0].label, QStringLiteral("1997"));
}

// The lines are decoded and placed on the threads of Qt's pool: one thread
// or several give the same rows, lists and count of dropped lines.
TEST(SortRows, SameRowsOnOneThreadAndOnSeveral)
{
    TempWorkDir work;
    WriteHaleBopp(work);
    comet hb;
    hb.LoadComet(QStringLiteral("C/1995 O1"));
    // Not const, because bad lines are inserted at 100, 600, 1100 and so on. Each is a copy of its
    // neighbour with columns 12-24 overwritten by 13 characters, so the other columns stay in
    // place.
    QStringList lines
        = dataLines(QStringLiteral("records/C1995O1_HaleBopp_ICQ_GreeneWithBiver.txt"));
    // A few lines whose date cannot be used, between the others.
    for (qsizetype i = 100; i < lines.size(); i += 500)
        lines.insert(i, QString(lines[i]).replace(11, 13, QStringLiteral("1997 02 30.50")));
    QThreadPool* pool = QThreadPool::globalInstance();
    // The global pool is shared by the whole process, so its limit is saved here and put back
    // after the two runs.
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    const SortResult alone = sort(lines, hb, true, {}, {});
    pool->setMaxThreadCount(4);
    const SortResult several = sort(lines, hb, true, {}, {});
    pool->setMaxThreadCount(threads);
    // Makes sure the inserted lines really were dropped; otherwise the equal counts below would
    // say nothing about them.
    EXPECT_GT(alone.dropped, 0);
    EXPECT_EQ(several.dropped, alone.dropped);
    ASSERT_EQ(several.rows.size(), alone.rows.size());
    for (qsizetype i = 0; i < alone.rows.size(); ++i) {
        const AnalysisRow& a = alone.rows[i];
        const AnalysisRow& b = several.rows[i];
        // Compared exactly and not within a tolerance: each row is computed by itself, so the
        // number of threads must not change a single bit. The index of the first differing row is
        // printed.
        ASSERT_TRUE(a.jd == b.jd && a.days == b.days && a.r == b.r && a.logr == b.logr
            && a.dist == b.dist && a.phase == b.phase && a.mag == b.mag && a.ret == b.ret
            && a.kind == b.kind && a.observer == b.observer && a.uncsign == b.uncsign
            && a.negsign == b.negsign)
            << i;
    }
    EXPECT_EQ(several.observers, alone.observers);
    EXPECT_EQ(several.returns, alone.returns);
}

// The Horizons reference rows: JD, r, delta and phase angle S-T-O.
struct Reference {
    double jd, r, delta, phase;
};
// Reads the table between the $$SOE and $$EOE markers and ignores the text around it. Rows are
// comma-separated and need at least 17 fields, as the phase angle is taken from index 16.
QList<Reference> horizons(const QString& relative)
{
    QList<Reference> out;
    bool inside = false;
    for (const QString& line : SplitLines(QString::fromUtf8(dataFile(relative)))) {
        if (line.startsWith(QStringLiteral("$$SOE"))) {
            inside = true;
            // The marker line itself is not a row, so it is skipped.
            continue;
        }
        if (line.startsWith(QStringLiteral("$$EOE")))
            break;
        if (!inside)
            continue;
        const QStringList f = line.split(u',');
        out << Reference { f[1].toDouble(), f[10].toDouble(), f[12].toDouble(), f[16].toDouble() };
    }
    return out;
}

TEST(SortRows, DistancesAndPhaseAgainstHorizons)
{
    TempWorkDir work;
    WriteCatalogue(work);
    work.write(QStringLiteral("config-files/CometData.dat"), QByteArray()); // the 2023 return only
    comet encke;
    encke.LoadComet(QStringLiteral("2P"));
    const QList<Reference> refs = horizons(
        QStringLiteral("ephemeris/2P_Encke_horizons_geocentric_2024-08-16_to_2024-10-15.txt"));
    // One row a day from 16 August to 15 October 2024, both included: 16 + 30 + 15 = 61.
    ASSERT_EQ(refs.size(), 61);
    QStringList lines;
    for (const Reference& ref : refs)
        lines << RecordLine(QStringLiteral("2P"), JdaytoeDate(ref.jd), 15.0);
    const SortResult got = sort(lines, encke, true, {}, {});
    ASSERT_EQ(got.rows.size(), 61);
    for (qsizetype i = 0; i < refs.size(); ++i) {
        SCOPED_TRACE(JdaytoeDate(refs[i].jd).toStdString());
        // Exact equality shows that the date lost nothing in the record; a shift in time would
        // otherwise spoil the position checks below.
        EXPECT_DOUBLE_EQ(got.rows[i].jd, refs[i].jd);
        EXPECT_NEAR(got.rows[i].r, refs[i].r, 0.001);
        EXPECT_NEAR(got.rows[i].dist, refs[i].delta, 0.001);
        EXPECT_NEAR(got.rows[i].phase, refs[i].phase, 0.1);
        EXPECT_EQ(got.rows[i].kind, QStringLiteral("mpct"));
    }
}

TEST(SortRows, TwoReturnsOf2P)
{
    TempWorkDir work;
    WriteCatalogue(work);
    comet encke;
    encke.LoadComet(QStringLiteral("2P"));
    ASSERT_EQ(encke.perihelions.size(), 2);
    const double t1 = orbcore::jday(2023, 10, 22.5281, 0);
    const double t2 = orbcore::jday(2027, 2, 10.2378, 0);
    // Each observation belongs to the nearer perihelion, so the change from one return to the
    // other lies halfway between them.
    const double mid = (t1 + t2) / 2;
    // Dates either side of the midpoint, the later return's first.
    const QList<double> dates = { mid + 0.6, mid - 0.6, t1 + 30, t2 - 40 };
    QStringList lines;
    for (double jd : dates)
        lines << RecordLine(QStringLiteral("2P"), JdaytoeDate(jd), 12.0);
    const SortResult got = sort(lines, encke, true, {}, {});
    ASSERT_EQ(got.rows.size(), 4);
    const QStringList labels = { "2027", "2023", "2023", "2027" };
    for (qsizetype i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // Taken through the same date text as the record, so the expected value contains the same
        // rounding.
        const double jd = eDatetoJday(JdaytoeDate(dates[i]));
        const double t = labels[i] == u"2023" ? t1 : t2;
        EXPECT_EQ(got.rows[i].ret, labels[i]);
        EXPECT_NEAR(got.rows[i].days, jd - t, 1e-6);
    }
    // Returns in order of first appearance: last and last-but-one colours.
    ASSERT_EQ(got.returns.size(), 2);
    // Colorlist() has 51 entries, so the last two are at 50 and 49. The 2027 return comes first
    // because its observation does, not because of its year.
    EXPECT_EQ(got.returns[0], (ReturnEntry { "2027", 1, Colorlist()[50] }));
    EXPECT_EQ(got.returns[1], (ReturnEntry { "2023", 1, Colorlist()[49] }));

    // A later redraw without new data keeps flags and colours.
    ReturnList edited = got.returns;
    // The state after a user excluded the 2023 return: flag 0 and no colour.
    edited[1].enabled = 0;
    edited[1].color.clear();
    // The edited lists are passed back with the new-data argument false. The excluded return must
    // stay in the list and get no new colour.
    const SortResult again = sort(lines, encke, false, got.observers, edited);
    EXPECT_EQ(again.returns, edited);
}

TEST(SortRows, EqualDistanceToTwoPerihelionsGoesToTheEarlier)
{
    TempWorkDir work;
    // Two returns at 0h, so that the midpoint is a date with two decimals.
    const QByteArray both = dataFile(QStringLiteral("records/CometData_2P.dat"))
                                .replace("22.5281", "22.0000")
                                .replace("10.2378", "10.0000");
    work.write(QStringLiteral("config-files/CometData.dat"), both);
    comet encke;
    encke.LoadComet(QStringLiteral("2P"));
    ASSERT_EQ(encke.perihelions.size(), 2);
    const double t1 = eDatetoJday(QStringLiteral("2023/10/22.0"));
    const double t2 = eDatetoJday(QStringLiteral("2027/02/10.0"));
    // The two dates are 1207 days apart, so the midpoint is 603.5 days from each: noon, which a
    // record can hold without rounding.
    const double mid = (t1 + t2) / 2;
    const SortResult got
        = sort({ RecordLine(QStringLiteral("2P"), JdaytoeDate(mid), 12.0) }, encke, true, {}, {});
    ASSERT_EQ(got.rows.size(), 1);
    // If the date were off by even a hundredth of a day there would be no tie and the next check
    // would prove nothing.
    ASSERT_DOUBLE_EQ(got.rows[0].jd, mid);
    EXPECT_EQ(got.rows[0].ret, QStringLiteral("2023"));
    EXPECT_DOUBLE_EQ(got.rows[0].days, mid - t1);
}

TEST(SortRows, UnusableDatesAreDroppedAndCounted)
{
    TempWorkDir work;
    WriteCatalogue(work);
    comet neowise;
    neowise.LoadComet(QStringLiteral("C/2020 F3"));
    // A valid record that serves as the template; the cases differ from it in the date columns
    // alone.
    const QString good
        = RecordLine(QStringLiteral("C/2020 F3"), QStringLiteral("2020/07/10.45"), 2.0);
    const struct {
        const char* name;
        QString date; // replaces columns 12-24
    } cases[] = {
        { "month_13", "2020 13 10.45" },
        { "day_32", "2020 07 32.45" },
        { "february_30", "2020 02 30.10" },
        { "day_zero", "2020 07 00.45" },
        { "letters", "2020 O7 10.45" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QString bad = good;
        // Position 11 counts from 0, so it is column 12. The replacement is also 13 characters
        // long, which keeps the later columns where they were.
        bad.replace(11, 13, c.date);
        // The bad line stands between two good ones, so the rows after it must survive as well.
        // The two good lines are identical and both are kept: sort() does not remove duplicates.
        const SortResult got = sort({ good, bad, good }, neowise, true, {}, {});
        EXPECT_EQ(got.rows.size(), 2);
        EXPECT_EQ(got.dropped, 1);
    }
}

TEST(CalendarDates, OnlyCalendarDatesHaveAJulianDate)
{
    // The day may have a fraction or none, but there must be exactly three parts separated by
    // slashes. 29 February passes in 2020 and fails in 2021, and "nan" must fail although it can
    // be parsed as a floating-point number.
    const struct {
        const char* text;
        bool ok;
    } cases[] = { { "2020/07/31.99", true }, { "2020/02/29.5", true }, { "2021/02/29.5", false },
        { "2020/13/01.0", false }, { "2020/07/32.0", false }, { "2020/07/10", true },
        { "2020/07", false }, { "x/07/10", false }, { "2020/07/nan", false },
        { "2020/07/10/5", false }, { "2020 07 10.5", false }, { "/07/10", false },
        { "2020//10", false }, { "2020/07/", false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CalendarJday(QString::fromLatin1(c.text)).has_value(), c.ok);
    }
    // Noon on 1 January 2000 is the standard epoch J2000.0, a value known independently of this
    // code.
    EXPECT_DOUBLE_EQ(*CalendarJday(QStringLiteral("2000/01/01.5")), 2451545.0);
}

TEST(ReturnList, NewLabelsTakeTheLastFreeColour)
{
    const QStringList colors = { "a", "b", "c", "d" };
    const ReturnList before = { { "2001", 1, "d" }, { "2005", 0, "" }, { "2009", 1, "b" } };
    // 2005 is no longer present and drops out, while 2001 and 2009 keep d and b. That leaves a and
    // c free: 2013 takes c, the last one, and 2017 takes a. Kept returns stay in their earlier
    // order and new ones follow.
    const ReturnList got = updItems(before, { "2009", "2001", "2013", "2017" }, colors);
    EXPECT_EQ(got,
        (ReturnList {
            { "2001", 1, "d" }, { "2009", 1, "b" }, { "2013", 1, "c" }, { "2017", 1, "a" } }));
}

TEST(ReturnList, MoreReturnsThanColoursCycleFromTheEnd)
{
    const QStringList& colors = Colorlist();
    ASSERT_EQ(colors.size(), 51);
    // The index is 50 less the remainder of the position by 51: position 53 leaves 2, which gives
    // 48.
    EXPECT_EQ(ColorFromEnd(colors, 0), colors[50]);
    EXPECT_EQ(ColorFromEnd(colors, 1), colors[49]);
    EXPECT_EQ(ColorFromEnd(colors, 51), colors[50]);
    EXPECT_EQ(ColorFromEnd(colors, 53), colors[48]);
    QStringList labels;
    for (int i = 0; i < 53; ++i)
        labels << QString::number(1900 + i);
    const ReturnList got = updItems({}, labels, colors);
    ASSERT_EQ(got.size(), 53);
    // The 51st label uses up the last free colour, the first of the list; the 52nd starts again
    // from the end and shares its colour with the first label.
    EXPECT_EQ(got[50].color, colors[0]);
    EXPECT_EQ(got[51].color, colors[50]);
}

TEST(ObserverList, KeepsFlagsDropsAbsentAppendsNew)
{
    const ObserverList before = { { "AAA", 0 }, { "BBB", 1 }, { "CCC", 0 } };
    // AAA and CCC keep their flag 0 and their earlier order, whatever the order of the new codes.
    // BBB is gone from the data and is dropped; DDD is new and goes to the end, enabled.
    EXPECT_EQ(updObs(before, { "CCC", "DDD", "AAA" }),
        (ObserverList { { "AAA", 0 }, { "CCC", 0 }, { "DDD", 1 } }));
}

TEST(StoredFormulas, ReadWithOpenEnds)
{
    // Fields are comet, H0, n, from and to. An inf becomes -9999 as a start and 9999 as an end.
    // The third line has no readable number for H0 and the fourth is too short, so both are
    // skipped without stopping the others.
    const FormulaList got = magparams({ "C/2020 F3,7.5,5.2,inf,inf", "C/2020 F3,6.1,3.0,-20.5,inf",
        "C/2020 F3,x,3.0,1,2", "C/2020 F3,6.0" });
    ASSERT_EQ(got.size(), 2);
    EXPECT_DOUBLE_EQ(got[0].h0, 7.5);
    EXPECT_DOUBLE_EQ(got[0].n, 5.2);
    EXPECT_EQ(got[0].from, -9999.0);
    EXPECT_EQ(got[0].to, 9999.0);
    EXPECT_EQ(got[0].style, QStringLiteral("-"));
    EXPECT_DOUBLE_EQ(got[1].from, -20.5);
    EXPECT_EQ(got[1].to, 9999.0);
}

TEST(Kinds, InitialListAndMarkerLetters)
{
    const KindList kinds = InitialKinds();
    ASSERT_EQ(kinds.size(), 4);
    // A marker is stored as its letter and its name with a comma between them; MarkerLetter()
    // returns the part before the comma. The order here is the unsorted one that the settings
    // dialog rearranges by name.
    EXPECT_EQ(kinds[0], (KindEntry { "ccd", 1, "o,circle" }));
    EXPECT_EQ(kinds[1], (KindEntry { "vis", 1, "s,square" }));
    EXPECT_EQ(kinds[2], (KindEntry { "mpct", 1, "v,triangle_down" }));
    EXPECT_EQ(kinds[3], (KindEntry { "mpcn", 1, "^,triangle_up" }));
    EXPECT_EQ(MarkerLetter(QStringLiteral("^,triangle_up")), QStringLiteral("^"));
    // The settings are a plain list read by position through constants such as kSlopeValue, so
    // moving an entry would change its meaning wherever it is used.
    EXPECT_EQ(
        InitialSettings(), (AnalysisSettings { 0, 0, 0, 1.0, 0, 0, 0, 0, 1.0, 0, 4.0, 0, 0, 10 }));
}

} // namespace
