// The element update and the comet data download against the fake services.
#include "catalogue/elementupdate.h"
#include "support/fakeserver.h"
#include "support/scripteddialogs.h"
#include "support/workdir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// These paths are relative. The helpers below open them directly while TempWorkDir writes them, so
// both reach the same file only while the temporary folder is the current directory.
const QString elementsFile = "config-files/Elements.txt";
const QString cometDataFile = "config-files/CometData.dat";
const QString listPath = "/iau/Ephemerides/Comets/Soft00Cmt.txt";
const QString dataPath = "/data/CometData.dat";
// Unlike any list served below, so reading it back proves that the file was not replaced.
const QByteArray oldList = "old element list\n";

// The distinct request targets. A connection closed without an answer is
// tried once more by the network stack, so the same target may come twice.
QString requested(const FakeServer& server)
{
    // The first occurrence of each target stays, in order of arrival. A request for a second
    // target would show up as an extra word in the joined string.
    QStringList targets = server.requests();
    targets.removeDuplicates();
    return targets.join(u' ');
}

// An element-like body of exactly `size` bytes.
QByteArray listOfSize(qsizetype size)
{
    // Whole lines are added while they fit and line feeds fill the rest. A line has 119 bytes, so
    // for 50001 bytes 420 lines give 49980 and 21 line feeds follow. This lets the tests hit the
    // size limit to the byte.
    const QByteArray line = "    CK25A010  2025 10 08.4915  0.298592  1.000142  108.1021  "
                            "335.8221  144.4818  20251231  12.0  4.0  C/2025 A1 (Test)\n";
    QByteArray body;
    while (body.size() + line.size() <= size)
        body += line;
    body += QByteArray(size - body.size(), '\n');
    return body;
}

// Returns void because the ASSERT macros need it. A failure in here is recorded but does not stop
// the calling test.
void setAge(const QString& path, qint64 seconds)
{
    QFile file(path);
    // ReadWrite does not truncate, so the content survives; setFileTime needs the file to be open.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The age counts from this moment, so the file is slightly older by the time the update looks
    // at it. Cases just below a limit need some margin for that.
    ASSERT_TRUE(file.setFileTime(
        QDateTime::currentDateTimeUtc().addSecs(-seconds), QFileDevice::FileModificationTime));
}

// Whole seconds, so that times can be compared for equality and with the current second.
qint64 modifiedAt(const QString& path)
{
    return QFileInfo(path).lastModified().toSecsSinceEpoch();
}

// The complete output of an update that sends a request: announcement, address and the closing
// line given by the caller. Comparing the whole text also catches unexpected extra output.
QString updatedConsole(const FakeServer& server, const char* last)
{
    return "updating comet orbit elements ...\nURL request " + server.baseUrl() + listPath + "\n"
        + last + "\n";
}

// The name becomes part of the test name, so it must be unique and consist of letters and digits.
struct AgeCase {
    const char* name;
    qint64 ageSeconds; // < 0: no Elements.txt
    bool requested;
};

class ElementAge : public ::testing::TestWithParam<AgeCase> { };

// The server offers a usable list in each case, so the age of the existing file alone decides
// whether it is fetched.
TEST_P(ElementAge, DecidesWhetherTheListIsRequested)
{
    const AgeCase& c = GetParam();
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    PointServicesAt(server);
    // Above the 50000 bytes that a list must exceed, so size is no reason to refuse it.
    const QByteArray list = listOfSize(60000);
    server.serve(listPath, list);
    if (c.ageSeconds >= 0) {
        work.write(elementsFile, oldList);
        setAge(elementsFile, c.ageSeconds);
    }

    testing::internal::CaptureStdout();
    CometUpdate();
    const QString console = QString::fromStdString(testing::internal::GetCapturedStdout());

    if (c.requested) {
        // Compared without removing duplicates: an answered request must be sent exactly once.
        EXPECT_EQ(server.requests(), QStringList { listPath });
        EXPECT_EQ(work.read(elementsFile), list);
        EXPECT_EQ(console, updatedConsole(server, "orbit elements updated"));
        // The new file must carry the time of the download, because the next start measures the
        // eight hours from it.
        EXPECT_GE(modifiedAt(elementsFile), QDateTime::currentSecsSinceEpoch() - 60);
    } else {
        // A list that is fresh enough leads to no request, no change and no output at all.
        EXPECT_EQ(server.requestCount(), 0);
        EXPECT_EQ(work.read(elementsFile), oldList);
        EXPECT_EQ(console, "");
    }
    EXPECT_TRUE(shown.messages.isEmpty());
}

// The limit lies at 28800 seconds. The case below it has 28740, which leaves a minute for a slow
// test run; the next has 28801 and is requested. A missing file is requested whatever the time.
INSTANTIATE_TEST_SUITE_P(Rule, ElementAge,
    ::testing::Values(AgeCase { "Fresh", 60, false },
        AgeCase { "SevenHours59Minutes", 7 * 3600 + 59 * 60, false },
        AgeCase { "EightHoursAndOneSecond", 8 * 3600 + 1, true },
        AgeCase { "EightHoursAndOneMinute", 8 * 3600 + 60, true }, AgeCase { "Missing", -1, true }),
    [](const ::testing::TestParamInfo<AgeCase>& info) { return info.param.name; });

// One answer of the server and what must become of the existing list. The arrange function
// receives the server before the update starts; expectedBody stays empty where the old list has to
// survive.
struct AnswerCase {
    const char* name;
    std::function<void(FakeServer&)> arrange;
    bool replaced;
    QByteArray expectedBody; // for replaced files
    bool timeoutDialog;
};

class ElementAnswer : public ::testing::TestWithParam<AnswerCase> { };

// The same old list meets each kind of answer. Either the new body replaces it completely, or
// content and time both stay as they were.
TEST_P(ElementAnswer, ReplacesTheListOnlyWithAWholeLargeList)
{
    const AnswerCase& c = GetParam();
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    PointServicesAt(server, 1);
    c.arrange(server);
    work.write(elementsFile, oldList);
    // A file just written would count as fresh and no request would be sent, so it is aged past
    // the eight hours first.
    setAge(elementsFile, 9 * 3600);
    // Read back from the file rather than calculated, so that the later comparison uses what the
    // file system stored.
    const qint64 oldTime = modifiedAt(elementsFile);

    testing::internal::CaptureStdout();
    CometUpdate();
    const QString console = QString::fromStdString(testing::internal::GetCapturedStdout());

    // Uses the list without repeats, since the case that closes the connection may be asked twice.
    EXPECT_EQ(requested(server), listPath);
    if (c.replaced) {
        EXPECT_EQ(work.read(elementsFile), c.expectedBody);
        EXPECT_EQ(console, updatedConsole(server, "orbit elements updated"));
    } else {
        EXPECT_EQ(work.read(elementsFile), oldList);
        // The old time matters as much as the content: a failed update that renewed it would hold
        // back the next attempt for eight hours.
        EXPECT_EQ(modifiedAt(elementsFile), oldTime);
        EXPECT_EQ(console, updatedConsole(server, "ERROR: orbit elements update failed"));
    }
    // No temporary file is left behind.
    EXPECT_EQ(QDir("config-files").entryList(QDir::Files).join(u' '), "Elements.txt services.dat");
    // Only the timeout opens a message box; the other failures are reported without one. The size
    // is asserted first because the entry is read by index.
    if (c.timeoutDialog) {
        ASSERT_EQ(shown.messages.size(), 1);
        EXPECT_EQ(shown.messages[0].type, 1);
        EXPECT_EQ(shown.messages[0].title, "Connection timed out");
        EXPECT_EQ(shown.messages[0].message, "Connection timed out to " + server.baseUrl());
    } else {
        EXPECT_TRUE(shown.messages.isEmpty());
    }
}

// Each refused case isolates one reason. 50000 bytes is refused and 50001 accepted, so the size
// must exceed 50000. The 503 answer has 60000 bytes, enough by size, so its status decides. The
// truncated answer delivers 70000 of 120000 bytes, also enough by size, so it must be recognised
// as incomplete.
INSTANTIATE_TEST_SUITE_P(Answers, ElementAnswer,
    ::testing::Values(
        AnswerCase { "RealList",
            [](FakeServer& s) { s.serveFile(listPath, testData("services/Soft00Cmt.txt")); }, true,
            [] {
                QFile f(testData("services/Soft00Cmt.txt"));
                return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }(),
            false },
        AnswerCase { "Exactly50001Bytes",
            [](FakeServer& s) { s.serve(listPath, listOfSize(50001)); }, true, listOfSize(50001),
            false },
        AnswerCase { "Exactly50000Bytes",
            [](FakeServer& s) { s.serve(listPath, listOfSize(50000)); }, false, {}, false },
        AnswerCase { "ShortErrorPage",
            [](FakeServer& s) {
                s.serve(listPath, "<html><body>Service unavailable</body></html>");
            },
            false, {}, false },
        AnswerCase { "ErrorStatusWithALargeBody",
            [](FakeServer& s) { s.serveStatus(listPath, 503, listOfSize(60000)); }, false, {},
            false },
        AnswerCase {
            "NotFound", [](FakeServer& s) { s.serveStatus(listPath, 404); }, false, {}, false },
        AnswerCase { "ClosedWithoutAnswer", [](FakeServer& s) { s.serveClose(listPath); }, false,
            {}, false },
        AnswerCase { "TruncatedBody",
            [](FakeServer& s) { s.serveTruncated(listPath, listOfSize(120000), 70000); }, false, {},
            false },
        AnswerCase { "TimedOut",
            [](FakeServer& s) { s.serveSlow(listPath, listOfSize(60000), 2500); }, false, {},
            true }),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// With no earlier list, a failed update must not leave an empty or partial one behind, since a
// file that exists would have its age checked at the next start.
TEST(CometUpdate, WithoutNetworkCreatesNothingAndShowsNothing)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    PointServicesAtNothing(1);

    testing::internal::CaptureStdout();
    CometUpdate();
    const std::string console = testing::internal::GetCapturedStdout();

    EXPECT_FALSE(work.exists(elementsFile));
    EXPECT_TRUE(shown.messages.isEmpty());
    // Searched for rather than compared as a whole, because the address in the output is not known
    // here.
    EXPECT_NE(console.find("ERROR: orbit elements update failed\n"), std::string::npos);
}

// The failure reaches the status bar (not a message box) with the service,
// its address and the HTTP client's reason.
TEST(CometUpdate, FailureIsNoticedWithItsReason)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    PointServicesAt(server, 1);
    const QString mpc = QStringLiteral("Minor Planet Center");
    server.serveStatus(listPath, 404);
    CometUpdate();
    // Serving the same path again replaces the 404. The answer now succeeds as a transfer but
    // fails on its size.
    server.serve(listPath, listOfSize(1000));
    CometUpdate();
    PointServicesAtNothing(1);
    CometUpdate();
    EXPECT_TRUE(shown.messages.isEmpty());
    // One notice for each call, in call order; the lines below rely on that order when they index
    // the list.
    ASSERT_EQ(shown.notices.size(), 3);
    const QString head = QStringLiteral("elements: Comet elements not updated: ");
    EXPECT_EQ(shown.notices[0],
        head + mpc + QStringLiteral(" answered with an error (") + server.baseUrl()
            + QStringLiteral("): HTTP status 404"));
    EXPECT_EQ(shown.notices[1],
        head + mpc + QStringLiteral(" sent an answer that cannot be used (") + server.baseUrl()
            + QStringLiteral("): 1000 bytes, too short for the element list"));
    // The port is not known to the test, so only the text up to it is compared.
    EXPECT_TRUE(shown.notices[2].startsWith(
        head + mpc + QStringLiteral(" could not be reached (http://127.0.0.1:")));
    // The reason comes from the network library, so only one word of it is required, in either
    // case.
    EXPECT_TRUE(shown.notices[2].contains(QStringLiteral("refused"), Qt::CaseInsensitive));
}

// The counterpart to the test without a list: here an aged file exists and must keep both content
// and time.
TEST(CometUpdate, WithoutNetworkKeepsTheOldListAndItsTime)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    PointServicesAtNothing(1);
    work.write(elementsFile, oldList);
    setAge(elementsFile, 9 * 3600);
    const qint64 oldTime = modifiedAt(elementsFile);

    testing::internal::CaptureStdout();
    CometUpdate();
    const std::string console = testing::internal::GetCapturedStdout();

    EXPECT_EQ(work.read(elementsFile), oldList);
    EXPECT_EQ(modifiedAt(elementsFile), oldTime);
    EXPECT_TRUE(shown.messages.isEmpty());
    // The position found must leave exactly the length of the message, which means that the output
    // ends with it.
    EXPECT_EQ(console.rfind("ERROR: orbit elements update failed\n"),
        console.size() - std::string("ERROR: orbit elements update failed\n").size());
}

QByteArray recordedCometData()
{
    QFile file(testData("services/CometData.dat"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The field stored serves twice: as the expected return value of DownloadCometData and to choose
// between the recorded content and the content from before.
struct DataCase {
    const char* name;
    QByteArray before; // content of CometData.dat before the download
    std::function<void(FakeServer&)> arrange;
    bool stored;
    bool timeoutDialog;
};

class CometDataDownload : public ::testing::TestWithParam<DataCase> { };

// Unlike the element list, this download depends on neither age nor a minimum size shown here;
// what counts is that the answer is complete and is data.
TEST_P(CometDataDownload, StoresOnlyACompleteList)
{
    const DataCase& c = GetParam();
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    PointServicesAt(server, 1);
    c.arrange(server);
    // Written even when the content is empty, so a failed download must leave an existing empty
    // file as it is.
    work.write(cometDataFile, c.before);

    testing::internal::CaptureStdout();
    const bool stored = DownloadCometData();
    const std::string console = testing::internal::GetCapturedStdout();

    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(requested(server), dataPath);
    // The address is the only output, for success and failure alike; the outcome is told by the
    // return value.
    EXPECT_EQ(console, ("URL request " + server.baseUrl() + dataPath + "\n").toStdString());
    EXPECT_EQ(work.read(cometDataFile), c.stored ? recordedCometData() : c.before);
    if (c.timeoutDialog) {
        ASSERT_EQ(shown.messages.size(), 1);
        EXPECT_EQ(shown.messages[0].type, 1);
        EXPECT_EQ(shown.messages[0].title, "Connection timed out");
        EXPECT_EQ(shown.messages[0].message, "Connection timed out to " + server.baseUrl());
    } else {
        EXPECT_TRUE(shown.messages.isEmpty());
    }
}

// A named function with the signature of arrange, so it can stand directly in the table.
void serveRecorded(FakeServer& s)
{
    s.serveFile(dataPath, testData("services/CometData.dat"));
}

// The markup case begins with a line feed, so checking just the first character for a tag would
// miss it. The truncated case starts from good content and delivers only 100 bytes, which shows
// that a partial body does not overwrite what was there.
INSTANTIATE_TEST_SUITE_P(Answers, CometDataDownload,
    ::testing::Values(DataCase { "FirstStart", "", serveRecorded, true, false },
        DataCase {
            "NotFound", "", [](FakeServer& s) { s.serveStatus(dataPath, 404); }, false, false },
        DataCase { "TimedOut", "",
            [](FakeServer& s) { s.serveSlow(dataPath, recordedCometData(), 2500); }, false, true },
        DataCase { "ClosedWithoutAnswer", "", [](FakeServer& s) { s.serveClose(dataPath); }, false,
            false },
        DataCase { "EmptyBody", "", [](FakeServer& s) { s.serve(dataPath, ""); }, false, false },
        DataCase { "MarkupPage", "",
            [](FakeServer& s) { s.serve(dataPath, "\n<!DOCTYPE html><html>Login</html>"); }, false,
            false },
        DataCase { "TruncatedKeepsGoodContent", recordedCometData(),
            [](FakeServer& s) { s.serveTruncated(dataPath, recordedCometData(), 100); }, false,
            false }),
    [](const ::testing::TestParamInfo<DataCase>& info) { return info.param.name; });

// The refused connection leaves the empty file in place and opens no message box, as it is not a
// timeout.
TEST(DownloadCometData, WithoutNetworkLeavesTheFileEmpty)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    PointServicesAtNothing(1);
    work.write(cometDataFile, "");

    EXPECT_FALSE(DownloadCometData());

    EXPECT_TRUE(work.exists(cometDataFile));
    EXPECT_EQ(work.read(cometDataFile), "");
    EXPECT_TRUE(shown.messages.isEmpty());
}

TEST(DownloadCometData, TheDefaultDataServerIsNotAskedAndLeavesTheFileEmpty)
{
    TempWorkDir work; // no services.dat: the defaults
    ScriptedDialogs shown;
    work.write(cometDataFile, "");

    testing::internal::CaptureStdout();
    EXPECT_FALSE(DownloadCometData());
    const std::string console = testing::internal::GetCapturedStdout();

    // The address is printed although no transfer takes place. Names ending in .invalid are
    // reserved and never resolve.
    EXPECT_EQ(console, "URL request https://data.olvek.invalid/data/CometData.dat\n");
    EXPECT_EQ(work.read(cometDataFile), "");
    EXPECT_TRUE(shown.messages.isEmpty());
    // No progress display was opened, which is how the test sees that no download was begun.
    EXPECT_TRUE(shown.progressLabels.isEmpty());
}

} // namespace

// The element list shipped with the program stands in for a list that was
// never downloaded, and gives way to the first list that is.
namespace {

// While this file exists, Elements.txt counts as the shipped copy and its age does not hold back a
// download. Its content is the epoch of that copy.
const QString markerFile = "config-files/Elements.shipped";

// A shipped list in a folder of its own, named as the program ships it.
struct ShippedList {
    // Must stay in front of path, which is initialised from it. The folder is deleted with this
    // object, so the object has to live as long as the path is used.
    QTemporaryDir dir;
    QString path;
    QByteArray content;
    explicit ShippedList(const QString& name = "CometEls_epoch2026-01-03.txt")
        : path(dir.filePath(name))
        , content(readTestData("catalogue/CometEls_epoch2026-01-03.txt"))
    {
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }
};

struct ShippedCase {
    const char* name;
    QByteArray before; // Elements.txt before; null: no file
    QString shippedName; // empty: no shipped list given
    bool used;
    QString epoch; // of the marker when used
};

// GoogleTest finds this function by argument type and prints the name on failure instead of the
// raw bytes of the struct.
void PrintTo(const ShippedCase& c, std::ostream* out)
{
    *out << c.name;
}

class UseShipped : public ::testing::TestWithParam<ShippedCase> { };

TEST_P(UseShipped, CopiesTheListOnlyWhereNoneWasDownloaded)
{
    const ShippedCase& c = GetParam();
    TempWorkDir work;
    // No services are configured here, so nothing else creates the folder, and without it
    // UseShippedElements does nothing.
    QDir().mkpath("config-files");
    if (!c.before.isNull())
        work.write(elementsFile, c.before);
    // A file is created even for the case without a shipped list, under the usual name; the call
    // below then passes an empty path instead.
    const ShippedList shipped(
        c.shippedName.isEmpty() ? "CometEls_epoch2026-01-03.txt" : c.shippedName);

    testing::internal::CaptureStdout();
    const bool used = UseShippedElements(c.shippedName.isEmpty() ? QString() : shipped.path);
    const std::string console = testing::internal::GetCapturedStdout();

    EXPECT_EQ(used, c.used);
    if (c.used) {
        EXPECT_EQ(work.read(elementsFile), shipped.content);
        // The marker ends in a line feed, which ShippedElementsEpoch removes again.
        EXPECT_EQ(work.read(markerFile), c.epoch.toUtf8() + "\n");
        EXPECT_EQ(ShippedElementsEpoch(), c.epoch);
        EXPECT_EQ(console,
            "using the comet orbit elements shipped with the program (epoch "
                + c.epoch.toStdString() + ")\n");
    } else {
        // Qt treats a null and an empty byte array as equal, so this line also serves the case in
        // which no file existed.
        EXPECT_EQ(work.read(elementsFile), c.before);
        EXPECT_FALSE(work.exists(markerFile));
        EXPECT_EQ(ShippedElementsEpoch(), QString());
        EXPECT_EQ(console, "");
    }
}

// The epoch is taken from the file name: the part after epoch gives 2026-01-03, and a name without
// it gives unknown. An empty Elements.txt still wins over the shipped list, so existence decides
// and not size.
INSTANTIATE_TEST_SUITE_P(Cases, UseShipped,
    ::testing::Values(ShippedCase { "NoListYet", QByteArray(), "CometEls_epoch2026-01-03.txt", true,
                          "2026-01-03" },
        ShippedCase { "NameWithoutEpoch", QByteArray(), "CometEls.txt", true, "unknown" },
        ShippedCase { "DownloadedListWins", oldList, "CometEls_epoch2026-01-03.txt", false, {} },
        ShippedCase {
            "EmptyDownloadedListStays", QByteArray(""), "CometEls_epoch2026-01-03.txt", false, {} },
        ShippedCase { "NothingShipped", QByteArray(), "", false, {} }),
    [](const ::testing::TestParamInfo<ShippedCase>& info) { return info.param.name; });

// The configuration folder exists, so the missing source is the only obstacle. Neither the list
// nor the marker may appear, as a marker alone would describe a copy that is not there.
TEST(UseShippedElements, AnUnreadableListChangesNothing)
{
    TempWorkDir work;
    QDir().mkpath("config-files");
    EXPECT_FALSE(UseShippedElements(work.path() + "/no/CometEls_epoch2026-01-03.txt"));
    EXPECT_FALSE(work.exists(elementsFile));
    EXPECT_FALSE(work.exists(markerFile));
}

// The shipped list is readable here and the folder is what is missing.
TEST(UseShippedElements, WithoutAConfigurationFolderChangesNothing)
{
    TempWorkDir work;
    const ShippedList shipped;
    EXPECT_FALSE(UseShippedElements(shipped.path));
    EXPECT_FALSE(work.exists(elementsFile));
    EXPECT_FALSE(work.exists(markerFile));
}

// The shipped list was copied just now: the 8-hour rule would hold back the
// download, the marker does not.
TEST(CometUpdate, ReplacesAFreshShippedListAndItsMarker)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    PointServicesAt(server);
    const QByteArray list = listOfSize(60000);
    server.serve(listPath, list);
    const ShippedList shipped;
    ASSERT_TRUE(UseShippedElements(shipped.path));

    testing::internal::CaptureStdout();
    CometUpdate();
    const QString console = QString::fromStdString(testing::internal::GetCapturedStdout());

    EXPECT_EQ(server.requests(), QStringList { listPath });
    EXPECT_EQ(work.read(elementsFile), list);
    // The marker has to go together with the shipped list; if it stayed, each later start would
    // download again.
    EXPECT_FALSE(work.exists(markerFile));
    EXPECT_EQ(ShippedElementsEpoch(), QString());
    EXPECT_EQ(console, updatedConsole(server, "orbit elements updated"));

    // Downloaded now: the next start within 8 hours asks for nothing.
    server.clearRequests();
    // The second run proves that the ordinary age rule applies once the marker is gone. Its output
    // is captured only to keep it off the console.
    testing::internal::CaptureStdout();
    CometUpdate();
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(server.requestCount(), 0);
}

TEST(CometUpdate, AFailedDownloadKeepsTheShippedListAndItsMarker)
{
    TempWorkDir work;
    ScriptedDialogs shown;
    FakeServer server;
    PointServicesAt(server, 1);
    server.serveStatus(listPath, 503, "Service unavailable");
    const ShippedList shipped;
    ASSERT_TRUE(UseShippedElements(shipped.path));

    // Two program starts in a row. The copy is only moments old at both, so the second request can
    // come only from the marker that the first failure left in place.
    for (int start = 0; start < 2; ++start) {
        testing::internal::CaptureStdout();
        CometUpdate();
        EXPECT_EQ(UseShippedElements(shipped.path), false); // the list is there
        testing::internal::GetCapturedStdout();
    }
    // Compared with repeats, because an answered request is not retried by the network stack: two
    // entries mean two starts.
    EXPECT_EQ(server.requests(), QStringList({ listPath, listPath })); // tried at each start
    EXPECT_EQ(work.read(elementsFile), shipped.content);
    EXPECT_EQ(ShippedElementsEpoch(), "2026-01-03");
    EXPECT_TRUE(shown.messages.isEmpty());
}

} // namespace
