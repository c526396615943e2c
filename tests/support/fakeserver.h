// A fake of the outside web services for tests: a small HTTP/1.1 server on
// 127.0.0.1 inside the test process. It runs on the test's thread; the HTTP
// client's local event loop gives it the time to answer, so no extra thread
// is needed.
//
// Usage:
//     TempWorkDir work;                    // ./config-files/ of the test
//     ScriptedDialogs shown;               // records dialogs and progress
//     FakeServer server;
//     server.serveFile("/iau/Ephemerides/Comets/Soft00Cmt.txt",
//                      testData("services/Soft00Cmt.txt"));
//     server.serve("/api/obs_list.api", "page=2&des=12P", pageTwoBody);
//     server.serveStatus("/data/CometData.dat", 404);
//     server.setHandler("/api/obs_list.api", [&](const QString& query) {
//         FakeAnswer a;                    // computed per request (paging)
//         a.body = query.endsWith("&page=2") ? pageTwo : QByteArray();
//         return a;
//     });
//     PointServicesAt(server);             // writes ./config-files/services.dat
//     ... code under test ...
//     EXPECT_EQ(server.requests(), QStringList{"/api/obs_list.api?des=12P&page=1"});
//
// A route is chosen by the request's path and query: a route given with the
// exact query (as sent, percent-encoded) wins over a route given for the path
// alone; a request without a route gets 404. requests() lists every request
// target exactly as received ("/path?query", percent-encoding kept), so
// tests can assert the exact URL a download asked for. Note: Qt's network
// stack sends a request once more when the connection closes without any
// answer (serveClose), so such a target may be listed twice.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <functional>

class QTcpSocket;

struct FakeAnswer {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "text/plain; charset=utf-8";
    int delayMs = 0; // wait this long before answering (a slow server)
    bool close = false; // close the connection without any answer
    int truncateAt = -1; // >= 0: announce the whole body but send only this
                         // many bytes, then close (a broken transfer)
    QByteArray location; // non-empty: a "Location" header (redirects)
};

class FakeServer : public QObject {
public:
    FakeServer();
    ~FakeServer() override;

    quint16 port() const;
    // "http://127.0.0.1:<port>", the base address to give the services file.
    QString baseUrl() const;

    // Routes. `query` is matched exactly against the request's query text.
    void setAnswer(const QString& path, const FakeAnswer& answer);
    void setAnswer(const QString& path, const QString& query, const FakeAnswer& answer);
    // Computes the answer for every request to `path` (any query); wins over
    // fixed answers for that path. `query` is the raw query text.
    void setHandler(const QString& path, std::function<FakeAnswer(const QString& query)> handler);

    // Shorthands for setAnswer.
    void serve(const QString& path, const QByteArray& body, int status = 200);
    void serve(const QString& path, const QString& query, const QByteArray& body, int status = 200);
    // The content of a file (for example testData("services/...")); a file
    // that cannot be read fails the current test.
    void serveFile(const QString& path, const QString& filePath);
    void serveStatus(const QString& path, int status, const QByteArray& body = "Not Found");
    void serveSlow(const QString& path, const QByteArray& body, int delayMs);
    void serveClose(const QString& path);
    void serveTruncated(const QString& path, const QByteArray& body, int sentBytes);

    // Every request target received, in order ("/path" or "/path?query").
    QStringList requests() const { return requests_; }
    int requestCount() const { return requests_.size(); }
    void clearRequests() { requests_.clear(); }

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    FakeAnswer answerFor(const QString& path, const QString& query) const;
    static void send(QTcpSocket* socket, const FakeAnswer& answer);

    QTcpServer server_;
    QHash<QString, FakeAnswer> answers_; // key: path, or path + '?' + query
    QHash<QString, std::function<FakeAnswer(const QString&)>> handlers_;
    QStringList requests_;
};

// Writes ./config-files/services.dat pointing every service (MPC, COBS,
// VizieR, data server) at `server`, with the given time-out in seconds.
void PointServicesAt(const FakeServer& server, int timeoutSeconds = 5);
// Writes ./config-files/services.dat pointing every service at a local port
// where nothing listens: every request fails at once with a network error.
void PointServicesAtNothing(int timeoutSeconds = 5);
// Writes ./config-files/services.dat with one base address for every service.
void PointServicesAt(const QString& baseUrl, int timeoutSeconds);
