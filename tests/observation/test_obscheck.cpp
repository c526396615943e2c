/*
 * Runs tables of inputs through the checks on a visual comet observation and compares verdict
 * flags and texts row by row. showdialogCal judges the entered stars, coma and tail, showdialogOut
 * the fitted result and the sky conditions; both return a CheckVerdict with one summary line and
 * one detail line per finding. Dates and times take two steps: the Padded functions widen what was
 * typed, then DateTimeCheck accepts or refuses the strict form. ObsFieldError reports by text,
 * where empty means accepted.
 */
#include "observation/obscheck.h"

#include <gtest/gtest.h>

namespace {

// The flag decides whether a star counts: "o" is used, while the rows pass "x" for an excluded
// star and "c" for the comet's record. Degree and magnitude stay fixed because only flags and the
// number of stars matter here.
RefStar Used(QString flag = "o")
{
    return RefStar { .flag = flag, .value = 1.0, .mag = 10.0 };
}

struct CalCase {
    const char* name;
    RefStars stars;
    // An empty text means the field was left blank. Coma is required, tail is optional, and pa is
    // required only once a tail is given.
    QString coma, tail, pa;
    int count;
    QString summary;
    QString detail;
};

class ShowdialogCalTable : public testing::TestWithParam<CalCase> { };

TEST_P(ShowdialogCalTable, Findings)
{
    const CalCase& c = GetParam();
    const CheckVerdict got = showdialogCal(c.stars, c.coma, c.tail, c.pa);
    EXPECT_EQ(got.count, c.count);
    EXPECT_EQ(got.critical, c.count > 0);
    EXPECT_FALSE(got.warning);
    EXPECT_EQ(got.summary, c.summary);
    EXPECT_EQ(got.detail, c.detail);
}

// Each line carries its own line break, so the expected text of several findings is plain
// concatenation in the order stars, coma, tail.
const QString kStarsSum = "Reference stars error\n";
const QString kStarsDet = "* Input reference stars first\n";
const QString kComaSum = "Coma error\n";
const QString kComaDet = "* Coma diameter is missing\n";
const QString kPaSum = "Tail p.a. error\n";
const QString kPaDet = "* Tail is stated, but position angle is missing\n";

// Two stars with flag "o" are needed: one "o" beside an "x" or a "c" fails just like an empty
// list. The last row has one star, no coma and a tail without position angle, and expects 3
// findings, so the check must go on after the first one.
INSTANTIATE_TEST_SUITE_P(Rules, ShowdialogCalTable,
    testing::Values(CalCase { "two_used_complete", { Used(), Used() }, "3", "", "", 0, "", "" },
        CalCase {
            "one_used_one_excluded", { Used(), Used("x") }, "3", "", "", 1, kStarsSum, kStarsDet },
        CalCase { "comet_record_not_a_star", { Used(), Used("c") }, "3", "", "", 1, kStarsSum,
            kStarsDet },
        CalCase { "no_records", {}, "3", "", "", 1, kStarsSum, kStarsDet },
        CalCase { "coma_missing", { Used(), Used() }, "", "", "", 1, kComaSum, kComaDet },
        CalCase { "tail_without_pa", { Used(), Used() }, "3", "1.5", "", 1, kPaSum, kPaDet },
        CalCase { "pa_without_tail_is_fine", { Used(), Used() }, "3", "", "120", 0, "", "" },
        CalCase { "all_three_in_order", { Used() }, "", "1.5", "", 3, kStarsSum + kComaSum + kPaSum,
            kStarsDet + kComaDet + kPaDet }),
    [](const auto& info) { return std::string(info.param.name); });

struct OutCase {
    const char* name;
    // Altitudes are in degrees, moonP is a fraction. Daylight needs a Sun above 0 and a comet
    // fainter than -4.0; civil twilight needs a Sun above -6 and a comet fainter than 5.0.
    // Magnitudes grow as objects get fainter, so with the Sun at -5.9 a comet of 5.1 is critical,
    // while 5.0 only brings the twilight warning.
    double cometAlt, cometMag, moonAlt, moonP, sunAlt, slope, stdErr;
    // "No Extinction" is an error for a low comet: altitude 9.9 fails and 10.0 passes. With a
    // season named, 9.9 passes too.
    QString extinction;
    // Degrees of the stars relative to the comet. They must not lie all above or all below 0;
    // exactly 0 belongs to neither side, so { 0, 2 } passes. An empty list is accepted.
    QList<double> x;
    bool critical;
    bool warning;
    QString summary; // the summary lines, in order
};

class ShowdialogOutTable : public testing::TestWithParam<OutCase> { };

// The star-side finding can stand beside another critical one, but the remaining critical rules
// give only the first hit: the row at -0.5 with no extinction, Sun at 10 and slope -1 reports just
// the horizon. In the last row the negative slope also holds back the twilight, Moon and precision
// warnings.
TEST_P(ShowdialogOutTable, Verdict)
{
    const OutCase& c = GetParam();
    const CheckVerdict got = showdialogOut(
        c.cometAlt, c.cometMag, c.moonAlt, c.moonP, c.sunAlt, c.slope, c.stdErr, c.extinction, c.x);
    EXPECT_EQ(got.critical, c.critical);
    EXPECT_EQ(got.warning, c.warning);
    EXPECT_EQ(got.summary, c.summary);
    // The count is derived, not tabulated: "Estimate error\nComet bellow horizon\n" has two line
    // breaks and so expects 2. A summary line without its line break would make this fail.
    EXPECT_EQ(got.count, c.summary.count(u'\n'));
    EXPECT_EQ(got.detail.count(u'\n'), got.count);
}

// A dark night: comet high, Sun far below, Moon down.
constexpr double kAlt = 40, kMag = 8, kMoon = -20, kMoonP = 0.5, kSun = -30, kSlope = 0.5;
const QString kNo = "No Extinction";

// Most rows sit right at a limit or just past it. The Sun at -18.0, the Moon at 5.0, a Moon
// fraction of 0.1 and a standard error of 0.1 give no warning; -17.9, 5.1 with fraction 0.11, and
// an error of 0.11 do. The Moon must pass both its limits to count. When twilight and moonlight
// both apply, only twilight is reported.
INSTANTIATE_TEST_SUITE_P(Boundaries, ShowdialogOutTable,
    testing::Values(OutCase { "clean", kAlt, kMag, kMoon, kMoonP, kSun, kSlope, 0, kNo, { -1, 2 },
                        false, false, "" },
        OutCase { "degrees_both_sides", kAlt, kMag, kMoon, kMoonP, kSun, kSlope, 0, kNo,
            { -1, 2, 3 }, false, false, "" },
        OutCase { "degrees_all_above", kAlt, kMag, kMoon, kMoonP, kSun, kSlope, 0, kNo, { 1, 2, 3 },
            true, false, "Estimate error\n" },
        OutCase { "degrees_all_below", kAlt, kMag, kMoon, kMoonP, kSun, kSlope, 0, kNo, { -1, -2 },
            true, false, "Estimate error\n" },
        OutCase { "degree_zero_is_neither_side", kAlt, kMag, kMoon, kMoonP, kSun, kSlope, 0, kNo,
            { 0, 2 }, false, false, "" },
        OutCase { "ccd_empty_degrees", kAlt, kMag, kMoon, kMoonP, kSun, 1, 0.05, kNo, {}, false,
            false, "" },
        OutCase { "comet_at_zero_is_above", 0.0, kMag, kMoon, kMoonP, kSun, kSlope, 0, "Winter",
            { -1, 1 }, false, false, "" },
        OutCase { "comet_below_horizon_only_first_of_chain", -0.5, kMag, kMoon, kMoonP, 10, -1, 0,
            kNo, { -1, 1 }, true, false, "Comet bellow horizon\n" },
        OutCase { "star_side_and_chain", -0.5, kMag, kMoon, kMoonP, kSun, kSlope, 0, kNo, { 1, 2 },
            true, false, "Estimate error\nComet bellow horizon\n" },
        OutCase { "comet_at_10_no_extinction", 10.0, kMag, kMoon, kMoonP, kSun, kSlope, 0, kNo,
            { -1, 1 }, false, false, "" },
        OutCase { "comet_at_9_9_no_extinction", 9.9, kMag, kMoon, kMoonP, kSun, kSlope, 0, kNo,
            { -1, 1 }, true, false, "Extinction missing\n" },
        OutCase { "comet_at_9_9_with_season", 9.9, kMag, kMoon, kMoonP, kSun, kSlope, 0, "Summer",
            { -1, 1 }, false, false, "" },
        OutCase { "daylight", kAlt, -3.9, kMoon, kMoonP, 0.1, kSlope, 0, kNo, { -1, 1 }, true,
            false, "Daylight observation\n" },
        OutCase { "daylight_bright_comet_civil_rule_next", kAlt, -4.0, kMoon, kMoonP, 0.1, kSlope,
            0, kNo, { -1, 1 }, false, true, "Twilight observation\n" },
        OutCase { "sun_at_zero_is_not_day", kAlt, 4.0, kMoon, kMoonP, 0.0, kSlope, 0, kNo,
            { -1, 1 }, false, true, "Twilight observation\n" },
        OutCase { "civil_twilight", kAlt, 5.1, kMoon, kMoonP, -5.9, kSlope, 0, kNo, { -1, 1 }, true,
            false, "Civil twilight\n" },
        OutCase { "civil_twilight_mag_5", kAlt, 5.0, kMoon, kMoonP, -5.9, kSlope, 0, kNo, { -1, 1 },
            false, true, "Twilight observation\n" },
        OutCase { "sun_at_minus_6", kAlt, 9.0, kMoon, kMoonP, -6.0, kSlope, 0, kNo, { -1, 1 },
            false, true, "Twilight observation\n" },
        OutCase { "negative_slope", kAlt, kMag, kMoon, kMoonP, kSun, -0.01, 0, kNo, { -1, 1 }, true,
            false, "Negative slope\n" },
        OutCase { "zero_slope", kAlt, kMag, kMoon, kMoonP, kSun, 0.0, 0, kNo, { 0, 0 }, false,
            false, "" },
        OutCase { "sun_at_minus_18", kAlt, kMag, kMoon, kMoonP, -18.0, kSlope, 0, kNo, { -1, 1 },
            false, false, "" },
        OutCase { "sun_at_minus_17_9", kAlt, kMag, kMoon, kMoonP, -17.9, kSlope, 0, kNo, { -1, 1 },
            false, true, "Twilight observation\n" },
        OutCase {
            "moon_at_5", kAlt, kMag, 5.0, 0.9, kSun, kSlope, 0, kNo, { -1, 1 }, false, false, "" },
        OutCase { "moon_at_5_1", kAlt, kMag, 5.1, 0.11, kSun, kSlope, 0, kNo, { -1, 1 }, false,
            true, "Moonlight\n" },
        OutCase { "moon_fraction_0_1", kAlt, kMag, 30, 0.1, kSun, kSlope, 0, kNo, { -1, 1 }, false,
            false, "" },
        OutCase { "moonlight_after_twilight_not_given", kAlt, kMag, 5.1, 0.11, -17.9, kSlope, 0,
            kNo, { -1, 1 }, false, true, "Twilight observation\n" },
        OutCase {
            "precision_0_1", kAlt, kMag, kMoon, kMoonP, kSun, 1, 0.1, kNo, {}, false, false, "" },
        OutCase { "precision_0_11", kAlt, kMag, kMoon, kMoonP, kSun, 1, 0.11, kNo, {}, false, true,
            "Estimate precision\n" },
        OutCase { "no_warning_after_critical", kAlt, kMag, 30, 0.9, -10, -1, 0.5, kNo, { -1, 1 },
            true, false, "Negative slope\n" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShowdialogOut, DetailTexts)
{
    // The slope of -1 leaves no line here, because the comet at -1 already ended that chain; the
    // star line comes from { 1, 2 } lying on one side.
    const CheckVerdict got = showdialogOut(-1, 8, -20, 0, -30, -1, 0, "No Extinction", { 1, 2 });
    EXPECT_EQ(got.detail,
        "* you need at least one brighter and one fainter star to estimate comet magnitude\n"
        "* Comet is bellow horizon, please check time of observation\n");
    EXPECT_EQ(showdialogOut(40, 8, 30, 0.5, -30, 1, 0, "Winter", {}).detail,
        "* Comet was observed with Moon over horizon, the estimate may be low quality\n");
}

struct DateTimeCase {
    const char* name;
    QString comet, date, time;
    bool valid;
};

class DateTimeCheckTable : public testing::TestWithParam<DateTimeCase> { };

TEST_P(DateTimeCheckTable, Valid)
{
    const DateTimeCase& c = GetParam();
    EXPECT_EQ(DateTimeCheck(c.comet, c.date, c.time), c.valid);
}

// Month, day, hour and minute need exactly two digits, the year two or four, and the date must
// exist: February 29 passes in 2024 but not in 2023. "+3" and " 7" have the right width and
// QString::toInt would read them, so width plus conversion is not enough. The Arabic digits are
// likewise digits to QChar::isDigit, yet must be refused.
INSTANTIATE_TEST_SUITE_P(Texts, DateTimeCheckTable,
    testing::Values(DateTimeCase { "complete", "103P", "2024/03/05", "21:07", true },
        DateTimeCase { "two_digit_year", "103P", "24/03/05", "21:07", true },
        DateTimeCase { "one_digit_month", "103P", "2024/3/05", "21:07", false },
        DateTimeCase { "one_digit_day", "103P", "2024/03/5", "21:07", false },
        DateTimeCase { "one_digit_hour", "103P", "2024/03/05", "9:07", false },
        DateTimeCase { "one_digit_minute", "103P", "2024/03/05", "21:7", false },
        DateTimeCase { "three_digit_year", "103P", "202/03/05", "21:07", false },
        DateTimeCase { "no_comet", "", "2024/03/05", "21:07", false },
        DateTimeCase { "empty_time", "103P", "2024/03/05", "", false },
        DateTimeCase { "dashes", "103P", "2024-03-05", "21:07", false },
        DateTimeCase { "seconds", "103P", "2024/03/05", "21:07:00", false },
        DateTimeCase { "sign_in_month", "103P", "2024/+3/05", "21:07", false },
        DateTimeCase { "blank_in_minute", "103P", "2024/03/05", "21: 7", false },
        DateTimeCase { "february_30", "103P", "2024/02/30", "21:07", false },
        DateTimeCase { "leap_day", "103P", "2024/02/29", "21:07", true },
        DateTimeCase { "not_leap_day", "103P", "2023/02/29", "21:07", false },
        DateTimeCase { "month_13", "103P", "2024/13/05", "21:07", false },
        DateTimeCase { "day_00", "103P", "2024/03/00", "21:07", false },
        DateTimeCase { "hour_24", "103P", "2024/03/05", "24:00", false },
        DateTimeCase { "minute_60", "103P", "2024/03/05", "21:60", false },
        DateTimeCase { "last_minute", "103P", "2024/12/31", "23:59", true },
        DateTimeCase { "arabic_digits", "103P", "2024/03/\u0660\u0665", "21:07", false }),
    [](const auto& info) { return std::string(info.param.name); });

// The forms every window takes, written as the record needs them; other
// texts pass unchanged for DateTimeCheck to refuse.
TEST(PaddedDateTime, OneDigitPartsAreTaken)
{
    // Padding needs a four-digit year and slashes; blanks around the text are dropped. With a
    // three-digit month the whole text stays, even though its day "5" could be padded.
    const struct {
        QString typed, date, time;
    } rows[] = {
        { "2020/7/20", "2020/07/20", "" },
        { "2020/07/5", "2020/07/05", "" },
        { " 2020/7/5 ", "2020/07/05", "" },
        { "2020/07/20", "2020/07/20", "" },
        { "20/7/20", "20/7/20", "" }, // a 2-digit year stays as typed
        { "2020-7-20", "2020-7-20", "" },
        { "2020/123/5", "2020/123/5", "" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(PaddedDateText(row.typed), row.date) << row.typed.toStdString();
    EXPECT_EQ(PaddedTimeText("9:07"), "09:07");
    EXPECT_EQ(PaddedTimeText("21:07"), "21:07");
    // Only the hour is padded. A one-digit minute stays as typed, and DateTimeCheck then refuses
    // it.
    EXPECT_EQ(PaddedTimeText("21:7"), "21:7");
    EXPECT_EQ(PaddedTimeText("late"), "late");
    EXPECT_TRUE(DateTimeCheck("C/2020 F3", PaddedDateText("2020/7/20"), PaddedTimeText("9:07")));
}

struct FieldCase {
    const char* name;
    QString coma, tail, pa;
    QString error; // start of the error text; empty: accepted
};

class ObsFieldTable : public testing::TestWithParam<FieldCase> { };

TEST_P(ObsFieldTable, Error)
{
    const FieldCase& c = GetParam();
    const QString got = ObsFieldError(c.coma, c.tail, c.pa);
    // An accepted row needs its own branch: every string starts with the empty text, so startsWith
    // would let any error through.
    if (c.error.isEmpty())
        EXPECT_EQ(got, "");
    else
        EXPECT_TRUE(got.startsWith(c.error)) << got.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Fields, ObsFieldTable,
    testing::Values(FieldCase { "coma_only", "3.5", "", "", "" },
        FieldCase { "coma_zero", "0", "", "", "" },
        FieldCase { "coma_text", "big", "", "", "Coma diameter (') must be a number" },
        FieldCase { "coma_negative", "-1", "", "", "Coma diameter (') must not be negative" },
        FieldCase { "coma_nan", "nan", "", "", "Coma diameter (') must be a number" },
        FieldCase { "tail_and_pa", "3", "1.25", "120", "" },
        FieldCase { "tail_degree_form", "3", "1d30m", "120", "" },
        FieldCase { "tail_text", "3", "long", "120", "Tail length (°) must be a number" },
        FieldCase { "tail_negative", "3", "-0.5", "120", "Tail length (°) must not be negative" },
        FieldCase { "pa_ignored_without_tail", "3", "", "north", "" },
        FieldCase { "pa_text", "3", "1", "north", "Position angle(°) must be a number from 0" },
        FieldCase { "pa_zero", "3", "1", "0", "" }, FieldCase { "pa_359_9", "3", "1", "359.9", "" },
        FieldCase { "pa_360", "3", "1", "360", "Position angle(°)" },
        FieldCase { "pa_negative", "3", "1", "-1", "Position angle(°)" }),
    [](const auto& info) { return std::string(info.param.name); });

// Rounding has to come before the modulo: 359.6 becomes 360 and then 0. The other order would
// return 360, outside the range 0 to 359.
TEST(RoundedPa, RoundThenModulo)
{
    EXPECT_EQ(RoundedPa(359.6), 0);
    EXPECT_EQ(RoundedPa(359.4), 359);
    EXPECT_EQ(RoundedPa(0.5), 1);
    EXPECT_EQ(RoundedPa(180.49), 180);
    // Converting NaN to an int is undefined in C++, so this case needs a defined result.
    EXPECT_EQ(RoundedPa(NAN), 0);
}

} // namespace
