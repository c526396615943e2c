#include "imaging/fitscards.h"

#include <QRegularExpression>

namespace {

constexpr int kCardLength = 80;
constexpr int kMaxAxes = 99;

// Whether a card is damaged: a value card (value indicator "= " in columns
// 9-10) with a keyword of other characters than the standard's (A-Z, 0-9,
// "-", "_") or a value that is none of a string closed by its quote, T, F,
// an integer or real number (E or D exponent) or a complex number, each
// followed by nothing but blanks or a comment; or a card without the value
// indicator that is no commentary card (COMMENT, HISTORY, blank keyword).
// wcslib's header parser is not safe against such cards: it carried an
// unclosed string on into the next card past the end of its fields, and
// read through a null pointer for SIP coefficients such as "9FK5 '" or a
// card "BP_2_0  9 9.961" without "= ". A SIP coefficient whose value is no
// number and an axis count (NAXIS, WCSAXESa) that is no whole number from 0
// to 99 are damaged too.
bool damagedCard(const QByteArray& card)
{
    if (card.size() < 10 || card[8] != '=' || card[9] != ' ') {
        const QByteArray key = card.left(8).trimmed();
        return !(key.isEmpty() || key == "COMMENT" || key == "HISTORY" || key == "END");
    }
    for (qsizetype i = 0; i < 8; ++i) {
        const char c = card[i];
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ' '))
            return true;
    }
    static const QRegularExpression value(
        QStringLiteral("^ *(?:'(?:[^']|'')*'|[TF]|[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[EeDd][+-]?\\d+)?"
                       "|\\( *[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[EeDd][+-]?\\d+)? *, *"
                       "[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[EeDd][+-]?\\d+)? *\\))? *(?:/.*)?$"));
    if (!value.match(QLatin1String(card.constData() + 10, card.size() - 10)).hasMatch())
        return true;
    const QByteArray key = card.left(8).trimmed();
    const qsizetype slash = card.indexOf('/', 10);
    const QByteArray given = card.mid(10, slash < 0 ? -1 : slash - 10).trimmed();
    // wcslib reads a SIP coefficient (A_p_q, B_p_q, AP_p_q, BP_p_q) through a
    // null pointer unless its value is a number.
    static const QRegularExpression sip(QStringLiteral("^(?:A|B|AP|BP)_\\d+_\\d+$"));
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[EeDd][+-]?\\d+)?$"));
    if (sip.match(QLatin1String(key)).hasMatch())
        return !number.match(QLatin1String(given)).hasMatch();
    // wcslib allocates and fills square matrices as large as the axis count:
    // "WCSAXES = 6831275" asks for gigabytes and minutes. A count is a whole
    // number up to 99 (two-digit axis numbers).
    if (key == "NAXIS" || key.startsWith("WCSAXES")) {
        bool whole = false;
        const int count = given.toInt(&whole);
        return !whole || count < 0 || count > kMaxAxes;
    }
    return false;
}

QString padCard(QString card)
{
    if (card.size() > kCardLength)
        card.truncate(kCardLength);
    return card.leftJustified(kCardLength, QLatin1Char(' '));
}

QString cardKey(const QString& card)
{
    return card.left(8).trimmed().toUpper();
}

// The value field of a "KEY     = value / comment" card.
std::optional<QString> cardValue(const QString& card)
{
    if (card.size() < 10 || card.mid(8, 2) != QLatin1String("= "))
        return std::nullopt;
    // Commentary cards carry text, never a value.
    const QString key = cardKey(card);
    if (key.isEmpty() || key == QLatin1String("COMMENT") || key == QLatin1String("HISTORY"))
        return std::nullopt;
    const QString rest = card.mid(10);
    int i = 0;
    while (i < rest.size() && rest[i] == QLatin1Char(' '))
        ++i;
    if (i < rest.size() && rest[i] == QLatin1Char('\'')) {
        QString out;
        for (int j = i + 1; j < rest.size(); ++j) {
            if (rest[j] == QLatin1Char('\'')) {
                if (j + 1 < rest.size() && rest[j + 1] == QLatin1Char('\'')) {
                    out += QLatin1Char('\'');
                    ++j;
                    continue;
                }
                // Trailing blanks of a string value are not significant.
                while (out.endsWith(QLatin1Char(' ')))
                    out.chop(1);
                return out;
            }
            out += rest[j];
        }
        return std::nullopt; // unterminated string
    }
    const int slash = rest.indexOf(QLatin1Char('/'), i);
    const QString v = (slash < 0 ? rest.mid(i) : rest.mid(i, slash - i)).trimmed();
    if (v.isEmpty())
        return std::nullopt;
    return v;
}

} // namespace

FitsHeader::FitsHeader(const QStringList& cards)
{
    cards_.reserve(cards.size());
    for (const QString& c : cards) {
        const QString card = padCard(c);
        if (cardKey(card) == QLatin1String("END"))
            continue;
        cards_.append(card);
    }
}

int FitsHeader::indexOf(const QString& key) const
{
    const QString k = key.trimmed().toUpper();
    for (int i = 0; i < cards_.size(); ++i)
        if (cardKey(cards_[i]) == k)
            return i;
    return -1;
}

std::optional<QString> FitsHeader::value(const QString& key) const
{
    const int i = indexOf(key);
    if (i < 0)
        return std::nullopt;
    return cardValue(cards_[i]);
}

std::optional<double> FitsHeader::number(const QString& key) const
{
    const auto v = value(key);
    if (!v)
        return std::nullopt;
    QString t = *v;
    t.replace(QLatin1Char('D'), QLatin1Char('E')).replace(QLatin1Char('d'), QLatin1Char('e'));
    bool ok = false;
    const double d = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return d;
}

QString FitsHeader::numberCard(const QString& key, double value)
{
    QString v = QString::number(value, 'G', 17);
    if (!v.contains(QLatin1Char('.')) && !v.contains(QLatin1Char('E')))
        v += QLatin1Char('.');
    return padCard(key.leftJustified(8, QLatin1Char(' '), true) + QLatin1String("= ")
        + v.rightJustified(20, QLatin1Char(' ')));
}

QString FitsHeader::integerCard(const QString& key, long long value)
{
    return padCard(key.leftJustified(8, QLatin1Char(' '), true) + QLatin1String("= ")
        + QString::number(value).rightJustified(20, QLatin1Char(' ')));
}

QString FitsHeader::stringCard(const QString& key, const QString& value)
{
    QString v = value;
    v.replace(QLatin1Char('\''), QLatin1String("''"));
    QString quoted = QLatin1Char('\'') + v.leftJustified(8, QLatin1Char(' ')) + QLatin1Char('\'');
    return padCard(key.leftJustified(8, QLatin1Char(' '), true) + QLatin1String("= ")
        + quoted.leftJustified(20, QLatin1Char(' ')));
}

void FitsHeader::setCard(const QString& key, const QString& card)
{
    const int i = indexOf(key);
    if (i >= 0)
        cards_[i] = card;
    else
        cards_.append(card);
}

void FitsHeader::setNumber(const QString& key, double value)
{
    setCard(key, numberCard(key, value));
}

void FitsHeader::setString(const QString& key, const QString& value)
{
    setCard(key, stringCard(key, value));
}

QByteArray FitsHeader::text() const
{
    QByteArray out;
    out.reserve((cards_.size() + 1) * kCardLength);
    for (const QString& card : cards_) {
        QByteArray b = card.toLatin1();
        for (char& ch : b)
            if (static_cast<unsigned char>(ch) < 32 || static_cast<unsigned char>(ch) > 126)
                ch = '?';
        if (damagedCard(b))
            b.fill(' ');
        out += b;
    }
    out += padCard(QStringLiteral("END")).toLatin1();
    return out;
}

QString FitsHeader::displayText() const
{
    return cards_.join(QLatin1Char('\n'));
}
