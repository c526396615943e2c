// Model curves, point series, the survival limit, and the selection of MPC
// magnitudes (real 2P page lines).
#include "analysis/modelcurves.h"

#include "analysis/analyzerstate.h"
#include "analysis/mpcselect.h"
#include "analysisfixtures.h"
#include "catalogue/comet.h"
#include "common/numtext.h"
#include "ephemeris/datetext.h"
#include "ephemeris/ephem.h"
#include "records/icqcode.h"
#include "records/mpcpage.h"
#include "records/obsfiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class NeowiseCurves : public testing::Test {
protected:
    void SetUp() override
    {
        WriteCatalogue(work);
        work.write(QStringLiteral("comet-data/C2020F3.dat"),
            dataFile(QStringLiteral("records/C2020F3_NEOWISE_COBS_export_2020-07-10.dat")));
        state.entry.LoadComet(QStringLiteral("C/2020 F3"));
        in.lines = *ObsFileUpdate(QStringLiteral("local"), QStringLiteral("C/2020 F3"), {});
        in.newData = true;
        first = state.redraw(in);
        ASSERT_EQ(first.status, RedrawOutcome::Drawn);
        t = state.perihelions[0].jd;
    }
    TempWorkDir work;
    AnalyzerState state;
    RedrawInput in;
    RedrawOutcome first;
    double t = 0;
};

TEST_F(NeowiseCurves, StoredFormulaOverTheObservedDates)
{
    ASSERT_EQ(first.curves.size(), 1);
    const ModelCurve& c = first.curves[0];
    EXPECT_EQ(c.style, QStringLiteral("-"));
    EXPECT_EQ(c.color, state.returns[0].color);
    ASSERT_TRUE(first.newFields);
    // One point per day over the widened range, at the dates of T + days.
    const NumRange range
        = filtered_obs({}, {}, {}, state.settings, state.kinds, state.observers, state.returns,
            { kAxisDate, getranges(state.rows, 0)->from, getranges(state.rows, 0)->to }, {})
              .range;
    EXPECT_EQ(c.x.size(), static_cast<int>(std::floor(range.to - range.from)) + 1);
    ephem orbit;
    orbit.readdb(state.perihelions[0].elements);
    orbit.compute(PreciseDate(range.from + 3), "00:00", { "comet" });
    EXPECT_NEAR(c.y[3], 7.5 + 5 * std::log10(orbit.dist) + 2.5 * 5.2 * std::log10(orbit.r), 0.01);
    EXPECT_NEAR(c.x[0], DateKey(range.from), 60.0);
    // Legend: the regular box lines.
    EXPECT_TRUE(first.legend.isEmpty());
    ASSERT_EQ(first.perihelionLines.size(), 1);
    EXPECT_EQ(KeyDateTime(first.perihelionLines[0].x), JdaytoDtime(t));
}

TEST_F(NeowiseCurves, CurvesOnDistanceAxesWithTheDefaultLimits)
{
    for (int kind : { kAxisR, kAxisLogR }) {
        SCOPED_TRACE(kind);
        const auto lim = GetDefaultLim(kind, state.returns, state.perihelions);
        ASSERT_TRUE(lim);
        RedrawInput again = in;
        again.newData = false;
        again.xKind = kind;
        again.fields = { PlainNumber(lim->first), PlainNumber(lim->second), "10", "0" };
        const RedrawOutcome got = state.redraw(again);
        ASSERT_EQ(got.status, RedrawOutcome::Drawn);
        ASSERT_EQ(got.curves.size(), 1);
        // Both branches of the orbit out to the upper limit (about 28 days
        // from perihelion for q + 0.5).
        EXPECT_GT(got.curves[0].x.size(), 50);
        for (double x : got.curves[0].x) {
            EXPECT_GE(x, kind == kAxisR ? 0.295 : std::log10(0.295));
            EXPECT_LE(x, lim->second + 0.02);
        }
    }
}

TEST_F(NeowiseCurves, AsymmetryDrawsBlackBeforeAndRedAfter)
{
    state.settings[kAsymmetry] = 1;
    RedrawInput again = in;
    again.additional = "H0= 6.00 mag, n= 4.00 [ -15.0,   25.0]\n(number:    5, +/-: 0.10 mag)\n";
    const RedrawOutcome got = state.redraw(again);
    ASSERT_EQ(got.curves.size(), 4); // stored and additional, each split at 0
    EXPECT_EQ(got.curves[0].color, QStringLiteral("black"));
    EXPECT_EQ(got.curves[1].color, QStringLiteral("red"));
    EXPECT_EQ(got.curves[2].style, QStringLiteral("--"));
    EXPECT_EQ(got.curves[3].color, QStringLiteral("red"));
    ASSERT_EQ(got.legend.size(), 1);
    EXPECT_EQ(got.legend[0].style, QStringLiteral("--"));
    // Series: included rows before (black) and after (red) perihelion.
    for (const PointSeries& s : got.series)
        EXPECT_TRUE(s.color == u"black" || s.color == u"red");
}

TEST_F(NeowiseCurves, MalformedAdditionalLineIsNamedAndLeftOut)
{
    RedrawInput again = in;
    again.additional = "H0=6 mag, n=4 [-10, 10]\nH0=6 mag n=4\n";
    const RedrawOutcome got = state.redraw(again);
    EXPECT_EQ(got.badAdditional, QStringList { "H0=6 mag n=4" });
    EXPECT_EQ(got.curves.size(), 2);
}

TEST_F(NeowiseCurves, NoRowPassesTheFilters)
{
    state.kinds = InitialKinds();
    for (KindEntry& k : state.kinds)
        k.enabled = 0;
    RedrawInput again = in;
    again.newData = false;
    again.fields = { "2020/07/01", "2020/07/20", "9", "1" };
    const RedrawOutcome got = state.redraw(again);
    EXPECT_EQ(got.status, RedrawOutcome::Drawn);
    EXPECT_TRUE(got.noneFiltered);
    EXPECT_TRUE(got.series.isEmpty());
    EXPECT_EQ(got.curves.size(), 1);
    EXPECT_EQ(KeyDateTime(got.limits.from), timecvt("2020/07/01"));
    EXPECT_EQ(got.limits.faint, 9);
    EXPECT_FALSE(got.newFields);
}

TEST_F(NeowiseCurves, UnreadableFieldChangesNothing)
{
    RedrawInput again = in;
    again.newData = false;
    again.fields = { "2020/07/01", "2020/07/40", "9", "1" };
    const AnalysisRows before = state.included;
    const RedrawOutcome got = state.redraw(again);
    EXPECT_EQ(got.status, RedrawOutcome::InputError);
    EXPECT_EQ(got.errorField, QStringLiteral("Axis x ranges: To"));
    EXPECT_EQ(state.included.size(), before.size());
}

TEST(CurveRange, DistanceLimitsBelowPerihelionDistance)
{
    const double q = 0.295056, e = 0.999211;
    // The default lower limit lies below q: the curve spans -D(to)..D(to).
    const auto r = GetRange({ kAxisR, 0.285, 1.51 }, 0, q, e);
    EXPECT_GT(r.second, 50);
    EXPECT_EQ(r.first, -r.second);
    EXPECT_EQ(GetRange({ kAxisR, 0.1, 0.2 }, 0, q, e), qMakePair(0.0, 0.0));
    const auto logr = GetRange({ kAxisLogR, -0.6, std::log10(1.51) }, 0, q, e);
    EXPECT_NEAR(logr.second, r.second, 1e-6);
    EXPECT_EQ(GetRange({ kAxisDate, 2459040.5, 2459050.5 }, 2459034.5, q, e), qMakePair(6.0, 16.0));
    EXPECT_EQ(GetRange({ kAxisDays, -5, 7 }, 2459034.5, q, e), qMakePair(-5.0, 7.0));
}

TEST(CurveRange, OpenFormulaDrawnAtMostHalfAPeriodEachSide)
{
    TempWorkDir work;
    WriteCatalogue(work);
    comet encke;
    encke.LoadComet("2P");
    const PerihelionTable table = sort({}, encke, false, {}, {}).perihelions;
    const ReturnList returns = { { "2023", 1, "navy" }, { "2027", 0, "" } };
    const double t = table[0].jd, half = perilen(0.846941, 0.339589);
    const auto curves = PlotLines(
        { { 11.5, 6.0, -9999, 9999, "-" } }, table, returns, false, { kAxisDays, -5000, 5000 }, 0);
    ASSERT_EQ(curves.size(), 1);
    EXPECT_NEAR(curves[0].x.first(), -half, 0.01);
    EXPECT_LE(curves[0].x.last(), half);
    EXPECT_EQ(curves[0].x.size(), static_cast<int>(std::floor(2 * half)) + 1);
    EXPECT_EQ(curves[0].color, QStringLiteral("navy"));
    Q_UNUSED(t);
}

TEST(Series, GroupsOfTheFourModes)
{
    const KindList kinds = InitialKinds();
    const ReturnList returns = { { "2020", 1, "navy" }, { "2025", 1, "teal" } };
    const AnalysisRows included
        = { Row(-5, 5, "vis"), Row(3, 5, "ccd"), Row(4, 5, "vis", "AAA", "2025") };
    const AnalysisRows excluded = { Row(-2, 6, "vis"), Row(6, 6, "mpct") };
    auto describe = [](const QList<PointSeries>& series) {
        QStringList out;
        for (const PointSeries& s : series)
            out << QStringLiteral("%1%2:%3").arg(s.marker, s.color).arg(s.x.size());
        return out;
    };
    EXPECT_EQ(describe(PlotLists(included, excluded, kinds, returns, false, false, kAxisDays)),
        (QStringList { "onavy:1", "snavy:1", "steal:1" }));
    EXPECT_EQ(describe(PlotLists(included, excluded, kinds, returns, false, true, kAxisDays)),
        (QStringList { "oblack:1", "sblack:2", "sred:1", "vred:1" }));
    EXPECT_EQ(describe(PlotLists(included, excluded, kinds, returns, true, false, kAxisDays)),
        (QStringList { "sblack:1", "ored:1", "sred:1" }));
    EXPECT_EQ(describe(PlotLists(included, excluded, kinds, returns, true, true, kAxisDays)),
        (QStringList { "sblack:1", "sgray:1", "ored:1", "sred:1", "vlightsalmon:1" }));
    const auto dates = PlotLists(included, {}, kinds, returns, false, false, kAxisDate);
    EXPECT_EQ(dates[0].x[0], DateKey(included[1].jd));
}

TEST(Bortle, LongPeriodCometsOnly)
{
    auto line = [](double q, double e) {
        return QStringLiteral("    CK20F030  2020 07  4.0539  %1  %2   37.3883   61.0892  129.1370 "
                              " 20240104   7.5  5.2  C/2020 F3 (NEOWISE)")
            .arg(q, 8, 'f', 6)
            .arg(e, 8, 'f', 6);
    };
    const struct {
        const char* name;
        double q, e;
        std::optional<double> limit;
    } cases[] = {
        { "parabola_q_0_5", 0.5, 1.0, 10.0 },
        { "hyperbola", 1.2, 1.0005, 14.2 },
        { "a_above_100", 0.295056, 0.999211, 7.0 + 6.0 * 0.295056 },
        { "periodic", 0.339589, 0.846941, std::nullopt },
        { "a_just_100", 1.0, 0.99, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PerihelionTable table = { { 2459034.5, "2020", line(c.q, c.e) } };
        const auto got = GetBortleSurvival(table, { { "2020", 1, "navy" } });
        ASSERT_EQ(got.has_value(), c.limit.has_value());
        if (got) {
            EXPECT_NEAR(*got, *c.limit, 1e-9);
        }
    }
    EXPECT_EQ(BortleLabel(10.0), QStringLiteral("Bortle survival limit: 10.00 mag"));
    const PerihelionTable two
        = { { 2459034.5, "2020", line(0.5, 1.0) }, { 2469034.5, "2047", line(0.5, 1.0) } };
    EXPECT_FALSE(GetBortleSurvival(two, { { "2020", 1, "a" }, { "2047", 1, "b" } }));
}

TEST(Bortle, HaleBoppAndEncke)
{
    TempWorkDir work;
    WriteHaleBopp(work);
    comet hb;
    hb.LoadComet("C/1995 O1");
    const SortResult rows = sort({}, hb, false, {}, {});
    EXPECT_NEAR(*GetBortleSurvival(rows.perihelions, { { "1997", 1, "navy" } }),
        7.0 + 6.0 * 0.889318, 1e-12);
    WriteCatalogue(work);
    comet encke;
    encke.LoadComet("2P");
    const PerihelionTable table = sort({}, encke, false, {}, {}).perihelions;
    EXPECT_FALSE(GetBortleSurvival(table, { { "2023", 1, "a" } }));
}

TEST(MpcSelection, PercentileAndKeepingEqualResiduals)
{
    QList<double> residuals;
    for (int i = 0; i <= 10; ++i)
        residuals << i;
    EXPECT_DOUBLE_EQ(Percentile(residuals, 10), 1.0);
    EXPECT_DOUBLE_EQ(Percentile({ 4, 1, 3, 2 }, 50), 2.5);
    EXPECT_TRUE(std::isnan(Percentile({}, 10)));
    EXPECT_EQ(SmallestRoundedSpread({ 0.3, 0.2049, 0.25, 0.2001, 0.21 }), 1);
}

class EnckeMpc : public testing::Test {
protected:
    void SetUp() override
    {
        WriteCatalogue(work);
        encke.LoadComet("2P");
        for (const MpcRow& row :
            ScanMpcPage(QString::fromUtf8(dataFile("records/mpc_show_object_2P.html"))).rows)
            lines << RecordLine("2P", row.date.left(13), row.mag, row.kind, row.code);
        ASSERT_EQ(lines.size(), 11);
    }
    TempWorkDir work;
    comet encke;
    QStringList lines;
};

TEST_F(EnckeMpc, InterceptOfTheReturnAndKinds)
{
    const auto all = MPCComParam("2023/07/01.00", encke, lines, 4.0, true, true);
    ASSERT_TRUE(all);
    EXPECT_EQ(all->slope, 4.0);
    // The lines of each return: the nearest perihelion's year.
    const double t1 = eDatetoJday("2023/10/22.5281"), t2 = eDatetoJday("2027/02/10.2378");
    QStringList of2023;
    for (const QString& line : lines) {
        icqcode r;
        r.decode_icq(line);
        const double jd = eDatetoJday(r.date);
        if (std::abs(jd - t1) <= std::abs(jd - t2))
            of2023 << line;
    }
    EXPECT_EQ(all->lines, of2023);
    const auto later = MPCComParam("2027/07/01.00", encke, lines, 4.0, true, true);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->lines.size() + all->lines.size(), 11);
    EXPECT_NE(later->elements, all->elements);
    const auto total = MPCComParam("2023/07/01.00", encke, lines, 4.0, true, false);
    const auto nuclear = MPCComParam("2023/07/01.00", encke, lines, 4.0, false, true);
    EXPECT_EQ(total->lines.size() + nuclear->lines.size(), all->lines.size());
    EXPECT_FALSE(MPCComParam("2023/07/01.00", encke, lines, 4.0, false, false));
    // The intercept is the mean of m - 5 log(dist) - 10 log(r).
    ephem orbit;
    orbit.readdb(all->elements);
    double sum = 0;
    for (const QString& line : all->lines) {
        icqcode r;
        r.decode_icq(line);
        orbit.compute(r.date, "00:00", { "comet" });
        sum += r.mag - 5 * std::log10(orbit.dist) - 10 * std::log10(orbit.r);
    }
    EXPECT_NEAR(all->intercept, sum / all->lines.size(), 1e-9);
    // Free slope: one of 2..8.
    const auto free = MPCComParam("2023/07/01.00", encke, lines, 0.0, true, true);
    EXPECT_GE(free->slope, 2);
    EXPECT_LE(free->slope, 8);

    const auto selection = FilterMPCObs(all->elements, all->lines, 10, all->intercept, all->slope);
    ASSERT_TRUE(selection);
    EXPECT_EQ(selection->selected.size(), 1); // below the 10 % point of 9 residuals
    EXPECT_EQ(selection->selectedDates.size() + selection->excludedDates.size(), all->lines.size());
    EXPECT_GT(selection->modelDates.size(), 1);
    EXPECT_EQ(selection->modelDates.size(), selection->modelMags.size());
}

TEST_F(EnckeMpc, EqualResidualsAreAllKept)
{
    const auto all = MPCComParam("2023/07/01.00", encke, lines, 4.0, true, true);
    // The same observation twice, and a second observatory with the same
    // date and magnitude: none replaces another.
    const QStringList doubled = all->lines
        + QStringList { all->lines[0], QString(all->lines[0]).replace(" 568 ", " Z99 ") };
    const auto selection = FilterMPCObs(all->elements, doubled, 100, all->intercept, all->slope);
    EXPECT_EQ(
        selection->selectedDates.size() + selection->excludedDates.size(), all->lines.size() + 2);
}

} // namespace
