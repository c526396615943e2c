/*
 * Tests the star picks and the measuring clicks made on a finder chart. A pick pairs a reference
 * star record with a chart position, and the two lists run in parallel, so a star is found again
 * by its position even after its record was edited. Other tests cover the search for the star
 * nearest to a click, the typed degree, and the finished record with its altitude. The measuring
 * tests turn two points into a coma diameter or a tail length and angle, on a 1 degree chart 2048
 * pixels wide with its centre at (1024, 768).
 */
#include "ephemeris/ephem.h"
#include "imaging/skycoords.h"
#include "visual/chartpicks.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

RefStar record(double degree, double mag, const QString& designation)
{
    RefStar r;
    r.value = degree;
    r.mag = mag;
    r.designation = designation;
    return r;
}

QStringList designations(const RefStars& stars)
{
    QStringList out;
    for (const RefStar& s : stars)
        out << s.designation;
    return out;
}

// Coordinates that a double holds exactly, so finding a pick by the same value does not hang on
// rounding.
const QPointF kA(300.25, 400.5), kB(900.0, 1000.0), kC(1500.0, 200.0);

} // namespace

// A star picked twice, or edited in the star dialog (which drops the
// designations and may change degree and magnitude), is un-picked whole by
// its chart position.
TEST(ChartPicks, UnpickRemovesEveryRecordOfTheStar)
{
    struct {
        const char* name;
        bool dialogEdit;
        QPointF unpick;
        QStringList left; // designations left, in order
        int removed;
    } cases[] = {
        { "picked_twice", false, kA, { "B", "C" }, 2 },
        { "single_pick", false, kB, { "A", "A2", "C" }, 1 },
        { "not_picked", false, QPointF(10, 10), { "A", "B", "A2", "C" }, 0 },
        { "after_a_dialog_edit", true, kA, { "", "" }, 2 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChartPicks picks;
        picks.add(record(2, 11.0, "A"), kA);
        picks.add(record(-1, 9.5, "B"), kB);
        // Same position as A but another degree and designation: un-picking kA has to take out
        // records 0 and 2 and leave B and C in order.
        picks.add(record(3, 11.0, "A2"), kA);
        picks.add(record(1, 10.2, "C"), kC);
        if (c.dialogEdit) {
            // The edit works on a copy and hands it back whole. Its length stays at four, so
            // replace() keeps the positions by index and records 0 and 2 still belong to kA.
            RefStars edited = picks.refstars();
            for (RefStar& s : edited) {
                s.designation.clear();
                s.value += 0.5;
            }
            edited[2].flag = "x";
            edited[0].mag = 11.1; // no longer equal to the star's own record
            picks.replace(edited);
        }
        EXPECT_EQ(picks.removeAt(c.unpick), c.removed);
        EXPECT_EQ(designations(picks.refstars()), c.left);
        // Records and positions must shrink together; a leftover position would pair later records
        // with the wrong place on the chart.
        EXPECT_EQ(picks.positions().size(), picks.refstars().size());
        EXPECT_FALSE(picks.isPicked(c.unpick));
    }
}

TEST(ChartPicks, DialogResults)
{
    ChartPicks picks;
    picks.add(record(2, 11.0, "A"), kA);
    picks.add(record(-1, 9.5, "B"), kB);
    // "Clear all stars": nothing left.
    ChartPicks cleared = picks;
    cleared.replace({});
    EXPECT_TRUE(cleared.refstars().isEmpty());
    EXPECT_TRUE(cleared.positions().isEmpty());
    EXPECT_FALSE(cleared.isPicked(kA));
    // A result of another length keeps the records, without positions.
    ChartPicks other = picks;
    other.replace({ record(1, 9.0, "") });
    EXPECT_EQ(other.refstars().size(), 1);
    EXPECT_FALSE(other.isPicked(kA));
    EXPECT_FALSE(other.isPicked(kB));
    // The same length keeps the positions in order.
    picks.replace({ record(5, 12.0, ""), record(-4, 8.0, "") });
    EXPECT_EQ(picks.positions(), (QList<QPointF> { kA, kB }));
    EXPECT_EQ(picks.removeAt(kB), 1);
    // kB took the second edited record with it, so the one left is the first, with degree 5:
    // records and positions are paired by index.
    EXPECT_EQ(picks.refstars()[0].value, 5.0);
}

// The nearest star counts if it is less than 50 pixels away. From (1030, 705) the squared distance
// to S1 is 100 + 25 = 125, against 925 to S0 and S3, so index 1 wins. At (1050, 700) S1 and S3 are
// both 10 away and the higher index is returned.
TEST(ChartPicks, NearestStarWithin50ChartPixels)
{
    const QList<ChartStar> stars {
        { 1000, 700, 10, "S0", 0.5 },
        { 1040, 700, 11, "S1", 0.5 },
        { 1020, 760, 9, "S2", 0.5 },
        { 1060, 700, 12, "S3", 0.5 },
    };
    struct {
        const char* name;
        double x, y;
        int index;
    } cases[] = {
        { "on_a_star", 1000, 700, 0 },
        { "nearest_by_squared_distance", 1030, 705, 1 },
        { "tie_goes_to_the_later_star", 1050, 700, 3 },
        { "exactly_50_away_is_not_within", 950, 700, -1 },
        { "49.9_away", 950.1, 700, 0 },
        { "far_from_every_star", 1200, 1200, -1 },
        { "close_in_x_far_in_y", 1000, 649, -1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NearestChartStar(stars, c.x, c.y), c.index);
    }
    EXPECT_EQ(NearestChartStar({}, 0, 0), -1);
}

// Blanks round the number are accepted. "inf" and "nan" are tested because Qt's own text
// conversion takes both as numbers.
TEST(ChartPicks, DegreeAsTyped)
{
    EXPECT_EQ(ReadDegree("2"), 2.0);
    EXPECT_EQ(ReadDegree(" -1.5 "), -1.5);
    EXPECT_FALSE(ReadDegree("").has_value());
    EXPECT_FALSE(ReadDegree("two").has_value());
    EXPECT_FALSE(ReadDegree("inf").has_value());
    EXPECT_FALSE(ReadDegree("nan").has_value());
}

TEST(ChartPicks, RecordAndAltitudeOfAPick)
{
    const FitsHeader h = ChartHeader(150.0, 20.0, 1.0);
    const ChartStar star { 1500, 300, 11.25, "TYC 866-1047-1", 0.85 * (10.5 - 9.5) };
    const auto alt = PickAltitude(h, star.x, star.y, "2024/03/05", "21:07", 14.5, 46.0);
    ASSERT_TRUE(alt.has_value());
    const auto sky = PixToWorld(h, star.x, star.y);
    // StarAlt takes the right ascension in hours, hence the division of the degrees by 15.
    const double want = StarAlt(sky->ra / 15.0, sky->de, "2024/03/05", "21:07", 14.5, 46.0);
    // Rounding to two decimals moves a value by at most 0.005; the next check shows that the
    // result is already rounded.
    EXPECT_NEAR(*alt, want, 0.005);
    EXPECT_EQ(*alt, std::round(*alt * 100) / 100);
    EXPECT_FALSE(PickAltitude(h, star.x, star.y, "2024/3x/05", "21:07", 14.5, 46.0).has_value());

    const RefStar r = PickRecord(star, -2.0, 45.678);
    EXPECT_EQ(r.flag, "o");
    EXPECT_EQ(r.value, -2.0);
    EXPECT_EQ(r.mag, 11.25);
    EXPECT_EQ(r.bv, "0.85");
    EXPECT_EQ(r.alt, "45.68");
    EXPECT_EQ(r.designation, "TYC 866-1047-1");
    EXPECT_TRUE(r.source.isEmpty());
}

TEST(ChartMeasure, ComaFromTwoClicks)
{
    ComaMeasure coma;
    EXPECT_EQ(coma.add({ 1000, 768 }), ComaMeasure::Step::First);
    EXPECT_EQ(coma.add({ 1060, 768 }), ComaMeasure::Step::Second);
    const FitsHeader h = ChartHeader(150.0, 20.0, 1.0);
    const auto size = ComaFromPoints(h, coma.points()[0], coma.points()[1]);
    ASSERT_TRUE(size.has_value());
    // The diameter is rounded to a tenth of an arcminute, while the radius is half the click
    // distance and stays in chart pixels.
    EXPECT_DOUBLE_EQ(size->arcmin, 1.8); // 60 x 1.0/2048 degrees = 1.76'
    EXPECT_DOUBLE_EQ(size->radius, 30.0);
    // A third click starts a new measurement.
    EXPECT_EQ(coma.add({ 500, 500 }), ComaMeasure::Step::Restart);
    EXPECT_EQ(coma.points(), QList<QPointF> { QPointF(500, 500) });
}

TEST(ChartMeasure, TailLengthAndPositionAngle)
{
    // North is up, where y falls, and east is left, so the angle grows counterclockwise on the
    // chart. The length is the pixel distance / 2048 degrees, to two decimals: 1000 pixels are
    // 0.488, given as 0.49. An end point 0.4 degrees to the right of north has the angle 359.6,
    // which rounds to 360 and must come out as 0.
    const FitsHeader h = ChartHeader(150.0, 20.0, 1.0);
    const QPointF comet(1024, 768);
    const double a = 0.4 * M_PI / 180;
    struct {
        const char* name;
        QPointF end;
        int pa;
        double degrees;
    } cases[] = {
        { "north", { 1024, 768 - 1024 }, 0, 0.5 },
        { "east_is_left", { 1024 - 512, 768 }, 90, 0.25 },
        { "south", { 1024, 768 + 512 }, 180, 0.25 },
        { "west", { 1024 + 1024, 768 }, 270, 0.5 },
        { "359.6_gives_0", { 1024 + 1000 * std::sin(a), 768 - 1000 * std::cos(a) }, 0, 0.49 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tail = TailFromPoints(h, comet, c.end);
        ASSERT_TRUE(tail.has_value());
        EXPECT_EQ(tail->pa, c.pa);
        EXPECT_NEAR(tail->degrees, c.degrees, 1e-9);
    }
}
