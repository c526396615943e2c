/*
 * Builds the fixed-column text record of a visual observation and compares it by position.
 * Neowise() gives a complete valid input, and most tests change a few fields of it before calling
 * BuildVisualRecord, which returns either the record with its summary or an error naming the
 * field. OpticsFor is also tested alone, because zoom and focal ratio follow from the telescope
 * and eyepiece texts.
 */
#include "observation/visualrecord.h"

#include "support/workdir.h"

#include <gtest/gtest.h>

namespace {

const char* kNeowiseLine = "    CK20F030  2020 07  4.0539  0.295056  0.999211   37.3883   "
                           "61.0892  129.1370  20240104   7.5  5.2  C/2020 F3 (NEOWISE)"
                           "                                      MPEC 2021-O56\n";

// Several values are chosen to show rounding: tail 1.25 is written as 1.3, position angle 300.7 is
// cut to 300, and degree -1.04 appears as -1.0. The line break in the comment must vanish, since a
// record is a single line.
VisualObsInput Neowise()
{
    VisualObsInput in;
    in.comet = "C/2020 F3";
    in.date = "2020/07/15";
    in.time = "02:30";
    in.coma = "8.5";
    in.tail = "1.25";
    in.pa = "300.7";
    in.dc = "5/";
    in.method = "Sidgwick";
    in.obsType = "Uncertain";
    in.catalogue = "TYC-2";
    in.telescope = { "Newton", "L", "200", "1000", "", "" };
    in.eyepiece = { "Plossl", "26", "52" };
    in.obscode = "ICQxx";
    in.comment = "Clear sky\nGood seeing";
    in.name = "C/2020 F3 (NEOWISE)";
    in.cometAlt = 35.27;
    in.reduction.mag = 2.46;
    in.reduction.code = "w";
    in.reduction.x = { -1.04, 2.0 };
    in.reduction.y = { 2.0, 3.5 };
    in.reduction.designations = { "TYC 1", "TYC 2" };
    return in;
}

TEST(VisualRecord, LineColumnByColumn)
{
    TempWorkDir work;
    work.write("config-files/Elements.txt", kNeowiseLine);
    const VisualRecord got = BuildVisualRecord(Neowise());
    ASSERT_TRUE(got.ok()) << got.error.toStdString();

    // Built by hand from the record layout.
    const QString expected = QString("   2020F3  ") // 1-11 designation
        + "2020 07 15.10 " // 12-25: 02:30 is day fraction 0.104
        + "wS  2.5:TK " // 26-36: extinction, method, no negative sign, mag, ":", source
        + "20.0L 5  38 " // 37-48: 200 mm, type, f/5.0, 1000/26 = 38x
        + "  8.5  5/  " // 49-59: coma sign, coma, DC, tail sign
        + "1.3  300 " // 60-68: tail 1.25 deg to 0.1 (half away), PA 300.7 truncated
        + "ICQ XX ICQxx" // 69-80
        + QString(50, u' ') + ";" // 81-131
        + "Comet Alt.:35.27 AS:-1.0,2.0 Star mags:2.0,3.5 TYC 1,TYC 2# Clear skyGood seeing\n";
    const QString line = got.build.record;
    // The sizes were asserted equal first, so indexing both strings is valid. Comparing one
    // character at a time names the exact column that moved.
    ASSERT_EQ(line.size(), expected.size()) << line.toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(line[i], expected[i]) << "column " << i + 1;
    EXPECT_TRUE(got.build.summary.startsWith("C/2020 F3 (NEOWISE):\n"));
    EXPECT_EQ(got.code.zoom, 38);
    EXPECT_DOUBLE_EQ(got.code.focl, 5.0);
}

TEST(VisualRecord, NakedEyeWritesApertureZero)
{
    VisualObsInput in = Neowise();
    in.telescope = { "Naked Eye", "E", "1", "0" };
    in.eyepiece = { "", "", "" }; // not read for the naked eye
    const VisualRecord got = BuildVisualRecord(in);
    ASSERT_TRUE(got.ok()) << got.error.toStdString();
    // mid() counts from 0, so position 36 is column 37. The aperture is written as 0.0 although
    // the telescope entry says 1, and the columns for focal ratio and zoom stay blank.
    EXPECT_EQ(got.build.record.mid(36, 11), " 0.0E      ");
}

TEST(VisualRecord, SignsSourcesConditionAndComment)
{
    VisualObsInput in = Neowise();
    in.obsType = "Negative";
    in.catalogue = "UCAC4";
    in.dc = "No DC";
    // The text "Comment" counts as no comment, so neither it nor the "#" before it reaches the
    // record.
    in.comment = "Comment";
    in.tail = "";
    in.pa = "";
    const VisualRecord got = BuildVisualRecord(in);
    ASSERT_TRUE(got.ok()) << got.error.toStdString();
    const QString line = got.build.record;
    EXPECT_EQ(line.mid(27, 1), "[");
    // The first position is the uncertainty mark, blank here because the type is "Negative"; the
    // source code AQ follows.
    EXPECT_EQ(line.mid(32, 3), " AQ");
    EXPECT_EQ(line.mid(55, 2), "  ");
    // Nine blanks keep the place of the missing tail and position angle, so the codes after them
    // stay in their columns.
    EXPECT_EQ(line.mid(59, 21), "         ICQ XX ICQxx");
    EXPECT_FALSE(line.contains("#"));
    EXPECT_TRUE(line.endsWith("TYC 1,TYC 2\n"));

    in.catalogue = "APASS";
    in.obsType = "Positive";
    const QString plain = BuildVisualRecord(in).build.record;
    // A positive observation has neither "[" nor ":", and APASS leaves the two source columns
    // blank.
    EXPECT_EQ(plain.mid(27, 8), "  2.5   ");
}

struct RefusedCase {
    const char* name;
    // Changes one part of an otherwise valid input, so the error can only come from that part.
    std::function<void(VisualObsInput&)> change;
    QString mentions;
};

class VisualRecordRefusal : public testing::TestWithParam<RefusedCase> { };

TEST_P(VisualRecordRefusal, InputErrorNamesTheField)
{
    VisualObsInput in = Neowise();
    GetParam().change(in);
    const VisualRecord got = BuildVisualRecord(in);
    EXPECT_FALSE(got.ok());
    EXPECT_TRUE(got.error.contains(GetParam().mentions)) << got.error.toStdString();
}

// A decimal comma is refused, not read as 8. An eyepiece focal length of 0 has to be caught before
// it divides the telescope's. A magnitude of 123.4 is refused because a wider number would push
// later columns out of place.
INSTANTIATE_TEST_SUITE_P(Cases, VisualRecordRefusal,
    testing::Values(RefusedCase { "coma_text", [](auto& in) { in.coma = "8,5"; }, "Coma diameter" },
        RefusedCase { "tail_negative", [](auto& in) { in.tail = "-1"; }, "Tail length" },
        RefusedCase { "pa_out_of_range", [](auto& in) { in.pa = "400"; }, "Position angle" },
        RefusedCase { "no_focal_no_zoom",
            [](auto& in) {
                in.telescope = { "Binocular", "B", "50", "", "", "" };
            },
            "Telescope \"Binocular\": it has neither a focal length nor a fixed zoom" },
        RefusedCase { "eyepiece_focal_zero",
            [](auto& in) {
                in.eyepiece = { "Zoom", "0", "50" };
            },
            "Eyepiece \"Zoom\": the focal length" },
        RefusedCase { "eyepiece_focal_empty",
            [](auto& in) {
                in.eyepiece = { "Zoom", "", "" };
            },
            "Eyepiece \"Zoom\"" },
        RefusedCase { "aperture_text",
            [](auto& in) {
                in.telescope = { "Old", "R", "wide", "1000", "", "" };
            },
            "Telescope \"Old\": the aperture" },
        RefusedCase {
            "magnitude_too_wide", [](auto& in) { in.reduction.mag = 123.4; }, "does not fit" }),
    [](const auto& info) { return std::string(info.param.name); });

struct OpticsCase {
    const char* name;
    QStringList telescope;
    QStringList eyepiece;
    double apert;
    int zoom;
    double focl;
};

class OpticsTable : public testing::TestWithParam<OpticsCase> { };

TEST_P(OpticsTable, Values)
{
    const OpticsCase& c = GetParam();
    const VisualOptics got = OpticsFor(c.telescope, c.eyepiece);
    ASSERT_TRUE(got.ok()) << got.error.toStdString();
    EXPECT_DOUBLE_EQ(got.apert, c.apert);
    EXPECT_EQ(got.zoom, c.zoom);
    EXPECT_DOUBLE_EQ(got.focl, c.focl);
}

INSTANTIATE_TEST_SUITE_P(Instruments, OpticsTable,
    testing::Values(OpticsCase { "focal_1000_ap_200_ep_26", { "N", "L", "200", "1000", "", "" },
                        { "E", "26", "52" }, 200, 38, 5.0 },
        OpticsCase { "focal_ratio_not_rounded", { "R", "R", "80", "600", "", "" },
            { "E", "9", "52" }, 80, 66, 7.5 },
        OpticsCase { "fixed_zoom_eyepiece_unread", { "Bino", "B", "50", "", "10", "6.5" },
            { "", "", "" }, 50, 10, 0.0 },
        OpticsCase {
            "four_field_record", { "Old", "L", "150", "750" }, { "E", "25", "50" }, 150, 30, 5.0 },
        OpticsCase { "naked_eye", { "Naked Eye", "E", "1", "0" }, { "", "", "" }, 0, 0, 0 }),
    [](const auto& info) { return std::string(info.param.name); });

// The observer goes on the last line, right after the closing bracket of the note, without a line
// break.
TEST(VisualRecord, ReadableWithObserver)
{
    EXPECT_EQ(ReadableWithObserver("C/2020 F3 (NEOWISE):\nline\n[note\n]", "Ana", "Kos", "Home"),
        "C/2020 F3 (NEOWISE):\nline\n[note\n] (Ana Kos, Home)");
}

} // namespace
