/*
 * Answers HTTP requests on the loopback address from routes set by a test, and writes the services
 * file that sends the code under test there. The shorthands fill in a FakeAnswer and store it; a
 * new connection is read until its request head is complete, then its target is recorded, matched
 * to an answer and sent at once or from a timer. Signals and timers drive all of it, so an event
 * loop must run on the test's thread before any answer can go out, and a route must be set before
 * the request that needs it arrives.
 */
#include "support/fakeserver.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// A status without a case still gets a usable status line: 418 goes out as "HTTP/1.1 418 Status".
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 301:
        return "Moved Permanently";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    case 503:
        return "Service Unavailable";
    default:
        return "Status";
    }
}

} // namespace

FakeServer::FakeServer()
{
    connect(&server_, &QTcpServer::newConnection, this, &FakeServer::onNewConnection);
    // Port 0 lets the system pick a free port, so tests running side by side do not collide. The
    // real number is known only after this call, so port() and baseUrl() depend on it.
    const bool listening = server_.listen(QHostAddress::LocalHost, 0);
    EXPECT_TRUE(listening) << "fake server could not listen: "
                           << server_.errorString().toStdString();
}

FakeServer::~FakeServer() = default;

quint16 FakeServer::port() const
{
    return server_.serverPort();
}

QString FakeServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void FakeServer::setAnswer(const QString& path, const FakeAnswer& answer)
{
    answers_.insert(path, answer);
}

void FakeServer::setAnswer(const QString& path, const QString& query, const FakeAnswer& answer)
{
    answers_.insert(path + u'?' + query, answer);
}

void FakeServer::setHandler(
    const QString& path, std::function<FakeAnswer(const QString& query)> handler)
{
    handlers_.insert(path, std::move(handler));
}

void FakeServer::serve(const QString& path, const QByteArray& body, int status)
{
    FakeAnswer answer;
    answer.status = status;
    answer.body = body;
    setAnswer(path, answer);
}

void FakeServer::serve(
    const QString& path, const QString& query, const QByteArray& body, int status)
{
    FakeAnswer answer;
    answer.status = status;
    answer.body = body;
    setAnswer(path, query, answer);
}

void FakeServer::serveFile(const QString& path, const QString& filePath)
{
    QFile file(filePath);
    const bool opened = file.open(QIODevice::ReadOnly);
    if (!opened)
        ADD_FAILURE() << "cannot read recorded answer " << filePath.toStdString();
    // A file that could not be opened still gets its route, so the request is answered with status
    // 200 and an empty body, not with 404.
    serve(path, opened ? file.readAll() : QByteArray());
}

void FakeServer::serveStatus(const QString& path, int status, const QByteArray& body)
{
    serve(path, body, status);
}

void FakeServer::serveSlow(const QString& path, const QByteArray& body, int delayMs)
{
    FakeAnswer answer;
    answer.body = body;
    answer.delayMs = delayMs;
    setAnswer(path, answer);
}

void FakeServer::serveClose(const QString& path)
{
    FakeAnswer answer;
    answer.close = true;
    setAnswer(path, answer);
}

void FakeServer::serveTruncated(const QString& path, const QByteArray& body, int sentBytes)
{
    FakeAnswer answer;
    answer.body = body;
    answer.truncateAt = sentBytes;
    setAnswer(path, answer);
}

void FakeServer::onNewConnection()
{
    // One newConnection signal may stand for several waiting connections, so the queue is drained
    // until it returns null.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // The socket arrives as a child of server_. As a child of this object it lives until its
        // disconnect deletes it, or at the latest until this object goes.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

void FakeServer::onReadyRead(QTcpSocket* socket)
{
    // One request a connection: the answer closes it. The request is
    // complete with its empty line (GET requests carry no body).
    QByteArray buffer = socket->property("olvekBuffer").toByteArray() + socket->readAll();
    // A request head may come in pieces, such as "GET /a HT" and then the rest. The bytes so far
    // stay with their socket, so connections open at the same time do not mix.
    socket->setProperty("olvekBuffer", buffer);
    if (socket->property("olvekAnswered").toBool() || !buffer.contains("\r\n\r\n"))
        return;
    // Set before the answer is chosen: bytes that arrive while a delayed answer is waiting must
    // not list the target again or start a second answer.
    socket->setProperty("olvekAnswered", true);

    const QByteArray requestLine = buffer.left(buffer.indexOf("\r\n"));
    const QList<QByteArray> parts = requestLine.split(' ');
    const QString target = parts.size() >= 2 ? QString::fromLatin1(parts.at(1)) : QString();
    requests_.append(target);
    // The first question mark splits the target: "/a?x=1&y=2" gives path "/a" and query "x=1&y=2".
    // Nothing is decoded, so routes must use the encoded form.
    const qsizetype mark = target.indexOf(u'?');
    const QString path = mark < 0 ? target : target.left(mark);
    const QString query = mark < 0 ? QString() : target.mid(mark + 1);

    const FakeAnswer answer = answerFor(path, query);
    if (answer.delayMs > 0) {
        // The client may hang up before the delay ends, and the socket then deletes itself. The
        // guarded pointer turns null in that case, and the state check covers a socket that is
        // closed but not yet deleted.
        QPointer<QTcpSocket> guarded(socket);
        QTimer::singleShot(answer.delayMs, this, [guarded, answer] {
            if (guarded && guarded->state() == QAbstractSocket::ConnectedState)
                send(guarded, answer);
        });
        return;
    }
    send(socket, answer);
}

FakeAnswer FakeServer::answerFor(const QString& path, const QString& query) const
{
    if (const auto handler = handlers_.constFind(path); handler != handlers_.constEnd())
        return (*handler)(query);
    // A request without a query is looked up as "/a?" first, so a route given with an empty query
    // matches it too.
    if (const auto exact = answers_.constFind(path + u'?' + query); exact != answers_.constEnd())
        return *exact;
    if (const auto any = answers_.constFind(path); any != answers_.constEnd())
        return *any;
    FakeAnswer missing;
    missing.status = 404;
    missing.body = "Not Found";
    return missing;
}

void FakeServer::send(QTcpSocket* socket, const FakeAnswer& answer)
{
    if (answer.close) {
        socket->abort();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(answer.status) + ' '
        + reasonPhrase(answer.status) + "\r\n";
    head += "Content-Type: " + answer.contentType + "\r\n";
    // The length is that of the whole body even when less is sent: with 100 bytes and truncateAt
    // 40, the client is told 100, receives 40 and sees the transfer break off.
    head += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    if (!answer.location.isEmpty())
        head += "Location: " + answer.location + "\r\n";
    head += "Connection: close\r\n\r\n";
    const QByteArray body
        = answer.truncateAt >= 0 ? answer.body.left(answer.truncateAt) : answer.body;
    socket->write(head + body);
    socket->flush();
    // Unlike abort(), this closes only after the written bytes have gone out; the disconnect then
    // deletes the socket.
    socket->disconnectFromHost();
}

void PointServicesAt(const QString& baseUrl, int timeoutSeconds)
{
    // The path is relative, so the file lands in the current directory of the test process.
    QDir().mkpath(QStringLiteral("config-files"));
    QFile file(QStringLiteral("config-files/services.dat"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write config-files/services.dat";
        return;
    }
    const QByteArray base = baseUrl.toUtf8();
    file.write("mpc=" + base + "\ncobs=" + base + "\nvizier=" + base + "\ndata=" + base
        + "\ntimeout=" + QByteArray::number(timeoutSeconds) + '\n');
}

void PointServicesAt(const FakeServer& server, int timeoutSeconds)
{
    PointServicesAt(server.baseUrl(), timeoutSeconds);
}

void PointServicesAtNothing(int timeoutSeconds)
{
    // Bind a port and let it go again: nothing listens there afterwards.
    quint16 port = 0;
    {
        QTcpServer probe;
        if (probe.listen(QHostAddress::LocalHost, 0))
            port = probe.serverPort();
    }
    // If no port could be bound above, port 9 is used.
    PointServicesAt(QStringLiteral("http://127.0.0.1:%1").arg(port ? port : 9), timeoutSeconds);
}
