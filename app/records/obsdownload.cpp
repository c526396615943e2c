#include "records/obsdownload.h"

#include "catalogue/comet.h"
#include "catalogue/designation.h"
#include "common/dialogs.h"
#include "common/http.h"
#include "common/numtext.h"
#include "common/servicefailure.h"
#include "common/services.h"
#include "common/textfile.h"
#include "ephemeris/inputerror.h"
#include "records/icqcode.h"
#include "records/mpcpage.h"
#include "records/obsfiles.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kCobsPageLines = 2300;
constexpr int kCobsLastPage = 9;

// Percent-encodes a query value: everything but letters, digits, "-", ".",
// "_", "~" and the characters in `keep` ("/" in COBS designations).
QString encoded(const QString& value, const QByteArray& keep = {})
{
    return QString::fromLatin1(QUrl::toPercentEncoding(value, keep));
}

struct Fetched {
    ServiceFailure failure;
    QString text;
    bool ok() const { return !failure.failed(); }
};

// One GET; a time-out is reported naming the service's base address.
Fetched fetch(const QString& address, const QString& service, const QString& base)
{
    const HttpReply reply = HttpGet(QUrl::fromEncoded(address.toLatin1()), service);
    if (reply.error == HttpReply::Error::Timeout)
        InfoDialog(1, QStringLiteral("Connection timed out"),
            QStringLiteral("Connection timed out to ") + base);
    Fetched out { FailureOf(reply, service, base), {} };
    if (reply.ok())
        out.text = QString::fromUtf8(reply.body);
    return out;
}

void handBack(ServiceFailure* to, const ServiceFailure& failure)
{
    if (to)
        *to = failure;
}

// The observation lines of a COBS answer, each with its line break.
QStringList keptLines(const QString& text)
{
    QStringList kept;
    for (const QString& line : SplitLines(text))
        if (HasMagnitude(line))
            kept.append(line + u'\n');
    return kept;
}

} // namespace

QString CobsListAddress(
    const QString& base, const QString& designation, const QString& fromDate, const QString& toDate)
{
    QString address
        = base + QStringLiteral("/api/obs_list.api?format=icq&des=") + encoded(designation, "/");
    if (!fromDate.isEmpty() || !toDate.isEmpty()) {
        address += QStringLiteral("&from_date=") + encoded(QString(fromDate).replace(u'/', u'-'));
        address += QStringLiteral("&to_date=") + encoded(QString(toDate).replace(u'/', u'-'));
    }
    return address;
}

QStringList loadcobscomet(const QString& designation, const QString& fromDate,
    const QString& toDate, ServiceFailure* failure)
{
    handBack(failure, {});
    const Services services = LoadServices();
    const QString address = CobsListAddress(services.cobs, designation, fromDate, toDate);
    const Fetched first = fetch(address, QStringLiteral("COBS"), services.cobs);
    if (!first.ok()) {
        std::printf("URL failed %s\n", qUtf8Printable(address));
        handBack(failure, first.failure);
        return {};
    }
    QStringList lines = keptLines(first.text);
    if (lines.size() <= kCobsPageLines)
        return lines;
    for (int page = 2; page <= kCobsLastPage; ++page) {
        const QString pageAddress = address + QStringLiteral("&page=") + QString::number(page);
        const Fetched next = fetch(pageAddress, QStringLiteral("COBS"), services.cobs);
        if (!next.ok()) {
            std::printf("URL failed %s\n", qUtf8Printable(pageAddress));
            handBack(failure, next.failure);
            break;
        }
        const QStringList more = keptLines(next.text);
        if (more.isEmpty())
            break;
        lines += more;
    }
    return lines;
}

QString RecentFromDate(const QDateTime& now)
{
    const QDate from = now.date().addDays(-30);
    return QString::number(from.year()) + u'-' + QString::number(from.month()) + u'-'
        + QString::number(from.day()) + QStringLiteral("%2000:00");
}

bool updatecobs(const QDateTime& now, ServiceFailure* failure)
{
    handBack(failure, {});
    const Services services = LoadServices();
    const QString address = services.cobs
        + QStringLiteral("/api/obs_list.api?format=icq&from_date=") + RecentFromDate(now);
    const Fetched answer = fetch(address, QStringLiteral("COBS"), services.cobs);
    if (!answer.ok()) {
        handBack(failure, answer.failure);
        return false;
    }
    static const QRegularExpression dateForm(QStringLiteral("^\\d{4}/\\d\\d/\\d\\d\\.\\d\\d$"));
    QString text;
    for (const QString& line : SplitLines(answer.text)) {
        icqcode record;
        if (!record.decode_icq(line))
            continue;
        const QString designation = DestigFromICQ(record.comet);
        if (designation.isEmpty() || designation.contains(u',')
            || !dateForm.match(record.date).hasMatch())
            continue;
        text += designation + u',' + record.date + u',' + PlainNumber(record.mag) + u'\n';
    }
    QString why;
    if (!writeTextAtomic(QString::fromLatin1(kRecentCobsPath), text, &why)) {
        std::printf("%s not written: %s\n", kRecentCobsPath, qUtf8Printable(why));
        return false;
    }
    return true;
}

bool RefreshRecentObservations(const QDateTime& now, ServiceFailure* failed)
{
    ServiceFailure failure;
    const bool refreshed = updatecobs(now, &failure);
    handBack(failed, failure);
    const QString topic = QStringLiteral("recent observations");
    if (failure.failed()) {
        const bool kept = QFileInfo::exists(QString::fromLatin1(kRecentCobsPath));
        dialogs().notice(topic,
            QStringLiteral("Recent COBS observations not refreshed: ") + FailureSentence(failure)
                + (kept ? QStringLiteral("; the earlier list is shown")
                        : QStringLiteral("; no list yet")));
    } else if (refreshed) {
        dialogs().notice(topic, QString());
    } else {
        dialogs().notice(topic,
            QStringLiteral("Recent COBS observations not refreshed: %1 could not be written")
                .arg(QString::fromLatin1(kRecentCobsPath)));
    }
    return refreshed;
}

QStringList loadcobsfilecom()
{
    const auto text = readTextFile(QString::fromLatin1(kRecentCobsPath));
    if (!text)
        return {};
    QSet<QString> seen;
    QStringList designations;
    for (const QString& line : SplitLines(*text)) {
        const QString designation = line.section(u',', 0, 0);
        if (designation.isEmpty() || seen.contains(designation))
            continue;
        seen.insert(designation);
        designations.append(designation);
    }
    std::sort(designations.begin(), designations.end());
    return designations;
}

QString MpcObjectAddress(const QString& base, const QString& designation)
{
    return base + QStringLiteral("/db_search/show_object?utf8=%E2%9C%93&object_id=")
        + encoded(designation).replace(QStringLiteral("%20"), QStringLiteral("+"));
}

MpcObservations loadmpccomet(const QString& designation, const comet& entry)
{
    MpcObservations out;
    const Services services = LoadServices();
    const Fetched page
        = fetch(MpcObjectAddress(services.mpc, designation), QStringLiteral("MPC"), services.mpc);
    out.failure = page.failure;
    if (!page.ok())
        return out;
    const MpcScan scan = ScanMpcPage(page.text);
    if (!scan.error.isEmpty())
        std::printf("MPC page read up to an error: %s\n", qUtf8Printable(scan.error));
    for (const MpcRow& row : scan.rows) {
        icqcode record;
        record.otype = row.kind;
        record.comet = designation;
        record.date = row.date;
        record.mag = row.mag;
        record.obscode = row.code;
        record.obsnote = row.name;
        const IcqBuild built = record.build_line();
        if (!built.ok()) {
            std::printf("MPC observation skipped: %s\n", qUtf8Printable(built.error));
            continue;
        }
        if (!entry.elements.isEmpty()) {
            try {
                const QString key = entry.FindElements(row.date).perihelion;
                const QString year = key.left(4);
                if (!year.isEmpty() && !out.years.contains(year))
                    out.years.append(year);
            } catch (const InputError& e) {
                std::printf("MPC observation without return: %s\n", qUtf8Printable(e.message()));
            }
        }
        out.lines.append(built.record);
    }
    return out;
}
