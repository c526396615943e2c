// The planner's ephemeris rows and table: the row format, the comet list,
// the faults of the row choice that are mended here, and the real element
// lists against JPL Horizons and a textbook Sun.
#include "catalogue/cataloguesnapshot.h"
#include "catalogue/comet.h"
#include "catalogue/designation.h"
#include "ephemeris/datetext.h"
#include "ephemeris/ephem.h"
#include "ephemeris/horizonsrows.h"
#include "ephemtable.h"
#include "planner/ephemgen.h"
#include "planner/plannercomets.h"
#include "plannertestdata.h"
#include "support/workdir.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
#include <string>

namespace {

const PlannerSite prague { 14.42, 50.08, 1.0 };

QDateTime utc(int y, int m, int d, int hh = 0, int mm = 0)
{
    return QDateTime(QDate(y, m, d), QTime(hh, mm), Qt::UTC);
}

comet loaded(const QString& destig, const CatalogueSnapshot& catalogue)
{
    comet c;
    c.LoadComet(destig, catalogue);
    return c;
}

// ---------------------------------------------------------------- row text

struct RowTextCase {
    const char* name;
    QDateTime local;
    double ra, de;
    const char* expected;
};

void PrintTo(const RowTextCase& c, std::ostream* out)
{
    *out << c.name;
}

class RowText : public testing::TestWithParam<RowTextCase> { };

TEST_P(RowText, Layout)
{
    const RowTextCase& c = GetParam();
    EphemRow row;
    row.outcome = RowOutcome::Row;
    row.local = c.local;
    row.ra = c.ra;
    row.de = c.de;
    row.r = 1.234;
    row.dist = 0.988;
    row.elong = 95.0;
    row.mag = 10.5;
    row.az = 123.4;
    row.alt = 35.2;
    EXPECT_EQ(EphemRowText(row).toStdString(), std::string(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, RowText,
    testing::Values(
        RowTextCase { "example_row", utc(2012, 4, 3, 21, 30), 5 + 23 / 60.0 + 9.5 / 3600.0,
            12 + 34 / 60.0 + 56.5 / 3600.0,
            "2012-04-03.90  05:23:09  +12:34:56   1.234  0.988  95 10.5 21:30 ( 123.4, 35.2)\n" },
        RowTextCase { "minus_half_degree", utc(2012, 4, 3, 2, 0), 0.5, -0.5,
            "2012-04-03.08  00:30:00  -00:30:00   1.234  0.988  95 10.5 02:00 ( 123.4, 35.2)\n" },
        RowTextCase { "plus_half_degree", utc(2012, 4, 3, 2, 0), 23.75, 0.5,
            "2012-04-03.08  23:45:00  +00:30:00   1.234  0.988  95 10.5 02:00 ( 123.4, 35.2)\n" },
        RowTextCase { "southern_declination", utc(2012, 4, 3, 2, 0), 12.0, -45.25,
            "2012-04-03.08  12:00:00  -45:15:00   1.234  0.988  95 10.5 02:00 ( 123.4, 35.2)\n" },
        // 23:53 is 0.995 of the day: the next day's .00, not 2024-12-32.00.
        RowTextCase { "year_end_rounds_to_next_day", utc(2024, 12, 31, 23, 53), 1.0, 1.0,
            "2025-01-01.00  01:00:00  +01:00:00   1.234  0.988  95 10.5 23:53 ( 123.4, 35.2)\n" },
        RowTextCase { "just_before_rounding", utc(2024, 12, 31, 23, 52), 1.0, 1.0,
            "2024-12-31.99  01:00:00  +01:00:00   1.234  0.988  95 10.5 23:52 ( 123.4, 35.2)\n" }),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- comet list

TEST(PlannerComets, WholeListWithoutFragmentsAndInterstellars)
{
    TempWorkDir work;
    writeCatalogue(work, kList2024);
    const CatalogueSnapshot catalogue = CatalogueSnapshot::Read();
    const QStringList all = PlannerDesignations(QStringLiteral("  "), catalogue);
    // 1100 lines: the two interstellar objects are left out; the fragment
    // D of D/1993 F2 is not among the fragments left out.
    EXPECT_EQ(all.size(), 1098);
    EXPECT_FALSE(all.contains(QStringLiteral("1I")));
    EXPECT_FALSE(all.contains(QStringLiteral("2I")));
    EXPECT_TRUE(all.contains(QStringLiteral("D/1993 F2-D")));
    EXPECT_EQ(all.first(), DestigFromName(catalogue.elementLines().first().mid(102, 57)));
    EXPECT_TRUE(all.contains(QStringLiteral("2P")));
}

TEST(PlannerComets, TypedListKeepsOrderAndDropsEmptyPiecesAndWholeNames)
{
    TempWorkDir work;
    writeCatalogue(work, kList2024);
    const CatalogueSnapshot catalogue = CatalogueSnapshot::Read();
    EXPECT_EQ(PlannerDesignations(QStringLiteral("103P, C/2012 S1"), catalogue),
        (QStringList { "103P", "C/2012 S1" }));
    EXPECT_EQ(PlannerDesignations(QStringLiteral(" 2I ,, 1I/`Oumuamua, ,2P,"), catalogue),
        (QStringList { "2I", "2P" }));
}

TEST(EphemGen, UnknownDesignationsAreNamedAndTheRestComputed)
{
    TempWorkDir work;
    writeCatalogue(work, kList2026);
    const EphemTable table
        = EphemGen(prague, {}, 7, 2, utc(2026, 1, 3), QStringLiteral("2P, C/2099 Z9, ,12P, 9999P"));
    EXPECT_EQ(table.missing, (QStringList { "C/2099 Z9", "9999P" }));
    const auto b = blocks(table.text);
    ASSERT_EQ(b.size(), 2);
    EXPECT_EQ(b[0].first, QStringLiteral("2P/Encke"));
    EXPECT_EQ(b[1].first, QStringLiteral("12P/Pons-Brooks"));
    EXPECT_EQ(b[0].second.size(), 2);
    EXPECT_TRUE(table.text.startsWith(QStringLiteral("\n2P/Encke\n") + EphemHeader()));
}

// ---------------------------------------------------------------- mended faults

// Each comet is computed on its own: the whole list gives the same blocks as
// every comet asked for alone. Taking the altitude an ephemeris object kept
// from the comet before would let about 500 comets of this list through;
// one comet is brighter than 12 and higher than 10 degrees at its best
// moment.
TEST(EphemGen, EveryCometComputedOnItsOwn)
{
    TempWorkDir work;
    writeCatalogue(work, kList2026);
    const CatalogueSnapshot catalogue = CatalogueSnapshot::Read();
    PlannerLimits limits;
    limits.magLimit = 12;
    limits.altLimit = 10;
    const QDateTime start = utc(2026, 1, 3);
    const EphemTable whole = EphemGen(prague, limits, 7, 1, start, QString(), catalogue);
    QString alone;
    for (const QString& destig : PlannerDesignations(QString(), catalogue))
        alone += EphemGen(prague, limits, 7, 1, start, destig, catalogue).text;
    EXPECT_EQ(whole.text, alone);
    const auto b = blocks(whole.text);
    EXPECT_EQ(b.size(), 1);
    for (const auto& [name, rows] : b) {
        const ParsedRow p = parseRow(rows.first());
        EXPECT_LT(p.mag, 12.0) << name.toStdString();
        EXPECT_GT(p.alt, 10.0) << name.toStdString();
    }
}

// A date without darkness gives no row; the later dates are still computed.
TEST(EphemGen, NightsWithoutDarknessSkippedNotStopping)
{
    TempWorkDir work;
    writeCatalogue(work, kList2026);
    const CatalogueSnapshot catalogue = CatalogueSnapshot::Read();
    const PlannerSite site { 10.0, 50.0, 1.0 };
    const comet encke = loaded(QStringLiteral("2P"), catalogue);
    QList<QDate> withRows;
    for (int w = 0; w < 8; ++w) {
        const QDateTime date = utc(2026, 6, 1).addDays(7 * w);
        const EphemRow row = EphemRowFor(encke, date, site, {});
        if (row.outcome == RowOutcome::Row)
            withRows << row.best.date();
        else
            EXPECT_EQ(row.outcome, RowOutcome::NoDarkness) << w;
    }
    EXPECT_EQ(withRows, (QList<QDate> { QDate(2026, 7, 13), QDate(2026, 7, 20) }));
    const EphemTable table
        = EphemGen(site, {}, 7, 8, utc(2026, 6, 1), QStringLiteral("2P"), catalogue);
    ASSERT_EQ(blocks(table.text).size(), 1);
    EXPECT_EQ(blocks(table.text)[0].second.size(), 2);
}

// Polar night: the whole day is dark, so every comet has a best moment, and
// that moment is its transit. The printed local time minus the offset, with
// a textbook sidereal time, puts the printed RA on the meridian within 2 deg
// (8 minutes: the best time takes the Sun's longitude as its sidereal
// reference and the comet's RA at 0h, and is cut to the minute; here it
// comes 5 minutes after the textbook transit), and the printed altitude is
// the meridian altitude of the printed declination. A best moment at a
// limit of darkness or at 0h would be hours away from the meridian.
TEST(EphemGen, PolarNightGivesRows)
{
    TempWorkDir work;
    writeCatalogue(work, kList2026);
    PlannerLimits civil;
    civil.depression = 6.0;
    const PlannerSite longyearbyen { 18.96, 78.9, 1.0 };
    const EphemTable table = EphemGen(
        longyearbyen, civil, 1, 1, utc(2026, 12, 21), QStringLiteral("2P, 12P, 29P, C/2025 A6"));
    const auto b = blocks(table.text);
    ASSERT_EQ(b.size(), 4);
    for (const auto& [name, rows] : b) {
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        SCOPED_TRACE(rows[0].toStdString());
        const ParsedRow p = parseRow(rows[0]);
        const QDateTime ut = p.local.addSecs(-3600);
        const double jd = 2440587.5 + ut.toMSecsSinceEpoch() / 86400000.0;
        const double gmst = 280.46061837 + 360.98564736629 * (jd - 2451545.0);
        double hourAngle = std::fmod(gmst + longyearbyen.longitude - p.ra * 15.0, 360.0);
        if (hourAngle > 180.0)
            hourAngle -= 360.0;
        if (hourAngle <= -180.0)
            hourAngle += 360.0;
        EXPECT_NEAR(hourAngle, 0.0, 2.0);
        // The meridian altitude is 90 - |latitude - Dec|; above the horizon
        // refraction lifts it by less than 0.6 deg.
        const double meridian = 90.0 - std::fabs(longyearbyen.latitude - p.de);
        if (meridian > 0.0) {
            EXPECT_GE(p.alt, meridian - 0.1);
            EXPECT_LE(p.alt, meridian + 0.7);
        }
    }
}

// The local moment is the best moment plus the whole offset: 5.5 h, not 5.
TEST(EphemGen, FractionalOffsetShiftsByTheWholeOffset)
{
    TempWorkDir work;
    writeCatalogue(work, kList2026);
    const CatalogueSnapshot catalogue = CatalogueSnapshot::Read();
    const PlannerSite delhi { 77.2, 28.6, 5.5 };
    const EphemRow row
        = EphemRowFor(loaded(QStringLiteral("29P"), catalogue), utc(2026, 1, 3), delhi, {});
    ASSERT_EQ(row.outcome, RowOutcome::Row);
    EXPECT_EQ(row.best.secsTo(row.local), 5 * 3600 + 1800);
    EXPECT_EQ(row.best.time().second(), 0);
    EXPECT_TRUE(EphemRowText(row).contains(row.local.toString(QStringLiteral(" HH:mm ("))));
}

// ---------------------------------------------------------------- real data

// Linear interpolation of the daily Horizons rows at a UT moment.
HorizonsRow interpolated(const QVector<HorizonsRow>& rows, double jd)
{
    for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
        if (rows[i].jd <= jd && jd <= rows[i + 1].jd) {
            const double f = (jd - rows[i].jd) / (rows[i + 1].jd - rows[i].jd);
            const auto lerp = [f](double a, double b) { return a + f * (b - a); };
            double ra1 = rows[i + 1].raDeg;
            if (ra1 - rows[i].raDeg > 180)
                ra1 -= 360;
            if (rows[i].raDeg - ra1 > 180)
                ra1 += 360;
            return { jd, std::fmod(lerp(rows[i].raDeg, ra1) + 360.0, 360.0),
                lerp(rows[i].decDeg, rows[i + 1].decDeg), lerp(rows[i].r, rows[i + 1].r),
                lerp(rows[i].delta, rows[i + 1].delta), lerp(rows[i].elong, rows[i + 1].elong),
                lerp(rows[i].phase, rows[i + 1].phase) };
        }
    }
    ADD_FAILURE() << "moment outside the Horizons file: " << jd;
    return {};
}

// 2P from the 2024 element list with JPL's M1 15.6 and k1 4.5 (n 1.8) in
// MagParams.dat, 10 dates every 6 days at Prague, every row read back from
// the table, against Horizons at its UT moment.
TEST(EphemGenRealData, EnckeRowsAgainstHorizons)
{
    TempWorkDir work;
    writeCatalogue(work, kList2024, "2P,15.6,1.8,inf,inf\n");
    const QVector<HorizonsRow> horizons = readHorizons(
        QStringLiteral("ephemeris/2P_Encke_horizons_geocentric_2024-08-16_to_2024-10-15.txt"));
    ASSERT_EQ(horizons.size(), 61);
    const EphemTable table = EphemGen(prague, {}, 6, 10, utc(2024, 8, 16), QStringLiteral("2P"));
    const auto b = blocks(table.text);
    ASSERT_EQ(b.size(), 1);
    ASSERT_EQ(b[0].second.size(), 10);
    const CatalogueSnapshot catalogue = CatalogueSnapshot::Read();
    const comet encke = loaded(QStringLiteral("2P"), catalogue);
    for (int i = 0; i < 10; ++i) {
        const EphemRow row = EphemRowFor(encke, utc(2024, 8, 16).addDays(6 * i), prague, {});
        SCOPED_TRACE(b[0].second[i].toStdString());
        EXPECT_EQ(EphemRowText(row), b[0].second[i] + u'\n');
        EXPECT_EQ(row.best.secsTo(row.local), 3600);
        const double jd = 2440587.5 + row.best.toMSecsSinceEpoch() / 86400000.0;
        const HorizonsRow h = interpolated(horizons, jd);
        EXPECT_NEAR(row.r, h.r, 0.001);
        EXPECT_NEAR(row.dist, h.delta, 0.001);
        EXPECT_NEAR(row.mag, 15.6 + 5 * std::log10(h.delta) + 4.5 * std::log10(h.r), 0.03);
        EXPECT_NEAR(row.elong, h.elong, 0.5);
        const QString date = row.best.toString(QStringLiteral("yyyy/MM/dd"));
        const QString time = row.best.toString(QStringLiteral("HH:mm"));
        const SkyPlace j2000 = j2000rade(row.ra, row.de, date, time);
        EXPECT_LT(separationDeg(j2000.ra * 15, j2000.de, h.raDeg, h.decDeg) * 60, 1.0);
    }
}

// The whole 2026 list at Prague with open limits, 4 weekly dates: a block of
// 4 rows for every comet, each best moment dark by a textbook Sun (18 deg
// down within 12 minutes of it).
TEST(EphemGenRealData, WholeListBestMomentsInDarkness)
{
    TempWorkDir work;
    writeCatalogue(work, kList2026);
    const EphemTable table = EphemGen(prague, {}, 7, 4, utc(2026, 1, 3), QString());
    EXPECT_TRUE(table.missing.isEmpty());
    const auto b = blocks(table.text);
    ASSERT_EQ(b.size(), 1006);
    int worst = 0;
    for (const auto& [name, rows] : b) {
        ASSERT_EQ(rows.size(), 4) << name.toStdString();
        for (const QString& line : rows) {
            const QDateTime ut = parseRow(line).local.addSecs(-3600);
            double lowest = 90;
            for (int m = -12; m <= 12; m += 2)
                lowest = std::min(lowest,
                    textbookSunAltitude(ut.addSecs(60 * m), prague.longitude, prague.latitude));
            if (lowest > -18.0)
                ++worst;
            EXPECT_LE(lowest, -18.0) << name.toStdString() << " " << line.toStdString();
        }
    }
    EXPECT_EQ(worst, 0);
}

struct DateLineCase {
    const char* name;
    PlannerSite site;
};

void PrintTo(const DateLineCase& c, std::ostream* out)
{
    *out << c.name;
}

class DateLine : public testing::TestWithParam<DateLineCase> { };

// 24P moves about a degree a day: a local date one day off would miss its
// position by about a degree. The printed local date and time minus the
// offset give back the printed position, and the Sun is down there.
TEST_P(DateLine, LocalDateAndTimeGiveThePrintedPosition)
{
    const DateLineCase& c = GetParam();
    TempWorkDir work;
    writeCatalogue(work, kList2026);
    const CatalogueSnapshot catalogue = CatalogueSnapshot::Read();
    const EphemTable table
        = EphemGen(c.site, {}, 1, 6, utc(2025, 12, 29), QStringLiteral("24P"), catalogue);
    const auto b = blocks(table.text);
    ASSERT_EQ(b.size(), 1);
    ASSERT_EQ(b[0].second.size(), 6);
    const comet entry = loaded(QStringLiteral("24P"), catalogue);
    for (const QString& line : b[0].second) {
        SCOPED_TRACE(line.toStdString());
        const ParsedRow p = parseRow(line);
        const QDateTime ut = p.local.addSecs(-std::llround(c.site.offset * 3600));
        ephem fresh;
        fresh.readdb(entry.FindElements(cvt2time(ut)).elements);
        const QString date = ut.toString(QStringLiteral("yyyy/MM/dd"));
        const QString time = ut.toString(QStringLiteral("HH:mm"));
        fresh.compute(date, time, { QStringLiteral("comet") });
        EXPECT_LT(separationDeg(fresh.ra * 15, fresh.de, p.ra * 15, p.de) * 3600, 20.0);
        EXPECT_LT(calcSun(date, time, c.site.longitude, c.site.latitude).alt, -18.0 + 3.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Sites, DateLine,
    testing::Values(DateLineCase { "kiritimati", { -157.4, 1.87, 14.0 } },
        DateLineCase { "honolulu", { -157.86, 21.31, -10.0 } },
        DateLineCase { "sydney", { 151.2, -33.87, 10.0 } }),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- PlotGen

// PlotGen lists the comets that have a row on the date, in list order, each
// with the position of its row: the RA and Dec that the ephemeris table
// prints for the same site, limits and date (cut to whole seconds there).
TEST(PlotGen, CometsWithARowWithTheirPositions)
{
    TempWorkDir work;
    writeCatalogue(work, kList2026);
    const CatalogueSnapshot catalogue = CatalogueSnapshot::Read();
    PlannerLimits limits;
    limits.depression = 6.0;
    limits.altLimit = 5.0;
    QStringList missing;
    const QString comets = QStringLiteral("2P, 12P, 24P, 29P, C/2025 A6, C/2099 Z9");
    const QList<SkyComet> sky
        = PlotGen(prague, limits, utc(2026, 1, 3), comets, catalogue, &missing);
    EXPECT_EQ(missing, QStringList { "C/2099 Z9" });
    const auto table
        = blocks(EphemGen(prague, limits, 1, 1, utc(2026, 1, 3), comets, catalogue).text);
    ASSERT_GE(table.size(), 2);
    ASSERT_EQ(sky.size(), table.size());
    for (qsizetype i = 0; i < sky.size(); ++i) {
        const auto& [name, rows] = table[i];
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(sky[i].destig, DestigFromName(name));
        const ParsedRow p = parseRow(rows[0]);
        // The table cuts RA to whole seconds of time and Dec to whole
        // arcseconds (toward zero).
        EXPECT_GE(sky[i].ra, p.ra - 1e-9);
        EXPECT_LT(sky[i].ra, p.ra + 1.0 / 3600.0 + 1e-9);
        EXPECT_GE(std::fabs(sky[i].de), std::fabs(p.de) - 1e-9);
        EXPECT_LT(std::fabs(sky[i].de), std::fabs(p.de) + 1.0 / 3600.0 + 1e-9);
        EXPECT_EQ(sky[i].de < 0, p.de < 0);
    }
}

} // namespace

namespace {

// The row text against printf with the row format, for random rows: usual
// values, values past the widths of their columns, negative values and
// whole numbers beyond two digits, infinities and NaN.
// RoundHalfAway to two decimals, as the row text takes the day's fraction.
double RoundHalfAwayForTest(double value)
{
    const double scaled = value * 100.0;
    return std::round(std::nextafter(scaled, scaled >= 0 ? INFINITY : -INFINITY)) / 100.0;
}

std::string printedRow(const EphemRow& row)
{
    const QTime t = row.local.time();
    QDate day = row.local.date();
    double fraction = RoundHalfAwayForTest(t.hour() / 24.0 + t.minute() / 1440.0);
    if (fraction >= 1.0) {
        day = day.addDays(1);
        fraction = 0.0;
    }
    const auto parts = [](double v, int& whole, int& minutes, int& seconds) {
        whole = static_cast<int>(v);
        const double m = (v - whole) * 60.0;
        minutes = static_cast<int>(m);
        seconds = static_cast<int>((m - minutes) * 60.0);
    };
    int rh, rm, rs, dd, dm, ds;
    parts(row.ra, rh, rm, rs);
    parts(std::abs(row.de), dd, dm, ds);
    char text[1200];
    const int n = std::snprintf(text, sizeof text,
        "%4d-%02d-%05.2f  %02d:%02d:%02d  %c%02d:%02d:%02d  %6.3f %6.3f %3.0f %4.1f %02d:%02d ( "
        "%5.1f, %4.1f)\n",
        day.year(), day.month(), day.day() + fraction, rh, rm, rs, std::signbit(row.de) ? '-' : '+',
        dd, dm, ds, row.r, row.dist, row.elong, row.mag, t.hour(), t.minute(), row.az, row.alt);
    return std::string(text, std::min(n, 159));
}

TEST(RowText, AsPrintfForManyRows)
{
    std::mt19937_64 random(42);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto pick = [&](double usual, double wide) {
        switch (random() % 8) {
        case 0:
            return wide * (unit(random) - 0.5) * 2.0;
        case 1:
            return random() % 2 ? std::numeric_limits<double>::infinity()
                                : std::numeric_limits<double>::quiet_NaN();
        case 2:
            return -usual * unit(random);
        default:
            return usual * unit(random);
        }
    };
    for (int i = 0; i < 50000; ++i) {
        EphemRow row;
        row.outcome = RowOutcome::Row;
        const int year = random() % 10 ? 2026 : static_cast<int>(random() % 12000) - 1000;
        row.local = QDateTime(QDate(year, 1, 1), QTime(0, 0), Qt::UTC)
                        .addSecs(static_cast<qint64>(random() % (366 * 1440)) * 60);
        row.ra = random() % 10 ? 24.0 * unit(random) : pick(24.0, 1e4);
        row.de = random() % 10 ? 180.0 * (unit(random) - 0.5) : pick(90.0, 1e4);
        if (!std::isfinite(row.ra) || !std::isfinite(row.de))
            continue; // whole numbers of them would be undefined
        row.r = pick(10.0, 1e9);
        row.dist = pick(10.0, 1e9);
        row.elong = pick(180.0, 1e7);
        row.mag = pick(25.0, 1e7);
        row.az = pick(360.0, 1e7);
        row.alt = pick(90.0, 1e7);
        ASSERT_EQ(EphemRowText(row).toStdString(), printedRow(row)) << i;
    }
}

} // namespace

namespace {

// The planner places a comet at its best time only when the magnitude there
// may reach the limit. Against a row that always places it (the comet
// computed with "bestt" and its magnitude at the best time compared with
// the limit): the same outcome and the same values for every comet of the
// real list, several dates, sites and magnitude limits.
TEST(EphemRowFor, MagnitudeBoundKeepsEveryOutcome)
{
    TempWorkDir work;
    writeCatalogue(work, kList2026);
    const CatalogueSnapshot catalogue = CatalogueSnapshot::Read();
    const PlannerSite sites[] = { prague, { 151.2, -33.87, 10.0 } };
    int faint = 0, bright = 0;
    for (const QString& destig : PlannerDesignations(QString(), catalogue)) {
        const comet entry = loaded(destig, catalogue);
        for (int step = 0; step < 3; ++step) {
            const QDateTime date = utc(2026, 1, 3).addDays(61 * step);
            const FoundElements found = entry.FindElements(timecvt(cvt2time(date)));
            if (found.elements.isEmpty())
                continue;
            for (const PlannerSite& site : sites) {
                ephem always;
                always.readdb(found.elements);
                always.compute({ double(date.date().year()), double(date.date().month()),
                                   double(date.date().day()), 0.0 },
                    ephem::Comet | ephem::Bestt, site.longitude, site.latitude, 18.0);
                if (always.tz == always.tv)
                    continue;
                for (const double magLimit : { 4.0, 8.0, 12.0, 16.0, 20.0, 50.0 }) {
                    PlannerLimits limits;
                    limits.magLimit = magLimit;
                    const EphemRow row = EphemRowFor(entry, date, site, limits);
                    const bool isFaint = !(always.mag < magLimit);
                    ASSERT_EQ(row.outcome == RowOutcome::Faint, isFaint)
                        << destig.toStdString() << " " << magLimit;
                    (isFaint ? faint : bright) += 1;
                    if (!isFaint) {
                        PlannerLimits open;
                        const EphemRow unlimited = EphemRowFor(entry, date, site, open);
                        EXPECT_EQ(row.mag, unlimited.mag);
                        EXPECT_EQ(row.ra, unlimited.ra);
                        EXPECT_EQ(row.best, unlimited.best);
                    }
                }
            }
        }
    }
    // Both sides of the limit are met many times.
    EXPECT_GT(faint, 1000);
    EXPECT_GT(bright, 1000);
}

} // namespace
