// The fake services of the tests choose answers by path and query and record
// every request target as sent.
#include "common/http.h"
#include "common/services.h"
#include "support/fakeserver.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <gtest/gtest.h>

namespace {

// Checks the in-process server by asking it through HttpGet, the same client the HTTP tests use.
// The helper joins a target to the base address and hands back the body whatever the status, so
// the "Not Found" text of an unknown path compares like a normal answer. A second test reads the
// services file back through LoadServices to see that the addresses and the time limit arrive
// there.
QByteArray get(const FakeServer& server, const QString& target)
{
    return HttpGet(QUrl(server.baseUrl() + target), "Test service").body;
}

TEST(FakeServer, ChoosesTheAnswerByPathAndQuery)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    PointServicesAt(server);
    server.serve("/api/obs_list.api", "any page");
    // An answer with a query wins over the one for the bare path. Without page=2 the query no
    // longer matches, so that request falls back to "any page".
    server.serve("/api/obs_list.api", "format=icq&des=12P&page=2", "page two");
    server.setHandler("/viz-bin/asu-txt", [](const QString& query) {
        FakeAnswer answer;
        answer.body = "query was " + query.toUtf8();
        return answer;
    });

    const struct {
        const char* target;
        QByteArray body;
    } rows[] = {
        { "/api/obs_list.api?format=icq&des=12P&page=2", "page two" },
        { "/api/obs_list.api?format=icq&des=12P", "any page" },
        { "/api/obs_list.api", "any page" },
        { "/viz-bin/asu-txt?-source=II/336/apass9&-c=10.0,0.25",
            "query was "
            "-source=II/336/"
            "apass9&-c=10.0,0.25" },
        { "/unknown", "Not Found" },
    };
    QStringList targets;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.target);
        EXPECT_EQ(get(server, row.target), row.body);
        targets << row.target;
    }
    EXPECT_EQ(server.requests(), targets);
    server.clearRequests();
    EXPECT_EQ(server.requestCount(), 0);
}

TEST(FakeServer, PointsTheServicesFileAtItself)
{
    TempWorkDir work;
    FakeServer server;
    PointServicesAt(server, 3);
    const Services s = LoadServices();
    for (const QString& base : { s.mpc, s.cobs, s.vizier, s.data }) {
        SCOPED_TRACE(base.toStdString());
        EXPECT_EQ(base, server.baseUrl());
    }
    EXPECT_EQ(s.timeoutSeconds, 3);
}

} // namespace
