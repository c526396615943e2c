// Building ICQ record lines: every column, the rounding rules, and the
// refusal of values that would shift the columns.
#include "records/icqcode.h"

#include "printers.h"
#include "support/workdir.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Text of 1-based inclusive columns of a record line.
QString cols(const QString& record, int from, int to)
{
    // mid counts from 0, so columns 29 to 32 become mid(28, 4). On a record that is too short it
    // returns less text, and the comparison in the caller fails.
    return record.mid(from - 1, to - from + 1);
}

// A valid visual record that the tables below start from. Each case changes only what it tests, so
// a new value here can shift the expected columns of many cases.
icqcode visual()
{
    icqcode r;
    r.comet = QStringLiteral("C/2020 F3");
    r.date = QStringLiteral("2020/07/05");
    r.time = QStringLiteral("12:00");
    r.method = QStringLiteral("S");
    r.mag = 5.4;
    r.magsrc = QStringLiteral("TK");
    // Apertures are set in millimetres and written in centimetres: 50 becomes " 5.0" in columns
    // 37-40.
    r.apert = 50;
    r.ttype = QStringLiteral("B");
    r.zoom = 10;
    r.coma = 5.0;
    r.dc = QStringLiteral("6/");
    r.obscode = QStringLiteral("ABC01");
    r.obsnote = QStringLiteral("clear sky\n");
    return r;
}

// The visual record turned into a CCD one. It keeps the comet, date, magnitude and observer of
// visual(), so changes there reach the CCD cases too.
icqcode ccd()
{
    icqcode r = visual();
    r.otype = QStringLiteral("ccd");
    r.sfw = QStringLiteral("OLV");
    r.method = QStringLiteral("k");
    r.magsrc = QStringLiteral("AR");
    r.ttype = QStringLiteral("L");
    r.apert = 203;
    // The focal ratio is cut to whole numbers in columns 42-43: 4.9 is written as " 4", not " 5".
    r.focl = 4.9;
    r.cam = QStringLiteral("ST8");
    r.chip = QStringLiteral("K16");
    r.corr = 5;
    r.fnumb = 4;
    r.error = 0.05;
    r.xpix = 1.6;
    r.ypix = 1.6;
    // For a CCD record zoom holds the exposure in seconds, not a magnification, and is written
    // with a letter code: 120 becomes "a120".
    r.zoom = 120;
    r.dc = QStringLiteral("  ");
    return r;
}

// kind is "mpct" or "mpcn", which the record shows as "Tx" or "Nx" after the word MPC. The day
// fraction is part of the date here, so time stays at its default; .12345 is written as .12.
icqcode mpc(const char* kind)
{
    icqcode r;
    r.otype = QString::fromLatin1(kind);
    r.comet = QStringLiteral("2P");
    r.date = QStringLiteral("2024/01/05.12345");
    r.mag = 17.3;
    r.obscode = QStringLiteral("J95");
    r.obsnote = QStringLiteral("Great Shefford");
    return r;
}

TEST(IcqFields, DefaultsAndNamedInputs)
{
    const icqcode r;
    EXPECT_EQ(r.otype, QStringLiteral("vis"));
    EXPECT_TRUE(r.comet.isEmpty() && r.date.isEmpty() && r.method.isEmpty() && r.magsrc.isEmpty());
    EXPECT_EQ(r.time, QStringLiteral("00:00"));
    // The sign fields default to one blank and not to empty text, as each fills one column of the
    // line.
    EXPECT_EQ(r.extinct, QStringLiteral(" "));
    EXPECT_EQ(r.negsign, QStringLiteral(" "));
    EXPECT_EQ(r.uncsign, QStringLiteral(" "));
    EXPECT_EQ(r.comasign, QStringLiteral(" "));
    EXPECT_EQ(r.tailsign, QStringLiteral(" "));
    EXPECT_EQ(r.dc, QStringLiteral("  "));
    EXPECT_EQ(r.compfl, QStringLiteral("I "));
    EXPECT_EQ(r.shape, QStringLiteral("C"));
    EXPECT_EQ(r.closest, QStringLiteral("    "));
    EXPECT_EQ(r.obsnote, QStringLiteral("\n"));
    EXPECT_TRUE(r.ttype.isEmpty() && r.obscode.isEmpty() && r.cam.isEmpty() && r.chip.isEmpty()
        && r.sfw.isEmpty() && r.name.isEmpty());
    EXPECT_EQ(r.mag + r.apert + r.focl + r.coma + r.tail + r.error + r.xpix + r.ypix, 0.0);
    EXPECT_EQ(r.zoom + r.tailpa + r.compint + r.corr + r.fnumb, 0);

    // Designated initialisers work only while icqcode is an aggregate, and they must follow the
    // order in which its members are declared. A constructor, or moving one of these four members
    // past another, breaks this line.
    const icqcode named { .otype = "ccd", .comet = "2P", .mag = 9.2, .fnumb = 3 };
    EXPECT_EQ(named.otype, QStringLiteral("ccd"));
    EXPECT_EQ(named.comet, QStringLiteral("2P"));
    EXPECT_EQ(named.mag, 9.2);
    EXPECT_EQ(named.fnumb, 3);
    EXPECT_EQ(named.time, QStringLiteral("00:00"));
}

// One expected piece of a record. The text must be exactly to - from + 1 characters long, blanks
// included, or the comparison can't succeed.
struct Columns {
    int from;
    int to;
    const char* text;
};

// make builds a new record for each run, so a case can't be changed by another. It takes plain
// functions such as visual as well as lambdas.
struct BuildCase {
    const char* name;
    std::function<icqcode()> make;
    std::vector<Columns> expected;
};

// Each case lists only the columns it is about. The test itself also checks the place of the
// closing semicolon, which catches a wrong width elsewhere in the first 130 columns.
const std::vector<BuildCase> kBuildCases = {
    { "visual_layout", visual,
        { { 1, 11, "   2020F3  " }, { 12, 25, "2020 07 05.50 " }, { 26, 36, " S  5.4 TK " },
            { 37, 48, " 5.0B    10 " }, { 49, 59, "  5.0  6/  " },
            { 60, 80, "         ICQ XX ABC01" },
            { 81, 131, "                                                  ;" } } },
    { "year_end_rounds_into_next_year",
        [] {
            auto r = visual();
            r.date = "2020/12/31";
            // 23:59 is 1439 / 1440 = 0.9993 of a day, which rounds to 1.00. The carry has to move
            // day, month and year together, since "31.100" or "32.00" would be no date.
            r.time = "23:59";
            return r;
        },
        { { 12, 24, "2021 01 01.00" } } },
    { "month_end_rounds_into_next_month",
        [] {
            auto r = visual();
            r.date = "2024/02/29";
            // 1435 / 1440 = 0.9965 also rounds up to a full day. 2024 is a leap year, so the carry
            // goes from 29 February to 1 March.
            r.time = "23:55";
            return r;
        },
        { { 12, 24, "2024 03 01.00" } } },
    { "minutes_round_half_away",
        [] {
            auto r = visual();
            // 36 / 1440 is exactly 0.025, the half case for two decimals: it must give .03, where
            // rounding to even would give .02.
            r.time = "00:36";
            return r;
        },
        { { 20, 24, "05.03" } } },
    { "magnitude_half_rounds_away",
        [] {
            auto r = visual();
            // 9.25 has an exact binary form, so this is a true half: 9.3 is expected, and rounding
            // to even would give 9.2.
            r.mag = 9.25;
            return r;
        },
        { { 29, 32, " 9.3" } } },
    { "negative_magnitude",
        [] {
            auto r = visual();
            // Halves go away from zero on the negative side too, so -1.25 becomes -1.3. With its
            // sign the number fills all four columns.
            r.mag = -1.25;
            return r;
        },
        { { 29, 32, "-1.3" } } },
    { "negative_and_uncertain_signs",
        [] {
            auto r = visual();
            // The two signs sit on either side of the magnitude: negsign in column 28 and uncsign
            // in column 33.
            r.negsign = "[";
            r.uncsign = ":";
            return r;
        },
        { { 28, 33, "[ 5.4:" } } },
    { "naked_eye_no_magnification",
        [] {
            auto r = visual();
            r.ttype = "E";
            r.apert = 0;
            // A zoom of 0 leaves columns 44-47 blank, while an aperture of 0 is still written as "
            // 0.0".
            r.zoom = 0;
            return r;
        },
        { { 37, 48, " 0.0E       " } } },
    { "tail_0_2_degrees_in_arcminutes",
        [] {
            auto r = visual();
            // Below half a degree the tail is written in arcminutes and marked with an m in column
            // 64: 0.2 * 60 = 12.0.
            r.tail = 0.2;
            r.tailpa = 45;
            return r;
        },
        { { 60, 68, "12.0m 45 " } } },
    { "tail_0_5_degrees_in_degrees",
        [] {
            auto r = visual();
            // Half a degree is the first length kept in degrees. It takes columns 60-62, with 63
            // and 64 left blank.
            r.tail = 0.5;
            r.tailpa = 270;
            return r;
        },
        { { 60, 68, "0.5  270 " } } },
    { "exposure_30s",
        [] {
            auto r = ccd();
            // Under 1000 seconds the code is a small a and the seconds, padded with blanks to
            // three places: "a 30".
            r.zoom = 30;
            return r;
        },
        { { 44, 47, "a 30" } } },
    { "exposure_120s",
        [] {
            auto r = ccd();
            r.zoom = 120;
            return r;
        },
        { { 44, 47, "a120" } } },
    { "exposure_999s",
        [] {
            auto r = ccd();
            // The last exposure with the small a; one second more changes the code to a capital
            // letter.
            r.zoom = 999;
            return r;
        },
        { { 44, 47, "a999" } } },
    { "exposure_1000s",
        [] {
            auto r = ccd();
            // From 1000 seconds on, a capital letter counts the thousands, A for 1, and the rest
            // follows as three digits padded with zeros: 1000 is "A000", not "A  0".
            r.zoom = 1000;
            return r;
        },
        { { 44, 47, "A000" } } },
    { "exposure_1200s",
        [] {
            auto r = ccd();
            r.zoom = 1200;
            return r;
        },
        { { 44, 47, "A200" } } },
    { "exposure_2500s",
        [] {
            auto r = ccd();
            // 2500 is two thousands, letter B, and a rest of 500.
            r.zoom = 2500;
            return r;
        },
        { { 44, 47, "B500" } } },
    { "exposure_26999s_last_letter",
        [] {
            auto r = ccd();
            // 26 thousands is Z, the last letter, so 26999 is the longest exposure the code can
            // hold. The refusal table tests 27000.
            r.zoom = 26999;
            return r;
        },
        { { 44, 47, "Z999" } } },
    { "ccd_extension", ccd,
        { { 37, 47, "20.3L 4a120" }, { 81, 93, "I     C 5.00m" }, { 94, 110, "ST8 K16 OLV 5 U4*" },
            { 111, 131, "0.05       1.6s 1.6 ;" } } },
    { "twelve_frames_written_as_9",
        [] {
            auto r = ccd();
            // The frame count has one column, 109, so 12 is held at 9 instead of being refused or
            // pushing the asterisk out of column 110.
            r.fnumb = 12;
            return r;
        },
        { { 108, 110, "U9*" } } },
    { "pixel_scale_90_in_arcminutes",
        [] {
            auto r = ccd();
            // Scales above 60 arcseconds are divided by 60 and marked m in column 125: 90 / 60 =
            // 1.5.
            r.xpix = 90;
            r.ypix = 90;
            return r;
        },
        { { 121, 130, " 1.5m 1.5 " } } },
    { "pixel_scale_60_stays_in_arcseconds",
        [] {
            auto r = ccd();
            // The switch needs more than 60, so exactly 60 stays in arcseconds.
            r.xpix = 60;
            r.ypix = 30;
            return r;
        },
        { { 121, 130, "60.0s30.0 " } } },
    { "one_scale_above_60_turns_both_to_arcminutes",
        [] {
            auto r = ccd();
            r.xpix = 30;
            // One unit letter serves both scales, so a single value above 60 converts the two: 30
            // / 60 = 0.5 and 61.2 / 60 = 1.02, written 1.0.
            r.ypix = 61.2;
            return r;
        },
        { { 121, 130, " 0.5m 1.0 " } } },
    { "tail_just_below_half_degree",
        [] {
            auto r = visual();
            // Just under the switch to degrees: 0.49 * 60 = 29.4 arcminutes.
            r.tail = 0.49;
            r.tailpa = 5;
            return r;
        },
        { { 60, 80, "29.4m  5 ICQ XX ABC01" } } },
    { "comparison_interval_encoded",
        [] {
            auto r = ccd();
            // The comparison interval uses the same letter code as a long exposure: 1500 is A for
            // one thousand and 500, in columns 83-86.
            r.compint = 1500;
            return r;
        },
        { { 81, 87, "I A500C" } } },
    { "mpc_total", [] { return mpc("mpct"); },
        { { 1, 11, "  2        " }, { 12, 24, "2024 01 05.12" }, { 29, 32, "17.3" },
            { 37, 47, " 0.0       " }, { 50, 53, " 0.0" }, { 60, 80, "         MPC Tx J95  " },
            { 131, 145, ";Great Shefford" } } },
    { "mpc_nuclear", [] { return mpc("mpcn"); }, { { 69, 80, "MPC Nx J95  " } } },
    { "mpc_fraction_rounds_to_next_day",
        [] {
            auto r = mpc("mpct");
            // .996 rounds to 1.00 and carries over the year end, as a clock time does.
            r.date = "2023/12/31.996";
            return r;
        },
        { { 12, 24, "2024 01 01.00" } } },
    { "numbered_periodic",
        [] {
            auto r = visual();
            // The number is right-aligned in columns 1-3 and its P is dropped.
            r.comet = "2P";
            return r;
        },
        { { 1, 11, "  2        " } } },
    { "numbered_three_digits",
        [] {
            auto r = visual();
            r.comet = "103P";
            return r;
        },
        { { 1, 11, "103        " } } },
    { "interstellar",
        [] {
            auto r = visual();
            r.comet = "2I";
            return r;
        },
        { { 1, 11, "  2I       " } } },
    { "provisional_periodic",
        [] {
            auto r = visual();
            // The form letter goes to column 3, the year to 4-7 and the identifier starts in 8.
            // For a C/ comet column 3 is left blank.
            r.comet = "P/2019 LD2";
            return r;
        },
        { { 1, 11, "  P2019LD2 " } } },
    { "asteroidal",
        [] {
            auto r = visual();
            r.comet = "A/2017 U1";
            return r;
        },
        { { 1, 11, "  A2017U1  " } } },
    { "five_character_identifier_packed",
        [] {
            auto r = visual();
            // UN271 has five characters for the four columns 8-11, so the first two digits are
            // packed into one letter, with A for 10: 27 becomes R and the result is "UNR1".
            r.comet = "C/2014 UN271";
            return r;
        },
        { { 1, 11, "   2014UNR1" } } },
    { "fragment_of_numbered_comet",
        [] {
            auto r = visual();
            // The fragment letter of a numbered comet is written in lower case at the right end of
            // the field, column 11. A second letter takes column 10.
            r.comet = "73P-B";
            return r;
        },
        { { 1, 11, " 73       b" } } },
    { "two_letter_fragment",
        [] {
            auto r = visual();
            r.comet = "73P-AB";
            return r;
        },
        { { 1, 11, " 73      ab" } } },
    { "fragment_of_provisional_comet",
        [] {
            auto r = visual();
            // After a year designation the fragment keeps its hyphen and its capital. F2 ends in
            // column 9, which leaves just columns 10 and 11 for "-A"; a longer identifier has no
            // room for it.
            r.comet = "D/1993 F2-A";
            return r;
        },
        { { 1, 11, "  D1993F2-A" } } },
    { "fragment_of_interstellar_object",
        [] {
            auto r = visual();
            r.comet = "2I-B";
            return r;
        },
        { { 1, 11, "  2I      b" } } },
    { "largest_values_that_fit",
        [] {
            auto r = visual();
            // The widest values that still fit once rounded: 99.94 gives 99.9, while 99.95 would
            // give 100.0 and is refused.
            r.mag = 99.94;
            // 999.4 mm is 99.94 cm, written as 99.9. The refusal table has 999.5, which reaches
            // 100.0.
            r.apert = 999.4;
            r.focl = 99.9;
            r.zoom = 999;
            r.coma = 99.94;
            r.tail = 9.94;
            return r;
        },
        { { 29, 32, "99.9" }, { 37, 47, "99.9B99 999" }, { 50, 53, "99.9" }, { 60, 62, "9.9" } } },
};

class BuildTable : public ::testing::TestWithParam<BuildCase> { };

TEST_P(BuildTable, ColumnsAsLaidOut)
{
    const BuildCase& c = GetParam();
    const IcqBuild built = c.make().build_line();
    // A refused record has an empty line, so the column checks below would only add noise.
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    // Index 130 is column 131. If a field before it is too wide or too narrow, the semicolon moves
    // and this fails even when the case doesn't list that field.
    EXPECT_EQ(built.record.indexOf(u';'), 130) << built.record.toStdString();
    for (const Columns& want : c.expected)
        EXPECT_EQ(cols(built.record, want.from, want.to), QString::fromLatin1(want.text))
            << "columns " << want.from << "-" << want.to << " of\n"
            << built.record.toStdString();
}

// The case name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Icq, BuildTable, ::testing::ValuesIn(kBuildCases),
    [](const auto& info) { return std::string(info.param.name); });

// change is applied to a valid visual record, and field is the name that the result must report.
struct RefuseCase {
    const char* name;
    std::function<void(icqcode&)> change;
    const char* field;
};

// The limits are on the text as written, not on the raw number: magnitude 99.95 rounds to 100.0,
// and -10 needs "-10.0", five characters for four columns. A tail has three columns, so 9.96 fails
// because it rounds to 10.0. In the comet cases, "C/2014 UN271-A" fails because packing has
// already used columns 8-11.
const std::vector<RefuseCase> kRefuseCases = {
    { "magnitude_100", [](icqcode& r) { r.mag = 100; }, "mag" },
    { "magnitude_rounding_to_100", [](icqcode& r) { r.mag = 99.95; }, "mag" },
    { "magnitude_minus_10", [](icqcode& r) { r.mag = -10; }, "mag" },
    { "magnitude_not_a_number", [](icqcode& r) { r.mag = std::nan(""); }, "mag" },
    { "aperture_1000mm", [](icqcode& r) { r.apert = 1000; }, "apert" },
    { "aperture_rounding_to_100cm", [](icqcode& r) { r.apert = 999.5; }, "apert" },
    { "negative_aperture", [](icqcode& r) { r.apert = -5; }, "apert" },
    { "focal_ratio_100", [](icqcode& r) { r.focl = 100; }, "focl" },
    { "magnification_1000", [](icqcode& r) { r.zoom = 1000; }, "zoom" },
    { "exposure_27000s",
        [](icqcode& r) {
            // The kind has to be CCD first: as a magnification the limit is 999, as an exposure it
            // is 26999. 27000 would need a letter after Z.
            r.otype = "ccd";
            r.zoom = 27000;
        },
        "zoom" },
    { "coma_100", [](icqcode& r) { r.coma = 100; }, "coma" },
    { "tail_10_degrees", [](icqcode& r) { r.tail = 10; }, "tail" },
    { "tail_rounding_to_10", [](icqcode& r) { r.tail = 9.96; }, "tail" },
    { "negative_tail", [](icqcode& r) { r.tail = -1; }, "tail" },
    { "error_10_magnitudes",
        [](icqcode& r) {
            // The error belongs to the CCD extension, which a visual record leaves blank. With two
            // decimals, 10 would need five characters in four columns.
            r.otype = "ccd";
            r.error = 10;
        },
        "error" },
    { "pixel_scale_100_arcminutes",
        [](icqcode& r) {
            r.otype = "ccd";
            // 6000 / 60 = 100.0 arcminutes, one character too wide. Both scales are over the
            // limit, and xpix is the one reported.
            r.xpix = 6000;
            r.ypix = 6000;
        },
        "xpix" },
    { "numbered_comet_1000", [](icqcode& r) { r.comet = "1000P"; }, "comet" },
    { "identifier_one_character", [](icqcode& r) { r.comet = "C/2020 F"; }, "comet" },
    { "identifier_six_characters", [](icqcode& r) { r.comet = "C/2020 UN2710"; }, "comet" },
    { "five_characters_not_packable", [](icqcode& r) { r.comet = "C/2020 U1234"; }, "comet" },
    { "fragment_after_packed_identifier", [](icqcode& r) { r.comet = "C/2014 UN271-A"; }, "comet" },
    { "fragment_after_four_character_identifier", [](icqcode& r) { r.comet = "P/2019 LD22-A"; },
        "comet" },
    { "fragment_after_three_character_identifier", [](icqcode& r) { r.comet = "P/2019 LD2-A"; },
        "comet" },
    { "two_letter_fragment_after_three_characters", [](icqcode& r) { r.comet = "P/2019 LD2-AB"; },
        "comet" },
    { "fragment_lower_case", [](icqcode& r) { r.comet = "73P-b"; }, "comet" },
    { "fragment_not_letters", [](icqcode& r) { r.comet = "73P-1"; }, "comet" },
    { "fragment_of_one_letter_identifier", [](icqcode& r) { r.comet = "C/2020 X-A"; }, "comet" },
    { "fragment_three_letters", [](icqcode& r) { r.comet = "73P-ABC"; }, "comet" },
    { "unknown_designation_form", [](icqcode& r) { r.comet = "Encke"; }, "comet" },
    { "impossible_date", [](icqcode& r) { r.date = "2020/02/30"; }, "date" },
    { "date_not_three_numbers", [](icqcode& r) { r.date = "2020-07-05"; }, "date" },
    { "time_25_hours", [](icqcode& r) { r.time = "25:00"; }, "time" },
    { "time_without_colon", [](icqcode& r) { r.time = "1200"; }, "time" },
    { "observer_code_six_characters", [](icqcode& r) { r.obscode = "ABCDEF"; }, "obscode" },
    { "method_not_ascii", [](icqcode& r) { r.method = QStringLiteral("\u00e9"); }, "method" },
    { "camera_code_four_characters",
        [](icqcode& r) {
            r.otype = "ccd";
            r.cam = "ABCD";
        },
        "cam" },
    { "unknown_kind", [](icqcode& r) { r.otype = "photo"; }, "otype" },
};

class RefuseTable : public ::testing::TestWithParam<RefuseCase> { };

TEST_P(RefuseTable, ErrorNamesTheFieldAndNoRecord)
{
    // The starting record builds without error, so a refusal can only come from the change made
    // next.
    icqcode r = visual();
    GetParam().change(r);
    const IcqBuild built = r.build_line();
    EXPECT_FALSE(built.ok());
    EXPECT_EQ(built.field, QString::fromLatin1(GetParam().field));
    // The message for the user must also carry the field name in brackets, such as "(mag)", and
    // agree with built.field.
    EXPECT_TRUE(built.error.contains(QStringLiteral("(%1)").arg(built.field)))
        << built.error.toStdString();
    // A refusal leaves no partly built line that a caller could store by mistake.
    EXPECT_TRUE(built.record.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Icq, RefuseTable, ::testing::ValuesIn(kRefuseCases),
    [](const auto& info) { return std::string(info.param.name); });

// The summary reads the comet's name from the catalogue files.
class Summary : public ::testing::Test {
protected:
    // Puts the elements file where the name lookup of build_icq reads it, so this has to happen
    // before a test builds its record. A failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        QFile elements(testData("records/Elements.txt"));
        ASSERT_TRUE(elements.open(QIODevice::ReadOnly));
        work.write("config-files/Elements.txt", elements.readAll());
    }
    // GoogleTest makes a new fixture for each test, so each one has its own directory, created
    // before SetUp writes into it.
    TempWorkDir work;
};

TEST_F(Summary, VisualObservation)
{
    icqcode r = visual();
    r.tail = 1.5;
    r.tailpa = 30;
    // build_icq adds the summary to what build_line gives, and it changes the record: it fills in
    // r.name from the catalogue, which is why r can't be const.
    const IcqBuild built = r.build_icq();
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    EXPECT_EQ(r.name, QStringLiteral("C/2020 F3 (NEOWISE)"));
    // The summary has the name, then the observation, then the note in brackets. The note's own
    // line end stays, so the closing bracket stands on a line by itself.
    EXPECT_EQ(built.summary,
        QStringLiteral(
            "C/2020 F3 (NEOWISE):\n"
            "2020  Jul.  05.50  UT: m1= 5.4, Dia.=5.0', DC=6/,  5.0-cm Binoculars (10x), "
            "Tail: 1.5 deg. in p.a. 30 deg.\n"
            "[clear sky\n]"));
}

TEST_F(Summary, CcdObservationNamesItsFilter)
{
    icqcode r = ccd();
    r.fnumb = 12;
    r.tail = 0.2;
    r.tailpa = 45;
    const IcqBuild built = r.build_icq();
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    // The cap on the frame count is written back into the record: 12 has become 9 after the call.
    EXPECT_EQ(r.fnumb, 9);
    // Section 1 is the second line. A CCD record gets a filter note, here R for method k, and no
    // magnification, since its zoom is an exposure. A blank DC is left out.
    EXPECT_EQ(built.summary.section(u'\n', 1, 1),
        QStringLiteral(
            "2020  Jul.  05.50  UT: m1= 5.4 CCD-R, Dia.=5.0', 20.3-cm Newtonian reflector , "
            "Tail: 12.0 min. in p.a. 45 deg."));
}

TEST_F(Summary, YearEndNakedEyeWithoutTailOrName)
{
    icqcode r = visual();
    // No name is found for this comet, so the summary starts with a bare colon. The build still
    // succeeds.
    r.comet = "P/2019 LD2";
    r.date = "2020/12/31";
    r.time = "23:59";
    r.ttype = "E";
    r.apert = 0;
    // The summary prints a zoom of 0 as "(0x)", although the record line leaves those columns
    // blank.
    r.zoom = 0;
    r.dc = "  ";
    r.tail = 0.5;
    r.tailpa = 10;
    r.obsnote = "\n";
    const IcqBuild built = r.build_icq();
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    EXPECT_EQ(built.summary,
        QStringLiteral(":\n2021  Jan.  01.00  UT: m1= 5.4, Dia.=5.0',  0.0-cm Naked Eye (0x), "
                       "Tail: 0.5 deg. in p.a. 10 deg.\n[\n]"));
}

// The date words of every month, each with its own blanks (" May " is one
// character shorter than the others).
TEST_F(Summary, MonthWords)
{
    const char* words[12] = { " Jan. ", " Feb. ", " Mar. ", " Apr. ", " May ", " Jun. ", " Jul. ",
        " Aug. ", " Sep. ", " Oct. ", " Nov. ", " Dec. " };
    for (int month = 1; month <= 12; ++month) {
        SCOPED_TRACE(month);
        icqcode r = visual();
        // The month goes in without a leading zero, as in "2021/1/09", so this also covers reading
        // one-digit months.
        r.date = QStringLiteral("2021/%1/09").arg(month);
        r.time = QStringLiteral("06:00");
        const IcqBuild built = r.build_icq();
        ASSERT_TRUE(built.ok()) << built.error.toStdString();
        // Keeps what stands before " UT:". That is the year and a blank, the month word with its
        // blanks, then the day, where 06:00 is 0.25, with a blank on either side.
        EXPECT_EQ(built.summary.section(u'\n', 1, 1).section(QStringLiteral(" UT:"), 0, 0),
            QStringLiteral("2021 ") + QString::fromLatin1(words[month - 1])
                + QStringLiteral(" 09.25 "));
    }
}

// CCD filter notes by method letter (the V method letter "J" of the default
// method table names no filter); instrument names by type code.
TEST_F(Summary, FilterNotesAndInstrumentNames)
{
    const struct {
        const char* kind;
        const char* method;
        const char* ttype;
        const char* expected; // the summary's second line from "m1="
    } rows[] = {
        { "ccd", "C", "L", "m1= 5.4 CCD-C, Dia.=5.0',  5.0-cm Newtonian reflector ." },
        { "ccd", "D", "L", "m1= 5.4 CCD-B, Dia.=5.0',  5.0-cm Newtonian reflector ." },
        { "ccd", "V", "L", "m1= 5.4 CCD-V, Dia.=5.0',  5.0-cm Newtonian reflector ." },
        { "ccd", "H", "L", "m1= 5.4 CCD-I, Dia.=5.0',  5.0-cm Newtonian reflector ." },
        { "ccd", "x", "L", "m1= 5.4 CCD-g', Dia.=5.0',  5.0-cm Newtonian reflector ." },
        { "ccd", "y", "L", "m1= 5.4 CCD-r', Dia.=5.0',  5.0-cm Newtonian reflector ." },
        { "ccd", "z", "L", "m1= 5.4 CCD-i', Dia.=5.0',  5.0-cm Newtonian reflector ." },
        { "ccd", "J", "L", "m1= 5.4, Dia.=5.0',  5.0-cm Newtonian reflector ." },
        { "vis", "V", "G", "m1= 5.4, Dia.=5.0',  5.0-cm Coronagraph  (10x)." },
        { "vis", "S", "Q", "m1= 5.4, Dia.=5.0',  5.0-cm  (10x)." },
    };
    // The last two rows cover the quiet cases: a visual record gets no filter note even with
    // method V, and the type code Q has no instrument name, so only its blanks remain.
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.kind) + " " + row.method + " " + row.ttype);
        icqcode r = visual();
        r.otype = QString::fromLatin1(row.kind);
        r.method = QString::fromLatin1(row.method);
        r.ttype = QString::fromLatin1(row.ttype);
        // With DC blank and the tail at 0, both parts drop out and the line ends in a full stop
        // after the instrument.
        r.dc = QStringLiteral("  ");
        const IcqBuild built = r.build_icq();
        ASSERT_TRUE(built.ok()) << built.error.toStdString();
        const QString line = built.summary.section(u'\n', 1, 1);
        EXPECT_EQ(line.mid(line.indexOf(QStringLiteral("m1="))), QString::fromLatin1(row.expected));
    }
}

TEST_F(Summary, RefusedRecordHasNoSummary)
{
    icqcode r = visual();
    r.mag = 123.4;
    const IcqBuild built = r.build_icq();
    // build_icq passes on the refusal of the record, with the field name, and leaves both texts
    // empty.
    EXPECT_EQ(built.field, QStringLiteral("mag"));
    EXPECT_TRUE(built.summary.isEmpty());
    EXPECT_TRUE(built.record.isEmpty());
}

} // namespace
