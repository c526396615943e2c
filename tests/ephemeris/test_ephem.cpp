// The ephemeris object: reading element lines, the options of a computation,
// the best time of the night and the attributes a computation leaves alone.
#include "ephemeris/ephem.h"
#include "ephemeris/inputerror.h"
#include "horizonsrows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

const QString sampleFile = QStringLiteral("ephemeris/elements_sample.txt");

// Every numeric attribute, in declaration order, for whole-object comparisons.
std::vector<double> numbers(const ephem& c)
{
    // The order matters beyond this function: a test below reads index 20 as az. An attribute
    // missing here is not seen by expectSame, so a new numeric one must be added, best at the end.
    return { double(c.tyear), double(c.tmonth), c.tday, c.q, c.e, c.peri, c.node, c.incl, c.eyear,
        c.emonth, c.eday, c.h0, c.n, c.ra, c.de, c.dist, c.r, c.elong, c.phase, c.mag, c.az, c.alt,
        c.btime, c.tz, c.tv, c.phasec, c.forwscac };
}

// Equal attribute by attribute, NaN equal to NaN.
void expectSame(const ephem& a, const ephem& b)
{
    EXPECT_EQ(a.name, b.name);
    const auto x = numbers(a);
    const auto y = numbers(b);
    for (size_t i = 0; i < x.size(); ++i) {
        SCOPED_TRACE(i);
        // NaN marks a result that is not computed yet, and NaN never equals itself, so EXPECT_EQ
        // would fail on two untouched objects.
        if (std::isnan(x[i]))
            EXPECT_TRUE(std::isnan(y[i])) << y[i];
        else
            EXPECT_EQ(x[i], y[i]);
    }
}

ephem encke()
{
    // Only the elements are filled here; ra, de and the other results are unset until compute is
    // called.
    ephem c;
    c.readdb(sampleElements(QStringLiteral("2P/Encke")));
    return c;
}

// A time text for a UT hour, with the minutes as a real number.
QString clock(double hour)
{
    // The whole time is written as minutes after hour 0, so 21.5 becomes 0:1290. Seventeen
    // significant digits bring a double back unchanged, which an hour and minute text would not
    // do. Hours beyond the day also work, as minute counts below 0 or above 1440.
    return QStringLiteral("0:%1").arg(hour * 60.0, 0, 'g', 17);
}

// ---------------------------------------------------------------- readdb

struct ElementRow {
    const char* name;
    const char* comet;
    int tyear, tmonth;
    double tday, q, e, peri, node, incl, eyear, emonth, eday, h0, n;
};

void PrintTo(const ElementRow& row, std::ostream* out)
{
    *out << row.name;
}

class ReaddbRows : public testing::TestWithParam<ElementRow> { };

TEST_P(ReaddbRows, FillsTheElements)
{
    const auto& w = GetParam();
    ephem c;
    c.readdb(sampleElements(QString::fromUtf8(w.comet)));
    EXPECT_EQ(c.name, QString::fromUtf8(w.comet));
    EXPECT_EQ(c.tyear, w.tyear);
    EXPECT_EQ(c.tmonth, w.tmonth);
    // The vectors are compared exactly, in the same order as `want`; a number read from the line
    // must be the same double as the literal in the row.
    const std::vector<double> got { c.tday, c.q, c.e, c.peri, c.node, c.incl, c.eyear, c.emonth,
        c.eday, c.h0, c.n };
    const std::vector<double> want { w.tday, w.q, w.e, w.peri, w.node, w.incl, w.eyear, w.emonth,
        w.eday, w.h0, w.n };
    EXPECT_EQ(got, want);
    EXPECT_TRUE(std::isnan(c.ra) && std::isnan(c.de)) << "results stay unset";
}

// The rows cover the forms a line can take: a negative h0, an eccentricity above 1, a fragment's
// name and a blank epoch. The last one expects zeros because a new object starts with them and
// readdb leaves the epoch alone.
INSTANTIATE_TEST_SUITE_P(MpcLines, ReaddbRows,
    testing::Values(ElementRow { "short_period", "2P/Encke", 2023, 10, 22.5281, 0.339589, 0.846941,
                        187.2879, 334.0185, 11.3368, 2024, 1, 4, 11.5, 6.0 },
        ElementRow { "negative_h0", "C/1995 O1 (Hale-Bopp)", 1997, 3, 30.7571, 0.889318, 0.994984,
            130.2100, 282.3586, 89.4395, 2024, 1, 4, -2.0, 4.0 },
        ElementRow { "hyperbolic", "2I/Borisov", 2019, 12, 8.5548, 2.006548, 3.356633, 209.1251,
            308.1480, 44.0527, 2019, 12, 23, 11.0, 4.0 },
        ElementRow { "fragment", "73P-B/Schwassmann-Wachmann B", 2022, 8, 30.5287, 0.966098,
            0.687559, 69.5418, 199.3861, 11.2197, 2024, 1, 4, 9.0, 4.0 },
        ElementRow { "blank_epoch", "P/2012 C3 (PANSTARRS)", 2011, 10, 6.7469, 3.605925, 0.630111,
            344.9542, 135.3677, 9.0920, 0, 0, 0, 13.0, 4.0 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Readdb, GivenMagnitudeParametersReplaceTheLines)
{
    const QString line = sampleElements(QStringLiteral("2P/Encke"));
    ephem c;
    c.readdb(line, 14.2, 3.1);
    EXPECT_EQ(c.h0, 14.2);
    EXPECT_EQ(c.n, 3.1);
    // One zero is still a given value: h0 = 9 with n = 0 replaces both, and n does not go back to
    // the line's 6.
    c.readdb(line, 9.0, 0);
    EXPECT_EQ(c.h0, 9.0) << "only both zero means 'not given'";
    EXPECT_EQ(c.n, 0.0);
    // The object holds 9 and 0 by now, so 11.5 and 6 can only come from reading the line again.
    c.readdb(line, 0, 0);
    EXPECT_EQ(c.h0, 11.5) << "explicit zeros take the catalogue values";
    EXPECT_EQ(c.n, 6.0);
}

// After this call the elements belong to the new comet but the epoch is still that of 2P/Encke.
// Code that reuses an object for several lines must allow for this.
TEST(Readdb, BlankEpochKeepsThePreviousEpoch)
{
    ephem c = encke();
    c.readdb(sampleElements(QStringLiteral("P/2012 C3")));
    EXPECT_EQ(c.eyear, 2024);
    EXPECT_EQ(c.emonth, 1);
    EXPECT_EQ(c.eday, 4);
}

// Reading new elements does not clear the results: ra is still that of 2P/Encke under the new name
// until compute is called again. The line end must not become part of the name.
TEST(Readdb, KeepsResultsAndTakesLineEnds)
{
    ephem c = encke();
    c.compute(QStringLiteral("2024/08/16"), QStringLiteral("00:00"));
    const double ra = c.ra;
    c.readdb(sampleElements(QStringLiteral("2I/Borisov")) + QStringLiteral("\r\n"));
    EXPECT_EQ(c.name, QStringLiteral("2I/Borisov"));
    EXPECT_EQ(c.ra, ra);
}

TEST(Readdb, MissingMagnitudeParametersNeedThemGiven)
{
    // The cut at 90 falls after the orbit and epoch but before the magnitude parameters and the
    // name. Such a line can be read only when h0 and n are passed in, and the name then stays
    // empty.
    const QString line = sampleElements(QStringLiteral("2P/Encke")).left(90);
    ephem c;
    EXPECT_THROW(c.readdb(line), InputError);
    c.readdb(line, 12.0, 4.0);
    EXPECT_EQ(c.h0, 12.0);
    EXPECT_EQ(c.q, 0.339589);
    EXPECT_EQ(c.name, QString());
}

struct BadLine {
    const char* name;
    // Counted from 0, as QString does.
    int column; // where to put the replacement
    const char* replace; // replacement text
};

void PrintTo(const BadLine& row, std::ostream* out)
{
    *out << row.name;
}

class ReaddbRefuses : public testing::TestWithParam<BadLine> { };

TEST_P(ReaddbRefuses, MalformedLineLeavesTheObjectUnchanged)
{
    QString line = sampleElements(QStringLiteral("2P/Encke"));
    const QString replacement = QString::fromUtf8(GetParam().replace);
    // As many characters are taken out as are put in, so the columns behind the damaged place do
    // not move and only one field is wrong.
    line.replace(GetParam().column, replacement.size(), replacement);
    ephem c = encke();
    c.compute(QStringLiteral("2024/08/16"), QStringLiteral("00:00"));
    // The copy is taken after a computation, so it holds real results as well as elements. A
    // refused line must change neither, which means that readdb has to check the whole line before
    // it stores anything.
    const ephem before = c;
    EXPECT_THROW(c.readdb(line), InputError);
    expectSame(c, before);
}

// The damage differs from row to row: letters inside a number, a fraction in the year, a blank
// field, and blanks that split one number into several. The epoch has a letter O for a zero in one
// row and lacks its day in another. The last row blanks n but keeps h0, since one magnitude
// parameter alone is not enough.
INSTANTIATE_TEST_SUITE_P(Lines, ReaddbRefuses,
    testing::Values(BadLine { "letters_in_q", 30, " 0.3x9589" },
        BadLine { "decimal_year", 14, "20.3" }, BadLine { "missing_inclination", 71, "        " },
        BadLine { "extra_orbit_field", 75, " 1 2" }, BadLine { "bad_epoch", 81, "2024O104" },
        BadLine { "short_epoch", 81, "202401  " }, BadLine { "letters_in_h0", 91, "11.x" },
        BadLine { "only_h0", 96, "    " }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Readdb, EmptyLineIsRefused)
{
    ephem c;
    EXPECT_THROW(c.readdb(QString()), InputError);
}

// ---------------------------------------------------------------- compute

TEST(Compute, ResultsUnsetBeforeTheFirstComputation)
{
    const ephem c;
    EXPECT_TRUE(std::isnan(c.ra));
    EXPECT_TRUE(std::isnan(c.de));
    EXPECT_TRUE(std::isnan(c.phasec));
    EXPECT_TRUE(std::isnan(c.forwscac));
    // Unlike ra and de, btime starts at 0 and not at NaN, so its value cannot tell whether a best
    // time was computed.
    EXPECT_EQ(c.btime, 0);
}

TEST(Compute, WithoutCometChangesNothing)
{
    ephem c = encke();
    const ephem before = c;
    // "comet" is the option the others depend on; without it "extend", "phasec" and "bestt" do
    // nothing, even with a good date and place.
    c.compute(QStringLiteral("2024/08/16"), QStringLiteral("22:00"),
        { "extend", "phasec", "bestt" }, 14.42, 50.08);
    expectSame(c, before);
}

TEST(Compute, CometAloneLeavesTheOtherResults)
{
    ephem c = encke();
    // Each attribute gets a different number, so a write to one of them, or a swap of two, shows
    // up in the checks below.
    c.az = 1;
    c.alt = 2;
    c.elong = 3;
    c.phase = 4;
    c.btime = 5;
    c.tz = 6;
    c.tv = 7;
    c.compute(QStringLiteral("2024/08/16"), QStringLiteral("22:00"), { "comet" }, 14.42, 50.08);
    EXPECT_EQ(numbers(c)[20], 1); // az
    EXPECT_EQ(c.alt, 2);
    EXPECT_EQ(c.elong, 3);
    EXPECT_EQ(c.phase, 4);
    EXPECT_EQ(c.btime, 5);
    EXPECT_EQ(c.tz, 6);
    EXPECT_EQ(c.tv, 7);
    EXPECT_TRUE(std::isnan(c.phasec));
    EXPECT_TRUE(std::isnan(c.forwscac));
    EXPECT_TRUE(std::isfinite(c.ra) && std::isfinite(c.de) && c.dist > 0 && c.r > 0);
}

TEST(Compute, DefaultOptionsAreCometExtendBestt)
{
    ephem a = encke();
    ephem b = encke();
    a.compute(QStringLiteral("2024/08/16"), QStringLiteral("22:00"), { "comet", "extend", "bestt" },
        14.42, 50.08);
    // The first call runs with the default options and place; the second repeats the arguments
    // used for `a`. Equal objects then show that nothing from the earlier computation carries over
    // into the later one.
    b.compute(QStringLiteral("2024/08/16"), QStringLiteral("22:00"));
    b.compute(QStringLiteral("2024/08/16"), QStringLiteral("22:00"), { "comet", "extend", "bestt" },
        14.42, 50.08);
    expectSame(a, b);
    ephem c = encke();
    c.compute(QStringLiteral("2024/08/16"), QStringLiteral("22:00"));
    EXPECT_TRUE(std::isfinite(c.alt) && std::isfinite(c.btime));
    EXPECT_TRUE(std::isnan(c.phasec));
}

TEST(Compute, PhaseTermsMatchThePhaseAngle)
{
    ephem c = encke();
    c.compute(
        QStringLiteral("2024/10/01"), QStringLiteral("03:00"), { "comet", "extend", "phasec" });
    ASSERT_TRUE(std::isfinite(c.phase));
    EXPECT_GT(c.phase, 10.0);
    // The phase law and the forward scattering of the phase angle (the latter
    // with the opposite sign of the dust-correction routine).
    const double beta = c.phase / 180.0 * M_PI;
    // The polynomial takes the phase angle in degrees, while the scattering term below takes it in
    // radians through `beta`.
    const double p = 1.05 - 0.06 * c.phase + 0.00289 * std::pow(c.phase, 2)
        - 7.81e-5 * std::pow(c.phase, 3) + 1.12e-6 * std::pow(c.phase, 4)
        - 7.77e-9 * std::pow(c.phase, 5) + 2.11e-11 * std::pow(c.phase, 6);
    EXPECT_NEAR(c.phasec, 2.5 * std::log10(p), 1e-9);
    // The scattering angle is 180 degrees minus the phase angle. At a phase of 90 degrees cs is 0,
    // both powers are 1, phi is 0.05 + 0.95 = 1 and the term is 2.5 log10(1) = 0. It grows steeply
    // as the phase nears 180 degrees.
    const double cs = std::cos(M_PI - beta);
    const double phi = 0.05 * std::pow(1.36 / (1.36 + 1.2 * cs), 1.5)
        + 0.95 * std::pow(1.81 / (1.81 - 1.8 * cs), 1.5);
    EXPECT_NEAR(c.forwscac, 2.5 * std::log10((1 + phi) / 2), 1e-9);
}

TEST(Compute, AltitudeAgreesWithTheStarRoutine)
{
    ephem c = encke();
    c.compute(
        QStringLiteral("2024/08/16"), QStringLiteral("22:30"), { "comet", "extend" }, 14.42, 50.08);
    // StarAlt gets the position that j2000rade returns, not c.ra and c.de as they stand. Date,
    // time and place must be the same in all three calls for the altitudes to agree.
    const SkyPlace j2000
        = j2000rade(c.ra, c.de, QStringLiteral("2024/08/16"), QStringLiteral("22:30"));
    EXPECT_NEAR(StarAlt(j2000.ra, j2000.de, QStringLiteral("2024/08/16"), QStringLiteral("22:30"),
                    14.42, 50.08),
        c.alt, 1e-6);
}

TEST(Compute, PerihelionDistanceAtPerihelion)
{
    // A moment can be given as a decimal day with 00:00 or as a plain date with a time. For
    // 2I/Borisov, .5548 day is 13.3152 h, written 13:18.9.
    struct Row {
        const char* comet;
        const char* date;
        const char* time;
    };
    // The perihelion times of the element lines (TT, taken as UT).
    for (const Row& row : { Row { "2P/Encke", "2023/10/22.5281", "00:00" },
             Row { "2I/Borisov", "2019/12/08", "13:18.9" },
             Row { "C/2017 K2", "2022/12/19.6503", "00:00" },
             Row { "C/1995 O1", "1997/03/30.7571", "00:00" } }) {
        SCOPED_TRACE(row.comet);
        ephem c;
        c.readdb(sampleElements(QString::fromUtf8(row.comet)));
        c.compute(QString::fromUtf8(row.date), QString::fromUtf8(row.time), { "comet" });
        // The distance is at its minimum here, so the minute or so between TT and UT changes it
        // only in second order and stays within the tolerance.
        EXPECT_NEAR(c.r, c.q, 1e-6);
        EXPECT_TRUE(std::isfinite(c.ra) && std::isfinite(c.de) && std::isfinite(c.mag));
    }
}

TEST(Compute, UnreadableDateOrTimeLeavesTheObject)
{
    ephem c = encke();
    c.compute(QStringLiteral("2024/08/16"), QStringLiteral("00:00"));
    const ephem before = c;
    // The same object goes through all the rows, so each refusal must leave it whole for the next.
    // An error in the time must be found before the date has changed anything.
    for (const auto& [date, time] : { std::pair { "2024/08", "22:00" },
             std::pair { "2024/08/16", "2200" }, std::pair { "2024/aug/16", "22:00" },
             std::pair { "2024/08/16", "22:xx" }, std::pair { "", "" } }) {
        SCOPED_TRACE(std::string(date) + " " + time);
        EXPECT_THROW(c.compute(QString::fromUtf8(date), QString::fromUtf8(time)), InputError);
        expectSame(c, before);
    }
}

TEST(Compute, CometAtTheEarthGivesNotANumberWithoutError)
{
    ephem c { .tyear = 2024, .tmonth = 1, .tday = 1, .q = 1.0, .e = 0.5 };
    EXPECT_NO_THROW(c.compute(QStringLiteral("2024/01/01"), QStringLiteral("00:00"),
        { "comet", "extend", "phasec", "bestt" }));
}

// ---------------------------------------------------------------- best time

struct NightRow {
    const char* name;
    const char* comet;
    const char* date;
    const char* time;
    double longitude, latitude;
};

void PrintTo(const NightRow& row, std::ostream* out)
{
    *out << row.name;
}

class BestTime : public testing::TestWithParam<NightRow> { };

// With "bestt" the position, distances and magnitude are those of a
// computation made directly at the best time (with the Sun of that time),
// while the horizon and angle results stay those of the requested time.
TEST_P(BestTime, PositionAtBestTimeAnglesAtRequestedTime)
{
    const auto& w = GetParam();
    const QString elements = sampleElements(QString::fromUtf8(w.comet));
    const QString date = QString::fromUtf8(w.date);
    const QString time = QString::fromUtf8(w.time);
    ephem best;
    best.readdb(elements);
    best.compute(date, time, { "comet", "extend", "bestt" }, w.longitude, w.latitude);

    ephem requested;
    requested.readdb(elements);
    requested.compute(date, time, { "comet", "extend" }, w.longitude, w.latitude);
    // Exact equality is meant: the horizon and angle results come from the requested time in both
    // objects, so "bestt" must not touch them.
    EXPECT_EQ(best.az, requested.az);
    EXPECT_EQ(best.alt, requested.alt);
    EXPECT_EQ(best.elong, requested.elong);
    EXPECT_EQ(best.phase, requested.phase);

    ephem direct;
    direct.readdb(elements);
    // The best time goes back in as a time on the same UT date, which works only because btime is
    // an hour of that day. It passes through text and is read again, hence the small tolerances
    // below.
    direct.compute(date, clock(best.btime), { "comet" }, w.longitude, w.latitude);
    EXPECT_NEAR(best.ra, direct.ra, 1e-9);
    EXPECT_NEAR(best.de, direct.de, 1e-9);
    EXPECT_NEAR(best.r, direct.r, 1e-12);
    EXPECT_NEAR(best.dist, direct.dist, 1e-12);
    EXPECT_NEAR(best.mag, direct.mag, 1e-9);

    // The best time lies in the dark interval of the UT day, where the Sun is
    // about 18 degrees down or lower (the limits are good to some minutes,
    // about 2 degrees of the Sun's altitude).
    EXPECT_NE(best.tz, best.tv);
    EXPECT_GE(best.btime, 0);
    EXPECT_LT(best.btime, 24);
    // The limits can lie outside 0 to 24 h and are folded into the day first: -4 becomes 20. If
    // dusk then comes after dawn, as with 20.6 and 1.6, the night runs through midnight and an
    // hour is dark when it is after the first or before the second. Otherwise it must lie between
    // them.
    const double tz = std::fmod(best.tz + 24, 24);
    const double tv = std::fmod(best.tv + 24, 24);
    const bool dark = tz > tv ? (best.btime >= tz - 1e-9 || best.btime <= tv + 1e-9)
                              : (best.btime >= tz - 1e-9 && best.btime <= tv + 1e-9);
    EXPECT_TRUE(dark) << best.btime << " outside " << tz << ".." << tv;
    EXPECT_LT(calcSun(date, clock(best.btime), w.longitude, w.latitude).alt, -15.0);
}

// Longitudes are positive to the east: the western sites have negative values. The rows pair
// northern and southern places with comets whose transit falls in the night or in daylight.
INSTANTIATE_TEST_SUITE_P(Sites, BestTime,
    testing::Values(NightRow { "opposition_transit_in_the_dark", "2P/Encke", "2024/08/16", "21:00",
                        14.42, 50.08 },
        NightRow { "transit_in_daylight", "12P/Pons-Brooks", "2024/03/20", "19:00", 14.42, 50.08 },
        NightRow { "southern_site", "C/1995 O1", "2024/08/16", "03:00", -70.74, -30.24 },
        NightRow { "western_longitude", "2P/Encke", "2024/09/10", "05:00", -110.9, 31.9 },
        NightRow { "hyperbolic_orbit", "2I/Borisov", "2019/12/08", "02:00", 14.42, 50.08 },
        // Far from Greenwich the twilight limits fall outside 0-24h UT; the
        // best time must still be a dark hour of the UT day.
        NightRow { "far_east_morning_object", "2I/Borisov", "2019/12/08", "12:00", 139.7, 35.7 },
        NightRow { "far_east_south", "2I/Borisov", "2019/12/08", "12:00", 151.2, -33.9 },
        NightRow {
            "far_west_evening_object", "12P/Pons-Brooks", "2024/03/20", "12:00", -118.2, 34.0 },
        NightRow { "far_west_south", "12P/Pons-Brooks", "2024/03/20", "12:00", -70.7, -30.2 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Twilight, LimitsOfAnAugustNightAtPrague)
{
    ephem c = encke();
    c.compute(
        QStringLiteral("2024/08/16"), QStringLiteral("21:00"), { "comet", "bestt" }, 14.42, 50.08);
    // Astronomical dusk about 20:36 UT, dawn about 01:37 UT. The limits take
    // the Sun's transit from its longitude (no equation of centre in the
    // hour angle), which puts them up to about ten minutes off.
    EXPECT_NEAR(c.tz, 20.6, 0.25);
    EXPECT_NEAR(c.tv, 1.62, 0.25);
    EXPECT_NEAR(calcSun(QStringLiteral("2024/08/16"), clock(c.tz), 14.42, 50.08).alt, -18, 1.0);
    EXPECT_NEAR(calcSun(QStringLiteral("2024/08/16"), clock(c.tv), 14.42, 50.08).alt, -18, 1.0);
}

TEST(Twilight, NoDarknessGivesMidnightOfTheDate)
{
    // At latitude 70 on this date the Sun stays above the horizon even at midnight, so there is no
    // dark interval. Equal limits mark that case, and the position is then the one for 00:00, not
    // for the requested 22:00.
    ephem c = encke();
    c.compute(
        QStringLiteral("2024/06/21"), QStringLiteral("22:00"), { "comet", "bestt" }, 20.0, 70.0);
    EXPECT_EQ(c.tz, c.tv);
    EXPECT_EQ(c.btime, 0);
    ephem midnight = encke();
    midnight.compute(
        QStringLiteral("2024/06/21"), QStringLiteral("00:00"), { "comet" }, 20.0, 70.0);
    // The fall-back must take the same path as a request for 00:00, so the results are equal to
    // the last bit.
    EXPECT_EQ(c.ra, midnight.ra);
    EXPECT_EQ(c.de, midnight.de);
    EXPECT_EQ(c.dist, midnight.dist);
}

} // namespace

namespace {

TEST(Construction, AttributesGivenByName)
{
    // Naming the attributes works only while ephem is an aggregate, and C++ wants the names in the
    // order of declaration. Adding a constructor or moving an attribute can break such code. Those
    // left out keep their defaults, NaN for de and 0 for dist.
    const ephem c { .name = QStringLiteral("C/2020 F3 (NEOWISE)"),
        .tyear = 2020,
        .tmonth = 7,
        .tday = 3.6785,
        .q = 0.294,
        .e = 0.9992,
        .h0 = 6.0,
        .n = 3.2,
        .ra = 9.5 };
    EXPECT_EQ(c.name, QStringLiteral("C/2020 F3 (NEOWISE)"));
    EXPECT_EQ(c.tmonth, 7);
    EXPECT_EQ(c.e, 0.9992);
    EXPECT_EQ(c.ra, 9.5);
    EXPECT_TRUE(std::isnan(c.de));
    EXPECT_EQ(c.dist, 0.0);
}

} // namespace

// When the Sun never rises to the depression (polar night) the whole UT day
// is dark: the limits are 0 and 24 h and the best time is the comet's
// transit, where it stands highest.
TEST(Twilight, PolarNightIsDarkAllDay)
{
    const QString date = QStringLiteral("2024/12/21");
    const double longitude = 18.96, latitude = 78.9;
    ephem c = encke();
    // The last argument sets the depression to 6 degrees. At this latitude the Sun stands about 12
    // degrees below the horizon at noon, so the whole day is dark for 6 degrees, but the hours
    // around noon would not be for 18.
    c.compute(date, QStringLiteral("00:00"), { "comet", "bestt" }, longitude, latitude, 0, 6.0);
    // The limits 0 and 24 fall together once folded into one day, yet mean the opposite of the
    // equal limits of a night without darkness. Compare tz and tv before folding them.
    EXPECT_EQ(c.tz, 0);
    EXPECT_EQ(c.tv, 24);
    ephem at = encke();
    at.compute(date, clock(c.btime), { "comet", "extend" }, longitude, latitude);
    // The transit: an hour earlier or later the comet stands lower.
    for (const double step : { -1.0, 1.0 }) {
        ephem other = encke();
        // An hour either way may leave the UT day; clock then writes a minute count outside 0 to
        // 1440 with the date unchanged.
        other.compute(date, clock(c.btime + step), { "comet", "extend" }, longitude, latitude);
        EXPECT_LT(other.alt, at.alt) << step;
    }
    EXPECT_LT(calcSun(date, clock(c.btime), longitude, latitude).alt, -6.0);
}
