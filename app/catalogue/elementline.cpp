#include "catalogue/elementline.h"

#include <QStringList>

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
// ends), without empty words.
QStringList blankSplit(const QString& text)
{
    QStringList words;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && isBlank(text[i]))
            ++i;
        const qsizetype start = i;
        while (i < n && !isBlank(text[i]))
            ++i;
        if (i > start)
            words << text.sliced(start, i - start);
    }
    return words;
}

// The ASCII text of a short word, or false when it is longer than `size` - 1
// characters or not ASCII (such words are left to Qt's readers).
bool asciiWord(const QString& text, char* out, qsizetype size)
{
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

// A number word as QString::toDouble reads it; the digits of an element
// line go through std::from_chars, which rounds exactly as Qt does and
// is far quicker.
bool readReal(const QString& text, double& value)
{
    char buffer[48];
    if (asciiWord(text, buffer, sizeof buffer) && text.size() > 0 && buffer[0] != '+'
        && buffer[0] != 'i' && buffer[0] != 'n' && buffer[0] != 'I' && buffer[0] != 'N') {
        const char* end = buffer + text.size();
        const auto [stop, error] = std::from_chars(buffer, end, value);
        if (error == std::errc() && stop == end)
            return true;
    }
    bool ok = false;
    value = text.toDouble(&ok);
    return ok;
}

bool readWhole(const QString& text, int& value)
{
    char buffer[16];
    if (asciiWord(text, buffer, sizeof buffer) && text.size() > 0 && buffer[0] != '+') {
        const char* end = buffer + text.size();
        const auto [stop, error] = std::from_chars(buffer, end, value);
        if (error == std::errc() && stop == end)
            return true;
    }
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

} // namespace

QString WithoutLineEnd(const QString& line)
{
    qsizetype end = line.size();
    if (end > 0 && line[end - 1] == u'\n')
        --end;
    if (end > 0 && line[end - 1] == u'\r')
        --end;
    return line.left(end);
}

std::optional<ElementFields> ParseElementLine(const QString& line)
{
    const QString text = WithoutLineEnd(line);
    ElementFields f;
    const QStringList orbit = blankSplit(text.mid(14, 67));
    if (orbit.size() != 8 || !readWhole(orbit[0], f.year) || !readWhole(orbit[1], f.month)
        || !readReal(orbit[2], f.day) || !readReal(orbit[3], f.q) || !readReal(orbit[4], f.e)
        || !readReal(orbit[5], f.peri) || !readReal(orbit[6], f.node)
        || !readReal(orbit[7], f.incl))
        return std::nullopt;
    f.epoch = text.mid(81, 9);
    f.epoch.remove(u' ');
    if (!f.epoch.isEmpty()) {
        if (f.epoch.size() != 8)
            return std::nullopt;
        for (QChar c : f.epoch)
            if (c < u'0' || c > u'9')
                return std::nullopt;
    }
    const QStringList mag = blankSplit(text.mid(90, 12));
    if (mag.size() != 2 || !readReal(mag[0], f.h0) || !readReal(mag[1], f.n))
        return std::nullopt;
    f.name = NameField(text);
    f.key = orbit[0] + u'/' + orbit[1] + u'/' + orbit[2];
    return f;
}

QString NameField(const QString& line)
{
    return WithoutLineEnd(line).mid(102, 57).trimmed();
}

QString PerihelionKey(const QString& line)
{
    // Characters 14-28 in every conforming line; taking the first three
    // numbers of the orbit columns keeps the key whole when they are shifted.
    return blankSplit(WithoutLineEnd(line).mid(14, 67)).mid(0, 3).join(u'/');
}

QString ElementText(const QString& line)
{
    return WithoutLineEnd(line).left(159);
}

QString CatalogueFormat(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return n < 0 ? QString() : QString::fromLatin1(buffer, std::min<int>(n, sizeof buffer - 1));
}
