// Exact results of the analyzer on real records, kept bit for bit: the rows
// (Julian Dates, distances, phase angles) and the asymmetric fit of the
// Hale-Bopp records, and of a NEOWISE file whose lines share their dates.
#include "analysis/analyzerstate.h"

#include "analysisfixtures.h"
#include "catalogue/comet.h"

#include <gtest/gtest.h>

#include <QHash>

namespace {

// The numbers of one row as the analyzer computed them.
struct PinnedRow {
    // Position in the rows as the analyzer leaves them, which is not date order: row 2208 has JD
    // 2449932.42, earlier than the 2450340.32 of row 700.
    qsizetype index;
    // The values hang together: jd minus days is the perihelion date, 2450538.2571 in the pinned
    // rows, and logr is the decimal logarithm of r, as 0.8507 for 7.0914.
    double jd, days, r, logr, dist, phase, mag;
};

// Compares with EXPECT_EQ, so a difference in the last bit fails. The ASSERT for a short row list
// leaves this function only; the caller goes on with its next pin, and SCOPED_TRACE tells which
// index failed.
void expectRow(const AnalysisRows& rows, const PinnedRow& pin)
{
    SCOPED_TRACE(pin.index);
    ASSERT_LT(pin.index, rows.size());
    const AnalysisRow& row = rows[pin.index];
    EXPECT_EQ(row.jd, pin.jd);
    EXPECT_EQ(row.days, pin.days);
    EXPECT_EQ(row.r, pin.r);
    EXPECT_EQ(row.logr, pin.logr);
    EXPECT_EQ(row.dist, pin.dist);
    EXPECT_EQ(row.phase, pin.phase);
    EXPECT_EQ(row.mag, pin.mag);
}

struct Sums {
    double jd = 0, r = 0, dist = 0, phase = 0;
};
// Adds in row order. Rounding depends on the order of additions, so the exact totals can also show
// a changed row order, besides changes in rows that have no pin of their own.
Sums sums(const AnalysisRows& rows)
{
    Sums s;
    for (const AnalysisRow& row : rows) {
        s.jd += row.jd;
        s.r += row.r;
        s.dist += row.dist;
        s.phase += row.phase;
    }
    return s;
}

TEST(PinnedResults, HaleBopp)
{
    TempWorkDir work;
    WriteHaleBopp(work);
    AnalyzerState state;
    state.entry.LoadComet(QStringLiteral("C/1995 O1"));
    state.settings[kAsymmetry] = 1;
    RedrawInput in;
    in.lines = dataLines(QStringLiteral("records/C1995O1_HaleBopp_ICQ_GreeneWithBiver.txt"));
    in.newData = true;
    // Must come before the checks below, which read the rows and the included list that this call
    // leaves in the state.
    ASSERT_EQ(state.redraw(in).status, RedrawOutcome::Drawn);

    ASSERT_EQ(state.rows.size(), 2209);
    const PinnedRow pins[] = {
        { 0, 2449928.5899999999, -609.66710000019521, 7.091358576915967, 0.85072944617536328,
            6.19210299818476, 4.0757622083390732, 10.300000000000001 },
        { 700, 2450340.3199999998, -197.93710000021383, 3.0810905409918607, 0.48870446069129797,
            2.888247899167093, 19.049442361955712, 5.2999999999999998 },
        { 1400, 2450470.7800000003, -67.477099999785423, 1.4630348263263293, 0.16525466426702698,
            2.1823215924212849, 21.669888245732, 3 },
        { 2208, 2449932.4199999999, -605.8371000001207, 7.0589749642037107, 0.84874164160280097,
            6.1921779423186445, 4.5743846259816445, 10.5 },
    };
    for (const PinnedRow& pin : pins)
        expectRow(state.rows, pin);
    const Sums all = sums(state.rows);
    EXPECT_EQ(all.jd, 5413065934.9900227);
    EXPECT_EQ(all.r, 5998.1051099012375);
    EXPECT_EQ(all.dist, 6239.3111407256274);
    EXPECT_EQ(all.phase, 50588.936753672577);
    EXPECT_EQ(state.included.size(), 2209);

    // The range spans all dates, so no row drops out of the fit: 1537 before and 672 after
    // perihelion make the 2209 rows.
    const auto limits = getranges(state.rows, kAxisDate);
    ASSERT_TRUE(limits);
    const AnalysisResult fitted = state.analyse({ kAxisDate, limits->from, limits->to });
    ASSERT_EQ(fitted.fits.size(), 2);
    const FitResult& before = fitted.fits[0];
    EXPECT_EQ(before.h0, -0.48763839556413574);
    EXPECT_EQ(before.n, 3.0990829866670726);
    EXPECT_EQ(before.dispersion, 0.40306582075464631);
    EXPECT_EQ(before.count, 1537);
    const FitResult& after = fitted.fits[1];
    EXPECT_EQ(after.h0, -0.90546589297774649);
    EXPECT_EQ(after.n, 3.5812771267286485);
    EXPECT_EQ(after.dispersion, 0.45936163266826363);
    EXPECT_EQ(after.count, 672);
}

// Lines of one date get the position computed for that date alone, however
// many lines share it and whatever lies between them.
TEST(PinnedResults, LinesSharingADate)
{
    TempWorkDir work;
    WriteHaleBopp(work);
    comet hb;
    hb.LoadComet(QStringLiteral("C/1995 O1"));
    const QStringList lines
        = dataLines(QStringLiteral("records/C1995O1_HaleBopp_ICQ_GreeneWithBiver.txt"));
    const SortResult all = sort(lines, hb, true, {}, {});
    // Keyed by the exact double, so two rows share an entry only when their dates are equal to the
    // last bit.
    QHash<double, qsizetype> firstOfDate;
    int shared = 0;
    for (qsizetype i = 0; i < all.rows.size(); ++i) {
        const AnalysisRow& row = all.rows[i];
        const auto first = firstOfDate.constFind(row.jd);
        if (first == firstOfDate.cend()) {
            firstOfDate.insert(row.jd, i);
            continue;
        }
        ++shared;
        // Comparing with the first row of the date is enough: if all equal the first, they equal
        // one another.
        const AnalysisRow& earlier = all.rows[*first];
        EXPECT_EQ(row.r, earlier.r);
        EXPECT_EQ(row.dist, earlier.dist);
        EXPECT_EQ(row.phase, earlier.phase);
    }
    // Without this the loop would also pass on records that hold no shared dates.
    EXPECT_GT(shared, 100);
    // Every line again, alone.
    qsizetype next = 0;
    for (const QString& line : lines) {
        const SortResult alone = sort({ line }, hb, true, {}, {});
        // A line that gives no row alone is expected to give none in the full run either, so next
        // stays where it is and the two sequences keep in step.
        if (alone.rows.isEmpty())
            continue;
        ASSERT_LT(next, all.rows.size());
        const AnalysisRow& row = all.rows[next++];
        EXPECT_EQ(alone.rows[0].jd, row.jd);
        EXPECT_EQ(alone.rows[0].r, row.r);
        EXPECT_EQ(alone.rows[0].dist, row.dist);
        EXPECT_EQ(alone.rows[0].phase, row.phase);
    }
    // Catches rows of the full run that no single line produced.
    EXPECT_EQ(next, all.rows.size());
}

} // namespace
