// The night diagram's data: night times against a textbook Sun, the nights
// without darkness or without sunrise, the background's edges, colours and
// hour ticks, the comet curves and their labels.
#include "orbcore/orbcore.h"
#include "planner/nightdiagram.h"
#include "plannertestdata.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr double kDepressions[8] = { 0.833, 6, 12, 18, 18, 12, 6, 0.833 };

struct NightCase {
    const char* name;
    int year, month, day;
    double longitude, latitude, offset;
};

void PrintTo(const NightCase& c, std::ostream* out)
{
    *out << c.name;
}

class NightTimesAgainstTextbook : public testing::TestWithParam<NightCase> { };

// Every time lies within 10 minutes of the textbook Sun's crossing of its
// depression: the Sun is on either side of it 10 minutes before and after.
TEST_P(NightTimesAgainstTextbook, WithinTenMinutes)
{
    const NightCase& c = GetParam();
    const NightTimes night
        = GenerateTimes(c.year, c.month, c.day, 0, c.longitude, c.latitude, c.offset);
    ASSERT_TRUE(night.sunSets && night.sunRises);
    const QDateTime localMidnight(QDate(c.year, c.month, c.day), QTime(0, 0), Qt::UTC);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const double hours = night.times[0] + night.elapsed[i] - c.offset;
        const QDateTime ut = localMidnight.addSecs(std::llround(hours * 3600));
        const double before = textbookSunAltitude(ut.addSecs(-600), c.longitude, c.latitude);
        const double after = textbookSunAltitude(ut.addSecs(600), c.longitude, c.latitude);
        if (i < 4) {
            EXPECT_GT(before, -kDepressions[i]);
            EXPECT_LT(after, -kDepressions[i]);
        } else {
            EXPECT_LT(before, -kDepressions[i]);
            EXPECT_GT(after, -kDepressions[i]);
        }
        EXPECT_NEAR(night.times[i], std::fmod(night.times[0] + night.elapsed[i], 24.0), 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Sites, NightTimesAgainstTextbook,
    testing::Values(NightCase { "prague_april", 2012, 4, 3, 14.42, 50.08, 2 },
        NightCase { "sydney_winter", 2024, 6, 21, 151.2, -33.87, 10 },
        NightCase { "honolulu_year_end", 2024, 12, 31, -157.86, 21.31, -10 }),
    [](const auto& info) { return std::string(info.param.name); });

void expectOrderedPicture(const NightTimes& night)
{
    const DiagPicture p = GenerateDiag(night);
    for (int i = 1; i < 8; ++i)
        EXPECT_LE(p.columns[i - 1], p.columns[i]) << i;
    EXPECT_EQ(p.columns[0], 0);
    EXPECT_EQ(p.columns[7], kDiagWidth);
    for (const HourTick& t : p.ticks) {
        EXPECT_GE(t.x, 0);
        EXPECT_LE(t.x, kDiagWidth);
    }
}

TEST(NightTimes, MidnightSunHasNoNight)
{
    const NightTimes night = GenerateTimes(2024, 6, 21, 0, 18.96, 69.65, 2);
    EXPECT_FALSE(night.sunSets);
}

// The Sun does not rise: the night lasts 24 hours from noon, with the
// twilight it still has around noon.
TEST(NightTimes, PolarNightLastsADay)
{
    const NightTimes night = GenerateTimes(2024, 12, 21, 0, 18.96, 69.65, 1);
    EXPECT_TRUE(night.sunSets);
    EXPECT_FALSE(night.sunRises);
    EXPECT_EQ(night.elapsed[7], 24.0);
    EXPECT_NEAR(night.times[0], 12.0 - 18.96 / 15 + 1, 0.3); // local noon
    EXPECT_GT(night.elapsed[1], 0.5); // civil twilight ends after noon
    EXPECT_LT(night.elapsed[6], 23.5);
    expectOrderedPicture(night);
    EXPECT_EQ(GenerateDiag(night).ticks.size(), 24);
}

// Midsummer at 50 deg N: no astronomical darkness. The two astronomical
// limits coincide at the Sun's lower transit instead of being refined apart
// (which put dusk after dawn and ran the columns backwards).
TEST(NightTimes, NoAstronomicalDarknessKeepsTheColumnsInOrder)
{
    const NightTimes night = GenerateTimes(2024, 6, 21, 0, 15.1, 50.08, 1);
    EXPECT_TRUE(night.sunSets && night.sunRises);
    EXPECT_EQ(night.times[3], night.times[4]);
    EXPECT_GT(night.elapsed[7], 6.5);
    EXPECT_LT(night.elapsed[7], 9.0);
    for (int i = 1; i < 8; ++i)
        EXPECT_LE(night.elapsed[i - 1], night.elapsed[i]);
    expectOrderedPicture(night);
}

// Tromsø at midsummer through the nights around it: whatever the Sun does,
// elapsed hours never run back.
TEST(NightTimes, ElapsedHoursNeverDecrease)
{
    for (int day = 1; day <= 60; ++day) {
        const QDate date = QDate(2024, 5, 1).addDays(day);
        const NightTimes night
            = GenerateTimes(date.year(), date.month(), date.day(), 0, 18.96, 69.65, 2);
        if (!night.sunSets)
            continue;
        for (int i = 1; i < 8; ++i)
            EXPECT_LE(night.elapsed[i - 1], night.elapsed[i]) << date.toString().toStdString();
        expectOrderedPicture(night);
    }
}

// Sunset 20.6 h, sunrise 4.4 h local: ticks 21, 22, 23, 0 ... 4 at
// round((0.4 + k) q), q = 1674 / 7.8.
TEST(GenerateDiag, EdgesColoursAndTicksOfANight)
{
    NightTimes night;
    night.times = { 20.6, 21.2, 22.0, 22.8, 2.2, 3.0, 3.8, 4.4 };
    night.elapsed = { 0, 0.6, 1.4, 2.2, 5.6, 6.4, 7.2, 7.8 };
    const DiagPicture p = GenerateDiag(night);
    const double q = 1674 / 7.8;
    EXPECT_EQ(p.rows, (std::array<int, 4> { 0, 513, 683, 768 }));
    EXPECT_EQ(p.columns,
        (std::array<int, 8> { 0, int(std::lround(0.6 * q)), int(std::lround(1.4 * q)),
            int(std::lround(2.2 * q)), int(std::lround(5.6 * q)), int(std::lround(6.4 * q)),
            int(std::lround(7.2 * q)), 1674 }));
    ASSERT_EQ(p.ticks.size(), 8);
    const int hours[8] = { 21, 22, 23, 0, 1, 2, 3, 4 };
    for (int k = 0; k < 8; ++k) {
        EXPECT_EQ(p.ticks[k].hour, hours[k]);
        EXPECT_EQ(p.ticks[k].x, std::lround((0.4 + k) * q));
    }
    EXPECT_DOUBLE_EQ(p.colours[0][0].r, 0.8);
    EXPECT_DOUBLE_EQ(p.colours[0][0].g, 0.9);
    EXPECT_DOUBLE_EQ(p.colours[1][3].r, 0.9);
    EXPECT_DOUBLE_EQ(p.colours[1][3].b, 0.8);
    EXPECT_DOUBLE_EQ(p.colours[2][5].r, 1.0);
    EXPECT_DOUBLE_EQ(p.colours[2][5].g, 0.87);
}

// Hour ticks only inside the night: a sunrise at 4.0 exactly ends with 4.
TEST(GenerateDiag, NoTickAfterSunrise)
{
    NightTimes night;
    night.times = { 21.5, 22, 22.5, 23, 2, 2.5, 3, 4.0 };
    night.elapsed = { 0, 0.5, 1, 1.5, 4.5, 5, 5.5, 6.5 };
    const DiagPicture p = GenerateDiag(night);
    ASSERT_FALSE(p.ticks.isEmpty());
    EXPECT_EQ(p.ticks.first().hour, 22);
    EXPECT_EQ(p.ticks.last().hour, 4);
    EXPECT_EQ(p.ticks.last().x, 1674);
}

TEST(DiagPlotList, CurvesOverTheNight)
{
    const double lat = 50.08, lon = 14.42;
    const NightTimes night = GenerateTimes(2026, 1, 3, 0, lon, lat, 1);
    // Opposite the Sun, 40 deg north: up all night, highest near midnight.
    const auto sun = orbcore::sunpos(orbcore::jday(2026, 1, 3, 0) - 2451543.5);
    const auto xy = orbcore::suncoords(sun.longitude, sun.distance);
    const auto sunPlace = orbcore::sunrade(xy.x, xy.y, sun.obliquity);
    const QList<SkyComet> comets { { "opposite", std::fmod(sunPlace.ra + 12, 24), 40.0 },
        { "circumpolar", 3.0, 85.0 }, { "southern", 6.0, -60.0 },
        { "evening", sunPlace.ra + 3.0, 0.0 } };
    const QList<DiagCurve> curves = DiagPlotList(2026, 1, 3, lon, lat, 1, night, comets);
    ASSERT_EQ(curves.size(), 4);
    EXPECT_EQ(curves[0].x.size(), kDiagWidth);
    EXPECT_EQ(curves[1].x.size(), kDiagWidth);
    EXPECT_TRUE(curves[2].x.isEmpty());
    EXPECT_GT(curves[3].x.size(), 0);
    EXPECT_LT(curves[3].x.size(), kDiagWidth / 2);
    EXPECT_EQ(curves[3].x.first(), 1); // up at sunset, sets during the night

    const CurveLabel top = LabelPlace(curves[0]);
    EXPECT_EQ(top.align, CurveLabel::Centre);
    EXPECT_NEAR(top.x, kDiagWidth / 2.0, kDiagWidth / 10.0);
    // Highest: 90 - 50.08 + 40 deg, y = (90 - altitude) * 768 / 90.
    EXPECT_NEAR(top.y, (50.08 - 40) * 768 / 90, 1.0);
    EXPECT_EQ(LabelPlace(curves[3]).align, CurveLabel::Left);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(CurveRuns(curves[i]).size(), 1);
}

TEST(DiagPlotList, CurveBrokenWhereTheCometIsDown)
{
    DiagCurve c { "x", { 1, 2, 3, 10, 11 }, { 700, 690, 680, 690, 700 } };
    const auto runs = CurveRuns(c);
    ASSERT_EQ(runs.size(), 2);
    EXPECT_EQ(runs[0].first, (QVector<double> { 1, 2, 3 }));
    EXPECT_EQ(runs[1].second, (QVector<double> { 690, 700 }));
    const CurveLabel label = LabelPlace(c);
    EXPECT_EQ(label.x, 3);
    EXPECT_EQ(label.align, CurveLabel::Left);
    DiagCurve late { "y", { 1600 }, { 500 } };
    EXPECT_EQ(LabelPlace(late).align, CurveLabel::Right);
}

} // namespace
