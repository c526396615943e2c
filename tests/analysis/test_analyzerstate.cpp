// The analyzer's redraw computation: excluded observers after new data,
// the personal flag without a coefficient file, and field texts.
#include "analysis/analyzerstate.h"

#include "analysisfixtures.h"
#include "common/numtext.h"
#include "records/obsfiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class NeowiseState : public testing::Test {
protected:
    void SetUp() override
    {
        WriteCatalogue(work);
        work.write(QStringLiteral("comet-data/C2020F3.dat"),
            dataFile(QStringLiteral("records/C2020F3_NEOWISE_COBS_export_2020-07-10.dat")));
        state.entry.LoadComet(QStringLiteral("C/2020 F3"));
        in.lines = *ObsFileUpdate(QStringLiteral("local"), QStringLiteral("C/2020 F3"), {});
        in.newData = true;
    }
    TempWorkDir work;
    AnalyzerState state;
    RedrawInput in;
};

TEST_F(NeowiseState, ExcludedObserversAreDisabledWithNewData)
{
    const SortResult plain = sort(in.lines, state.entry, true, {}, {});
    const QString first = plain.observers[0].first;
    work.write(QStringLiteral("config-files/Excluded.dat"), first.trimmed().toUtf8() + ",\n");
    const RedrawOutcome got = state.redraw(in);
    ASSERT_EQ(got.status, RedrawOutcome::Drawn);
    EXPECT_EQ(state.observers[0], qMakePair(first, 0));
    for (const AnalysisRow& row : state.included)
        EXPECT_NE(row.observer, first);
    int ofFirst = 0;
    for (const AnalysisRow& row : state.excluded)
        ofFirst += row.observer == first ? 1 : 0;
    EXPECT_GT(ofFirst, 0);
    // A redraw without new data keeps the user's flags.
    state.observers[0].second = 1;
    RedrawInput again = in;
    again.newData = false;
    again.fields = *got.newFields;
    state.redraw(again);
    EXPECT_EQ(state.observers[0].second, 1);
}

TEST_F(NeowiseState, PersonalFlagWithoutCoefficientFileChangesNothing)
{
    state.redraw(in);
    const AnalysisRows plain = state.included;
    state.settings[kPersonal] = 1;
    state.redraw(in);
    ASSERT_EQ(state.included.size(), plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i)
        EXPECT_EQ(state.included[i].mag, plain[i].mag);
}

TEST_F(NeowiseState, NewDataFillsTheFieldsWithTheObservedLimits)
{
    const RedrawOutcome got = state.redraw(in);
    ASSERT_TRUE(got.newFields);
    EXPECT_EQ(
        got.newFields->from, KeyDateTime(got.limits.from).toString(QStringLiteral("yyyy/MM/dd")));
    EXPECT_EQ(got.newFields->faint, PlainNumber(got.limits.faint));
    EXPECT_EQ(XMargin(kAxisDate), 864000.0);
    EXPECT_EQ(XMargin(kAxisLogR), 0.01);
    // No observation file lines: nothing to draw.
    RedrawInput none = in;
    none.lines.clear();
    EXPECT_EQ(state.redraw(none).status, RedrawOutcome::NoRows);
}

// A redraw with the same lines keeps what it decoded before; lines of
// other content or another orbit are decoded again, and the rows are those
// `sort` builds from them.
TEST_F(NeowiseState, RedrawDecodesChangedLinesAndOrbitsAgain)
{
    const auto sameRows = [](const AnalysisRows& got, const AnalysisRows& want) {
        ASSERT_EQ(got.size(), want.size());
        for (qsizetype i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].jd, want[i].jd) << i;
            EXPECT_EQ(got[i].r, want[i].r) << i;
            EXPECT_EQ(got[i].mag, want[i].mag) << i;
            EXPECT_EQ(got[i].observer, want[i].observer) << i;
        }
    };
    ASSERT_EQ(state.redraw(in).status, RedrawOutcome::Drawn);
    RedrawInput again = in;
    again.newData = false;
    again.fields = *getranges(state.rows, kAxisDate);
    state.redraw(again);
    sameRows(state.rows, sort(in.lines, state.entry, false, {}, {}).rows);
    const AnalysisRows inOrder = state.rows;

    // The same number of lines in the other order.
    std::reverse(again.lines.begin(), again.lines.end());
    state.redraw(again);
    sameRows(state.rows, sort(again.lines, state.entry, false, {}, {}).rows);
    ASSERT_GT(state.rows.size(), 1);
    EXPECT_EQ(state.rows.first().jd, inOrder.last().jd);
    EXPECT_NE(state.rows.first().jd, inOrder.first().jd);
    const AnalysisRows reversed = state.rows;

    // Another perihelion distance for the same perihelion.
    const QString key = state.entry.perihelions.first();
    const QString before = state.entry.elements[key];
    state.entry.elements[key].replace(QStringLiteral("0.295056"), QStringLiteral("0.395056"));
    ASSERT_NE(state.entry.elements[key], before);
    state.redraw(again);
    sameRows(state.rows, sort(again.lines, state.entry, false, {}, {}).rows);
    EXPECT_NE(state.rows.first().r, reversed.first().r);
}

} // namespace
