#include "catalogue/elementupdate.h"

#include "common/dialogs.h"
#include "common/http.h"
#include "common/servicefailure.h"
#include "common/services.h"
#include "common/textfile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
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

// Why a finished update did not replace the list, for the status bar.
QString updateFailure(const HttpReply& reply, const QString& base)
{
    const QString service = QStringLiteral("Minor Planet Center");
    if (!reply.ok())
        return FailureSentence(FailureOf(reply, service, base));
    if (reply.body.size() <= minListSize)
        return FailureSentence(InvalidAnswer(service, base,
            QStringLiteral("%1 bytes, too short for the element list").arg(reply.body.size())));
    return QStringLiteral("%1 could not be written").arg(QString::fromLatin1(elementsFile));
}

} // namespace

void CometUpdate()
{
    const QString path = QString::fromLatin1(elementsFile);
    const QString marker = QString::fromLatin1(kShippedElementsMarker);
    // A shipped list is replaced at the first chance, however new its file.
    if (ageSeconds(path) <= maxAgeSeconds && !QFileInfo::exists(marker))
        return;
    console("updating comet orbit elements ...");

    const Services services = LoadServices();
    const HttpReply reply = HttpGet(QUrl(services.mpc + QString::fromLatin1(elementListUrlPath)),
        QStringLiteral("Minor Planet Center"));
    // The received list replaces Elements.txt only when it is whole and
    // large enough to be the list; the old file (and its time) stays
    // otherwise, so the next start tries again.
    if (reply.ok() && reply.body.size() > minListSize && writeFileAtomic(path, reply.body)) {
        QFile::remove(marker);
        console("orbit elements updated");
        return;
    }
    console("ERROR: orbit elements update failed");
    ReportTimeout(reply, services.mpc);
    dialogs().notice(QStringLiteral("elements"),
        QStringLiteral("Comet elements not updated: ") + updateFailure(reply, services.mpc));
}

bool UseShippedElements(const QString& shippedList)
{
    const QString path = QString::fromLatin1(elementsFile);
    if (shippedList.isEmpty() || QFileInfo::exists(path))
        return false;
    QFile source(shippedList);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    const QByteArray list = source.readAll();
    source.close();
    const QRegularExpressionMatch epoch
        = QRegularExpression(QStringLiteral("(\\d{4}-\\d{2}-\\d{2})"))
              .match(QFileInfo(shippedList).fileName());
    const QString date = epoch.hasMatch() ? epoch.captured(1) : QStringLiteral("unknown");
    // The marker first: a list without its marker would pass for a
    // downloaded one and wait out the 8 hours.
    const QString marker = QString::fromLatin1(kShippedElementsMarker);
    if (!writeTextAtomic(marker, date + QLatin1Char('\n')))
        return false;
    if (list.isEmpty() || !writeFileAtomic(path, list)) {
        QFile::remove(marker);
        return false;
    }
    console(qPrintable(
        QStringLiteral("using the comet orbit elements shipped with the program (epoch %1)")
            .arg(date)));
    return true;
}

QString ShippedElementsEpoch()
{
    QFile marker(QString::fromLatin1(kShippedElementsMarker));
    if (!marker.open(QIODevice::ReadOnly))
        return {};
    const QString epoch = QString::fromUtf8(marker.readLine()).trimmed();
    return epoch.isEmpty() ? QStringLiteral("unknown") : epoch;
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
