// The program's HTTP client: blocking GET requests over HTTP and HTTPS, one at
// a time, with certificates and host names verified and a time-out from the
// services file. While a request runs, a modal progress indication naming the
// service is shown through the dialog seam. Each request writes
// "URL request " + address to the console.
//
// The time-out counts the time without any data from the server, so a long
// list on a slow line is not cut off. Redirects are followed only to an HTTPS
// address or within the request's own origin. Addresses that are not http or
// https, and hosts under the reserved ".invalid" domain (a service without a
// configured server), fail at once with Error::Network and no request.
#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

struct HttpReply {
    enum class Error {
        None, // a complete 2xx answer
        Network, // connection refused, reset, DNS failure, TLS failure
        Timeout, // no complete answer within the time-out
        Status, // the server answered with a non-2xx status
    };
    Error error = Error::None;
    int status = 0; // HTTP status, 0 when none arrived
    QByteArray body; // the whole body (also for an error status)
    QString errorText; // readable reason for an error
    bool ok() const { return error == Error::None; }
};

// GET `url`, waiting for the whole body. `service` names the service in the
// progress indication. A time-out of 0 or less takes the services file's.
HttpReply HttpGet(const QUrl& url, const QString& service, int timeoutSeconds = 0);

// True when `reply` failed because the server did not answer in time.
inline bool IsTimeout(const HttpReply& reply)
{
    return reply.error == HttpReply::Error::Timeout;
}

// The one report of a network failure: when `reply` timed out, shows the
// critical message "Connection timed out" / "Connection timed out to " +
// `baseAddress` and returns true; any other outcome shows nothing.
bool ReportTimeout(const HttpReply& reply, const QString& baseAddress);
