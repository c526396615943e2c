// Corrections and filters of the analysis rows: signs, the date margin,
// returns, kinds, observers, the border band and unreadable ranges.
#include "analysis/obsfilter.h"

#include "analysisfixtures.h"
#include "ephemeris/datetext.h"
#include "orbcore/orbcore.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const ReturnList kOneReturn = { { "2020", 1, "red" } };
const ObserverList kObservers = { { "AAA", 1 }, { "BBB", 1 } };

FilterResult filterDays(const AnalysisRows& rows, const AnalysisSettings& settings,
    const FormulaList& formulas = {}, const KindList& kinds = InitialKinds(),
    const ObserverList& observers = kObservers, const ReturnList& returns = kOneReturn)
{
    return filtered_obs(formulas, rows, {}, settings, kinds, observers, returns,
        { kAxisDays, QStringLiteral("-100"), QStringLiteral("100") }, {});
}

TEST(Filter, SignedObservationsKeptOrDroppedBySettings)
{
    AnalysisRow plain = Row(1, 5), uncertain = Row(2, 5), negative = Row(3, 5), both = Row(4, 5);
    uncertain.uncsign = QStringLiteral(":");
    negative.negsign = QStringLiteral("[");
    both.uncsign = QStringLiteral(":");
    both.negsign = QStringLiteral("[");
    const AnalysisRows rows = { plain, uncertain, negative, both };
    const struct {
        const char* name;
        double excludeUncertain, excludeNegative;
        QList<double> kept; // days of the included rows
    } cases[] = {
        { "both_off", 0, 0, { 1, 2, 3, 4 } },
        { "uncertain_off", 1, 0, { 1, 3 } },
        { "negative_off", 0, 1, { 1, 2 } },
        { "both_on", 1, 1, { 1 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnalysisSettings s = InitialSettings();
        s[kExcludeUncertain] = c.excludeUncertain;
        s[kExcludeNegative] = c.excludeNegative;
        QList<double> kept;
        for (const AnalysisRow& row : filterDays(rows, s).included)
            kept << row.days;
        EXPECT_EQ(kept, c.kept);
    }
}

TEST(Filter, DateRangeKeepsOneDayOfMargin)
{
    AnalysisRows rows;
    for (const char* date :
        { "2020/06/29.99", "2020/06/30.00", "2020/07/15.5", "2020/08/01.00", "2020/08/01.01" }) {
        AnalysisRow row = Row(0, 5);
        row.jd = eDatetoJday(QString::fromLatin1(date));
        rows << row;
    }
    const FilterResult got
        = filtered_obs({}, rows, {}, InitialSettings(), InitialKinds(), kObservers, kOneReturn,
            { kAxisDate, QStringLiteral("2020/07/01"), QStringLiteral("2020/07/31") }, {});
    ASSERT_TRUE(got.ok());
    ASSERT_EQ(got.included.size(), 3);
    EXPECT_DOUBLE_EQ(got.included.first().jd, eDatetoJday(QStringLiteral("2020/06/30.00")));
    EXPECT_DOUBLE_EQ(got.included.last().jd, eDatetoJday(QStringLiteral("2020/08/01.00")));
    // The widened range is handed back; the caller's texts are untouched.
    EXPECT_DOUBLE_EQ(got.range.from, eDatetoJday(QStringLiteral("2020/06/30")));
    EXPECT_DOUBLE_EQ(got.range.to, eDatetoJday(QStringLiteral("2020/08/01")));
}

TEST(Filter, MarginOfEveryKind)
{
    const struct {
        const char* name;
        int kind;
        double from, to;
    } cases[] = { { "days", kAxisDays, -0.1, 0.1 }, { "r", kAxisR, 0.99, 1.01 },
        { "logr", kAxisLogR, -0.001, 0.001 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FilterResult got
            = filtered_obs({}, {}, {}, InitialSettings(), InitialKinds(), kObservers, kOneReturn,
                { c.kind, c.kind == kAxisR ? "1" : "0", c.kind == kAxisR ? "1" : "0" }, {});
        EXPECT_NEAR(got.range.from, c.from, 1e-12);
        EXPECT_NEAR(got.range.to, c.to, 1e-12);
    }
}

TEST(Filter, KindsObserversAndReturnsSplitIncludedFromExcluded)
{
    const AnalysisRows rows = { Row(1, 5, "vis", "AAA"), Row(2, 5, "ccd", "AAA"),
        Row(3, 5, "vis", "BBB"), Row(4, 5, "vis", "AAA", "2025") };
    KindList kinds = InitialKinds();
    kinds[0].enabled = 0; // ccd
    const ObserverList observers = { { "AAA", 1 }, { "BBB", 0 } };
    const ReturnList returns = { { "2020", 1, "red" }, { "2025", 0, "" } };
    const FilterResult got = filterDays(rows, InitialSettings(), {}, kinds, observers, returns);
    ASSERT_EQ(got.included.size(), 1);
    EXPECT_EQ(got.included[0].days, 1);
    ASSERT_EQ(got.excluded.size(), 2); // the disabled return is dropped
    EXPECT_EQ(got.excluded[0].days, 2);
    EXPECT_EQ(got.excluded[1].days, 3);
}

TEST(Filter, ObserversFollowingAndAlternating)
{
    const char* codes[] = { "AAA", "AAA", "BBB", "BBB", "AAA", "CCC", "AAA", "", "BBB" };
    AnalysisRows rows;
    for (int i = 0; i < 9; ++i)
        rows << Row(i, 5, "vis", QString::fromLatin1(codes[i]));
    const ObserverList observers = { { "AAA", 1 }, { "BBB", 0 }, { "", 1 } }; // CCC not listed
    const FilterResult got
        = filterDays(rows, InitialSettings(), {}, InitialKinds(), observers, kOneReturn);
    QList<double> in, out;
    for (const AnalysisRow& row : got.included)
        in << row.days;
    for (const AnalysisRow& row : got.excluded)
        out << row.days;
    EXPECT_EQ(in, (QList<double> { 0, 1, 4, 6, 7 }));
    EXPECT_EQ(out, (QList<double> { 2, 3, 5, 8 }));
}

TEST(Filter, CorrectionsChangeTheCopyOnly)
{
    AnalysisRow row = Row(1, 8.0);
    row.dist = 10.0;
    row.phase = 60.0;
    const AnalysisRows rows = { row };
    AnalysisSettings s = InitialSettings();
    s[kDustToGas] = 2.0;
    const FilterResult got = filtered_obs({}, rows, {}, s, InitialKinds(), kObservers, kOneReturn,
        { kAxisDays, "-10", "10" }, { 1, 1, 1, 0 });
    ASSERT_EQ(got.included.size(), 1);
    EXPECT_NEAR(got.included[0].mag,
        8.0 - 5.0 + orbcore::phasemag(60.0) - orbcore::fwscmag(60.0, 2.0, 0.9, -0.6, 0.95), 1e-12);
    EXPECT_EQ(rows[0].mag, 8.0);
}

TEST(Filter, PersonalCoefficientsOfVisualRows)
{
    TempWorkDir work;
    work.write(QStringLiteral("config-files/Personal-coef.txt"), "AAA=0.5\nnot a line\n");
    const AnalysisRows rows
        = { Row(1, 8.0, "vis", "AAA"), Row(2, 8.0, "ccd", "AAA"), Row(3, 8.0, "vis", "BBB") };
    const FilterResult got = filtered_obs({}, rows, {}, InitialSettings(), InitialKinds(),
        kObservers, kOneReturn, { kAxisDays, "-10", "10" }, { 0, 0, 0, 1 });
    ASSERT_EQ(got.included.size(), 3);
    EXPECT_DOUBLE_EQ(got.included[0].mag, 7.5);
    EXPECT_DOUBLE_EQ(got.included[1].mag, 8.0);
    EXPECT_DOUBLE_EQ(got.included[2].mag, 8.0);
}

TEST(BorderBand, FormulasAndDefaults)
{
    const FormulaList open = { { 6.0, 4.0, -9999, 9999, "-" } };
    const FormulaList later = { { 6.0, 4.0, -9999, 9999, "-" }, { 9.0, 4.0, 0, 50, "--" } };
    const FormulaList survival
        = { { 6.0, 4.0, -9999, 9999, "-" }, { 20.0, 4.0, -9999, 9999, ":" } };
    const struct {
        const char* name;
        FormulaList formulas;
        double days, mag;
        bool inside;
    } cases[] = {
        { "open_formula_applies", open, 5000, 6.5, true },
        { "outside_band", open, 10, 7.1, false },
        { "band_is_strict", open, 10, 7.0, false },
        { "no_formula_uses_4_and_4", {}, 10, 4.9, true },
        { "no_formula_outside", {}, 10, 5.5, false },
        { "last_match_wins", later, 10, 9.5, true },
        { "range_is_strict", later, 50, 6.2, true },
        { "survival_limit_is_not_a_curve", survival, 10, 6.2, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ObsScatter(c.days, c.mag, 1.0, 0.0, c.formulas, 1.0, 1), c.inside);
    }
    // Without the distance correction the model carries 5 log10(dist).
    EXPECT_TRUE(ObsScatter(0, 11.0, 10.0, 0.0, open, 1.0, 0));
    EXPECT_FALSE(ObsScatter(0, 11.0, 10.0, 0.0, open, 1.0, 1));
}

TEST(BorderBand, FilterWithTheSurvivalLimitShown)
{
    AnalysisSettings s = InitialSettings();
    s[kBorderFilter] = 1;
    const FormulaList formulas
        = { { 5.0, 4.0, -9999, 9999, "-" }, { 12.0, 4.0, -9999, 9999, ":" } };
    const AnalysisRows rows = { Row(1, 5.2), Row(2, 9.0) };
    const FilterResult got = filtered_obs(formulas, rows, {}, s, InitialKinds(), kObservers,
        kOneReturn, { kAxisDays, "-10", "10" }, { 1, 0, 0, 0 });
    ASSERT_EQ(got.included.size(), 1);
    EXPECT_EQ(got.included[0].mag, 5.2);
    EXPECT_EQ(got.excluded.size(), 1);
}

TEST(RangeInput, UnreadableFieldsAreNamed)
{
    const struct {
        const char* name;
        XRange range;
        const char* field; // empty: readable
    } cases[] = {
        { "date", { kAxisDate, "2020/07/01", "2020/07/31.5" }, "" },
        { "date_from_unreadable", { kAxisDate, "2020/7/x", "2020/07/31" }, "Axis x ranges: From" },
        { "date_to_month_13", { kAxisDate, "2020/07/01", "2020/13/01" }, "Axis x ranges: To" },
        { "date_from_after_to", { kAxisDate, "2020/08/01", "2020/07/01" }, "Axis x ranges: From" },
        { "days", { kAxisDays, "-10", "10" }, "" },
        { "days_empty", { kAxisDays, "", "10" }, "Axis x ranges: From" },
        { "r_not_number", { kAxisR, "1", "3,0" }, "Axis x ranges: To" },
        { "logr_nan", { kAxisLogR, "nan", "1" }, "Axis x ranges: From" },
        { "r_from_after_to", { kAxisR, "3", "1" }, "Axis x ranges: From" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const RangeRead got = ReadXRange(c.range);
        EXPECT_EQ(got.field, QString::fromLatin1(c.field));
        EXPECT_EQ(got.ok(), QString::fromLatin1(c.field).isEmpty());
        const FilterResult filtered = filtered_obs({}, { Row(1, 5) }, {}, InitialSettings(),
            InitialKinds(), kObservers, kOneReturn, c.range, {});
        if (!got.ok()) {
            EXPECT_FALSE(filtered.ok());
            EXPECT_TRUE(filtered.included.isEmpty() && filtered.excluded.isEmpty());
        }
    }
}

} // namespace
