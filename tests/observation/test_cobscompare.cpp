/*
 * Tests the comparison of an observer's own magnitude record with downloaded COBS records, from
 * which H0 and n of the comet's brightness law are fitted. OwnRecord and VisualLine build input
 * lines through icqcode for CompareObs, while the NeowiseComparison tests run the whole path of
 * RunCobsComparison against a fake server, with the dialogs captured. On both paths the element
 * list has to be in the work directory first, because the comparison needs the comet's positions.
 * The last tests turn comet names into designations and titles into figure file names.
 */
#include "observation/cobscompare.h"

#include "records/icqcode.h"
#include "support/fakeserver.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The catalogue line of `destig` from a checked-in element list.
QByteArray ElementLine(const QString& relative, const QByteArray& name)
{
    // The first line that contains the name wins, so the name needs enough text, such as its
    // trailing blanks, to be unique.
    for (const QByteArray& line : readTestData(relative).split('\n'))
        if (line.contains(name))
            return line + "\n";
    // Marks the test as failed but does not stop it; the caller goes on with an empty line.
    ADD_FAILURE() << "no line " << name.toStdString();
    return {};
}

QString OwnRecord(
    const QString& comet, const QString& date, const QString& time, double mag, double coma = 8.0)
{
    icqcode own { .comet = comet,
        .date = date,
        .time = time,
        .method = "S",
        .mag = mag,
        .apert = 200,
        .ttype = "L",
        .coma = coma,
        .obscode = "ICQxx",
        .obsnote = "Comet Alt.:35.27\n" };
    const IcqBuild built = own.build_line();
    EXPECT_TRUE(built.ok()) << built.error.toStdString();
    return built.record;
}

QString VisualLine(const QString& comet, const QString& date, double mag, const QString& coma)
{
    icqcode line { .comet = comet,
        .date = date,
        .method = "S",
        .mag = mag,
        .apert = 50,
        .ttype = "B",
        .obscode = "ABC01" };
    QString text = line.build_line().record;
    // The coma goes straight into columns 50-53, so a blank field can be made as well. The text
    // must not exceed four characters: a longer one would push the later columns to the right.
    return text.replace(49, 4, coma.rightJustified(4));
}

// The record class of a COBS line taken straight from its columns: a
// negative mark in column 28; CCD when columns 81-130 hold anything or
// column 44 is neither a digit nor a blank.
struct ColumnCounts {
    int negative = 0;
    int ccd = 0;
    int visual = 0;
};

ColumnCounts CountColumns(const QByteArray& body)
{
    ColumnCounts counts;
    for (QByteArray line : body.split('\n')) {
        // The line itself stays untrimmed, since cutting leading blanks would shift every column
        // read below.
        line = line.trimmed().isEmpty() ? QByteArray() : line;
        if (line.size() < 32)
            continue;
        bool number = false;
        // Columns 29-32 hold the magnitude; headings and other text fail the conversion and are
        // not counted.
        line.mid(28, 4).trimmed().toDouble(&number);
        if (!number)
            continue;
        const QString text = QString::fromUtf8(line);
        // Tested before the CCD columns, so a negative CCD record counts as negative only.
        if (text[27] == u'[') {
            ++counts.negative;
            continue;
        }
        // A line that ends before column 44 is taken as blank there, and its columns 81-130 as
        // empty, so it counts as visual.
        const QChar c44 = text.size() > 43 ? text[43] : QChar(u' ');
        const bool ccd = !text.mid(80, 50).trimmed().isEmpty() || !(c44.isDigit() || c44 == u' ');
        ++(ccd ? counts.ccd : counts.visual);
    }
    return counts;
}

// GoogleTest builds a new fixture for each test, so requests and dialogs of one test do not reach
// the next.
class NeowiseComparison : public testing::Test {
protected:
    void SetUp() override
    {
        work.write("config-files/Elements.txt", readTestData("records/Elements.txt"));
        server.serveFile("/api/obs_list.api", testData("services/obs_list_C2020F3.icq"));
        PointServicesAt(server, 5);
    }
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
};

TEST_F(NeowiseComparison, RealExportThroughTheFakeService)
{
    const QString own = OwnRecord("C/2020 F3", "2020/07/15", "02:30", 2.0);
    const CobsRun run = RunCobsComparison("C/2020 F3", own);
    ASSERT_TRUE(run.ok) << shown.titles().join(", ").toStdString();
    EXPECT_TRUE(shown.messages.isEmpty());

    // The request: the designation and 30 days either side of the own date.
    ASSERT_EQ(server.requests().size(), 1);
    const QString request = server.requests().front();
    EXPECT_TRUE(request.contains("des=C/2020%20F3")) << request.toStdString();
    EXPECT_TRUE(request.contains("from_date=2020-06-15")) << request.toStdString();
    EXPECT_TRUE(request.contains("to_date=2020-08-14")) << request.toStdString();
    // The window counts from the time kept in the record, not from the 02:30 passed in: 150 of
    // 1440 minutes is 0.104 day, stored as 0.10 day, which is 02:24.
    EXPECT_EQ(run.plot.start, QDateTime(QDate(2020, 6, 15), QTime(2, 24), Qt::UTC));
    EXPECT_EQ(run.plot.end, QDateTime(QDate(2020, 8, 14), QTime(2, 24), Qt::UTC));

    const CobsComparison& got = run.plot.comparison;
    // A separate count from the raw columns, against which the classes assigned by the comparison
    // are checked.
    const ColumnCounts counts = CountColumns(readTestData("services/obs_list_C2020F3.icq"));
    EXPECT_EQ(counts.negative, 3);
    EXPECT_EQ(got.ccd.size(), counts.ccd);
    EXPECT_EQ(got.visual.size(), counts.visual);
    EXPECT_EQ(got.used, counts.ccd + counts.visual); // the negative records are skipped

    // Reference from tests/data/visual/cobs_fit_reference.py (two-body
    // positions computed outside the program): H0 = 7.5225, n = 5.
    EXPECT_NEAR(got.h0, 7.5225, 0.05);
    EXPECT_NEAR(got.n, 5.0, 0.05);
    // Stricter than the tolerance on n above: n has to print as 5.00.
    EXPECT_EQ(run.plot.label, QString("H0=%1 n=5.00").arg(got.h0, 4, 'f', 2));

    ASSERT_EQ(got.own.size(), 1);
    EXPECT_DOUBLE_EQ(got.own.values.front(), 2.0);
    EXPECT_EQ(got.ownComa.values, QList<double> { 8.0 });
    ASSERT_EQ(got.curve.size(), 600);
    EXPECT_EQ(got.curve.dates.front(), run.plot.start);
    // 600 points in steps of 8640 s (0.1 day) span 59.9 days, so the last one lies one step before
    // the end of the 60-day window.
    EXPECT_EQ(got.curve.dates.back(), run.plot.start.addSecs(599 * 8640));
    EXPECT_TRUE(std::isfinite(got.curve.values.back()));
    // Blank comas are not plotted as 0.
    EXPECT_LT(got.visualComa.size(), got.visual.size());
    for (double coma : got.visualComa.values + got.ccdComa.values)
        EXPECT_GT(coma, 0.0);
}

// The own record is valid and its comet is in the element list, so the failure comes from the name
// passed in. The lookup ends the run with one dialog, before a request goes out.
TEST_F(NeowiseComparison, UnknownCometStopsAfterTheLookupMessage)
{
    const QString own = OwnRecord("C/2020 F3", "2020/07/15", "02:30", 2.0);
    const CobsRun run = RunCobsComparison("C/2020 F9", own);
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(shown.titles(), QStringList { "Elements not found" });
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(CompareObs, TwoUsableRecordsFitNFour)
{
    TempWorkDir work;
    work.write("config-files/Elements.txt", readTestData("records/Elements.txt"));
    const QString own = OwnRecord("C/2020 F3", "2020/07/15", "02:30", 2.0);
    // Two lines are usable. The garbage, the empty line and the record with "[" in column 28 are
    // skipped, so its 2.5 is missing from the visual values below.
    const QStringList lines { VisualLine("C/2020 F3", "2020/07/10", 2.0, "  "),
        VisualLine("C/2020 F3", "2020/07/20", 4.5, " 5.0"), QString("garbage line"), QString(),
        VisualLine("C/2020 F3", "2020/07/12", 2.5, "   ").replace(27, 1, "[") };
    const CobsComparison got = CompareObs(own, lines, "C/2020 F3");
    ASSERT_TRUE(got.ok()) << got.error.toStdString();
    EXPECT_EQ(got.used, 2);
    // Two records are not enough to move n from 4, the value also given without records; H0 is
    // still worked out.
    EXPECT_EQ(got.n, 4.0);
    EXPECT_EQ(got.visual.values, (QList<double> { 2.0, 4.5 }));
    EXPECT_EQ(got.visualComa.values, QList<double> { 5.0 });
    EXPECT_TRUE(std::isfinite(got.h0));
    EXPECT_EQ(got.curve.size(), 600);
}

TEST(CompareObs, ExactTieTakesTheLargerN)
{
    TempWorkDir work;
    work.write("config-files/Elements.txt", readTestData("records/Elements.txt"));
    // Three records of one moment: every n has a spread of exactly 0.
    const QString line = VisualLine("C/2020 F3", "2020/07/10", 2.0, " 5.0");
    const CobsComparison got = CompareObs(
        OwnRecord("C/2020 F3", "2020/07/15", "02:30", 2.0), { line, line, line }, "C/2020 F3");
    ASSERT_TRUE(got.ok());
    // Equal records are counted one by one, not merged.
    EXPECT_EQ(got.used, 3);
    EXPECT_EQ(got.n, 8.0);
}

TEST_F(NeowiseComparison, UnreadableOwnRecordStopsBeforeTheDownload)
{
    // The own record is read first, so a bad one costs one dialog and no request.
    const CobsRun run = RunCobsComparison("C/2020 F3", "no record here");
    EXPECT_FALSE(run.ok);
    EXPECT_EQ(shown.titles(), QStringList { "Input error" });
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(CompareObs, NoDownloadsNoCurveOwnObservationShown)
{
    TempWorkDir work;
    work.write("config-files/Elements.txt", readTestData("records/Elements.txt"));
    const CobsComparison got
        = CompareObs(OwnRecord("C/2020 F3", "2020/07/15", "02:30", 2.0), {}, "C/2020 F3");
    ASSERT_TRUE(got.ok());
    // Having no records is not an error: ok() holds, H0 is NaN, and without H0 there is no curve
    // to draw.
    EXPECT_TRUE(std::isnan(got.h0));
    EXPECT_EQ(got.n, 4.0);
    EXPECT_EQ(got.curve.size(), 0);
    EXPECT_EQ(got.own.size(), 1);
    // H0 is printed at least four characters wide, hence the blank before nan.
    EXPECT_EQ(CurveLabel(got.h0, got.n), "H0= nan n=4.00");
}

TEST(CompareObs, NoElementSetIsAnError)
{
    // No Elements.txt is written here. The same call succeeds in the test above, where the file
    // exists, so the missing elements alone cause the error.
    TempWorkDir work;
    const CobsComparison got
        = CompareObs(OwnRecord("C/2020 F3", "2020/07/15", "02:30", 2.0), {}, "C/2020 F3");
    EXPECT_FALSE(got.ok());
    EXPECT_TRUE(got.curve.values.isEmpty());
}

// Records at the 61 dates of the Horizons file, m = 9.0 + 5 log D + 10 log r
// from Horizons' r and D written to 0.1 mag: the fit must give n = 4 and
// H0 = 9.00 with the program's own ephemeris.
TEST(CompareObs, HorizonsMagnitudesGiveTheirLaw)
{
    TempWorkDir work;
    work.write("config-files/Elements.txt",
        ElementLine("catalogue/CometEls_epoch2024-01-04.txt", "0002P    "));
    QStringList lines;
    const QByteArray horizons
        = readTestData("ephemeris/2P_Encke_horizons_geocentric_2024-08-16_to_2024-10-15.txt");
    // The rows stand between the $$SOE and $$EOE markers, and 5 is the length of the first one.
    // What is left of the marker's line has too few cells and is dropped by the size check.
    const QByteArray table = horizons.mid(horizons.indexOf("$$SOE") + 5);
    for (const QByteArray& row : table.left(table.indexOf("$$EOE")).split('\n')) {
        const QList<QByteArray> cells = row.split(',');
        if (cells.size() < 13)
            continue;
        const QDate day
            = QDate::fromString(QString::fromLatin1(cells[0].trimmed().left(11)), "yyyy-MMM-dd");
        ASSERT_TRUE(day.isValid()) << row.toStdString();
        const double r = cells[10].trimmed().toDouble();
        const double delta = cells[12].trimmed().toDouble();
        // 10 log r is 2.5 n log r with n = 4. Rounding moves a record by up to 0.05 mag, yet n has
        // to come out as exactly 4.
        const double m = std::round((9.0 + 5 * std::log10(delta) + 10 * std::log10(r)) * 10) / 10;
        lines << VisualLine("2P", day.toString("yyyy/MM/dd"), m, " 1.0");
    }
    // 16 days in August, 30 in September and 15 in October; a skipped row would show here.
    ASSERT_EQ(lines.size(), 61);
    const CobsComparison got
        = CompareObs(OwnRecord("2P", "2024/09/15", "00:00", 17.0), lines, "2P");
    ASSERT_TRUE(got.ok()) << got.error.toStdString();
    EXPECT_EQ(got.used, 61);
    EXPECT_EQ(got.n, 4.0);
    EXPECT_NEAR(got.h0, 9.00, 0.01);
}

TEST(CompareObs, HaleBoppRecordsWithCarriageReturns)
{
    TempWorkDir work;
    work.write(
        "config-files/Elements.txt", readTestData("ephemeris/halebopp_jpl226_element_line.txt"));
    const QByteArray body = readTestData("records/C1995O1_HaleBopp_ICQ_GreeneWithBiver.txt");
    ASSERT_TRUE(body.contains("\r\n"));
    // Splitting at the line feed leaves the carriage return at the end of the lines, and the
    // comparison has to cope with it. Latin-1 gives one character per byte, which keeps the
    // columns in place.
    const QStringList lines = QString::fromLatin1(body).split(u'\n');
    ASSERT_GE(lines.size(), 2240);
    const CobsComparison got
        = CompareObs(OwnRecord("C/1995 O1", "1997/03/29", "20:00", -0.8), lines, "C/1995 O1");
    ASSERT_TRUE(got.ok()) << got.error.toStdString();
    EXPECT_GT(got.used, 2000);
    EXPECT_EQ(got.curve.size(), 600);
    EXPECT_TRUE(std::isfinite(got.h0));
}

struct DesignationCase {
    const char* name;
    QString readable;
    QString record;
    QString destig;
};

class CobsDesignationTable : public testing::TestWithParam<DesignationCase> { };

TEST_P(CobsDesignationTable, FromTheReadableText)
{
    // A numbered comet loses everything from the slash on (12P/Pons-Brooks gives 12P), while
    // C/2012 S1 keeps its slash and loses the name in brackets. The record matters only when
    // nothing stands before the colon.
    EXPECT_EQ(CobsDesignation(GetParam().readable, GetParam().record), GetParam().destig);
}

// The name field becomes part of the test name, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Names, CobsDesignationTable,
    testing::Values(DesignationCase { "provisional_with_name",
                        "C/2012 S1 (ISON):\n2012 Nov. 01.00 UT: m1= 5.0", "", "C/2012 S1" },
        DesignationCase { "numbered", "12P/Pons-Brooks:\nline", "", "12P" },
        DesignationCase { "numbered_three_digits", "103P/Hartley:\nline", "", "103P" },
        DesignationCase { "interstellar", "2I/Borisov:\nline", "", "2I" },
        DesignationCase {
            "empty_name_uses_record", ":\n2020 Jul. 15.10 UT", "   2020F3  2020", "C/2020 F3" },
        DesignationCase { "empty_name_numbered_record", ":\nline", "103        2024", "103P" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FigureName, BlanksSlashesAndColons)
{
    // Blanks become underscores, slashes and colons become hyphens. A slash left in place would be
    // read as a directory separator.
    EXPECT_EQ(FigureName("103P 2024/03/05 21:07 ICQxx"), "103P_2024-03-05_21-07_ICQxx.png");
    EXPECT_EQ(
        FigureName("C/2020 F3 2020/07/15 02:30 ICQxx"), "C-2020_F3_2020-07-15_02-30_ICQxx.png");
}

} // namespace
