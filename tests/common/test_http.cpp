// The HTTP client against the in-process fake services.
#include "common/http.h"
#include "common/services.h"
#include "support/fakeserver.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Sends HttpGet to a local FakeServer and checks the HttpReply that comes back: error class,
// status, body and error text. The services file is written inside a temporary work folder before
// the request, so address and time limit come from the test. Failures are returned as values, and
// ScriptedDialogs records that no message was shown for them. Showing one is a separate step,
// ReportTimeout, which is tested on replies built by hand.
QUrl at(const FakeServer& server, const QString& target)
{
    return QUrl(server.baseUrl() + target);
}

TEST(HttpGet, ReturnsTheWholeBodyOfASuccessfulAnswer)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    PointServicesAt(server);
    // Comes to 53890 bytes. The line numbers make a lost, doubled or swapped piece show up, and
    // the \r\n ends show that line ends are not converted.
    QByteArray body;
    for (int i = 0; i < 5000; ++i)
        body += "line " + QByteArray::number(i) + "\r\n";
    server.serve("/data/CometData.dat", body);

    const HttpReply reply = HttpGet(at(server, "/data/CometData.dat"), "Data server");

    EXPECT_TRUE(reply.ok());
    EXPECT_EQ(reply.error, HttpReply::Error::None);
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, body);
    EXPECT_EQ(server.requests(), QStringList { "/data/CometData.dat" });
    EXPECT_TRUE(shown.messages.isEmpty());
}

// One way to fail: arrange prepares the server for /x, and the fields after it are what the reply
// must then hold.
struct FailureCase {
    const char* name;
    std::function<void(FakeServer&)> arrange;
    HttpReply::Error error;
    // Zero when the failure came before any status line; a body cut short or a refused redirect
    // keeps the status already received.
    int status;
    QByteArray body;
};

class HttpFailure : public ::testing::TestWithParam<FailureCase> { };

TEST_P(HttpFailure, IsClassifiedAndShowsNothing)
{
    const FailureCase& c = GetParam();
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    // A limit of one second, so the answer held back for 2500 ms runs into it while the test stays
    // short.
    PointServicesAt(server, 1);
    c.arrange(server);

    const HttpReply reply = HttpGet(at(server, "/x"), "Test service");

    EXPECT_FALSE(reply.ok());
    EXPECT_EQ(reply.error, c.error);
    EXPECT_EQ(reply.status, c.status);
    EXPECT_EQ(reply.body, c.body);
    EXPECT_FALSE(reply.errorText.isEmpty());
    // Error class, IsTimeout and the wording have to agree in both directions: set for a time-out,
    // absent for every other failure.
    EXPECT_EQ(IsTimeout(reply), c.error == HttpReply::Error::Timeout);
    EXPECT_EQ(
        reply.errorText.contains("Connection timed out"), c.error == HttpReply::Error::Timeout);
    EXPECT_TRUE(shown.messages.isEmpty());
}

// An error status keeps the page that came with it, including the 404 for a path with no route.
// Broken connections and time-outs give an empty body, so a caller cannot take part of a file for
// the whole.
INSTANTIATE_TEST_SUITE_P(Answers, HttpFailure,
    ::testing::Values(
        FailureCase { "NotFound", [](FakeServer& s) { s.serveStatus("/x", 404, "no such page"); },
            HttpReply::Error::Status, 404, "no such page" },
        FailureCase { "ServerError", [](FakeServer& s) { s.serveStatus("/x", 500, "oops"); },
            HttpReply::Error::Status, 500, "oops" },
        FailureCase { "NoRoute", [](FakeServer&) {}, HttpReply::Error::Status, 404, "Not Found" },
        FailureCase { "ClosedWithoutAnswer", [](FakeServer& s) { s.serveClose("/x"); },
            HttpReply::Error::Network, 0, {} },
        FailureCase { "TruncatedBody",
            [](FakeServer& s) { s.serveTruncated("/x", QByteArray(60000, 'a'), 1000); },
            HttpReply::Error::Network, 200, {} },
        FailureCase { "SlowerThanTheTimeOut",
            [](FakeServer& s) { s.serveSlow("/x", "late", 2500); }, HttpReply::Error::Timeout, 0,
            {} },
        FailureCase { "RedirectToAnotherPlainOrigin",
            [](FakeServer& s) {
                // The host name localhost counts as another origin although the port is the
                // server's own. As /y does have an answer, the Network error with status 302 shows
                // that the redirect was refused, not that its target was missing.
                FakeAnswer moved;
                moved.status = 302;
                moved.location = QStringLiteral("http://localhost:%1/y").arg(s.port()).toUtf8();
                s.setAnswer("/x", moved);
                s.serve("/y", "elsewhere");
            },
            HttpReply::Error::Network, 302, {} }),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return info.param.name; });

TEST(HttpGet, NothingListeningIsANetworkError)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    PointServicesAtNothing(1);
    // Loaded after the call above, which sets the addresses this test needs.
    const Services services = LoadServices();

    const HttpReply reply = HttpGet(QUrl(services.mpc + "/iau/x.txt"), "MPC");

    EXPECT_EQ(reply.error, HttpReply::Error::Network);
    EXPECT_EQ(reply.status, 0);
    EXPECT_TRUE(shown.messages.isEmpty());
}

TEST(HttpGet, FollowsARedirectWithinTheSameOrigin)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    PointServicesAt(server);
    FakeAnswer moved;
    moved.status = 301;
    // A location without scheme and host is resolved against the address of the request, so it
    // stays on the same origin and is followed.
    moved.location = "/new/place.txt";
    server.setAnswer("/old.txt", moved);
    server.serve("/new/place.txt", "moved content");

    const HttpReply reply = HttpGet(at(server, "/old.txt"), "Test service");

    EXPECT_TRUE(reply.ok());
    EXPECT_EQ(reply.body, "moved content");
    EXPECT_EQ(server.requests(), (QStringList { "/old.txt", "/new/place.txt" }));
}

TEST(HttpGet, SendsTheAddressUnchangedAndWritesItToTheConsole)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    PointServicesAt(server);
    server.serve("/api/obs_list.api", "format=icq&des=C%2F2020%20F3&from_date=&to_date=", "ok");
    // The escapes and the empty parameters must arrive as written. Decoding %2F to a slash on the
    // way would send a different target from the one the caller built.
    const QString target = "/api/obs_list.api?format=icq&des=C%2F2020%20F3&from_date=&to_date=";

    // Captured around the one call, so the comparison below covers the whole of what HttpGet
    // prints: a single line with the address still encoded.
    testing::internal::CaptureStdout();
    const HttpReply reply = HttpGet(at(server, target), "COBS");
    const std::string console = testing::internal::GetCapturedStdout();

    EXPECT_TRUE(reply.ok());
    EXPECT_EQ(reply.body, "ok");
    EXPECT_EQ(server.requests(), QStringList { target });
    EXPECT_EQ(console, ("URL request " + server.baseUrl() + target + "\n").toStdString());
    EXPECT_EQ(shown.progressLabels, QStringList { "COBS" });
}

TEST(HttpGet, RefusesAddressesThatAreNotHttpOrHaveNoServer)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    // A local file, a scheme other than HTTP, a text with neither scheme nor host, and an HTTPS
    // host under the reserved .invalid domain, which does not resolve.
    for (const char* address : { "file:///etc/passwd", "ftp://example.org/x", "no address",
             "https://data.olvek.invalid/data/CometData.dat" }) {
        SCOPED_TRACE(address);
        const HttpReply reply = HttpGet(QUrl(address), "Test service");
        EXPECT_EQ(reply.error, HttpReply::Error::Network);
        EXPECT_TRUE(reply.body.isEmpty());
    }
    EXPECT_TRUE(shown.messages.isEmpty());
}

TEST(ReportTimeout, ShowsTheCriticalMessageOnlyForATimeOut)
{
    ScriptedDialogs shown;
    HttpReply timedOut;
    timedOut.error = HttpReply::Error::Timeout;
    HttpReply status;
    status.error = HttpReply::Error::Status;
    status.status = 404;

    // The status error goes first, so the single message counted afterwards can only come from the
    // time-out.
    EXPECT_FALSE(ReportTimeout(status, "https://cobs.si"));
    EXPECT_TRUE(shown.messages.isEmpty());
    EXPECT_TRUE(ReportTimeout(timedOut, "https://cobs.si"));
    // ASSERT rather than EXPECT, because the lines below read element 0 and must not run on an
    // empty list.
    ASSERT_EQ(shown.messages.size(), 1);
    EXPECT_EQ(shown.messages[0].type, 1);
    EXPECT_EQ(shown.messages[0].title, "Connection timed out");
    EXPECT_EQ(shown.messages[0].message, "Connection timed out to https://cobs.si");
}

} // namespace
