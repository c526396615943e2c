/*
 * Makes a blocking call out of Qt's asynchronous request: a local event loop runs until the reply
 * finishes, and the outcome is folded into one HttpReply. Addresses that cannot work are turned
 * away before any network object exists. While the loop runs, the silence timer and the redirect
 * check may abort the reply, each leaving a flag that names the cause. Those flags are judged
 * before Qt's own error, which after an abort says only that the operation was cancelled.
 */
#include "common/http.h"

#include "common/dialogs.h"
#include "common/services.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QTimer>
#include <cstdio>

namespace {

bool isHttpScheme(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"https" || scheme == u"http";
}

// A redirect is followed only to an HTTPS address or within the origin of
// the request (same scheme, host and port).
bool redirectAllowed(const QUrl& from, const QUrl& to)
{
    if (to.scheme().compare(u"https", Qt::CaseInsensitive) == 0)
        return true;
    return to.scheme().compare(from.scheme(), Qt::CaseInsensitive) == 0
        && to.host().compare(from.host(), Qt::CaseInsensitive) == 0
        && to.port(from.scheme() == u"https" ? 443 : 80)
        == from.port(from.scheme() == u"https" ? 443 : 80);
}

// Ends the progress indication however the request ends.
struct ProgressScope {
    explicit ProgressScope(const QString& label) { dialogs().progressBegin(label); }
    ~ProgressScope() { dialogs().progressEnd(); }
    // A copy would call progressEnd() twice for one progressBegin().
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
};

} // namespace

HttpReply HttpGet(const QUrl& url, const QString& service, int timeoutSeconds)
{
    HttpReply result;
    // Printed before the checks, so refused addresses appear too.
    std::printf("URL request %s\n", url.toString(QUrl::FullyEncoded).toUtf8().constData());
    std::fflush(stdout);

    if (!url.isValid() || !isHttpScheme(url) || url.host().isEmpty()) {
        result.error = HttpReply::Error::Network;
        result.errorText = QStringLiteral("Invalid address");
        return result;
    }
    // Names under the reserved ".invalid" domain never resolve: such an
    // address stands for a service without a configured server, so no
    // lookup is made (and none can run into a time-out).
    if (url.host().endsWith(u".invalid", Qt::CaseInsensitive)) {
        result.error = HttpReply::Error::Network;
        result.errorText = QStringLiteral("No server configured");
        return result;
    }
    if (timeoutSeconds <= 0)
        timeoutSeconds = LoadServices().timeoutSeconds;

    QNetworkRequest request(url);
    // With this policy Qt holds each redirect until redirectAllowed() is emitted, which gives the
    // handler below its say.
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setHeader(QNetworkRequest::UserAgentHeader, QByteArrayLiteral("OLVEK"));
    if (url.scheme().compare(u"https", Qt::CaseInsensitive) == 0) {
        // Certificates and host names are always verified; SSL errors are
        // never ignored.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
        request.setSslConfiguration(ssl);
    }

    // Declared before the manager and so destroyed after it: the indication ends once the network
    // objects are gone.
    ProgressScope progress(service);
    QNetworkAccessManager manager;
    // The reply is a child of the manager and is freed with it on return.
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QTimer silence; // time without any data from the server
    silence.setSingleShot(true);
    silence.setInterval(timeoutSeconds * 1000);
    bool timedOut = false;
    bool redirectRefused = false;

    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Each sign of progress restarts the timer. With 30 seconds, a body arriving in pieces every
    // 10 seconds may take minutes, while 30 seconds of silence abort it.
    QObject::connect(
        reply, &QNetworkReply::downloadProgress, &silence, [&silence] { silence.start(); });
    // Every hop is compared with the address first asked for, not with the hop before it.
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&, reply](const QUrl& target) {
        if (redirectAllowed(url, target)) {
            emit reply->redirectAllowed();
        } else {
            redirectRefused = true;
            reply->abort();
        }
    });
    QObject::connect(&silence, &QTimer::timeout, reply, [&timedOut, reply] {
        timedOut = true;
        reply->abort();
    });
    silence.start();
    // A reply already finished may not signal again, and the loop would then wait for ever. User
    // input is held back so that no click starts other work during the request.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    silence.stop();

    // Without a response the attribute is empty and the status becomes 0.
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->isOpen())
        result.body = reply->readAll();
    const QNetworkReply::NetworkError error = reply->error();
    const bool statusOk = result.status >= 200 && result.status < 300;
    if (timedOut || error == QNetworkReply::TimeoutError) {
        result.error = HttpReply::Error::Timeout;
        result.errorText = QStringLiteral("Connection timed out");
        result.body.clear();
    } else if (redirectRefused) {
        result.error = HttpReply::Error::Network;
        result.errorText = QStringLiteral("Redirect refused");
        result.body.clear();
    } else if (result.status != 0 && !statusOk) {
        // Tested before the general error because Qt also reports an error for a status such as
        // 404. The body stays, since it may hold the server's explanation.
        result.error = HttpReply::Error::Status;
        result.errorText = QStringLiteral("HTTP status %1").arg(result.status);
    } else if (error != QNetworkReply::NoError || !statusOk) {
        // Includes a transfer broken off before the announced length.
        result.error = HttpReply::Error::Network;
        // A 200 answer cut off midway ends here too, and its partial body is dropped.
        result.errorText = reply->errorString();
        result.body.clear();
    }
    return result;
}

bool ReportTimeout(const HttpReply& reply, const QString& baseAddress)
{
    if (!IsTimeout(reply))
        return false;
    InfoDialog(1, QStringLiteral("Connection timed out"),
        QStringLiteral("Connection timed out to ") + baseAddress);
    return true;
}
