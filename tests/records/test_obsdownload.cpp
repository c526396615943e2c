// Observation downloads against the in-process fake of COBS and the MPC:
// query addresses, paging, the recent-observations file, the MPC row
// scanner, time-outs and error statuses.
#include "records/obsdownload.h"

#include "catalogue/comet.h"
#include "printers.h"
#include "records/icqcode.h"
#include "records/mpcpage.h"
#include "records/obsfiles.h"
#include "support/fakeserver.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The fake server's handlers are keyed by these paths, and server.requests() gives back path and
// query together, so the tests can compare whole request strings.
const QString kListPath = QStringLiteral("/api/obs_list.api");
const QString kObjectPath = QStringLiteral("/db_search/show_object");

// A file that cannot be opened is reported by name and the function goes on to return an empty
// array. EXPECT is used because the ASSERT macros need a function that returns void.
QByteArray dataFile(const char* name)
{
    QFile file(testData(QStringLiteral("records/") + QString::fromLatin1(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// `count` COBS observation lines (the real NEOWISE lines over and over)
// after a header line and a blank line.
QByteArray cobsPage(int count)
{
    // The header and the blank line added below are not observations, so cobsPage(0) is an answer
    // with text in it but no lines to keep.
    const QList<QByteArray> real
        = dataFile("C2020F3_NEOWISE_COBS_export_2020-07-10.dat").split('\n');
    QByteArray body = "Comet observations, ICQ format\n\n";
    // The index wraps at 203, the number of observation lines in the file, so it cannot reach the
    // empty piece that split leaves after a final line break. For i = 2300 it is 2300 - 11 * 203 =
    // 67.
    for (int i = 0; i < count; ++i)
        body += real[i % 203] + '\n';
    return body;
}

// GoogleTest builds a new fixture object for each test, so requests and messages start from
// nothing. Members are destroyed in reverse order: the server first, then the dialogs, then the
// working folder.
class Downloads : public ::testing::Test {
protected:
    void SetUp() override { PointServicesAt(server, 1); }
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
};

TEST_F(Downloads, CobsQueryEncodesDesignationAndDates)
{
    // Only the three observation lines of the page are counted, not its header and blank line.
    server.serve(kListPath, cobsPage(3));
    EXPECT_EQ(loadcobscomet("C/2012 X1").size(), 3);
    loadcobscomet("C/2012 X1", "2020/06/10", "2020/08/09");
    // One given date is enough to send both parameters, the other with no value. With both dates
    // empty, as in the next call, neither parameter is sent.
    loadcobscomet("C/2012 X1", "2020/06/10", "");
    // "&", "=" and "#" inside a designation must arrive as %26, %3D and %23. Left as they are,
    // they would start a page parameter of their own and cut off the rest as a fragment.
    loadcobscomet("2P&page=5#x", "", "");
    EXPECT_EQ(server.requests(),
        (QStringList { "/api/obs_list.api?format=icq&des=C/2012%20X1",
            "/api/obs_list.api?format=icq&des=C/2012%20X1&from_date=2020-06-10&to_date=2020-08-09",
            "/api/obs_list.api?format=icq&des=C/2012%20X1&from_date=2020-06-10&to_date=",
            "/api/obs_list.api?format=icq&des=2P%26page%3D5%23x" }));
}

TEST_F(Downloads, CobsKeepsOnlyObservationLinesWithLineBreaks)
{
    // The answer mixes a CRLF header, a blank line, the first 400 bytes of the real file and a
    // long line of plain words. Two lines must come through, so length alone does not make a line
    // an observation.
    server.serve(kListPath,
        "header\r\n\r\n" + dataFile("C2020F3_NEOWISE_COBS_export_2020-07-10.dat").left(400)
            + "\nno magnitude here at all, just a long line of words\n");
    const QStringList lines = loadcobscomet("C/2020 F3");
    ASSERT_EQ(lines.size(), 2);
    for (const QString& line : lines) {
        EXPECT_TRUE(line.endsWith(u'\n'));
        EXPECT_TRUE(HasMagnitude(line));
    }
}

// One paging run: how many observation lines pages 1 and 2 hold, the HTTP status of page 2, and
// the lines and requests that must result.
struct PagingCase {
    const char* name;
    int firstPage;
    int secondPage;
    // A failing page 2 still carries its secondPage lines, so a run that took the body in spite of
    // the status would return too many.
    int secondStatus;
    int expectedLines;
    // Counts the first request too, which has no page parameter.
    int expectedRequests;
};

// Downloads derives from the plain ::testing::Test, so the parameter comes in through
// WithParamInterface instead of TestWithParam.
class Paging : public Downloads, public ::testing::WithParamInterface<PagingCase> { };

TEST_P(Paging, PagesFollowAFullFirstAnswer)
{
    const PagingCase& c = GetParam();
    server.setHandler(kListPath, [&](const QString& query) {
        FakeAnswer answer;
        // The page number is the last part of the query, so endsWith is an exact test. This branch
        // must come before the general "&page=" one, which would match page 2 as well.
        if (query.endsWith(QStringLiteral("&page=2"))) {
            answer.status = c.secondStatus;
            answer.body = cobsPage(c.secondPage);
        } else if (query.contains(QStringLiteral("&page="))) {
            // Page 3 has no observations and must end the paging. Any later page would give one
            // more line, so going on too far shows in both the line count and the request count.
            answer.body = query.endsWith(QStringLiteral("&page=3")) ? cobsPage(0) : cobsPage(1);
        } else {
            answer.body = cobsPage(c.firstPage);
        }
        return answer;
    });
    // In the "2301_lines_empty_page_3_stops" case this is 2301 + 5 + 0 = 2306 lines from three
    // requests.
    EXPECT_EQ(loadcobscomet("C/2020 F3").size(), c.expectedLines);
    ASSERT_EQ(server.requestCount(), c.expectedRequests);
    // Request 0 is the one without a page number, so page 2 is at index 1. With a single expected
    // request the loop does not run, and the ASSERT above keeps the index in range.
    for (int page = 2; page <= c.expectedRequests; ++page)
        EXPECT_EQ(server.requests()[page - 1],
            QStringLiteral("/api/obs_list.api?format=icq&des=C/2020%20F3&page=%1").arg(page));
}

// The first two cases lie on either side of the limit: 2300 lines end the download although page 2
// would have five more, and 2301 lines ask for page 2. After that an empty or failed page ends it,
// and the lines so far are kept.
INSTANTIATE_TEST_SUITE_P(Cobs, Paging,
    ::testing::Values(PagingCase { "exactly_2300_lines_one_request", 2300, 5, 200, 2300, 1 },
        PagingCase { "2301_lines_empty_page_3_stops", 2301, 5, 200, 2306, 3 },
        PagingCase { "empty_page_2_stops", 2301, 0, 200, 2301, 2 },
        PagingCase { "failed_page_2_keeps_page_1", 2301, 5, 500, 2301, 2 }),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Downloads, PagingStopsAtPage9)
{
    server.setHandler(kListPath, [](const QString& query) {
        FakeAnswer answer;
        // No page is ever empty here, so only the page limit can end the loop. Pages 2 to 9 add 8
        // * 10 lines, 2381 in total. They repeat lines of page 1, which shows that loadcobscomet
        // does not remove duplicates.
        answer.body = cobsPage(query.contains(QStringLiteral("&page=")) ? 10 : 2301);
        return answer;
    });
    EXPECT_EQ(loadcobscomet("C/2020 F3").size(), 2301 + 8 * 10);
    EXPECT_EQ(server.requestCount(), 9);
    EXPECT_TRUE(server.requests().back().endsWith(QStringLiteral("&page=9")));
}

TEST_F(Downloads, TimeoutIsReportedOtherFailuresAreSilent)
{
    // The late answer holds three good lines, so the empty result shows that nothing of a
    // timed-out request is used.
    server.serveSlow(kListPath, cobsPage(3), 2500);
    EXPECT_TRUE(loadcobscomet("C/2020 F3").isEmpty());
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages[0].type, 1);
    EXPECT_EQ(shown.messages[0].title, QStringLiteral("Connection timed out"));
    EXPECT_EQ(
        shown.messages[0].message, QStringLiteral("Connection timed out to ") + server.baseUrl());

    // Cleared so that the last check of this test covers only the error statuses and the closed
    // connection.
    shown.messages.clear();
    for (int status : { 404, 500, 503 }) {
        // The error answers carry a full page as well: the status decides, not the body.
        server.serveStatus(kListPath, status, cobsPage(3));
        EXPECT_TRUE(loadcobscomet("C/2020 F3").isEmpty()) << status;
    }
    server.serveClose(kListPath);
    EXPECT_TRUE(loadcobscomet("C/2020 F3").isEmpty());
    EXPECT_TRUE(shown.messages.isEmpty());
}

// Every failed request is handed back typed, naming the service and its
// address, with the HTTP client's reason; an answered one hands back none.
TEST_F(Downloads, FailuresAreHandedBackTyped)
{
    // Each row sets up the server through a function that takes it as an argument. The reason is
    // only a part of the expected text and is compared without regard to case.
    const struct {
        const char* name;
        std::function<void(FakeServer&)> arrange;
        ServiceFailure::Kind kind;
        const char* reason;
    } rows[] = {
        { "answered", [](FakeServer& s) { s.serve(kListPath, cobsPage(3)); },
            ServiceFailure::Kind::None, "" },
        { "error_status", [](FakeServer& s) { s.serveStatus(kListPath, 503); },
            ServiceFailure::Kind::Status, "HTTP status 503" },
        { "closed", [](FakeServer& s) { s.serveClose(kListPath); }, ServiceFailure::Kind::Network,
            "closed" },
        { "timed_out", [](FakeServer& s) { s.serveSlow(kListPath, cobsPage(3), 2500); },
            ServiceFailure::Kind::Timeout, "Connection timed out" },
    };
    for (const auto& row : rows) {
        row.arrange(server);
        // The struct is set to a failure before the call, so the "answered" row passes only if
        // loadcobscomet writes None itself on success.
        ServiceFailure failure;
        failure.kind = ServiceFailure::Kind::Network; // overwritten
        loadcobscomet("C/2020 F3", {}, {}, &failure);
        EXPECT_EQ(failure.kind, row.kind) << row.name;
        // Service, address and reason are checked for failures only.
        if (row.kind == ServiceFailure::Kind::None)
            continue;
        EXPECT_EQ(failure.service, QStringLiteral("COBS")) << row.name;
        EXPECT_EQ(failure.address, server.baseUrl()) << row.name;
        EXPECT_TRUE(failure.reason.contains(QString::fromLatin1(row.reason), Qt::CaseInsensitive))
            << row.name << " " << failure.reason.toStdString();
    }

    // Nothing listening at all.
    PointServicesAtNothing(1);
    ServiceFailure failure;
    EXPECT_TRUE(loadcobscomet("C/2020 F3", {}, {}, &failure).isEmpty());
    EXPECT_EQ(failure.kind, ServiceFailure::Kind::Network);
    EXPECT_TRUE(failure.reason.contains(QStringLiteral("refused"), Qt::CaseInsensitive));
    // The COBS download hands its failure back through a pointer, the MPC one inside its result.
    // An empty comet is enough here, as no rows arrive to be matched with its returns.
    const MpcObservations mpc = loadmpccomet("2P", comet {});
    EXPECT_EQ(mpc.failure.kind, ServiceFailure::Kind::Network);
    EXPECT_EQ(mpc.failure.service, QStringLiteral("MPC"));
    EXPECT_TRUE(
        FailureSentence(mpc.failure).startsWith(QStringLiteral("MPC could not be reached (http://127.0.0.1:")));
}

// A page after the first that fails keeps the lines so far and hands back
// the failure: the list is known to be incomplete.
TEST_F(Downloads, FailedPageHandsBackItsFailure)
{
    const QByteArray first = cobsPage(2301);
    // Any query but page 2 gets the full first page. If paging went on after the failure, page 3
    // would add another 2301 lines and the size check below would fail.
    server.setHandler(kListPath, [first](const QString& query) {
        FakeAnswer a;
        if (query.endsWith(QStringLiteral("&page=2")))
            a.status = 500;
        else
            a.body = first;
        return a;
    });
    ServiceFailure failure;
    EXPECT_EQ(loadcobscomet("C/2020 F3", {}, {}, &failure).size(), 2301);
    EXPECT_EQ(failure.kind, ServiceFailure::Kind::Status);
}

// The background refresh says its failure in the status bar, never in a
// message box (a time-out keeps its dialog), and withdraws it on success.
TEST_F(Downloads, RecentObservationsRefreshNoticesItsFailure)
{
    // The three calls depend on their order: a failure with no list on disk, a success that writes
    // one, then a failure with that list present. The ends of the first and last notice differ for
    // this reason.
    const QDateTime now(QDate(2024, 3, 5), QTime(10, 0));
    server.serveStatus(kListPath, 502);
    EXPECT_FALSE(RefreshRecentObservations(now));
    server.serve(kListPath, cobsPage(2));
    EXPECT_TRUE(RefreshRecentObservations(now));
    PointServicesAtNothing(1);
    ServiceFailure failure;
    EXPECT_FALSE(RefreshRecentObservations(now, &failure));
    EXPECT_EQ(failure.kind, ServiceFailure::Kind::Network);
    EXPECT_TRUE(shown.messages.isEmpty());
    // Each call gives one notice, the successful one included.
    ASSERT_EQ(shown.notices.size(), 3);
    const QString base = server.baseUrl();
    EXPECT_EQ(shown.notices[0],
        QStringLiteral("recent observations: Recent COBS observations not refreshed: COBS "
                       "answered with an error (")
            + base + QStringLiteral("): HTTP status 502; no list yet"));
    // Success sends the same prefix with no text after it, which takes the earlier notice away.
    EXPECT_EQ(shown.notices[1], QStringLiteral("recent observations: "));
    // The address is left out of this comparison, because the request no longer went to the fake
    // server.
    EXPECT_TRUE(shown.notices[2].startsWith(QStringLiteral(
        "recent observations: Recent COBS observations not refreshed: COBS could not be reached")));
    EXPECT_TRUE(shown.notices[2].endsWith(QStringLiteral("; the earlier list is shown")));
}

TEST(RecentObservations, FromDateThirtyDaysBefore)
{
    // Going back 30 days from 5 March passes the end of February: 4 February in the leap year
    // 2024, 3 February in 2023. Month and day have no leading zeros, the blank is already written
    // as %20, and the time is 00:00 although the clock says 23:30.
    const struct {
        QDate today;
        const char* from;
    } rows[] = {
        { QDate(2024, 3, 5), "2024-2-4%2000:00" },
        { QDate(2023, 3, 5), "2023-2-3%2000:00" },
        { QDate(2024, 1, 15), "2023-12-16%2000:00" },
    };
    for (const auto& row : rows)
        EXPECT_EQ(
            RecentFromDate(QDateTime(row.today, QTime(23, 30))), QString::fromLatin1(row.from));
}

TEST_F(Downloads, RecentObservationsFileRewrittenOnlyOnSuccess)
{
    // Two NEOWISE lines and two hand-written ones, for C/2012 X1 and 2P, so that the file gets
    // three comets and one of them twice.
    QByteArray body = cobsPage(2);
    body += "   2012X1  2013 01 05.10  S 12.0     5.0B    10   4.0               ICQ XX ABC01\n";
    body += "  2        2013 01 04.10  S  9.5     5.0B    10   4.0               ICQ XX ABC01\n";
    server.serve(kListPath, body);
    ASSERT_TRUE(updatecobs(QDateTime(QDate(2024, 3, 5), QTime(10, 0))));
    // The recent list is asked for without a designation and with a start date only.
    EXPECT_EQ(server.requests(),
        QStringList { "/api/obs_list.api?format=icq&from_date=2024-2-4%2000:00" });
    // Each observation becomes designation, date and magnitude in the order received: "2012X1
    // 2013 01 05.10  S 12.0" turns into "C/2012 X1,2013/01/05.10,12.0".
    EXPECT_EQ(work.read("config-files/comet-cobs.txt"),
        "C/2020 F3,2020/07/10.45,1.5\n"
        "C/2020 F3,2020/07/10.22,1.8\n"
        "C/2012 X1,2013/01/05.10,12.0\n"
        "2P,2013/01/04.10,9.5\n");
    // The comet list is sorted and names each comet once, so the two C/2020 F3 rows give one
    // entry.
    EXPECT_EQ(loadcobsfilecom(), (QStringList { "2P", "C/2012 X1", "C/2020 F3" }));

    server.serveStatus(kListPath, 500);
    EXPECT_FALSE(updatecobs(QDateTime(QDate(2024, 3, 6), QTime(10, 0))));
    EXPECT_EQ(loadcobsfilecom(), (QStringList { "2P", "C/2012 X1", "C/2020 F3" }));
}

TEST_F(Downloads, RecentObservationsTimeoutKeepsTheFile)
{
    work.write("config-files/comet-cobs.txt", "2P,2013/01/04.10,9.5\n");
    server.serveSlow(kListPath, cobsPage(3), 2500);
    EXPECT_FALSE(updatecobs(QDateTime(QDate(2024, 3, 5), QTime(10, 0))));
    EXPECT_EQ(work.read("config-files/comet-cobs.txt"), "2P,2013/01/04.10,9.5\n");
    // This download also reports a time-out in a dialog, unlike an error status.
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages[0].title, QStringLiteral("Connection timed out"));
}

TEST(RecentObservations, MissingFileHasNoComets)
{
    TempWorkDir work;
    EXPECT_TRUE(loadcobsfilecom().isEmpty());
}

TEST(MpcPage, RowsOfTheRecordedPage)
{
    const MpcScan scan = ScanMpcPage(QString::fromUtf8(dataFile("mpc_show_object_2P.html")));
    EXPECT_TRUE(scan.error.isEmpty());
    ASSERT_EQ(scan.rows.size(), 11); // 12 rows, one without "T" or "N"
    EXPECT_EQ(scan.rows[0].date, QStringLiteral("2024/08/16.00000"));
    // The letter after the magnitude sets the kind: "21.2 T" gives 21.2 and mpct, while "N" gives
    // mpcn.
    EXPECT_EQ(scan.rows[0].kind, QStringLiteral("mpct"));
    EXPECT_DOUBLE_EQ(scan.rows[0].mag, 21.2);
    // Code and name come from one cell, divided at the dash: "568 &ndash; Maunakea".
    EXPECT_EQ(scan.rows[0].code, QStringLiteral("568"));
    EXPECT_EQ(scan.rows[0].name, QStringLiteral("Maunakea"));
    EXPECT_EQ(scan.rows[1].name, QStringLiteral("ATLAS-HKO, Haleakala"));
    EXPECT_EQ(scan.rows[2].date, QStringLiteral("2024/08/19.23757")); // 18 August had no magnitude
    EXPECT_EQ(scan.rows[4].kind, QStringLiteral("mpcn"));
}

TEST(MpcPage, ErrorsEndTheScanKeepingEarlierRows)
{
    const QString page = QString::fromUtf8(dataFile("mpc_show_object_2P.html"));
    // Each page breaks the scan at a different place, and rows finished before it stay. ">bright
    // T<" still has its "T", so it passes as a magnitude cell and fails only as a number, in the
    // first row. The cut page ends just before the second row's magnitude and leaves one row.
    const struct {
        const char* name;
        QString page;
        int rows;
    } cases[] = {
        { "observatory_without_dash",
            QString(page).replace("Q62 &ndash; iTelescope", "Q62 iTelescope"), 2 },
        { "magnitude_not_a_number", QString(page).replace(">21.2 T<", ">bright T<"), 0 },
        { "page_without_rows", QStringLiteral("<html><td>nothing</td></html>"), 0 },
        { "cut_inside_a_row", page.left(page.indexOf("21.1 T")), 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MpcScan scan = ScanMpcPage(c.page);
        EXPECT_EQ(scan.rows.size(), c.rows);
    }
    // This relies on the case without a dash being first in the table. For the other cases only
    // the number of rows is checked.
    EXPECT_FALSE(ScanMpcPage(cases[0].page).error.isEmpty());
}

class MpcDownload : public Downloads {
protected:
    void SetUp() override
    {
        // The base SetUp must be called explicitly, or the downloads would not be pointed at the
        // fake server. LoadComet runs last, when both files are in the working folder.
        Downloads::SetUp();
        work.write("config-files/CometData.dat", dataFile("CometData_2P.dat"));
        work.write("config-files/Elements.txt", dataFile("Elements.txt"));
        encke.LoadComet("2P");
    }
    comet encke;
};

TEST_F(MpcDownload, RecordsAndReturnYears)
{
    // The years 2023 and 2027 expected below rest on two sets of elements, so the test stops here
    // if they were not loaded.
    ASSERT_EQ(encke.elements.size(), 2);
    server.serve(kObjectPath, dataFile("mpc_show_object_2P.html"));
    const MpcObservations got = loadmpccomet("2P", encke);
    EXPECT_EQ(
        server.requests(), QStringList { "/db_search/show_object?utf8=%E2%9C%93&object_id=2P" });
    EXPECT_EQ(got.years, (QStringList { "2023", "2027" }));
    ASSERT_EQ(got.lines.size(), 11);
    // The day is written with two decimals, 16.00000 as 16.00, and values that the page does not
    // give are written as 0.0. The observatory name follows 50 blanks and a semicolon.
    EXPECT_EQ(got.lines[0],
        QStringLiteral("  2        2024 08 16.00 ") + QStringLiteral("   21.2    ")
            + QStringLiteral(" 0.0        ") + QStringLiteral("  0.0      ")
            + QStringLiteral("         MPC Tx 568  ") + QString(50, u' ')
            + QStringLiteral(";Maunakea"));
    icqcode nuclear;
    // Row 4 of the page is a nuclear magnitude. Decoding its record shows that the kind survives
    // being written as text.
    ASSERT_TRUE(nuclear.decode_icq(got.lines[4]));
    EXPECT_EQ(nuclear.otype, QStringLiteral("mpcn"));
    // MPC lines come without a line break, COBS lines with one. MergeObservations takes both
    // forms.
    for (const QString& line : got.lines)
        EXPECT_FALSE(line.contains(u'\n'));
}

// A row whose magnitude cell holds neither "T" nor "N" (here near the 2027
// return) adds no record and no perihelion year.
TEST_F(MpcDownload, RowWithoutMagnitudeAddsNoYear)
{
    auto row = [](const char* date, const char* mag, const char* observatory) {
        return QByteArray("<tr>\n<td class=\"ff\">") + date + "</td>\n"
            + "<td class=\"ff\">21 57 13.1</td>\n<td class=\"ff\">-15 07 25</td>\n"
            + "<td class=\"ff rj\">" + mag + "</td>\n<td>" + observatory + "</td>\n"
            + "<td>MPEC 2027-B01</td>\n</tr>\n";
    };
    // "9.8 V" has a number but the wrong letter, and the second row has no magnitude at all. Both
    // are dated 2027, so taking either would add that year. Only the row of August 2024 counts,
    // and it belongs to the 2023 return.
    server.serve(kObjectPath,
        "<table>\n" + row("2027 01 20.51234", "9.8 V", "568 &ndash; Maunakea")
            + row("2027 01 21.00000", "", "J95 &ndash; Great Shefford")
            + row("2024 08 16.00000", "21.2 T", "T05 &ndash; ATLAS-HKO, Haleakala") + "</table>\n");
    const MpcObservations got = loadmpccomet("2P", encke);
    EXPECT_EQ(got.years, QStringList { "2023" });
    ASSERT_EQ(got.lines.size(), 1);
    EXPECT_TRUE(got.lines[0].startsWith(QStringLiteral("  2        2024 08 16.00 ")));
    EXPECT_TRUE(got.lines[0].endsWith(QStringLiteral("MPC Tx T05  ") + QString(50, u' ')
        + QStringLiteral(";ATLAS-HKO, Haleakala")));
}

TEST_F(MpcDownload, DesignationEncodedForTheObjectPage)
{
    server.serve(kObjectPath, "<html></html>");
    EXPECT_TRUE(loadmpccomet("C/2012 X1", encke).lines.isEmpty());
    loadmpccomet("C/2012 X1&x=1", encke);
    // The MPC query is encoded differently from the COBS one: a blank becomes "+" and the slash
    // %2F, where COBS gets %20 and a plain slash.
    EXPECT_EQ(server.requests(),
        (QStringList { "/db_search/show_object?utf8=%E2%9C%93&object_id=C%2F2012+X1",
            "/db_search/show_object?utf8=%E2%9C%93&object_id=C%2F2012+X1%26x%3D1" }));
}

TEST_F(MpcDownload, TimeoutAndErrorStatus)
{
    server.serveSlow(kObjectPath, dataFile("mpc_show_object_2P.html"), 2500);
    EXPECT_TRUE(loadmpccomet("2P", encke).lines.isEmpty());
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(
        shown.messages[0].message, QStringLiteral("Connection timed out to ") + server.baseUrl());
    // The error answer holds the complete page, yet it gives no lines. The message count stays at
    // one because an error status opens no dialog.
    server.serveStatus(kObjectPath, 502, dataFile("mpc_show_object_2P.html"));
    EXPECT_TRUE(loadmpccomet("2P", encke).lines.isEmpty());
    EXPECT_EQ(shown.messages.size(), 1);
}

} // namespace
