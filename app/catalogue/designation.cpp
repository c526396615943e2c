#include "catalogue/designation.h"

#include <algorithm>
#include <cstring>

namespace {

char16_t code(QChar c)
{
    return c.unicode();
}
char16_t code(char c)
{
    return static_cast<unsigned char>(c);
}

template <typename C> bool isBlank(C c)
{
    const char16_t u = code(c);
    return u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == '\f' || u == '\v';
}

// Where the designation lies inside a name: one piece [a0, a1), or two words
// [a0, a1) and [b0, b1) that the designation joins with one blank.
struct Pieces {
    qsizetype a0 = 0, a1 = 0, b0 = 0, b1 = 0;
    bool twoWords = false;
};

template <typename View> Pieces designationPieces(View s)
{
    qsizetype begin = 0, end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    Pieces p;
    p.a0 = p.a1 = begin;
    qsizetype slash = -1;
    for (qsizetype i = begin; i < end; ++i) {
        if (code(s[i]) == '/') {
            slash = i;
            break;
        }
    }
    if (slash == begin + 1) {
        // A type letter and a slash: the first two blank-separated words.
        qsizetype i = begin;
        while (i < end && !isBlank(s[i]))
            ++i;
        p.a1 = i;
        while (i < end && isBlank(s[i]))
            ++i;
        p.b0 = i;
        while (i < end && !isBlank(s[i]))
            ++i;
        p.b1 = i;
        p.twoWords = p.b1 > p.b0;
        return p;
    }
    // Text before the first slash; the whole text when there is none. A
    // name beginning with a slash gives an empty designation.
    p.a1 = slash < 0 ? end : slash;
    return p;
}

bool isUpper(QChar c)
{
    return c >= u'A' && c <= u'Z';
}

// A five-character identifier written to four columns ("UNR1" for UN271):
// the third character is a capital letter standing for the number 10-35.
QString unpackIdentifier(const QString& id)
{
    if (id.size() != 4 || !isUpper(id[0]) || !isUpper(id[1]) || !isUpper(id[2]) || !id[3].isDigit())
        return id;
    const int tens = id[2].unicode() - u'A' + 10;
    return id.left(2) + QString::number(tens) + id[3];
}

// True when every byte is below 0x80; eight bytes at a time.
bool isAscii(QByteArrayView bytes)
{
    const char* p = bytes.data();
    qsizetype left = bytes.size();
    while (left >= 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        if (word & 0x8080808080808080ULL)
            return false;
        p += 8;
        left -= 8;
    }
    for (; left > 0; --left, ++p)
        if (static_cast<unsigned char>(*p) >= 0x80)
            return false;
    return true;
}

} // namespace

QString DestigFromName(const QString& name)
{
    const QStringView view(name);
    const Pieces p = designationPieces(view);
    QString out = view.sliced(p.a0, p.a1 - p.a0).toString();
    if (p.twoWords)
        out += u' ' + view.sliced(p.b0, p.b1 - p.b0).toString();
    return out;
}

QString DestigFromICQ(const QString& field)
{
    if (field.trimmed().isEmpty())
        return {};
    const QString number = field.left(3).trimmed();
    bool allDigits = !number.isEmpty();
    for (QChar c : number)
        allDigits = allDigits && c >= u'0' && c <= u'9';
    if (allDigits) {
        const bool interstellar = field.size() > 3 && field[3] == u'I';
        return number + (interstellar ? u'I' : u'P');
    }
    const QChar type = field.size() > 2 && field[2] != u' ' ? field[2] : QChar(u'C');
    QString id = field.mid(7, 4);
    id.remove(u' ');
    return type + QStringLiteral("/") + field.mid(3, 4) + u' ' + unpackIdentifier(id);
}

bool LineGivesDesignation(QByteArrayView line, QByteArrayView destig)
{
    if (destig.isEmpty() || line.size() <= 102)
        return false;
    const qsizetype fieldEnd = std::min<qsizetype>(line.size(), 159);
    if (!isAscii(line.first(fieldEnd))) {
        // Characters and bytes differ: decode this line to find its columns.
        const QString text = QString::fromUtf8(line);
        return DestigFromName(text.mid(102, 57)) == QString::fromUtf8(destig);
    }
    const QByteArrayView field = line.sliced(102, fieldEnd - 102);
    const Pieces p = designationPieces(field);
    const QByteArrayView first = field.sliced(p.a0, p.a1 - p.a0);
    if (!p.twoWords)
        return first == destig;
    const QByteArrayView second = field.sliced(p.b0, p.b1 - p.b0);
    return destig.size() == first.size() + 1 + second.size() && destig.startsWith(first)
        && destig[first.size()] == ' ' && destig.sliced(first.size() + 1) == second;
}
