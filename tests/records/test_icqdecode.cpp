// Reading ICQ record lines back: round trips of built records, the numeric
// values of decoded columns, hostile lines and the real published records.
#include "records/icqcode.h"

#include "catalogue/designation.h"
#include "printers.h"
#include "support/workdir.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

struct RoundTrip {
    const char* name;
    icqcode record;
    const char* field; // columns 1-11 as written
    const char* date; // decoded date
};

// Shared values for the four kinds, picked so that writing changes them: 23:59 on 31 December
// becomes 2021/01/01.00, and magnitude 8.45 is written as 8.5. The round trip is therefore checked
// against the written values, not against these.
icqcode filled(const char* kind, const char* comet)
{
    icqcode r;
    r.otype = QString::fromLatin1(kind);
    r.comet = QString::fromLatin1(comet);
    r.date = QStringLiteral("2020/12/31");
    r.time = QStringLiteral("23:59");
    r.mag = 8.45;
    r.negsign = QStringLiteral("[");
    r.uncsign = QStringLiteral(":");
    r.obscode = QStringLiteral("XYZ01");
    r.apert = 80;
    r.ttype = QStringLiteral("R");
    // Read as a magnification or as an exposure, depending on the kind.
    r.zoom = 25;
    r.coma = 3.5;
    return r;
}

const std::vector<RoundTrip> kRoundTrips = {
    { "visual", filled("vis", "C/2020 F3"), "   2020F3  ", "2021/01/01.00" },
    { "ccd", filled("ccd", "2P"), "  2        ", "2021/01/01.00" },
    { "mpc_total", filled("mpct", "2I"), "  2I       ", "2021/01/01.00" },
    { "mpc_nuclear", filled("mpcn", "P/2019 LD2"), "  P2019LD2 ", "2021/01/01.00" },
};

class RoundTripTable : public ::testing::TestWithParam<RoundTrip> { };

TEST_P(RoundTripTable, DecodingABuiltRecordGivesItsFieldsBack)
{
    const RoundTrip& c = GetParam();
    // build_line is called on a const record, so the rounding and carrying can't alter the case it
    // is compared with below.
    const IcqBuild built = c.record.build_line();
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    icqcode back;
    ASSERT_TRUE(back.decode_icq(built.record));
    EXPECT_EQ(back.otype, c.record.otype);
    // Decoding keeps columns 1-11 as they stand, blanks included. Turning them into a designation
    // is left to DestigFromICQ.
    EXPECT_EQ(back.comet, QString::fromLatin1(c.field));
    EXPECT_EQ(back.date, QString::fromLatin1(c.date));
    EXPECT_DOUBLE_EQ(back.mag, 8.5);
    EXPECT_EQ(back.negsign, QStringLiteral("["));
    EXPECT_EQ(back.uncsign, QStringLiteral(":"));
    EXPECT_EQ(back.obscode, QStringLiteral("XYZ01"));
    // decode_icq stores the coma as text and leaves r.coma at 0, so the number has to come from
    // get_coma.
    EXPECT_EQ(back.get_coma(), 3.5);
    if (c.record.otype == u"ccd") {
        // The exposure was written as "a 25", and get_zoom must take off the letter.
        EXPECT_EQ(back.get_zoom(), 25.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Icq, RoundTripTable, ::testing::ValuesIn(kRoundTrips),
    [](const auto& info) { return std::string(info.param.name); });

// Shared by the zoom and coma tables. Only the coma test reads ok; in the zoom rows it has no
// effect.
struct ValueCase {
    const char* name;
    const char* text;
    double value;
    bool ok;
};

class ZoomTable : public ::testing::TestWithParam<ValueCase> { };

TEST_P(ZoomTable, ValueOfColumns44To47)
{
    icqcode r;
    // Sets the text directly, so that contents no built record would have can be tried without
    // making a whole line.
    r.zoomText = QString::fromUtf8(GetParam().text);
    EXPECT_DOUBLE_EQ(r.get_zoom(), GetParam().value);
}

// A capital letter adds its place in the alphabet times 1000: A200 is 1 * 1000 + 200 and Z999 is
// 26 * 1000 + 999. Small a is the only lower-case code, so "b200" gives 0, as do blanks and
// unreadable text, with no sign of an error.
INSTANTIATE_TEST_SUITE_P(Icq, ZoomTable,
    ::testing::Values(ValueCase { "magnification", "  66", 66, true },
        ValueCase { "seconds_below_1000", "a120", 120, true },
        ValueCase { "seconds_with_blank", "a 30", 30, true },
        ValueCase { "thousands_letter", "A200", 1200, true },
        ValueCase { "last_letter", "Z999", 26999, true }, ValueCase { "blanks", "    ", 0, true },
        ValueCase { "empty", "", 0, true }, ValueCase { "garbage", "&%$#", 0, true },
        ValueCase { "lower_letter_code", "b200", 0, true },
        ValueCase { "non_ascii", "\xc3\xa9\xc3\xa9", 0, true }),
    [](const auto& info) { return std::string(info.param.name); });

class ComaTable : public ::testing::TestWithParam<ValueCase> { };

TEST_P(ComaTable, ValueOfTheComaText)
{
    icqcode r;
    r.comaText = QString::fromUtf8(GetParam().text);
    // Starts as false, so the rows that expect true prove that get_coma sets it.
    bool ok = false;
    EXPECT_DOUBLE_EQ(r.get_coma(&ok), GetParam().value);
    EXPECT_EQ(ok, GetParam().ok);
}

// Blanks and the signs & < > ! are dropped before the number is read, so "<>!12" is 12. Nothing
// left counts as 0 and is no error, whereas a letter, a minus, a second point or a lone point
// gives 0 with ok false.
INSTANTIATE_TEST_SUITE_P(Icq, ComaTable,
    ::testing::Values(ValueCase { "plain", " 5.0 ", 5.0, true },
        ValueCase { "ampersand", "&5.0", 5.0, true }, ValueCase { "blanks", "     ", 0, true },
        ValueCase { "limit_signs", "<>!12", 12, true }, ValueCase { "empty", "", 0, true },
        ValueCase { "letter", " 5.0x", 0, false }, ValueCase { "two_points", "1.2.3", 0, false },
        ValueCase { "minus", " -5.0", 0, false }, ValueCase { "point_only", "  .  ", 0, false }),
    [](const auto& info) { return std::string(info.param.name); });

// The designation field written for each form reads back through the
// catalogue's DestigFromICQ (a numbered fragment, whose letter sits in
// column 11, comes back as its comet).
TEST(IcqDecode, DesignationFieldsReadBackAsDesignations)
{
    // Checks writer and reader against each other. C/2014 UN271 is the row that needs unpacking:
    // it is written as "UNR1" and must come back as UN271, while US10 fits its four columns as it
    // is.
    const struct {
        const char* written;
        const char* readBack;
    } rows[] = {
        { "2P", "2P" },
        { "103P", "103P" },
        { "2I", "2I" },
        { "C/2020 F3", "C/2020 F3" },
        { "P/2019 LD2", "P/2019 LD2" },
        { "A/2017 U1", "A/2017 U1" },
        { "C/2014 UN271", "C/2014 UN271" },
        { "73P-B", "73P" },
        { "73P-AB", "73P" },
        { "D/1993 F2-A", "D/1993 F2-A" },
        { "C/2013 US10", "C/2013 US10" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.written);
        icqcode r;
        r.comet = QString::fromLatin1(row.written);
        // The date field starts empty, so a valid one is set to let the record build.
        r.date = QStringLiteral("2024/03/05");
        const IcqBuild built = r.build_line();
        ASSERT_TRUE(built.ok()) << built.error.toStdString();
        icqcode back;
        ASSERT_TRUE(back.decode_icq(built.record));
        EXPECT_EQ(DestigFromICQ(back.comet), QString::fromLatin1(row.readBack));
    }
}

// Every decoded column of published records, the tail and CCD columns left
// alone.
TEST(IcqDecode, EveryFieldOfPublishedRecords)
{
    // The expected texts keep their padding, for instance "BOR  " with two blanks, because
    // decoding doesn't trim. A sign in front of the coma goes to comasign and is not part of the
    // coma text.
    const struct {
        const char* name;
        const char* line;
        const char* fields[16]; // comet, date, extinct, method, negsign, uncsign, magsrc,
                                // apert, ttype, focl, zoom, comasign, coma, dc, tailpa, obscode
        double mag;
        const char* kind;
    } rows[] = {
        { "cobs_visual",
            "   2020F3  2020 07 10.45 !B  1.5 AU  5.0B    20 > 4   S8 > 1.0    0 ICQ XX PARac",
            { "   2020F3  ", "2020/07/10.45", "!", "B", " ", " ", "AU", " 5.0", "B", "  ", "  20",
                ">", " 4   ", "8 ", "  0", "PARac" },
            1.5, "vis" },
        { "cobs_uncertain_with_tail",
            "   2020F3  2020 07 10.06 aI  1.5:TK  5.0B     7   2.5  8   4.3  315 ICQ XX KAC02",
            { "   2020F3  ", "2020/07/10.06", "a", "I", " ", ":", "TK", " 5.0", "B", "  ", "   7",
                " ", " 2.5 ", "8 ", "315", "KAC02" },
            1.5, "vis" },
        { "icq_with_focal_ratio",
            "   1995O1  1995 07 30.09 aS 10.3 AC 38.0L 5  65   2.1  2            ICQ 96 BOR  \r\n",
            { "   1995O1  ", "1995/07/30.09", "a", "S", " ", " ", "AC", "38.0", "L", " 5", "  65",
                " ", " 2.1 ", "2 ", "   ", "BOR  " },
            10.3, "vis" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        icqcode r;
        ASSERT_TRUE(r.decode_icq(QString::fromLatin1(row.line)));
        // Must list the fields in the same order as fields[] above, since the two are compared by
        // index.
        const QString got[16] = { r.comet, r.date, r.extinct, r.method, r.negsign, r.uncsign,
            r.magsrc, r.apertText, r.ttype, r.foclText, r.zoomText, r.comasign, r.comaText, r.dc,
            r.tailpaText, r.obscode };
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(got[i], QString::fromLatin1(row.fields[i])) << "field " << i;
        EXPECT_DOUBLE_EQ(r.mag, row.mag);
        EXPECT_EQ(r.otype, QString::fromLatin1(row.kind));
        // Not taken apart: the numeric fields keep their defaults.
        EXPECT_EQ(r.tail, 0.0);
        EXPECT_EQ(r.apert + r.focl + r.coma, 0.0);
        EXPECT_EQ(r.zoom + r.tailpa, 0);
    }
}

// Every decoded text field, for comparing two decodings.
QStringList decodedTexts(const icqcode& r)
{
    // The magnitude is a number and isn't in this list, so callers that need it compare it
    // separately.
    return { r.otype, r.comet, r.date, r.extinct, r.method, r.negsign, r.uncsign, r.magsrc,
        r.apertText, r.ttype, r.foclText, r.zoomText, r.comasign, r.comaText, r.dc, r.tailpaText,
        r.obscode };
}

// Short lines follow full ones on purpose. If decoding only set the columns a line has, the reused
// object would still hold text from the line before and differ from the fresh one.
TEST(IcqDecode, OneObjectReadingLineAfterLineDecodesEachAsAFreshOne)
{
    // Exactly columns 1-41. Two more characters reach the zoom field in 44-47, and 27 blanks bring
    // the next text to column 69, where the word MPC is looked for.
    const QString head = QStringLiteral("   2020F3  2020 07 10.45 !B  1.5 AU  5.0B");
    const QString lines[] = {
        head + QStringLiteral("  a120 > 4   S8 > 1.0    0 ICQ XX PARac")
            + QStringLiteral("I     C 12.34m"),
        QStringLiteral("   1995O1  1995 07 30.09 aS 10.3 AC 38.0L 5  65   2.1  2            ICQ 96 "
                       "BOR  \r\n"),
        head.left(32), // ends at the magnitude: the later columns become empty
        head + QString(27, u' ') + QStringLiteral("MPC Tx J95  "),
        QStringLiteral("   2020F3  2020 07 10.06 aI  1.5:TK  5.0B     7   2.5  8   4.3  315 ICQ XX "
                       "KAC02\n"),
        head.left(30),
        head + QStringLiteral("    20 > 4   S8 > 1.0    0 ICQ XX PARac"),
    };
    icqcode reused;
    QList<QStringList> kept; // copies taken as the analyzer's rows take them
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        icqcode fresh;
        ASSERT_TRUE(fresh.decode_icq(line));
        ASSERT_TRUE(reused.decode_icq(line));
        EXPECT_EQ(decodedTexts(reused), decodedTexts(fresh));
        EXPECT_EQ(reused.mag, fresh.mag);
        // Taken before the next line is decoded into the same object. The loop below then shows
        // that later decoding doesn't reach back into these copies.
        kept << decodedTexts(reused);
    }
    // Copies of earlier lines' fields keep their text.
    for (qsizetype i = 0; i < kept.size(); ++i) {
        icqcode fresh;
        ASSERT_TRUE(fresh.decode_icq(lines[i]));
        EXPECT_EQ(kept[i], decodedTexts(fresh)) << "line " << i;
    }
}

TEST(IcqDecode, EmptyOrMagnitudelessLineChangesNothing)
{
    // The third line is well formed except for blanks in columns 29-32, so the magnitude alone
    // makes it fail.
    for (const QString& line : { QString(), QStringLiteral("\r\n"),
             QStringLiteral("   2020F3  2020 07 10.45 !B      AU  5.0B    20") }) {
        SCOPED_TRACE(line.toStdString());
        icqcode r;
        // Marker values: they survive only if decode_icq checks the magnitude before it stores
        // anything.
        r.comet = QStringLiteral("kept");
        r.mag = 4.2;
        EXPECT_FALSE(r.decode_icq(line));
        EXPECT_EQ(r.comet, QStringLiteral("kept"));
        EXPECT_EQ(r.mag, 4.2);
        EXPECT_EQ(r.otype, QStringLiteral("vis"));
    }
}

TEST(IcqDecode, HostileLinesNeverCrash)
{
    const QString good = QStringLiteral(
        "   2020F3  2020 07 10.45 !B  1.5 AU  5.0B    20 > 4   S8 > 1.0    0 ICQ XX PARac");
    // Only columns 29-32 decide whether a line decodes, so strange characters elsewhere are
    // accepted. "1e1 " and "inf " are refused although common number parsers would read them. The
    // 28 characters in front put the text at column 29.
    const struct {
        const char* name;
        QString line;
        bool decodes;
    } rows[] = {
        { "garbage", QStringLiteral("%$#@!&*()"), false },
        { "ends_at_magnitude", good.left(32), true },
        { "ends_inside_magnitude", good.left(30), true },
        { "very_long", good + QString(100000, u'x'), true },
        { "non_ascii_everywhere", QString(200, QChar(0x017e)), false },
        { "non_ascii_around_magnitude",
            QString(28, QChar(0x00e9)) + QStringLiteral(" 9.1") + QString(200, QChar(0x4e2d)),
            true },
        { "nul_characters", QString(300, QChar(0)), false },
        { "exponent_magnitude", QString(28, u' ') + QStringLiteral("1e1 "), false },
        { "infinite_magnitude", QString(28, u' ') + QStringLiteral("inf "), false },
        { "lone_surrogate", QString(28, u' ') + QStringLiteral(" 9.1") + QChar(0xd800), true },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        icqcode r;
        EXPECT_EQ(r.decode_icq(row.line), row.decodes);
        // The values don't matter here. The calls are made because the zoom and coma texts may now
        // be cut short, empty or full of odd characters.
        r.get_zoom();
        bool ok = true;
        r.get_coma(&ok);
    }
}

TEST(IcqDecode, KindRules)
{
    // Holds columns 1-41, so each row adds its text from column 42 on.
    const QString head = QStringLiteral("   2020F3  2020 07 10.45 !B  1.5 AU  5.0B");
    const struct {
        const char* name;
        QString line;
        const char* kind;
    } rows[] = {
        { "magnification", head + QStringLiteral("    20 > 4   S8 > 1.0    0 ICQ XX PARac"),
            "vis" },
        { "exposure_code", head + QStringLiteral("  a120 > 4   S8 > 1.0    0 ICQ XX PARac"),
            "ccd" },
        { "ends_before_column_44", head + QStringLiteral(" "), "ccd" },
        { "extension_filled",
            head + QStringLiteral("    20 > 4   S8 > 1.0    0 ICQ XX PARac")
                + QStringLiteral("I     C"),
            "ccd" },
        { "mpc_total", head + QString(27, u' ') + QStringLiteral("MPC Tx J95  "), "mpct" },
        { "mpc_nuclear", head + QString(27, u' ') + QStringLiteral("MPC Nx J95  "), "mpcn" },
        { "mpc_other_word", head + QString(27, u' ') + QStringLiteral("MPC XX J95  "), "vis" },
        { "crlf_line_end", head + QStringLiteral("    20 > 4   S8 > 1.0    0 ICQ XX PARac\r\n"),
            "vis" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        icqcode r;
        ASSERT_TRUE(r.decode_icq(row.line));
        EXPECT_EQ(r.otype, QString::fromLatin1(row.kind));
    }
}

// The counts and first values belong to the stored data files and must change together with them.
struct RealFile {
    const char* name;
    const char* path;
    int lines; // lines in the file
    int withMagnitude; // lines with a magnitude in columns 29-32
    int ccd; // of those, decoded as "ccd"
    const char* designation;
    const char* firstDate;
    double firstMag;
    const char* firstObserver;
};

class RealRecords : public ::testing::TestWithParam<RealFile> { };

TEST_P(RealRecords, EveryLineWithAMagnitudeDecodes)
{
    const RealFile& f = GetParam();
    QFile file(testData(QStringLiteral("records/") + QString::fromLatin1(f.path)));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Splitting at the line feed leaves a carriage return on lines that have one, and an empty
    // last piece if the file ends in a line feed. Lines that are blank after trimming are not
    // counted.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // A separate statement of what counts as a magnitude: an optional minus, digits with at most
    // one point, and blanks around them. It is compared with the decoder on each line, in both
    // directions.
    const QRegularExpression magnitude(QStringLiteral("^\\s*-?\\d*\\.?\\d+\\s*$"));
    int total = 0, decoded = 0, ccd = 0;
    bool first = true;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        ++total;
        // Columns 29-32, counted from 0. A shorter line gives less or no text, and empty text
        // doesn't match.
        const bool hasMagnitude = magnitude.match(line.mid(28, 4)).hasMatch();
        icqcode r;
        EXPECT_EQ(r.decode_icq(line), hasMagnitude) << line.toStdString();
        if (!hasMagnitude)
            continue;
        ++decoded;
        // The comparison counts as 1 or 0.
        ccd += r.otype == u"ccd";
        EXPECT_TRUE(r.otype == u"vis" || r.otype == u"ccd");
        EXPECT_EQ(DestigFromICQ(r.comet), QString::fromLatin1(f.designation));
        // The decoded date must have two-digit months and days and two decimals, with no blanks
        // left in it.
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d\\.\\d\\d$"))
                        .match(r.date)
                        .hasMatch())
            << r.date.toStdString();
        bool ok = false;
        // Each coma text in the files has to be readable. Blank ones pass too, as get_coma takes
        // them for 0.
        r.get_coma(&ok);
        EXPECT_TRUE(ok) << r.comaText.toStdString();
        // Exact values are checked on the first line with a magnitude, which need not be the first
        // line of the file.
        if (first) {
            EXPECT_EQ(r.date, QString::fromLatin1(f.firstDate));
            EXPECT_DOUBLE_EQ(r.mag, f.firstMag);
            EXPECT_EQ(r.obscode, QString::fromLatin1(f.firstObserver));
            first = false;
        }
    }
    // Checked at the end, because the loop alone would also pass on an empty or shortened file.
    EXPECT_EQ(total, f.lines);
    EXPECT_EQ(decoded, f.withMagnitude);
    EXPECT_EQ(ccd, f.ccd);
}

// In the first file 2240 - 2209 = 31 lines have no magnitude. The 31 after it is a different
// count, the lines decoded as CCD among the 2209.
INSTANTIATE_TEST_SUITE_P(Icq, RealRecords,
    ::testing::Values(RealFile { "hale_bopp_icq", "C1995O1_HaleBopp_ICQ_GreeneWithBiver.txt", 2240,
                          2209, 31, "C/1995 O1", "1995/07/30.09", 10.3, "BOR  " },
        RealFile { "neowise_cobs", "C2020F3_NEOWISE_COBS_export_2020-07-10.dat", 203, 203, 25,
            "C/2020 F3", "2020/07/10.45", 1.5, "PARac" }),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
