/*
 * Turns date, time and angle texts into numbers, UTC date-times and Julian Dates, and writes such
 * values back as text. Reading goes from splitting at "/" or ":" to readReal or readInt, which
 * share asciiNumber and raise InputError unless the whole field is a number. timecvt and timecvt2
 * then build through utc() and let withDayBefore replace an impossible result, while
 * DatetoDatetime throws instead. On the way out, cvt2time and JdaytoeDate both leave the day's
 * rounding to RoundDayCarried. No state passes between calls, apart from the compiled patterns in
 * degconvert.
 */
#include "ephemeris/datetext.h"

#include "common/numread.h"
#include "common/numtext.h"
#include "orbcore/orbcore.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>

namespace {

// A UTC date-time; invalid when the date or the time is impossible (a
// QDateTime alone would take an impossible time as midnight).
QDateTime utc(int year, int month, int day, int hour, int minute, int second)
{
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

// The date-time, or 23:59:59 of the day before when it is impossible.
QDateTime withDayBefore(const QDateTime& wanted, int year, int month, int day, const QString& text)
{
    if (wanted.isValid())
        return wanted;
    // Stepping back stays inside the month: 2012/4/31 becomes April 30, 23:59:59, but 2012/4/32
    // gives April 31 and throws. An impossible time on the 1st gives day 0 and throws too.
    QDateTime before = utc(year, month, day - 1, 23, 59, 59);
    if (before.isValid())
        return before;
    throw InputError(QStringLiteral("Impossible date: ") + text);
}

// The first N fields of a text split at `separator`; returns how many
// fields the text has (at most N are stored).
template <size_t N>
qsizetype leadingFields(QStringView text, QChar separator, QStringView (&fields)[N])
{
    qsizetype count = 0;
    qsizetype start = 0;
    const char16_t sep = separator.unicode();
    while (true) {
        qsizetype next = start;
        while (next < text.size() && text[next].unicode() != sep)
            ++next;
        // -1 marks the last field. A text without the separator, even an empty one, is one field,
        // and a trailing separator adds an empty one.
        if (next == text.size())
            next = -1;
        const QStringView field = text.sliced(start, (next < 0 ? text.size() : next) - start);
        // Fields past N are still counted, so a caller can ask for "at least N" and ignore the
        // rest. The stored views point into the text, which must outlive them.
        if (count < qsizetype(N))
            fields[count] = field;
        ++count;
        if (next < 0)
            return count;
        start = next + 1;
    }
}

// Exactly three fields, unlike readDateHour, which accepts more. Empty fields are kept by the
// split, so "2012//3" passes here and fails in readInt.
QStringList dateFields(const QString& text)
{
    QStringList fields = text.split(u'/');
    if (fields.size() != 3)
        throw InputError(QStringLiteral("A date needs year/month/day: ") + text);
    return fields;
}

} // namespace

namespace {

// The field as ASCII characters without surrounding blanks and without a
// leading "+" (which from_chars does not take); false when it cannot be a
// number at all.
bool asciiNumber(QStringView field, char (&buffer)[64], const char*& begin, const char*& end)
{
    // The usual field: short and ASCII, whose blanks (QChar::isSpace) are
    // the space and tab to carriage return.
    qsizetype n = 0;
    // The length test keeps the loop below inside the buffer. A long or non-ASCII field takes the
    // slower branch, which trims first: it can still fit once its blanks are gone, including
    // blanks outside ASCII.
    bool plain = field.size() < qsizetype(sizeof buffer);
    for (qsizetype i = 0; plain && i < field.size(); ++i) {
        const char16_t c = field[i].unicode();
        plain = c < 128;
        buffer[n++] = char(c);
    }
    const auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    if (plain) {
        begin = buffer;
        end = buffer + n;
        while (begin < end && blank(*begin))
            ++begin;
        while (end > begin && blank(end[-1]))
            --end;
    } else {
        const QStringView text = field.trimmed();
        if (text.size() >= qsizetype(sizeof buffer))
            return false;
        // The first branch may have stored characters before meeting a non-ASCII one, so the
        // buffer is filled again from its start.
        n = 0;
        for (const QChar c : text) {
            if (c.unicode() > 127)
                return false;
            buffer[n++] = char(c.unicode());
        }
        begin = buffer;
        end = buffer + n;
    }
    if (begin == end)
        return false;
    // "+5" is passed on as "5". A second sign is refused because "+-5" would otherwise be read as
    // -5.
    if (*begin == '+') {
        ++begin;
        if (begin == end || *begin == '+' || *begin == '-')
            return false;
    }
    return true;
}

} // namespace

double readReal(QStringView field)
{
    char buffer[64];
    const char* begin = nullptr;
    const char* end = nullptr;
    double value = 0;
    if (asciiNumber(field, buffer, begin, end)) {
        const auto [last, error] = ReadDecimal(begin, end, value);
        // The number must use up the field, so "12abc" is refused although it starts with a
        // number, and so are infinities and NaN.
        if (error == std::errc() && last == end && std::isfinite(value))
            return value;
    }
    throw InputError(QStringLiteral("Not a number: \"%1\"").arg(field));
}

int readInt(QStringView field)
{
    char buffer[64];
    const char* begin = nullptr;
    const char* end = nullptr;
    int value = 0;
    if (asciiNumber(field, buffer, begin, end)) {
        const auto [last, error] = std::from_chars(begin, end, value);
        // from_chars stops at the first character that is not a digit, so "3.0" leaves ".0" unread
        // and is refused. A value too large for an int sets the error.
        if (error == std::errc() && last == end)
            return value;
    }
    throw InputError(QStringLiteral("Not a whole number: \"%1\"").arg(field));
}

double degconvert(const QString& text)
{
    static const QRegularExpression dms(QStringLiteral("^([^dms]+)d([^dms]+)m([^dms]+)s\\s*$"));
    static const QRegularExpression dm(QStringLiteral("^([^dms]+)d([^dms]+)m\\s*$"));
    static const QRegularExpression d(QStringLiteral("^([^dms]+)d\\s*$"));
    // Minutes and seconds are added to the degrees, which is right for the
    // non-negative angles these forms serve; "-1d30m" would silently become
    // -0.5, so a negative angle is taken only as a decimal number.
    const auto degrees = [&text](const QString& part, bool withFraction) {
        // The sign is looked for in the text, not in the value: "-0d30m" reads as -0.0, which is
        // not less than zero, and would slip through a numeric test.
        if (withFraction && part.trimmed().startsWith(u'-'))
            throw InputError(
                QStringLiteral("A negative angle must be a decimal number: \"%1\"").arg(text));
        return readReal(part);
    };
    // "1d30m15s" gives 1 + 30/60 + 15/3600 = 1.5041667. The patterns exclude one another, since no
    // number part may contain d, m or s.
    if (const auto match = dms.match(text); match.hasMatch())
        return degrees(match.captured(1), true) + readReal(match.captured(2)) / 60.0
            + readReal(match.captured(3)) / 3600.0;
    if (const auto match = dm.match(text); match.hasMatch())
        return degrees(match.captured(1), true) + readReal(match.captured(2)) / 60.0;
    // With no minutes to add, a sign does no harm here: "-2d" is -2.
    if (const auto match = d.match(text); match.hasMatch())
        return degrees(match.captured(1), false);
    if (text.contains(u'd') || text.contains(u'm') || text.contains(u's'))
        throw InputError(QStringLiteral("Not an angle: \"%1\"").arg(text));
    return readReal(text);
}

QDateTime timecvt(const QString& text)
{
    const QStringList fields = dateFields(text);
    const int year = readInt(fields[0]);
    const int month = readInt(fields[1]);
    int day = 0;
    long long hour = 0;
    long long minute = 0;
    const QString& dayText = fields[2];
    // Day and fraction are read apart, so the day stays an exact integer. "03.25" gives day 3 and
    // 0.25 * 86400 = 21600 seconds, that is 06:00.
    if (const qsizetype point = dayText.indexOf(u'.'); point >= 0) {
        day = readInt(dayText.left(point));
        const QString digits = dayText.mid(point + 1).trimmed();
        // Only plain digits may follow the point. Otherwise "3.2e1" would pass, its fraction read
        // as 0.2e1 = 2 days.
        for (const QChar c : digits)
            if (!c.isDigit() || c.unicode() > 127)
                throw InputError(QStringLiteral("Not a day fraction: \"%1\"").arg(dayText));
        const double fraction = digits.isEmpty() ? 0.0 : readReal(QStringLiteral("0.") + digits);
        // The fraction to the nearest second first, so that .15 is 03:36.
        const long long seconds = std::llround(fraction * 86400.0);
        hour = seconds / 3600;
        minute = (seconds % 3600) / 60;
    } else {
        day = readInt(dayText);
    }
    // Rounding can fill the whole day: .999999 is 86399.91 seconds, rounded to 86400, hour 24.
    // That becomes 23:59:59 of the same day instead of an impossible time.
    const QDateTime wanted = hour < 24 ? utc(year, month, day, int(hour), int(minute), 0)
                                       : utc(year, month, day, 23, 59, 59);
    return withDayBefore(wanted, year, month, day, text);
}

QDateTime timecvt2(const QString& text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList parts = text.split(blanks, Qt::SkipEmptyParts);
    // Blanks inside the date also split it, so "2012/ 4/ 3 21:30" makes four parts and is refused.
    if (parts.size() != 2)
        throw InputError(QStringLiteral("A date and a time are needed: ") + text);
    const QStringList date = dateFields(parts[0]);
    const QStringList clock = parts[1].split(u':');
    if (clock.size() != 2)
        throw InputError(QStringLiteral("A time needs hour:minute: ") + text);
    const int year = readInt(date[0]);
    const int month = readInt(date[1]);
    const int day = readInt(date[2]);
    const int hour = readInt(clock[0]);
    const int minute = readInt(clock[1]);
    // Hour 24 becomes 23:59:59 whatever the minutes say. Hour 25 becomes 24:59:59, which is
    // invalid on purpose, so that withDayBefore steps back a day.
    const QDateTime wanted = hour < 24 ? utc(year, month, day, hour, minute, 0)
                                       : utc(year, month, day, hour - 1, 59, 59);
    return withDayBefore(wanted, year, month, day, text);
}

QString cvt2time(const QDateTime& datetime)
{
    if (!datetime.isValid())
        throw InputError(QStringLiteral("Invalid date-time"));
    const QDate date = datetime.date();
    const QTime time = datetime.time();
    const double t
        = date.day() + time.hour() / 24.0 + time.minute() / 1440.0 + time.second() / 86400.0;
    // For 2012-12-31 23:58 the day is 31.9986, rounded to 31.999 and written "32.00", which
    // December lacks, so it becomes " 1.00" of January 2013.
    const WrittenDay day
        = RoundDayCarried(date.year(), date.month(), RoundHalfAway(t, 3), 2, 5, u' ');
    return QStringLiteral("%1/%2/%3").arg(day.year, 4).arg(day.month, 2).arg(day.day);
}

QString DateNow()
{
    const QDate today = QDate::currentDate();
    return QStringLiteral("%1/%2/%3").arg(today.year()).arg(today.month()).arg(today.day());
}

double eDatetoJday(const QString& text)
{
    const QStringList fields = text.split(u'/');
    if (fields.size() != 3) {
        std::cout << "Error in input value: " << text.toStdString() << std::endl;
        throw InputError(QStringLiteral("Error in input value: ") + text);
    }
    // The day's fraction stays in the third field, hence hour 0. No calendar check is made here.
    return orbcore::jday(readReal(fields[0]), readReal(fields[1]), readReal(fields[2]), 0);
}

WrittenDay RoundDayCarried(int year, int month, double day, int decimals, int width, QChar fill)
{
    WrittenDay out { year, month, {} };
    // The largest double has 309 digits before the point, so the buffer leaves room for about 200
    // decimals.
    char buffer[512] = {};
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, day);
    QString text = QString::fromLatin1(buffer);
    const qsizetype point = text.indexOf(u'.');
    const QString whole = point < 0 ? text : text.left(point);
    const QString fraction = point < 0 ? QString() : text.mid(point);
    // Zero turns the carry off, for a month outside 1 to 12 or a year QDate does not have, such as
    // 0.
    const int length = month >= 1 && month <= 12 ? QDate(year, month, 1).daysInMonth() : 0;
    bool ok = false;
    // Reading the rounded day back from the text makes the carry test see exactly what would be
    // written.
    const int rounded = whole.toInt(&ok);
    // Only the rounding carries: a day beyond the month's end as given is
    // written as it is.
    if (ok && length > 0 && day < length + 1 && rounded > length) {
        // March 31.997 is written "32.00"; 32 - 31 leaves 1 and the fraction is kept, giving
        // "1.00" before padding.
        text = QString::number(rounded - length) + fraction;
        if (++out.month > 12) {
            out.month = 1;
            ++out.year;
        }
    }
    out.day = text.rightJustified(width, fill);
    return out;
}

QString JdaytoeDate(double jd)
{
    if (!std::isfinite(jd))
        throw InputError(QStringLiteral("Not a Julian Date: ") + PlainNumber(jd));
    const auto [year, month, day] = orbcore::gdate(jd);
    const WrittenDay written = RoundDayCarried(int(year), int(month), day, 2, 5, u'0');
    return QStringLiteral("%1/%2/%3")
        .arg(written.year)
        .arg(written.month, 2, 10, QChar(u'0'))
        .arg(written.day);
}

QDateTime JdaytoDtime(double jd)
{
    if (!std::isfinite(jd))
        throw InputError(QStringLiteral("Not a Julian Date: ") + PlainNumber(jd));
    const auto [year, month, day] = orbcore::gdate(jd);
    return DatetoDatetime(int(year), int(month), day);
}

namespace {

// Hours, minutes and seconds of a day's fraction, each truncated.
struct DayClock {
    int hour, minute, second;
};
// 3.78125 gives 0.78125 * 24 = 18.75, so hour 18, then 0.75 * 60 = 45 minutes and 0 seconds. A
// negative day gives negative parts, which a QTime refuses unless they truncate to zero.
DayClock clockOf(double day)
{
    const double h = (day - std::trunc(day)) * 24.0;
    const double m = (h - std::trunc(h)) * 60.0;
    const double s = (m - std::trunc(m)) * 60.0;
    return { int(h), int(m), int(s) };
}

} // namespace

std::optional<qint64> JdaytoSecs(double jd)
{
    if (!std::isfinite(jd))
        return std::nullopt;
    const auto [year, month, day] = orbcore::gdate(jd);
    // The bound keeps the conversion of the day to int defined. It must match the one in
    // DatetoDatetime, or the two would disagree on which dates exist.
    if (!std::isfinite(day) || std::fabs(day) > 1e6)
        return std::nullopt;
    const DayClock c = clockOf(day);
    const QDate date { int(year), int(month), int(day) };
    if (!date.isValid() || !QTime::isValid(c.hour, c.minute, c.second))
        return std::nullopt;
    constexpr qint64 epochDay = 2440588; // 1970-01-01
    // JD 2440588.0 is noon of 1970-01-01: 0 days plus 12 * 3600 = 43200. Before 1970 the day count
    // is negative and the clock still adds: 1969-12-31 23:59:59 is -86400 + 86399 = -1.
    return (date.toJulianDay() - epochDay) * 86400 + c.hour * 3600 + c.minute * 60 + c.second;
}

QDateTime DatetoDatetime(int year, int month, double day)
{
    // This must come before clockOf and int(day), whose conversions are undefined for NaN or a
    // value beyond int.
    if (!std::isfinite(day) || std::fabs(day) > 1e6)
        throw InputError(QStringLiteral("Not a day: ") + PlainNumber(day));
    const DayClock c = clockOf(day);
    QDateTime result = utc(year, month, int(day), c.hour, c.minute, c.second);
    if (!result.isValid())
        throw InputError(
            QStringLiteral("Impossible date: %1/%2/%3").arg(year).arg(month).arg(PlainNumber(day)));
    return result;
}

DateHour readDateHour(const QString& date, const QString& time)
{
    QStringView d[3];
    // Only a shortage is refused: in "21:30:15" the seconds are ignored, and the hour is 21 +
    // 30/60 = 21.5.
    if (leadingFields(date, u'/', d) < 3)
        throw InputError(QStringLiteral("A date needs year/month/day: ") + date);
    QStringView t[2];
    if (leadingFields(time, u':', t) < 2)
        throw InputError(QStringLiteral("A time needs hour:minute: ") + time);
    return { readReal(d[0]), readReal(d[1]), readReal(d[2]),
        readReal(t[0]) + readReal(t[1]) / 60.0 };
}
