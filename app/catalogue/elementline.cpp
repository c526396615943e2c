/*
 * Cuts one fixed-column catalogue line into numbers and texts and derives the perihelion key by
 * which returns are compared and ordered. ReadCatalogueLine ties the steps together: it drops the
 * line end, parses the fields, and only for a line that parsed adds the element text and the order
 * taken from the key. The helpers work on views into the caller's text, and strings are made only
 * for what is returned. Nothing is kept between calls.
 */
#include "catalogue/elementline.h"

#include "common/numread.h"

#include <QStringList>
#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cstdarg>
#include <cstdio>

namespace {

bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\n' || u == '\v' || u == '\f' || u == '\r';
}

// The blank-separated words of a text (blanks: space, tab, line and page
// ends), without empty words; views into the text.
QVarLengthArray<QStringView, 8> blankSplit(QStringView text)
{
    // The words point into `text`, so its characters must outlive the result. Eight words fit
    // without a heap allocation; a ninth is still stored, so a count check can see it.
    QVarLengthArray<QStringView, 8> words;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && isBlank(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < n && !isBlank(text[i]))
            ++i;
        if (i > start)
            words.append(text.sliced(start, i - start));
    }
    return words;
}

// The ASCII text of a short word, or false when it is longer than `size` - 1
// characters or not ASCII (such words are left to Qt's readers).
bool asciiWord(QStringView text, char* out, qsizetype size)
{
    // With `>=` one place stays free for the closing zero: a buffer of 16 takes at most 15
    // characters.
    if (text.size() >= size)
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u >= 0x80)
            return false;
        out[i] = static_cast<char>(u);
    }
    out[text.size()] = '\0';
    return true;
}

bool readWhole(QStringView text, int& value)
{
    char buffer[16];
    if (asciiWord(text, buffer, sizeof buffer) && text.size() > 0 && buffer[0] != '+') {
        const char* end = buffer + text.size();
        const auto [stop, error] = std::from_chars(buffer, end, value);
        // The number must fill the whole word: for "12a" reading stops at the "a", and the word
        // goes on to toInt, which refuses it too.
        if (error == std::errc() && stop == end)
            return true;
    }
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

// The line without its line end ("\n" or "\r\n").
QStringView withoutLineEnd(QStringView line)
{
    // The "\n" must go first, or the "\r" of "\r\n" would not be last and would stay. One line end
    // at most is removed.
    qsizetype end = line.size();
    if (end > 0 && line[end - 1] == u'\n')
        --end;
    if (end > 0 && line[end - 1] == u'\r')
        --end;
    return line.left(end);
}

// The first three words joined with "/": the perihelion key.
QString keyOf(const QVarLengthArray<QStringView, 8>& orbit)
{
    // The words are joined as written, so "04" and "4" give different keys. Fewer than three words
    // give a shorter key, none an empty one.
    QString key;
    key.reserve(24);
    for (qsizetype i = 0; i < std::min<qsizetype>(orbit.size(), 3); ++i) {
        if (i > 0)
            key += u'/';
        key += orbit[i];
    }
    return key;
}

} // namespace

bool ReadCatalogueNumber(QStringView text, double& value)
{
    char buffer[48];
    // Words starting with "+", "i" or "n" go straight to Qt, so that it decides on signs and on
    // words such as "inf" and "nan".
    if (asciiWord(text, buffer, sizeof buffer) && text.size() > 0 && buffer[0] != '+'
        && buffer[0] != 'i' && buffer[0] != 'n' && buffer[0] != 'I' && buffer[0] != 'N') {
        const char* end = buffer + text.size();
        const auto [stop, error] = ReadDecimal(buffer, end, value);
        if (error == std::errc() && stop == end)
            return true;
    }
    bool ok = false;
    value = text.toDouble(&ok);
    return ok;
}

QString WithoutLineEnd(const QString& line)
{
    const QStringView text = withoutLineEnd(line);
    return text.size() == line.size() ? line : text.toString();
}

std::optional<ElementFields> ParseElementLine(const QString& line)
{
    const QStringView text = withoutLineEnd(line);
    ElementFields f;
    // The columns only bound the search; inside them the numbers are told apart by blanks and may
    // shift. A line that is too short yields fewer than eight words and is refused.
    const auto orbit = blankSplit(text.mid(14, 67));
    if (orbit.size() != 8 || !readWhole(orbit[0], f.year) || !readWhole(orbit[1], f.month)
        || !ReadCatalogueNumber(orbit[2], f.day) || !ReadCatalogueNumber(orbit[3], f.q)
        || !ReadCatalogueNumber(orbit[4], f.e) || !ReadCatalogueNumber(orbit[5], f.peri)
        || !ReadCatalogueNumber(orbit[6], f.node) || !ReadCatalogueNumber(orbit[7], f.incl))
        return std::nullopt;
    // Nine places match the nine columns read, so the array cannot overflow; nine digits are
    // stored and then refused by the count below.
    QChar epoch[9];
    qsizetype digits = 0;
    for (QChar c : text.mid(81, 9)) {
        if (c == u' ')
            continue;
        if (c < u'0' || c > u'9')
            return std::nullopt;
        epoch[digits++] = c;
    }
    if (digits != 0 && digits != 8)
        return std::nullopt;
    f.epoch = QString(epoch, digits);
    const auto mag = blankSplit(text.mid(90, 12));
    if (mag.size() != 2 || !ReadCatalogueNumber(mag[0], f.h0) || !ReadCatalogueNumber(mag[1], f.n))
        return std::nullopt;
    // The name is not checked, so a line with an empty name field still parses.
    f.name = text.mid(102, 57).trimmed().toString();
    f.key = keyOf(orbit);
    return f;
}

PerihelionOrder PerihelionKeyOrder(const QString& key)
{
    double parts[3] = { 0.0, 0.0, 0.0 };
    int i = 0;
    for (const QStringView part : QStringView(key).tokenize(u'/')) {
        if (i == 3)
            break;
        // The result can be ignored because a part that is no number sets the value to 0. Missing
        // parts keep their 0, and a fourth part is dropped.
        ReadCatalogueNumber(part, parts[i]);
        ++i;
    }
    return { parts[0], parts[1], parts[2] };
}

CatalogueLine ReadCatalogueLine(const QString& line)
{
    // For a line that does not parse, `order` stays at zeros and `text` empty, so `fields` has to
    // be checked before either is used.
    CatalogueLine read { WithoutLineEnd(line), ParseElementLine(line), {}, {} };
    if (read.fields) {
        read.text = ElementText(read.line);
        read.order = PerihelionKeyOrder(read.fields->key);
    }
    return read;
}

QString NameField(const QString& line)
{
    return WithoutLineEnd(line).mid(102, 57).trimmed();
}

QString PerihelionKey(const QString& line)
{
    // Characters 14-28 in every conforming line; taking the first three
    // numbers of the orbit columns keeps the key whole when they are shifted.
    return keyOf(blankSplit(withoutLineEnd(line).mid(14, 67)));
}

QString ElementText(const QString& line)
{
    // 159 is the end of the name field: it starts at 102 and is 57 characters long.
    return WithoutLineEnd(line).left(159);
}

QString CatalogueFormat(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns the length the full text would have had, not what it stored. A text of 300
    // characters therefore returns 300, and the cap takes the 255 that are in the buffer.
    return n < 0 ? QString() : QString::fromLatin1(buffer, std::min<int>(n, sizeof buffer - 1));
}
