#include "catalogue/elementupdate.h"

#include "common/http.h"
#include "common/services.h"
#include "common/textfile.h"

#include <QDateTime>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>

namespace {

const char* const elementsFile = "./config-files/Elements.txt";
const char* const cometDataFile = "./config-files/CometData.dat";
const char* const elementListUrlPath = "/iau/Ephemerides/Comets/Soft00Cmt.txt";
const char* const cometDataUrlPath = "/data/CometData.dat";
constexpr qint64 maxAgeSeconds = 28800; // 8 hours
constexpr qint64 minListSize = 50000; // a smaller answer is not the list

void console(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

// Seconds since the last change of `path`; a missing file counts as just
// too old.
qint64 ageSeconds(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return maxAgeSeconds + 1;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    return now - info.lastModified().toSecsSinceEpoch();
}

// An answer that is plainly not a list of element lines: empty, or a markup
// page (an error or login page sent with a success status).
bool looksLikeMarkup(const QByteArray& body)
{
    const QByteArray start = body.trimmed().left(1);
    return start == "<";
}

} // namespace

void CometUpdate()
{
    const QString path = QString::fromLatin1(elementsFile);
    if (ageSeconds(path) <= maxAgeSeconds)
        return;
    console("updating comet orbit elements ...");

    const Services services = LoadServices();
    const HttpReply reply = HttpGet(QUrl(services.mpc + QString::fromLatin1(elementListUrlPath)),
        QStringLiteral("Minor Planet Center"));
    // The received list replaces Elements.txt only when it is whole and
    // large enough to be the list; the old file (and its time) stays
    // otherwise, so the next start tries again.
    if (reply.ok() && reply.body.size() > minListSize && writeFileAtomic(path, reply.body)) {
        console("orbit elements updated");
        return;
    }
    console("ERROR: orbit elements update failed");
    ReportTimeout(reply, services.mpc);
}

bool DownloadCometData()
{
    const Services services = LoadServices();
    const HttpReply reply = HttpGet(QUrl(services.data + QString::fromLatin1(cometDataUrlPath)),
        QStringLiteral("OLVEK data server"));
    if (!reply.ok()) {
        ReportTimeout(reply, services.data);
        return false;
    }
    if (reply.body.isEmpty() || looksLikeMarkup(reply.body))
        return false;
    return writeFileAtomic(QString::fromLatin1(cometDataFile), reply.body);
}
