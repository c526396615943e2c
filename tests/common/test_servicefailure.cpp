// Failed requests as the user is told of them: the sentence naming the
// service, its address and the reason, the message box of a request the
// user started.
#include "common/servicefailure.h"

#include "support/scripteddialogs.h"

#include <gtest/gtest.h>

namespace {

// Status stays 0 unless a case passes one; among the rows below only ErrorStatus does, with 503.
HttpReply replyOf(HttpReply::Error error, const QString& text, int status = 0)
{
    HttpReply reply;
    reply.error = error;
    reply.errorText = text;
    reply.status = status;
    return reply;
}

// One row of the table: the reply that goes in, then the kind, sentence and box title expected
// out. The sentence is also the expected text of the message box, so a row with a title checks it
// in both places.
struct SentenceCase {
    const char* name;
    HttpReply reply;
    ServiceFailure::Kind kind;
    const char* sentence;
    const char* title; // "" when no message box is shown
};

class FailureSentences : public ::testing::TestWithParam<SentenceCase> { };

TEST_P(FailureSentences, NameTheServiceAndTheReason)
{
    const SentenceCase& c = GetParam();
    // Has to exist before ReportFailure runs, so that the box it raises is recorded in
    // shown.messages.
    ScriptedDialogs shown;
    const ServiceFailure failure = FailureOf(c.reply, "COBS", "https://cobs.si");
    EXPECT_EQ(failure.kind, c.kind);
    EXPECT_EQ(FailureSentence(failure), QString::fromUtf8(c.sentence));
    // The result must agree with failed(), whether or not a box came up: TimedOut is a failure
    // kind with a sentence but without a box.
    EXPECT_EQ(ReportFailure(failure), failure.failed());
    if (*c.title == '\0') {
        EXPECT_TRUE(shown.messages.isEmpty());
    } else {
        // A wrong count ends the test here, because the lines below index the first message.
        ASSERT_EQ(shown.messages.size(), 1);
        EXPECT_EQ(shown.messages[0].type, 1);
        EXPECT_EQ(shown.messages[0].title, QString::fromUtf8(c.title));
        EXPECT_EQ(shown.messages[0].message, QString::fromUtf8(c.sentence));
    }
}

// Name and address are the same for all rows, so the sentences differ in their wording for the
// kind and in the reason after the colon, which reads exactly as the reply's error text. Refused
// and HostNotFound share a kind and a title and differ in that reason alone.
INSTANTIATE_TEST_SUITE_P(Kinds, FailureSentences,
    ::testing::Values(SentenceCase { "Answered", replyOf(HttpReply::Error::None, ""),
                          ServiceFailure::Kind::None, "", "" },
        SentenceCase { "Refused", replyOf(HttpReply::Error::Network, "Connection refused"),
            ServiceFailure::Kind::Network,
            "COBS could not be reached (https://cobs.si): Connection refused",
            "Service not reached" },
        SentenceCase { "HostNotFound", replyOf(HttpReply::Error::Network, "Host cobs.si not found"),
            ServiceFailure::Kind::Network,
            "COBS could not be reached (https://cobs.si): Host cobs.si not found",
            "Service not reached" },
        SentenceCase { "ErrorStatus", replyOf(HttpReply::Error::Status, "HTTP status 503", 503),
            ServiceFailure::Kind::Status,
            "COBS answered with an error (https://cobs.si): HTTP status 503", "Service error" },
        // The time-out has its own dialog, shown when it happened.
        SentenceCase { "TimedOut", replyOf(HttpReply::Error::Timeout, "Connection timed out"),
            ServiceFailure::Kind::Timeout,
            "COBS did not answer in time (https://cobs.si): Connection timed out", "" }),
    [](const ::testing::TestParamInfo<SentenceCase>& info) { return info.param.name; });

// This failure is built without an HttpReply, for a service that did answer but with unusable
// content. It shares the box title of an error status; only the sentence tells the two apart.
TEST(ServiceFailure, InvalidAnswerIsAServiceError)
{
    ScriptedDialogs shown;
    const ServiceFailure failure
        = InvalidAnswer("VizieR", "https://vizier.cds.unistra.fr", "no rows");
    EXPECT_TRUE(ReportFailure(failure));
    // Comparing the whole list also proves that there is exactly one box, which the index below
    // relies on.
    ASSERT_EQ(shown.titles(), QStringList { "Service error" });
    EXPECT_EQ(shown.messages[0].message,
        QStringLiteral("VizieR sent an answer that cannot be used (https://vizier.cds.unistra.fr): "
                       "no rows"));
}

} // namespace
