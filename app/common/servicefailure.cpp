/*
 * Sorts the outcome of a request into a ServiceFailure and turns that into words for the user.
 * FailureOf covers what the HTTP client reports, while InvalidAnswer is for a caller that got an
 * answer and found its content unusable. Either result can go to ReportFailure, which takes the
 * text of its boxes from FailureSentence. No state is kept between calls.
 */
#include "common/servicefailure.h"

#include "common/dialogs.h"

ServiceFailure FailureOf(const HttpReply& reply, const QString& service, const QString& address)
{
    ServiceFailure failure { ServiceFailure::Kind::None, service, address, reply.errorText };
    switch (reply.error) {
    case HttpReply::Error::None:
        // A complete answer carries no reason, whatever text the reply held.
        failure.reason.clear();
        break;
    case HttpReply::Error::Network:
        failure.kind = ServiceFailure::Kind::Network;
        break;
    case HttpReply::Error::Timeout:
        failure.kind = ServiceFailure::Kind::Timeout;
        break;
    case HttpReply::Error::Status:
        failure.kind = ServiceFailure::Kind::Status;
        break;
    }
    return failure;
}

ServiceFailure InvalidAnswer(const QString& service, const QString& address, const QString& reason)
{
    return { ServiceFailure::Kind::InvalidData, service, address, reason };
}

QString FailureSentence(const ServiceFailure& failure)
{
    QString what;
    switch (failure.kind) {
    case ServiceFailure::Kind::None:
        return {};
    case ServiceFailure::Kind::Network:
        what = QStringLiteral("could not be reached");
        break;
    case ServiceFailure::Kind::Timeout:
        what = QStringLiteral("did not answer in time");
        break;
    case ServiceFailure::Kind::Status:
        what = QStringLiteral("answered with an error");
        break;
    case ServiceFailure::Kind::InvalidData:
        what = QStringLiteral("sent an answer that cannot be used");
        break;
    }
    QString sentence = failure.service + u' ' + what;
    // Address and reason are optional: with both empty, a time-out of "COBS" reads just "COBS did
    // not answer in time".
    if (!failure.address.isEmpty())
        sentence += QStringLiteral(" (") + failure.address + u')';
    if (!failure.reason.isEmpty())
        sentence += QStringLiteral(": ") + failure.reason;
    return sentence;
}

bool ReportFailure(const ServiceFailure& failure)
{
    switch (failure.kind) {
    case ServiceFailure::Kind::None:
        return false;
    // Still counts as failed, so the result agrees with failed() although no box opens here.
    case ServiceFailure::Kind::Timeout:
        return true; // the time-out dialog has been shown
    case ServiceFailure::Kind::Network:
        InfoDialog(1, QStringLiteral("Service not reached"), FailureSentence(failure));
        return true;
    case ServiceFailure::Kind::Status:
    case ServiceFailure::Kind::InvalidData:
        InfoDialog(1, QStringLiteral("Service error"), FailureSentence(failure));
        return true;
    }
    // Reached only by a value outside the enumerators, which counts as a failure because it is not
    // None.
    return true;
}
