// The comparison of a comet's own magnitudes with the other observers': the
// nightly medians of the NEOWISE local file against a computation made here
// from the columns, the kind of a record line, magnitudes between apertures,
// and the listed differences.
#include "journal/comparison.h"
#include "records/obsfiles.h"
#include "support/workdir.h"

#include <QDate>
#include <QMap>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

QStringList neowiseLines()
{
    return SplitLines(
        QString::fromUtf8(readTestData("records/C2020F3_NEOWISE_COBS_export_2020-07-10.dat")));
}

// The medians computed from the columns alone: the night is the Julian day
// number of the date less one before noon UT.
QMap<long long, std::pair<double, int>> mediansByHand(
    const QStringList& lines, bool ccd, const QString& own)
{
    // Collects the magnitudes under their night, so a night exists only once it has at least one
    // value and the median below never meets an empty list.
    QMap<long long, QList<double>> nights;
    for (const QString& line : lines) {
        // A letter at index 43 makes a record CCD; a line too short to have one counts as visual.
        // A '[' at index 27 marks a negative record, a limit and not a measured brightness, so it
        // is left out.
        const QChar exposure = line.size() > 43 ? line[43] : QChar(' ');
        if (exposure.isLetter() != ccd || line[27] == '[')
            continue;
        bool ok = false;
        const double mag = line.mid(28, 4).toDouble(&ok);
        if (!ok)
            continue;
        // With an empty code no record that names its observer is dropped.
        if (line.mid(75, 5).trimmed() == own)
            continue;
        const int year = line.mid(11, 4).toInt();
        const int month = line.mid(16, 2).toInt();
        const double day = line.mid(19, 6).toDouble();
        const long long jdn = QDate(year, month, int(day)).toJulianDay();
        // This is the whole part of the Julian date, because Julian days begin at noon. July
        // 10.45, 2020 is JD 2459040.95 and the day number of July 10 is 2459041, so the night is
        // 2459040; July 10.60 would give 2459041. An evening and the morning after it, on either
        // side of midnight UT, thus share one night.
        const long long night = (day - std::floor(day)) < 0.5 ? jdn - 1 : jdn;
        nights[night] << mag;
    }
    QMap<long long, std::pair<double, int>> out;
    for (auto it = nights.begin(); it != nights.end(); ++it) {
        QList<double> v = it.value();
        std::sort(v.begin(), v.end());
        const qsizetype n = v.size();
        // An odd count takes the middle value, an even one the mean of the two in the middle: with
        // four values those at index 1 and 2.
        out[it.key()] = { n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]), int(n) };
    }
    return out;
}

} // namespace

TEST(Comparison, NightlyMediansOfNeowiseMatchTheColumns)
{
    const QStringList lines = neowiseLines();
    ASSERT_EQ(lines.size(), 203);
    for (bool ccd : { false, true })
        for (const QString& own : { QString(), QString("KAC02"), QString("PAR03") }) {
            // Runs over both kinds, each without an excluded observer and with two different ones,
            // so the exclusion is tried on both.
            const QList<NightMedian> got = NightlyMedians(lines, ccd, own);
            const auto want = mediansByHand(lines, ccd, own);
            // Must hold before the loop: with equal sizes and each returned night found in the
            // expected map, a missing night cannot go unnoticed.
            ASSERT_EQ(got.size(), want.size()) << ccd << qPrintable(own);
            int total = 0;
            for (const NightMedian& m : got) {
                ASSERT_TRUE(want.contains(m.night)) << m.night;
                // Compared exactly, without a tolerance, so both sides must average an even count
                // in the same way.
                EXPECT_EQ(m.median, want[m.night].first) << m.night;
                EXPECT_EQ(m.count, want[m.night].second) << m.night;
                total += m.count;
            }
            if (own.isEmpty()) {
                // The 203 lines split into 25 CCD and 178 visual records, and the three negative
                // ones leave 175 visual values.
                EXPECT_EQ(total, ccd ? 25 : 178 - 3); // three negative visual records
            }
        }
    const QList<NightMedian> visual = NightlyMedians(lines, false, QString());
    // The hand-made map is ordered by its key, but the comparison above would pass in any order,
    // so the order of the returned list is checked here.
    EXPECT_TRUE(std::is_sorted(visual.cbegin(), visual.cend(),
        [](const NightMedian& a, const NightMedian& b) { return a.night < b.night; }));
}

TEST(Comparison, KindOfALine)
{
    const QStringList lines = neowiseLines();
    const QString visual = lines[0];
    EXPECT_FALSE(IsCcdLine(visual));
    // Finds a CCD record by its observer code and not by the exposure column, so the check does
    // not lean on the rule it tests.
    const auto ccd = std::find_if(
        lines.cbegin(), lines.cend(), [](const QString& l) { return l.mid(75, 5) == "WAR01"; });
    ASSERT_NE(ccd, lines.cend());
    EXPECT_TRUE(IsCcdLine(*ccd));
    // Too short to have an exposure column, which must be answered as visual and not read past the
    // end.
    EXPECT_FALSE(IsCcdLine("short"));
    EXPECT_EQ(LineJd(visual).value(), 2459040.95);
    // Month 13 is no date, so no value comes back.
    EXPECT_FALSE(LineJd("   2020F3  2020 13 10.45"));
}

TEST(Comparison, MagnitudeBetweenApertures)
{
    // Between two radii the magnitude runs linearly: 7.5 is halfway from 5 to 10 and gives 11.5,
    // and 15 is halfway from 10 to 20 and gives 10.75. Both ends belong to the curve; 4.9 and 20.1
    // lie outside and give nothing, as there is no extrapolation.
    const QList<std::pair<double, double>> curve { { 5, 12.0 }, { 10, 11.0 }, { 20, 10.5 } };
    struct Case {
        double radius;
        std::optional<double> mag;
    };
    for (const Case& c :
        { Case { 5, 12.0 }, Case { 7.5, 11.5 }, Case { 10, 11.0 }, Case { 15, 10.75 },
            Case { 20, 10.5 }, Case { 4.9, std::nullopt }, Case { 20.1, std::nullopt } }) {
        const auto got = MagAtRadius(curve, c.radius);
        // Stops at a mismatch, so the expected value is dereferenced only where there is one.
        ASSERT_EQ(got.has_value(), c.mag.has_value()) << c.radius;
        if (got) {
            EXPECT_DOUBLE_EQ(*got, *c.mag) << c.radius;
        }
    }
    EXPECT_FALSE(MagAtRadius({}, 10));
}

// Own visual and CCD entries on a NEOWISE night: the visual one is set
// against the visual median, the CCD one measured at the visual coma, 10"
// and 1', against its night's CCD median and the own visual m1.
TEST(Comparison, OwnEntriesAgainstTheNight)
{
    const QStringList lines = neowiseLines();
    JournalEntry v;
    v.kind = kKindVisual;
    v.comet = "C/2020 F3";
    v.date = "2020/07/06";
    v.time = "02:00";
    v.m1 = 2.0;
    v.coma = "1.0"; // 30" radius
    JournalEntry c;
    c.kind = kKindCcd;
    c.comet = "C/2020 F3";
    c.date = "2020/07/06";
    c.time = "02:30";
    c.m1 = 1.5;
    c.extinction = "No Extinction";
    // The growth curve is keyed by radius in pixels, so at 5" a pixel the keys 2, 6 and 12 stand
    // for 10", 30" and 60".
    c.pixelDeg = 5.0 / 3600; // 5" pixels
    JournalStar comet;
    comet.ref.flag = "c";
    comet.ref.value = -10.0;
    comet.ref.alt = "20";
    JournalStar star;
    star.ref.flag = "o";
    // The star ties the scale: 6.0 - (-8.0) = 14, to which each aperture magnitude of the comet is
    // added. Without extinction the different altitudes play no part.
    star.ref.value = -8.0;
    star.ref.mag = 6.0;
    star.ref.alt = "25";
    c.stars = { comet, star };
    // Comet magnitude in an aperture = 6 - (-8 - inst) = 14 + inst.
    c.growth[2] = { -11.0, false }; // 10" -> 3.0
    c.growth[6] = { -12.0, false }; // 30" -> 2.0
    c.growth[12] = { -12.5, false }; // 60" -> 1.5
    // Same night and magnitude but another comet; the size checks below fail if it slips in.
    JournalEntry other = v;
    other.comet = "C/2017 K2";
    const CometComparison cmp = CompareComet("C/2020 F3", { v, c, other }, lines, "NOV01");
    ASSERT_EQ(cmp.ownVisual.size(), 1);
    ASSERT_EQ(cmp.ownCcd.size(), 1);
    ASSERT_EQ(cmp.ownCcdComa.size(), 1);
    // The CCD entry has no coma of its own here, so the 30" radius can only come from the visual
    // entry of that night.
    EXPECT_DOUBLE_EQ(cmp.ownCcdComa[0].mag, 2.0);
    ASSERT_EQ(cmp.ownCcd10.size(), 1);
    EXPECT_DOUBLE_EQ(cmp.ownCcd10[0].mag, 3.0);
    ASSERT_EQ(cmp.ownCcd60.size(), 1);
    EXPECT_DOUBLE_EQ(cmp.ownCcd60[0].mag, 1.5);

    const auto want = mediansByHand(lines, false, "NOV01");
    // July 6, 02:00 UT is JD 2459036.58, night 2459036, the same key mediansByHand makes from the
    // date.
    const long long night = (long long)std::floor(cmp.ownVisual[0].jd);
    ASSERT_TRUE(want.contains(night));
    ASSERT_EQ(cmp.differences.size(), 2);
    const double d = 2.0 - want[night].first;
    EXPECT_TRUE(
        cmp.differences[0].startsWith("2020/07/06 02:00 visual m1 2.0; others' visual median "))
        << qPrintable(cmp.differences[0]);
    // The expected ending is built from the hand-made median, with a plus sign added for a
    // positive difference only.
    EXPECT_TRUE(cmp.differences[0].endsWith(
        QString("(%1 obs.): %2%3").arg(want[night].second).arg(d > 0 ? "+" : "").arg(d, 0, 'f', 2)))
        << qPrintable(cmp.differences[0]);
    EXPECT_TRUE(cmp.differences[1].contains("CCD m1 1.5, at the coma 2.0, 10\" 3.0, 1' 1.5"))
        << qPrintable(cmp.differences[1]);
    // The visual 2.0 and the 2.0 interpolated at the coma cancel, and a zero difference is printed
    // without a sign.
    EXPECT_TRUE(cmp.differences[1].endsWith("own visual 2.0 - CCD at the coma: 0.00"))
        << qPrintable(cmp.differences[1]);
}
