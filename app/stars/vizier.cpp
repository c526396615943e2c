/*
 * Builds catalogue queries, sends them and cuts the text answers into numbers. A query from one of
 * the four builders becomes an address in VizierUrl, VizierGet fetches it, and the resulting lines
 * suit IsVizierDataLine and then ParseVizierLine. The parser works by position, so the column
 * order in StarRequestQuery and the offsets in ParseVizierLine must change together. No state is
 * kept here between calls.
 */
#include "stars/vizier.h"

#include "common/dialogs.h"
#include "common/http.h"
#include "common/numtext.h"
#include "common/services.h"

namespace {

// For (10, -0.5, 0.25) this gives "&-c=10.0,-0.5&-c.bd=0.25", a box whose side is in degrees.
QString region(double ra, double de, double field)
{
    return QStringLiteral("&-c=") + VizierNumber(ra) + QLatin1Char(',') + VizierNumber(de)
        + QStringLiteral("&-c.bd=") + VizierNumber(field);
}

// The service answers at most 50 rows unless the request asks for more, which
// would cut a chart or a comparison list to the stars nearest the centre.
const QLatin1String kRowCap("&-out.max=5000");

std::optional<double> piece(const QString& line, int from, int to)
{
    // A line cut short loses only its later columns; a piece that starts inside the line but runs
    // past its end is clipped by mid().
    if (from >= line.size())
        return std::nullopt;
    bool ok = false;
    const double v = QStringView(line).mid(from, to - from).trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace

QString VizierNumber(double value)
{
    return PlainNumber(value);
}

// The suffix follows "B-V" directly, so it has to bring its own "&-out=" for each column. Sorting
// by _r makes the row cap drop the farthest stars first.
QString StarRequestQuery(double ra, double de, double field, const QString& suffix)
{
    return QStringLiteral("?-source=II/336/apass9") + region(ra, de, field)
        + QStringLiteral("&-out=_r&-out=_RAJ2000&-out=_DEJ2000&-out=B-V") + suffix
        + QStringLiteral("&-sort=_r") + kRowCap;
}

QString ChartApassQuery(double ra, double de, double field)
{
    return QStringLiteral("?-source=II/336/apass9") + region(ra, de, field)
        + QStringLiteral("&-out=_r&-out=_RAJ2000&-out=_DEJ2000&-out=Vmag&-out=B-V&-sort=_r")
        + kRowCap;
}

QString ChartUcacQuery(double ra, double de, double field)
{
    return QStringLiteral("?-source=I/322A/out") + region(ra, de, field)
        + QStringLiteral("&-out=_r&-out=_RAJ2000&-out=_DEJ2000&-out=f.mag&-sort=_r") + kRowCap;
}

QString ChartTycQuery(double ra, double de, double field)
{
    return QStringLiteral("?-source=I/259/tyc2") + region(ra, de, field)
        + QStringLiteral("&-out=_r&-out=_RAJ2000&-out=_DEJ2000&-out=VTmag&-out=BTmag&-out=TYC1"
                         "&-out=TYC2&-out=TYC3&-sort=_r")
        + kRowCap;
}

QUrl VizierUrl(const QString& query)
{
    QString base = LoadServices().vizier;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QUrl url(base + QStringLiteral("/viz-bin/asu-txt"));
    // QUrl adds the "?" itself; leaving the one from the builders in would put a second one into
    // the query.
    url.setQuery(query.mid(query.startsWith(QLatin1Char('?')) ? 1 : 0));
    return url;
}

bool IsVizierDataLine(const QString& line)
{
    return !(line.isEmpty() || line.startsWith(QLatin1Char('#'))
        || line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t'))
        || line.startsWith(QLatin1Char('\r')) || line.startsWith(QLatin1String("------"))
        || line.startsWith(QLatin1String("_r")) || line.startsWith(QLatin1String("rcmin")));
}

// Fixed positions keep a blank B-V from shifting the magnitudes after it. Chart answers have
// another column in fourth place, so bv would not hold B-V for them.
VizierStarRow ParseVizierLine(const QString& line)
{
    VizierStarRow r;
    r.distance = piece(line, 0, 8);
    r.ra = piece(line, 9, 21);
    r.de = piece(line, 22, 34);
    r.bv = piece(line, 35, 41);
    r.m1 = piece(line, 42, 48);
    r.m2 = piece(line, 49, 55);
    r.m3 = piece(line, 56, 62);
    return r;
}

QStringList ResponseLines(const QByteArray& body)
{
    QStringList lines = QString::fromUtf8(body).split(QLatin1Char('\n'));
    // An empty body splits into one empty string, so this also turns it into an empty list.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the text after the final line end
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

// An answer without stars is still a success, so callers must test failure and not whether lines
// is empty.
VizierAnswer VizierGet(const QUrl& url)
{
    VizierAnswer answer;
    const HttpReply reply = HttpGet(url, QStringLiteral("VizieR"));
    if (reply.ok()) {
        answer.lines = ResponseLines(reply.body);
        return answer;
    }
    answer.error = reply.errorText;
    answer.service = FailureOf(reply, QStringLiteral("VizieR"), LoadServices().vizier);
    if (reply.error == HttpReply::Error::Timeout) {
        answer.failure = VizierAnswer::Failure::Timeout;
        InfoDialog(1, QStringLiteral("Connection timed out"),
            QStringLiteral("Connection timed out to ") + LoadServices().vizier);
    } else {
        answer.failure = VizierAnswer::Failure::Network;
    }
    return answer;
}
