/*
 * Makes the address of a comet's object page and picks the full name and seven orbital elements
 * out of the page's HTML. The page is searched as text, not parsed as a document, so the marker
 * texts and the class of the value cell must match it to the letter. ParseMpcObjectPage walks the
 * rows in page order and cleans each value with plainText. What it does not find stays unset, and
 * missing() then names the empty elements.
 */
#include "catalogue/mpcobjectpage.h"

#include <QRegularExpression>
#include <array>

namespace {

QString percentEncoded(const QString& text)
{
    QString out;
    for (const char byte : text.toUtf8()) {
        // The byte is made unsigned so that UTF-8 bytes above 0x7F give two hex digits and not a
        // negative number. "C/2012 X1" becomes "C%2F2012+X1".
        const auto c = static_cast<unsigned char>(byte);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == '_' || c == '~')
            out += QChar(c);
        else if (c == ' ')
            out += u'+';
        else
            out += QStringLiteral("%%1").arg(c, 2, 16, QChar(u'0')).toUpper();
    }
    return out;
}

// Page text as shown: tags removed, the common character references decoded,
// white space collapsed to single blanks.
QString plainText(QString html)
{
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    static const QRegularExpression numeric(QStringLiteral("&#(x?)([0-9A-Fa-f]+);"));
    // Tags go before the references are decoded, or a decoded "<" in the text could be taken for
    // the start of a tag.
    html.remove(tag);
    QString out;
    qsizetype last = 0;
    for (auto it = numeric.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += html.mid(last, m.capturedStart() - last);
        bool ok = false;
        // With the "x" the digits are read as hexadecimal: "&#x2F;" is 47, a "/". A reference that
        // does not read, is 0 or lies beyond the last Unicode code point stays as written.
        const char32_t code = m.captured(2).toUInt(&ok, m.captured(1).isEmpty() ? 10 : 16);
        out += ok && code > 0 && code <= 0x10FFFF ? QString::fromUcs4(&code, 1) : m.captured(0);
        last = m.capturedEnd();
    }
    out += html.mid(last);
    out.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    out.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    out.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    out.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    // "&amp;" comes last so that "&amp;lt;" ends as the text "&lt;" and is not decoded twice.
    out.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return out.simplified();
}

// Pairs a label cell with the member it fills, so one loop can serve all elements.
struct Marker {
    const char16_t* text;
    QString MpcObjectPage::*field;
};

// Markers that end in "(" leave the unit open, so its wording does not matter. The search for them
// is case-sensitive.
const std::array<Marker, 7> kMarkers { {
    { u"<td>epoch</td>", &MpcObjectPage::epoch },
    { u"<td>perihelion date</td>", &MpcObjectPage::perihelion },
    { u"<td>argument of perihelion (", &MpcObjectPage::peri },
    { u"<td>ascending node (", &MpcObjectPage::node },
    { u"<td>inclination (", &MpcObjectPage::incl },
    { u"<td>eccentricity</td>", &MpcObjectPage::e },
    { u"<td>perihelion distance (AU)</td>", &MpcObjectPage::q },
} };

// At most this many element rows are read: the elements table comes first,
// later tables of the page are not elements of the current orbit.
constexpr int kMaxMarkerRows = 10;

} // namespace

QUrl MpcObjectPageUrl(const QString& mpcBase, const QString& destig)
{
    QString base = mpcBase.trimmed();
    while (base.endsWith(u'/'))
        base.chop(1);
    // The parts are joined with "+" because QString::arg would take the "%93" for a place marker.
    const QString address = base
        + QStringLiteral("/db_search/show_object?utf8=%E2%9C%93&object_id=")
        + percentEncoded(destig.trimmed());
    return QUrl::fromEncoded(address.toLatin1());
}

QStringList MpcObjectPage::missing() const
{
    QStringList labels;
    // AddComet compares the number of labels with 7 to tell a page without elements, so an added
    // entry must be matched there.
    const std::array<std::pair<const QString*, const char*>, 7> order { {
        { &perihelion, "Perihelion date" },
        { &epoch, "Epoch" },
        { &q, "q" },
        { &peri, "Peri" },
        { &e, "e" },
        { &node, "Node" },
        { &incl, "Incl." },
    } };
    for (const auto& [value, label] : order)
        if (value->isEmpty())
            labels << QString::fromLatin1(label);
    return labels;
}

MpcObjectPage ParseMpcObjectPage(const QString& page)
{
    MpcObjectPage result;
    const qsizetype open = page.indexOf(QStringLiteral("<h3>"), 0, Qt::CaseInsensitive);
    const qsizetype close
        = open < 0 ? -1 : page.indexOf(QStringLiteral("</h3>"), open + 4, Qt::CaseInsensitive);
    // A heading that is never closed is treated like none. The 4 is the length of "<h3>".
    if (close >= 0) {
        result.hasHeading = true;
        result.fullName = plainText(page.mid(open + 4, close - open - 4));
    }

    // Each element row: a marker cell, then the value in the row's first
    // right-aligned cell. Rows are found in page order, wherever the line
    // breaks fall.
    const QString valueCell = QStringLiteral("<td class=\"rj\">");
    qsizetype pos = 0;
    for (int rows = 0; rows < kMaxMarkerRows; ++rows) {
        qsizetype at = -1;
        const Marker* found = nullptr;
        // Every marker is searched from `pos` and the nearest hit wins, so the order of kMarkers
        // does not matter.
        for (const Marker& m : kMarkers) {
            const qsizetype i = page.indexOf(QStringView(m.text), pos);
            if (i >= 0 && (at < 0 || i < at)) {
                at = i;
                found = &m;
            }
        }
        if (!found)
            break;
        // Moving past the marker first lets the next pass go on even when this row has no value.
        pos = at + QStringView(found->text).size();
        qsizetype rowEnd = page.indexOf(QStringLiteral("</tr>"), pos, Qt::CaseInsensitive);
        if (rowEnd < 0)
            rowEnd = page.size();
        const qsizetype cell = page.indexOf(valueCell, pos);
        // A value cell behind the row's end belongs to a later row; taking it would give this
        // element another one's value.
        if (cell < 0 || cell > rowEnd)
            continue;
        const qsizetype start = cell + valueCell.size();
        qsizetype end = page.indexOf(QStringLiteral("</td>"), start, Qt::CaseInsensitive);
        if (end < 0 || end > rowEnd)
            end = rowEnd;
        QString value = plainText(page.mid(start, end - start));
        // Dates get the slashes of the perihelion key: "2017-04-12" becomes "2017/04/12". In other
        // values a "-" may be a sign and stays.
        if (found->field == &MpcObjectPage::epoch || found->field == &MpcObjectPage::perihelion)
            value.replace(u'-', u'/');
        // If a marker occurs again within the rows read, the later value replaces the earlier one.
        result.*(found->field) = value;
    }
    return result;
}
