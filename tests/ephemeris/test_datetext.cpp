// Date, time and angle texts: every documented example, the fall-backs at
// impossible dates and times, and the refusals of unreadable texts.
#include "ephemeris/datetext.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QTime>

#include <cmath>
#include <limits>
#include <sstream>

namespace {

// All expected times are built in UTC, so the comparisons do not depend on the time zone of the
// machine that runs the tests.
QDateTime at(int year, int month, int day, int hour, int minute, int second)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::UTC);
}

struct TextToTime {
    // The lambda at the end of each INSTANTIATE_TEST_SUITE_P turns this into the test's name.
    // GoogleTest needs it to be unique within the suite and made of letters, digits and
    // underscores only.
    const char* name;
    const char* text;
    QDateTime expected;
};

// GoogleTest finds this overload by the argument's type and prints the row's name in a failure
// message; without it the struct would be shown as raw bytes.
void PrintTo(const TextToTime& row, std::ostream* out)
{
    *out << row.name;
}

class TimecvtRows : public testing::TestWithParam<TextToTime> { };

TEST_P(TimecvtRows, GivesDateTime)
{
    const auto& row = GetParam();
    const QDateTime got = timecvt(QString::fromUtf8(row.text));
    EXPECT_EQ(got, row.expected) << got.toString(Qt::ISODate).toStdString();
    // Comparing two QDateTime values compares the moments, so an equal moment kept in local time
    // would pass the check above. The time spec therefore needs a check of its own.
    EXPECT_EQ(got.timeSpec(), Qt::UTC);
}

INSTANTIATE_TEST_SUITE_P(Examples, TimecvtRows,
    testing::Values(TextToTime { "decimal_day", "2012/04/03.25", at(2012, 4, 3, 6, 0, 0) },
        TextToTime { "plain_date", "2012/04/03", at(2012, 4, 3, 0, 0, 0) },
        TextToTime { "today_form", "2012/4/3", at(2012, 4, 3, 0, 0, 0) },
        TextToTime { "padded_form", "2012/ 4/ 3.25", at(2012, 4, 3, 6, 0, 0) },
        TextToTime { "day_past_year_end", "2012/12/32.00", at(2012, 12, 31, 23, 59, 59) },
        TextToTime { "april_31", "2012/04/31", at(2012, 4, 30, 23, 59, 59) },
        TextToTime { "half_day", "2012/04/03.5", at(2012, 4, 3, 12, 0, 0) },
        TextToTime { "fraction_as_written", "2012/04/03.05", at(2012, 4, 3, 1, 12, 0) },
        TextToTime { "fifteen_hundredths", "2012/04/03.15", at(2012, 4, 3, 3, 36, 0) },
        TextToTime { "seconds_dropped", "2012/04/03.0001", at(2012, 4, 3, 0, 0, 0) },
        TextToTime {
            "fraction_rounds_to_next_day", "2012/04/03.999999", at(2012, 4, 3, 23, 59, 59) },
        TextToTime { "leap_day", "2012/02/29.75", at(2012, 2, 29, 18, 0, 0) },
        TextToTime { "february_30", "2011/02/29.50", at(2011, 2, 28, 23, 59, 59) },
        TextToTime { "point_without_digits", "2012/04/03.", at(2012, 4, 3, 0, 0, 0) }),
    [](const auto& info) { return std::string(info.param.name); });

// Every two-digit fraction gives the nearest whole minute below the exact
// time of day (0.NN day = NN * 864 s): no fraction loses a minute to rounding.
TEST(TimecvtFraction, EveryTwoDigitFractionKeepsItsMinute)
{
    for (int nn = 0; nn < 100; ++nn) {
        const QString text = QStringLiteral("2012/04/03.%1").arg(nn, 2, 10, QLatin1Char('0'));
        SCOPED_TRACE(text.toStdString());
        // Integer seconds give the exact answer to compare with. For .15 this is 12960 s, exactly
        // 216 minutes or 03:36; a product in floating point that falls just short of 216 and is
        // then truncated would give 03:35. For .29 it is 25056 s, 06:57:36, and the 36 seconds are
        // dropped.
        const int seconds = nn * 864;
        EXPECT_EQ(timecvt(text), at(2012, 4, 3, seconds / 3600, seconds % 3600 / 60, 0));
    }
}

class Timecvt2Rows : public testing::TestWithParam<TextToTime> { };

TEST_P(Timecvt2Rows, GivesDateTime)
{
    const auto& row = GetParam();
    EXPECT_EQ(timecvt2(QString::fromUtf8(row.text)), row.expected);
}

// Impossible times fall back in two ways. 24:00 gives the last second of the same day, while a
// negative hour, hour 25 or minute 60 gives the last second of the day before. A day one past the
// month's end with a good time gives the last second of the month, as in timecvt.
INSTANTIATE_TEST_SUITE_P(Examples, Timecvt2Rows,
    testing::Values(TextToTime { "evening", "2012/4/3 21:30", at(2012, 4, 3, 21, 30, 0) },
        TextToTime { "padded_fields", "2012/04/03 01:05", at(2012, 4, 3, 1, 5, 0) },
        TextToTime { "hour_24", "2012/4/3 24:00", at(2012, 4, 3, 23, 59, 59) },
        TextToTime { "negative_hour", "2012/4/3 -3:00", at(2012, 4, 2, 23, 59, 59) },
        TextToTime { "hour_25", "2012/4/3 25:00", at(2012, 4, 2, 23, 59, 59) },
        TextToTime { "minute_60", "2012/4/3 10:60", at(2012, 4, 2, 23, 59, 59) },
        TextToTime { "day_past_month_end", "2012/4/31 10:00", at(2012, 4, 30, 23, 59, 59) },
        TextToTime { "several_blanks", "2012/4/3   21:30", at(2012, 4, 3, 21, 30, 0) }),
    [](const auto& info) { return std::string(info.param.name); });

// Shared by the refusal suites of timecvt, timecvt2, degconvert and readReal, each of which
// expects an InputError for the text.
struct Refused {
    const char* name;
    const char* text;
};

void PrintTo(const Refused& row, std::ostream* out)
{
    *out << row.name;
}

class TimecvtRefuses : public testing::TestWithParam<Refused> { };
TEST_P(TimecvtRefuses, WithInputError)
{
    EXPECT_THROW(timecvt(QString::fromUtf8(GetParam().text)), InputError);
}
// The fall-back reaches one day past the month's end and no further: 2012/04/31 is read as the end
// of April, but 2012/04/32 is refused. Day 0 and month 13 have no fall-back at all.
INSTANTIATE_TEST_SUITE_P(BadTexts, TimecvtRefuses,
    testing::Values(Refused { "month_13", "2012/13/03" }, Refused { "day_0", "2012/04/00" },
        Refused { "two_fields", "2012/04" }, Refused { "four_fields", "2012/04/03/05" },
        Refused { "word", "2012/april/03" }, Refused { "decimal_month", "2012/4.5/03" },
        Refused { "letters_in_fraction", "2012/04/03.2x" }, Refused { "empty", "" },
        Refused { "day_two_past_end", "2012/04/32" }),
    [](const auto& info) { return std::string(info.param.name); });

class Timecvt2Refuses : public testing::TestWithParam<Refused> { };
TEST_P(Timecvt2Refuses, WithInputError)
{
    EXPECT_THROW(timecvt2(QString::fromUtf8(GetParam().text)), InputError);
}
// Hour 25 normally falls back to the day before, but on the first of a month that would be day 0,
// so the text is refused and does not move into the previous month. Seconds, decimal minutes and a
// trailing zone name are not accepted either.
INSTANTIATE_TEST_SUITE_P(BadTexts, Timecvt2Refuses,
    testing::Values(Refused { "no_time", "2012/4/3" }, Refused { "no_colon", "2012/4/3 2130" },
        Refused { "day_0_hour_25", "2012/4/1 25:00" }, Refused { "month_13", "2012/13/3 10:00" },
        Refused { "decimal_minute", "2012/4/3 10:30.5" },
        Refused { "three_parts", "2012/4/3 10:30 UT" }),
    [](const auto& info) { return std::string(info.param.name); });

struct TimeToText {
    const char* name;
    QDateTime value;
    const char* expected;
};

void PrintTo(const TimeToText& row, std::ostream* out)
{
    *out << row.name;
}

class Cvt2timeRows : public testing::TestWithParam<TimeToText> { };
TEST_P(Cvt2timeRows, WritesPaddedDate)
{
    EXPECT_EQ(cvt2time(GetParam().value).toStdString(), GetParam().expected);
}
// One hundredth of a day is 14.4 minutes, which sets the border of the carry. 23:52 is .9944 of a
// day and is written .99; 23:53 is .9951 and rounds up to the next day. The month and year must
// follow, or the text would show a day such as 32.00.
INSTANTIATE_TEST_SUITE_P(Examples, Cvt2timeRows,
    testing::Values(TimeToText { "morning", at(2012, 4, 3, 6, 0, 0), "2012/ 4/ 3.25" },
        // The last 7.2 minutes of a month round to the next month's 1.00.
        TimeToText { "last_minutes_of_year", at(2012, 12, 31, 23, 58, 0), "2013/ 1/ 1.00" },
        TimeToText { "last_minutes_of_april", at(2012, 4, 30, 23, 53, 0), "2012/ 5/ 1.00" },
        TimeToText { "last_minutes_of_leap_february", at(2012, 2, 29, 23, 55, 0), "2012/ 3/ 1.00" },
        TimeToText { "just_before_the_carry", at(2012, 12, 31, 23, 52, 0), "2012/12/31.99" },
        TimeToText { "two_digit_fields", at(2012, 11, 25, 12, 0, 0), "2012/11/25.50" },
        TimeToText { "midnight", at(2012, 1, 1, 0, 0, 0), "2012/ 1/ 1.00" }),
    [](const auto& info) { return std::string(info.param.name); });

// The text holds only hundredths of a day, so the way back is exact only for times that fit: 06:00
// is .25 and returns unchanged, while 23:58 was rounded up and returns as midnight of the next
// day.
TEST(Cvt2time, ReadBackByTimecvt)
{
    EXPECT_EQ(timecvt(cvt2time(at(2012, 4, 3, 6, 0, 0))), at(2012, 4, 3, 6, 0, 0));
    EXPECT_EQ(timecvt(cvt2time(at(2012, 12, 31, 23, 58, 0))), at(2013, 1, 1, 0, 0, 0));
}

TEST(Cvt2time, RefusesInvalidValue)
{
    // A default-constructed QDateTime is invalid and has no date to write.
    EXPECT_THROW(cvt2time(QDateTime()), InputError);
}

TEST(DateNow, IsTodayWithoutLeadingZeros)
{
    // The date is taken before and after the call, because midnight may pass in between; the text
    // may match either day.
    const QDate before = QDate::currentDate();
    const QString text = DateNow();
    const QDate after = QDate::currentDate();
    const QString first
        = QStringLiteral("%1/%2/%3").arg(before.year()).arg(before.month()).arg(before.day());
    const QString second
        = QStringLiteral("%1/%2/%3").arg(after.year()).arg(after.month()).arg(after.day());
    EXPECT_TRUE(text == first || text == second) << text.toStdString();
    // The unpadded text must also be readable by timecvt, which has to find the same date in it.
    EXPECT_EQ(timecvt(text).date(), QDate::fromString(text, QStringLiteral("yyyy/M/d")));
}

struct DateToJd {
    const char* name;
    const char* text;
    double jd;
};

void PrintTo(const DateToJd& row, std::ostream* out)
{
    *out << row.name;
}

class EDatetoJdayRows : public testing::TestWithParam<DateToJd> { };
TEST_P(EDatetoJdayRows, GivesJulianDate)
{
    EXPECT_DOUBLE_EQ(eDatetoJday(QString::fromUtf8(GetParam().text)), GetParam().jd);
}
// A Julian day starts at noon, so 2000/01/01.5 gives a whole number and a date without a fraction
// ends in .5. Unlike timecvt, a day past the month's end is counted on: 2012/1/32 is 2455958.5,
// which is 1 February at 0h.
INSTANTIATE_TEST_SUITE_P(Examples, EDatetoJdayRows,
    testing::Values(DateToJd { "noon_j2000", "2000/01/01.5", 2451545.0 },
        DateToJd { "decimal_day", "2012/04/03.25", 2456020.75 },
        DateToJd { "padded_form", "2012/ 4/ 3.25", 2456020.75 },
        DateToJd { "unpadded", "2012/4/3", 2456020.5 },
        DateToJd { "day_past_month_end", "2012/1/32", 2455958.5 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EDatetoJday, WrongFieldCountIsReportedAndRefused)
{
    for (const char* text : { "2000/01", "2000/01/01/5", "" }) {
        SCOPED_TRACE(text);
        std::stringstream captured;
        // The message goes to std::cout, so its buffer is swapped for the length of the call.
        // EXPECT_THROW does not leave the test when it fails, so the line that puts the old buffer
        // back is still reached. It has to be, because `captured` is destroyed at the end of each
        // pass and std::cout would be left pointing to it.
        auto* old = std::cout.rdbuf(captured.rdbuf());
        EXPECT_THROW(eDatetoJday(QString::fromUtf8(text)), InputError);
        std::cout.rdbuf(old);
        EXPECT_EQ(captured.str(), std::string("Error in input value: ") + text + "\n");
    }
}

TEST(EDatetoJday, NonNumericFieldIsRefused)
{
    EXPECT_THROW(eDatetoJday(QStringLiteral("2000/jan/01")), InputError);
    // A plain conversion to double may accept "nan" as a number, so passing the conversion is not
    // enough for a field to be valid.
    EXPECT_THROW(eDatetoJday(QStringLiteral("2000/01/nan")), InputError);
}

struct JdToText {
    const char* name;
    double jd;
    const char* expected;
};

void PrintTo(const JdToText& row, std::ostream* out)
{
    *out << row.name;
}

class JdaytoeDateRows : public testing::TestWithParam<JdToText> { };
TEST_P(JdaytoeDateRows, WritesDecimalDay)
{
    EXPECT_EQ(JdaytoeDate(GetParam().jd).toStdString(), GetParam().expected);
}
// 2012/12/31 at 0h is 2456292.5, so 2456293.497 is day 31.997. It rounds to 32.00 and is written
// as 1.00 of January 2013. 2456293.4949 is day 31.9949, rounds to 31.99 and stays in December.
INSTANTIATE_TEST_SUITE_P(Examples, JdaytoeDateRows,
    testing::Values(JdToText { "noon_j2000", 2451545.0, "2000/01/01.50" },
        JdToText { "morning", 2456020.75, "2012/04/03.25" },
        // A day that rounds past the month's end is the next month's 1.00,
        // carried into the year at the year's end.
        JdToText { "day_rounds_into_the_next_year", 2456293.497, "2013/01/01.00" },
        JdToText { "march_31_997_neowise_axis", 2458940.497, "2020/04/01.00" },
        JdToText { "leap_february_rounds_to_march", 2455987.4975, "2012/03/01.00" },
        JdToText { "february_28_rounds_to_march", 2455621.4975, "2011/03/01.00" },
        JdToText { "thirty_day_month", 2456048.498, "2012/05/01.00" },
        JdToText { "just_below_the_carry", 2456293.4949, "2012/12/31.99" },
        JdToText { "two_digit_day", 2456256.5, "2012/11/25.00" }),
    [](const auto& info) { return std::string(info.param.name); });

struct DayCase {
    const char* name;
    int year, month;
    double day;
    // The width counts the whole text with its point: two decimals in width 5 give "03.25", four
    // decimals in width 7 give "01.0000".
    int decimals, width;
    char fill;
    int wantYear, wantMonth;
    const char* wantDay;
};

void PrintTo(const DayCase& row, std::ostream* out)
{
    *out << row.name;
}

class RoundDayCarriedRows : public testing::TestWithParam<DayCase> { };
TEST_P(RoundDayCarriedRows, CarriesOnlyTheRounding)
{
    const DayCase& c = GetParam();
    const WrittenDay got = RoundDayCarried(c.year, c.month, c.day, c.decimals, c.width, c.fill);
    EXPECT_EQ(got.year, c.wantYear);
    EXPECT_EQ(got.month, c.wantMonth);
    EXPECT_EQ(got.day.toStdString(), c.wantDay);
}
INSTANTIATE_TEST_SUITE_P(Cases, RoundDayCarriedRows,
    testing::Values(DayCase { "plain", 2012, 4, 3.25, 2, 5, '0', 2012, 4, "03.25" },
        DayCase { "padded_with_blanks", 2012, 4, 3.25, 2, 5, ' ', 2012, 4, " 3.25" },
        DayCase { "march_into_april", 2020, 3, 31.997, 2, 5, '0', 2020, 4, "01.00" },
        DayCase { "december_into_the_next_year", 2012, 12, 31.9951, 2, 5, ' ', 2013, 1, " 1.00" },
        DayCase { "four_decimals", 2013, 11, 30.99996, 4, 7, '0', 2013, 12, "01.0000" },
        DayCase { "rounds_to_the_last_day", 2013, 11, 29.996, 2, 5, '0', 2013, 11, "30.00" },
        DayCase { "given_past_the_end_stays", 2012, 1, 32.0, 2, 5, '0', 2012, 1, "32.00" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(JdaytoeDate, RoundTripsThroughEDatetoJday)
{
    // The step of 97.25 days moves through the months and years and through the quarters of a day.
    // The tolerance of 0.005 is half of the last decimal that JdaytoeDate writes.
    for (double jd = 2451545.0; jd < 2462000.0; jd += 97.25) {
        SCOPED_TRACE(jd);
        EXPECT_NEAR(eDatetoJday(JdaytoeDate(jd)), jd, 0.005);
    }
}

TEST(JdaytoeDate, RefusesNonFiniteDate)
{
    EXPECT_THROW(JdaytoeDate(NAN), InputError);
    EXPECT_THROW(JdaytoeDate(std::numeric_limits<double>::infinity()), InputError);
}

struct JdToTime {
    const char* name;
    double jd;
    QDateTime expected;
};

void PrintTo(const JdToTime& row, std::ostream* out)
{
    *out << row.name;
}

class JdaytoDtimeRows : public testing::TestWithParam<JdToTime> { };
TEST_P(JdaytoDtimeRows, GivesDateTime)
{
    EXPECT_EQ(JdaytoDtime(GetParam().jd), GetParam().expected);
}
// Seconds are cut, not rounded: 3725.9 s after midnight is 1 h 2 min 5.9 s and gives 01:02:05.
INSTANTIATE_TEST_SUITE_P(Examples, JdaytoDtimeRows,
    testing::Values(JdToTime { "noon_j2000", 2451545.0, at(2000, 1, 1, 12, 0, 0) },
        JdToTime { "quarter_day", 2456020.75, at(2012, 4, 3, 6, 0, 0) },
        JdToTime { "midnight", 2456020.5, at(2012, 4, 3, 0, 0, 0) },
        JdToTime { "seconds_truncated", 2456020.5 + 3725.9 / 86400.0, at(2012, 4, 3, 1, 2, 5) }),
    [](const auto& info) { return std::string(info.param.name); });

// JdaytoSecs has to give the same second as JdaytoDtime for the same date, so a change to the
// rounding of one must be made in the other too.
TEST(JdaytoSecs, TheSecondsOfJdaytoDtime)
{
    // 2440587.5 is second 0 of the Unix time. The dates just below it give negative seconds, where
    // cutting towards zero and rounding down differ by one. The other values cover long fractions
    // and dates far from today.
    const double jds[] = { 2451545.0, 2456020.75, 2456020.5, 2456020.5 + 3725.9 / 86400.0,
        2440587.5, 2440587.5 - 1e-7, 2440587.4, 2415020.3141592, 2299160.5, 1721425.5, 2459034.5539,
        2459034.5539 + 0.999999999, 2500000.123456, 5373484.49999 };
    for (const double jd : jds) {
        SCOPED_TRACE(jd);
        const std::optional<qint64> secs = JdaytoSecs(jd);
        // Reading an empty optional is undefined, so the test must stop here if there is no value.
        ASSERT_TRUE(secs);
        EXPECT_EQ(*secs, JdaytoDtime(jd).toSecsSinceEpoch());
    }
    // For a date that is not finite this function returns an empty optional, where JdaytoDtime
    // throws an InputError.
    EXPECT_FALSE(JdaytoSecs(NAN));
    EXPECT_FALSE(JdaytoSecs(INFINITY));
}

TEST(JdaytoDtime, RefusesNonFiniteDate)
{
    EXPECT_THROW(JdaytoDtime(NAN), InputError);
}

TEST(DatetoDatetime, BuildsFromFractionalDay)
{
    EXPECT_EQ(DatetoDatetime(2012, 4, 3.25), at(2012, 4, 3, 6, 0, 0));
    EXPECT_EQ(DatetoDatetime(2000, 1, 1.5), at(2000, 1, 1, 12, 0, 0));
    EXPECT_EQ(DatetoDatetime(2012, 4, 3.0), at(2012, 4, 3, 0, 0, 0));
}

// There is no fall-back here: 30 February 2012 is just one day past the month's end, which timecvt
// would turn into the month's last second, but DatetoDatetime throws.
TEST(DatetoDatetime, RefusesImpossibleDates)
{
    EXPECT_THROW(DatetoDatetime(2012, 2, 30.5), InputError);
    EXPECT_THROW(DatetoDatetime(2012, 13, 1.0), InputError);
    EXPECT_THROW(DatetoDatetime(2012, 4, 0.5), InputError);
    EXPECT_THROW(DatetoDatetime(2012, 4, NAN), InputError);
}

struct AngleRow {
    const char* name;
    const char* text;
    double degrees;
};

void PrintTo(const AngleRow& row, std::ostream* out)
{
    *out << row.name;
}

class DegconvertRows : public testing::TestWithParam<AngleRow> { };
TEST_P(DegconvertRows, GivesDecimalDegrees)
{
    EXPECT_NEAR(degconvert(QString::fromUtf8(GetParam().text)), GetParam().degrees, 1e-12);
}
// Minutes count as 1/60 and seconds as 1/3600 of a degree: 0d30m36s is 0.5 + 0.01 = 0.51, and
// 1d7.5m is 1 + 0.125. A text without any unit is read as degrees.
INSTANTIATE_TEST_SUITE_P(Examples, DegconvertRows,
    testing::Values(AngleRow { "degrees_minutes", "1d30m", 1.5 },
        AngleRow { "degrees_minutes_seconds", "0d30m36s", 0.51 },
        AngleRow { "degrees_only", "2d", 2.0 }, AngleRow { "decimal", "0.75", 0.75 },
        AngleRow { "decimal_minutes", "1d7.5m", 1.125 },
        AngleRow { "blanks_between", "12d 30m", 12.5 },
        AngleRow { "decimal_degrees_with_d", "2.5d", 2.5 }, AngleRow { "whole_number", "45", 45.0 },
        AngleRow { "negative_decimal", "-1.5", -1.5 },
        AngleRow { "negative_degrees_only", "-2d", -2.0 }),
    [](const auto& info) { return std::string(info.param.name); });

class DegconvertRefuses : public testing::TestWithParam<Refused> { };
TEST_P(DegconvertRefuses, WithInputError)
{
    EXPECT_THROW(degconvert(QString::fromUtf8(GetParam().text)), InputError);
}
// Minutes need degrees before them, and seconds need minutes. A minus sign is taken only when
// degrees stand alone: -2d is read, but -1d30m is refused, and so is -0d0m30s, whose sign would be
// lost in a degree value of zero.
INSTANTIATE_TEST_SUITE_P(BadTexts, DegconvertRefuses,
    testing::Values(Refused { "minutes_alone", "30m" },
        Refused { "seconds_without_minutes", "1d30s" },
        Refused { "trailing_digits_after_m", "1d30m5" }, Refused { "letters", "abc" },
        Refused { "empty", "" }, Refused { "empty_minutes", "1dm" },
        Refused { "seconds_alone", "15s" }, Refused { "not_a_number", "nan" },
        Refused { "negative_degrees_with_minutes", "-1d30m" },
        Refused { "negative_zero_with_seconds", "-0d0m30s" }),
    [](const auto& info) { return std::string(info.param.name); });

// The day keeps its fraction and the hour is returned separately; the two are not added together.
// The 59 seconds are ignored, so the hour is 21 + 30/60 = 21.5 exactly.
TEST(ReadDateHour, TakesRealFieldsAndIgnoresSeconds)
{
    const DateHour when = readDateHour(QStringLiteral("2012/ 4/ 3.25"), QStringLiteral("21:30:59"));
    EXPECT_DOUBLE_EQ(when.year, 2012);
    EXPECT_DOUBLE_EQ(when.month, 4);
    EXPECT_DOUBLE_EQ(when.day, 3.25);
    EXPECT_DOUBLE_EQ(when.hour, 21.5);
}

TEST(ReadDateHour, RefusesMissingFields)
{
    EXPECT_THROW(readDateHour(QStringLiteral("2012/04"), QStringLiteral("21:30")), InputError);
    EXPECT_THROW(readDateHour(QStringLiteral("2012/04/03"), QStringLiteral("2130")), InputError);
    EXPECT_THROW(readDateHour(QStringLiteral("2012/04/x"), QStringLiteral("21:30")), InputError);
}

} // namespace

namespace {

struct NumberRow {
    const char* name;
    const char* text;
    double value;
};

void PrintTo(const NumberRow& row, std::ostream* out)
{
    *out << row.name;
}

class ReadRealRows : public testing::TestWithParam<NumberRow> { };
TEST_P(ReadRealRows, ReadsTheField)
{
    // An exact comparison is right here, since the text and the literal in the row should both
    // become the nearest double.
    EXPECT_EQ(readReal(QString::fromUtf8(GetParam().text)), GetParam().value);
}
INSTANTIATE_TEST_SUITE_P(Fields, ReadRealRows,
    testing::Values(NumberRow { "padded", "  3.25", 3.25 }, NumberRow { "leading_zero", "03", 3 },
        NumberRow { "negative", "-2.0", -2.0 }, NumberRow { "plus_sign", "+4", 4 },
        NumberRow { "trailing_point", "1.", 1 }, NumberRow { "leading_point", ".5", 0.5 },
        NumberRow { "exponent", "1e-3", 0.001 }, NumberRow { "trailing_blank", "7 ", 7 }),
    [](const auto& info) { return std::string(info.param.name); });

class ReadRealRefuses : public testing::TestWithParam<Refused> { };
TEST_P(ReadRealRefuses, WithInputError)
{
    EXPECT_THROW(readReal(QString::fromUtf8(GetParam().text)), InputError);
}
// Only blanks at the ends are allowed, and only ASCII digits count; the last row is a digit from
// another script written as two UTF-8 bytes. An empty or blank field is an error and does not read
// as 0.
INSTANTIATE_TEST_SUITE_P(Fields, ReadRealRefuses,
    testing::Values(Refused { "empty", "" }, Refused { "blank", "   " }, Refused { "hex", "0x10" },
        Refused { "two_signs", "+-1" }, Refused { "inner_blank", "1 2" },
        Refused { "comma", "1,5" }, Refused { "infinity", "inf" },
        Refused { "not_a_number", "nan" }, Refused { "non_ascii_digit", "\xd9\xa3" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ReadInt, WholeNumbersOnly)
{
    EXPECT_EQ(readInt(QStringLiteral(" 04")), 4);
    EXPECT_EQ(readInt(QStringLiteral("-3")), -3);
    EXPECT_EQ(readInt(QStringLiteral("+12")), 12);
    // The form decides, not the value: 4.0 and 1e3 are whole numbers but have no integer form.
    // 99999999999 has the right form but does not fit a 32-bit int, and must be refused, not
    // wrapped.
    for (const char* text : { "4.0", "", "x", "99999999999", "1e3" }) {
        SCOPED_TRACE(text);
        EXPECT_THROW(readInt(QString::fromUtf8(text)), InputError);
    }
}

} // namespace
