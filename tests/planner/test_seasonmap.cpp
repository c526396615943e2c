// The season map: every coloured cell is the ephemeris row of its comet and
// date; nights without darkness grey.
#include "catalogue/cataloguesnapshot.h"
#include "ephemtable.h"
#include "planner/plannercomets.h"
#include "planner/seasonmap.h"
#include "plannertestdata.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Every coloured cell is the row the ephemeris table prints for its comet
// and date, read back from the table's text: the same dates in the same
// order, and the local time, position, magnitude and height printed there.
TEST(SeasonMap, CellsAreTheRowsOfTheirDates)
{
    TempWorkDir work;
    // The catalogue files must be in place before Read takes its snapshot of them.
    writeCatalogue(work, kList2026);
    const CatalogueSnapshot catalogue = CatalogueSnapshot::Read();
    const PlannerSite prague { 14.42, 50.08, 1.0 };
    PlannerLimits limits;
    limits.magLimit = 15;
    limits.altLimit = 10;
    const QDateTime start(QDate(2026, 1, 3), QTime(0, 0), Qt::UTC);
    const QString comets = QStringLiteral("2P, 12P, 24P, 29P, C/2025 A6, C/2099 Z9");
    const SeasonMap map = SeasonMapFor(prague, limits, start, comets, catalogue);
    // 53 weekly columns span 52 steps of 7 days, so the last date lies 364 days after the start.
    ASSERT_EQ(map.dates.size(), 53);
    EXPECT_EQ(map.dates[52], start.addDays(364));
    EXPECT_EQ(map.missing, QStringList { "C/2099 Z9" });
    // Stops on an empty map, because the loop below would then pass without checking a cell.
    ASSERT_FALSE(map.rows.isEmpty());
    for (const SeasonRow& row : map.rows) {
        SCOPED_TRACE(row.destig.toStdString());
        ASSERT_EQ(row.cells.size(), 53);
        // A step of 7 days and 53 rows give the table the map's own dates, and the single
        // designation gives it a single block.
        const auto table
            = blocks(EphemGen(prague, limits, 7, 53, start, row.destig, catalogue).text);
        ASSERT_EQ(table.size(), 1);
        const QStringList& printed = table[0].second;
        // Counts printed rows only. The table has no line for a cell that isn't shown, so this
        // index falls behind w at each such week.
        qsizetype next = 0;
        for (int w = 0; w < 53; ++w) {
            const EphemRow& cell = row.cells[w];
            const CellColour colour = SeasonColour(cell, limits);
            if (colour.kind != CellColour::Shown)
                continue;
            ASSERT_LT(next, printed.size()) << "week " << w << ": no printed row left";
            SCOPED_TRACE(printed[next].toStdString());
            const ParsedRow p = parseRow(printed[next++]);
            EXPECT_EQ(p.local, cell.local) << "week " << w;
            EXPECT_NEAR(p.mag, cell.mag, 0.05 + 1e-9);
            EXPECT_NEAR(p.alt, cell.alt, 1e-9);
            // The printed right ascension is cut, not rounded, so the cell lies between the
            // printed value and 1/3600 above it.
            EXPECT_GE(cell.ra, p.ra - 1e-9);
            EXPECT_LT(cell.ra, p.ra + 1.0 / 3600.0 + 1e-9);
            // Declination is cut towards zero, so sizes are compared: the cell's may exceed the
            // printed one by 0 to 1/3600, written here as a middle of 0.5/3600 with the same
            // tolerance.
            EXPECT_NEAR(std::fabs(cell.de), std::fabs(p.de) + 0.5 / 3600.0, 0.5 / 3600.0 + 1e-9);
            EXPECT_LT(cell.mag, 15);
            EXPECT_GT(cell.alt, 10);
            EXPECT_GE(colour.value, 0.4);
            EXPECT_LE(colour.value, 1.0);
            EXPECT_GE(colour.hue, 0.0);
            EXPECT_LE(colour.hue, 240.0);
        }
        // Every printed row is a coloured cell.
        EXPECT_EQ(next, printed.size());
        // June at Prague has no astronomical darkness: grey.
        for (int w = 0; w < 53; ++w) {
            const QDate d = map.dates[w].date();
            if (d.month() == 6) {
                EXPECT_EQ(SeasonColour(row.cells[w], limits).kind, CellColour::NoDarkness)
                    << d.toString().toStdString();
            }
        }
    }
}

struct ColourCase {
    const char* name;
    double mag, alt;
    double hue, value;
};

// GoogleTest finds this overload by argument lookup and prints the case name instead of raw bytes.
void PrintTo(const ColourCase& c, std::ostream* out)
{
    *out << c.name;
}

class Colours : public testing::TestWithParam<ColourCase> { };

TEST_P(Colours, HueByMagnitudeBrightnessByAltitude)
{
    const ColourCase& c = GetParam();
    PlannerLimits limits;
    limits.magLimit = 15;
    limits.altLimit = 10;
    EphemRow row;
    row.outcome = RowOutcome::Row;
    row.mag = c.mag;
    row.alt = c.alt;
    const CellColour colour = SeasonColour(row, limits);
    EXPECT_EQ(colour.kind, CellColour::Shown);
    EXPECT_NEAR(colour.hue, c.hue, 1e-9);
    EXPECT_NEAR(colour.value, c.value, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cells, Colours,
    testing::Values(ColourCase { "bright_and_high", 5.0, 70.0, 0.0, 1.0 },
        ColourCase { "limit_minus_8_at_60", 7.0, 60.0, 0.0, 1.0 },
        ColourCase { "at_the_limits", 15.0, 10.0, 240.0, 0.4 },
        ColourCase { "halfway", 11.0, 35.0, 120.0, 0.7 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SeasonColour, GreyWithoutDarknessWhiteBelowALimit)
{
    EphemRow row;
    row.outcome = RowOutcome::NoDarkness;
    // Default limits are enough here, since the outcome alone settles the kind when it isn't Row.
    EXPECT_EQ(SeasonColour(row, {}).kind, CellColour::NoDarkness);
    for (const RowOutcome o : { RowOutcome::Faint, RowOutcome::Low, RowOutcome::NoElements }) {
        row.outcome = o;
        EXPECT_EQ(SeasonColour(row, {}).kind, CellColour::NotShown);
    }
}

} // namespace
