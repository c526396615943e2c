// A request to an outside service that did not bring its answer, typed by
// the HTTP client's error, and how the user is told of it: one sentence
// naming the service and the reason, in a message box for a request the user
// started (ReportFailure) or in a status-bar notice for a refresh running in
// the background (Dialogs::notice).
#pragma once

#include "common/http.h"

#include <QString>

struct ServiceFailure {
    enum class Kind {
        None, // the answer arrived
        Network, // not reached: refused, host not found, TLS failure, no server
        Timeout, // no answer within the time-out
        Status, // the server answered with an error status
        InvalidData, // an answer arrived but is not what was asked for
    };
    Kind kind = Kind::None;
    QString service; // the service's name: "COBS", "VizieR", "Minor Planet Center"
    QString address; // its base address (scheme and host)
    QString reason; // the HTTP client's error text, or what was wrong with the answer
    bool failed() const { return kind != Kind::None; }
};

// The failure of `reply` (Kind::None for a complete answer).
ServiceFailure FailureOf(const HttpReply& reply, const QString& service, const QString& address);
// An answer that arrived but is not usable; `reason` says why.
ServiceFailure InvalidAnswer(const QString& service, const QString& address, const QString& reason);

// One sentence naming the service, its address and the reason:
//   Network      "COBS could not be reached (https://cobs.si): Connection refused"
//   Timeout      "COBS did not answer in time (https://cobs.si): Connection timed out"
//   Status       "COBS answered with an error (https://cobs.si): HTTP status 503"
//   InvalidData  "COBS sent an answer that cannot be used (https://cobs.si): <reason>"
// Empty for Kind::None.
QString FailureSentence(const ServiceFailure& failure);

// The message box of a failed request that the user started: critical,
// titled "Service not reached" (Network) or "Service error" (Status,
// InvalidData), with the sentence above. Nothing for Kind::None, nor for a
// time-out, which the "Connection timed out" dialog has already reported.
// Returns failure.failed().
bool ReportFailure(const ServiceFailure& failure);
