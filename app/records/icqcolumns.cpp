/*
 * Turns single observation values into the fixed-width texts of an ICQ record line and reads
 * numbers back from such columns. An encoder that can refuse a value returns an empty optional
 * instead of cutting or widening it, so a text it does return can be placed by column position.
 * designationField and roundDate also write a reason through the error pointer, which may be null
 * and is left untouched on success. The readers for magnification and coma both end in readNumber,
 * the strict parser. Nothing is kept between calls.
 */
#include "records/icqcolumns.h"

#include "common/numtext.h"

#include <QDate>
#include <QStringList>

#include <charconv>
#include <cmath>

namespace icqcolumns {

namespace {

    bool isDigit(QChar c)
    {
        // Only ASCII digits count. QChar::isDigit would also accept digits of other scripts, which
        // readNumber could not narrow to a char.
        return c >= u'0' && c <= u'9';
    }

    bool isUpper(QChar c)
    {
        return c >= u'A' && c <= u'Z';
    }

    bool allDigits(QStringView text)
    {
        // Without this test an empty text would pass as digits, and readWhole would take a blank
        // date part for a number.
        if (text.isEmpty())
            return false;
        for (QChar c : text)
            if (!isDigit(c))
                return false;
        return true;
    }

    // A whole number of digits only (blanks around allowed), or nothing.
    std::optional<int> readWhole(QStringView text)
    {
        text = text.trimmed();
        // Nine digits stay below the int limit, so toInt cannot overflow. A sign is refused too,
        // so the result is never negative.
        if (!allDigits(text) || text.size() > 9)
            return std::nullopt;
        return text.toInt();
    }

    // Packs a five-character identifier of two letters and three digits to four
    // characters: the first two digits become one character (0-9 as the digit,
    // 10-35 as A-Z), UN271 -> UNR1.
    std::optional<QString> packIdentifier(const QString& id)
    {
        if (id.size() != 5 || !isUpper(id[0]) || !isUpper(id[1])
            || !allDigits(QStringView(id).mid(2)))
            return std::nullopt;
        const int cycle = id.mid(2, 2).toInt();
        // 35 gives "Z"; 36 would run past the alphabet to "[". For UN271 the value is 27, and "A"
        // + 17 is "R".
        if (cycle > 35)
            return std::nullopt;
        const QChar packed = cycle < 10 ? QChar(u'0' + cycle) : QChar(u'A' + cycle - 10);
        return id.left(2) + packed + id[4];
    }

} // namespace

std::optional<double> readNumber(QStringView text)
{
    text = text.trimmed();
    // At most one byte is written per character, so 40 characters fit the 48-byte buffer.
    if (text.isEmpty() || text.size() > 40)
        return std::nullopt;
    char buffer[48];
    int length = 0;
    int digits = 0;
    bool point = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A leading plus is accepted but not copied, because std::from_chars does not take one. A
        // sign anywhere later ends in the refusal below.
        if ((c == u'-' || c == u'+') && i == 0) {
            if (c == u'-')
                buffer[length++] = '-';
        } else if (c == u'.' && !point) {
            point = true;
            buffer[length++] = '.';
        } else if (isDigit(c)) {
            ++digits;
            buffer[length++] = char(c.unicode());
        } else {
            return std::nullopt;
        }
    }
    // Refuses texts such as "-" or ".", which pass the character loop without holding a number.
    if (digits == 0)
        return std::nullopt;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(buffer, buffer + length, value);
    if (ec != std::errc() || end != buffer + length)
        return std::nullopt;
    return value;
}

// Splits off a suffix at the first dash, then decides between the numbered and the provisional
// form. Both branches leave a field of at most 11 characters, which is padded before a numbered
// comet's suffix is laid over its end.
std::optional<QString> designationField(const QString& comet, QString* error)
{
    const QString text = comet.trimmed();
    auto fail = [&](const QString& why) -> std::optional<QString> {
        if (error)
            *error = QStringLiteral("Comet designation (comet) \"%1\" cannot be written in "
                                    "columns 1-11 of the ICQ record: %2.")
                         .arg(comet, why);
        return std::nullopt;
    };

    QString base = text;
    QString fragment;
    const qsizetype dash = text.indexOf(u'-');
    if (dash >= 0) {
        // This also runs for provisional designations: "D/1993 F2-A" has its "A" checked here,
        // although that branch goes back to the whole text afterwards.
        base = text.left(dash);
        fragment = text.mid(dash + 1);
        if (fragment.isEmpty() || fragment.size() > 2
            || !std::all_of(fragment.begin(), fragment.end(), isUpper))
            return fail(QStringLiteral("a fragment suffix is one or two capital letters"));
    }

    QString field;
    const bool numbered = !base.contains(u'/') && base.size() >= 2
        && (base.back() == u'P' || base.back() == u'I') && allDigits(QStringView(base).chopped(1));
    if (numbered) {
        const QString number = base.chopped(1);
        // The length is tested as well as the value, because toInt returns 0 for digits too large
        // for an int. Leading zeros count, so "0002P" is refused.
        if (number.size() > 3 || number.toInt() > 999)
            return fail(QStringLiteral("numbered comets above 999 do not fit columns 1-3"));
        if (number.toInt() == 0)
            return fail(QStringLiteral("the comet number must be 1 or more"));
        field = number.rightJustified(3, u' ');
        if (base.back() == u'I')
            field += u'I';
    } else {
        // Provisional: orbit letter, "/", year, blank, identifier. A fragment
        // suffix stays part of the identifier, as the column rule writes an
        // identifier ("F2-A" fills columns 8-11), so the two must fit together.
        const QStringList parts = text.split(u' ');
        // The split is at each single blank, so two blanks between year and identifier give three
        // parts and are refused. Six characters means the letter, the slash and a four-digit year.
        if (parts.size() != 2 || parts[0].size() != 6 || !isUpper(parts[0][0])
            || parts[0][1] != u'/' || !allDigits(QStringView(parts[0]).mid(2)))
            return fail(QStringLiteral("expected a numbered comet (2P, 2I) or a provisional "
                                       "designation (C/2020 F3)"));
        const QString& id = parts[1];
        const qsizetype idDash = id.indexOf(u'-');
        const QStringView plain = QStringView(id).left(idDash < 0 ? id.size() : idDash);
        for (QChar c : plain)
            if (!isUpper(c) && !isDigit(c))
                return fail(QStringLiteral("the identifier holds letters and digits only"));
        if (plain.size() < 2)
            return fail(QStringLiteral("the identifier must have 2 to 5 characters"));
        QString written;
        // The length includes dash and suffix: "F2-A" has four characters and is written as it
        // stands, while "F12-A" has five and is refused further down.
        if (id.size() == 2 || id.size() == 3 || id.size() == 4) {
            written = id;
        } else if (id.size() == 5 && idDash < 0) {
            const auto packed = packIdentifier(id);
            if (!packed)
                return fail(QStringLiteral("a five-character identifier must be two letters "
                                           "and three digits up to 359"));
            written = *packed;
        } else if (idDash >= 0) {
            return fail(QStringLiteral("identifier and fragment suffix must fit columns 8-11"));
        } else {
            return fail(QStringLiteral("the identifier must have 2 to 5 characters"));
        }
        // The suffix is already inside the identifier; left set, it would be written a second time
        // in lower case at the end of the field.
        fragment.clear();
        const QChar orbit = parts[0][0] == u'C' ? QChar(u' ') : parts[0][0];
        // Two blanks, the orbit letter, four year digits and up to four identifier characters make
        // 11 at most.
        field = QStringLiteral("  ") + orbit + parts[0].mid(2, 4) + written;
    }
    field = field.leftJustified(11, u' ');
    if (!fragment.isEmpty()) {
        // A numbered comet's fragment letters in lower case, ending in
        // column 11 as ICQ records write them; the number stays in columns
        // 1-3 so readers of the number are not disturbed.
        const qsizetype start = 11 - fragment.size();
        // Indexes count from 0, so for "73P-AB" start is 9, which is column 10. The target must
        // still be blank, or the suffix would overwrite part of the designation.
        if (!QStringView(field).mid(start).trimmed().isEmpty())
            return fail(QStringLiteral("no room for the fragment letter in column 11"));
        field.replace(start, fragment.size(), fragment.toLower());
    }
    return field;
}

// Parses both texts, expresses the time of day in hundredths, and only then lets QDate carry full
// days, so month ends and leap years need no code here.
std::optional<RoundedDate> roundDate(const QString& date, const QString& time, QString* error)
{
    auto fail = [&](const QString& why) -> std::optional<RoundedDate> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const QStringList d = date.split(u'/');
    const QStringList t = time.split(u':');
    if (d.size() != 3)
        return fail(
            QStringLiteral("Observation date (date) \"%1\" must be year/month/day.").arg(date));
    if (t.size() != 2)
        return fail(
            QStringLiteral("Observation time (time) \"%1\" must be hour:minute.").arg(time));
    const auto year = readWhole(d[0]);
    const auto month = readWhole(d[1]);
    const QString dayText = d[2].trimmed();
    const qsizetype point = dayText.indexOf(u'.');
    const auto day = readWhole(point < 0 ? QStringView(dayText) : QStringView(dayText).left(point));
    // A day with a bare point, "5.", leaves an empty fraction and is treated like a whole day.
    const QString fraction = point < 0 ? QString() : dayText.mid(point + 1);
    if (!year || !month || !day || (point >= 0 && !fraction.isEmpty() && !allDigits(fraction)))
        return fail(
            QStringLiteral("Observation date (date) \"%1\" must be year/month/day.").arg(date));
    const auto hour = readWhole(t[0]);
    const auto minute = readWhole(t[1]);
    // Only upper bounds are needed, since readWhole cannot return a negative number.
    if (!hour || !minute || *hour > 23 || *minute > 59)
        return fail(QStringLiteral("Observation time (time) \"%1\" must be hour:minute between "
                                   "00:00 and 23:59.")
                        .arg(time));

    int hundredths = 0;
    if (fraction.isEmpty()) {
        // Exact in whole minutes: hundredths = minutes * 100 / 1440, halves up.
        const int minutes = *hour * 60 + *minute;
        // 12:00 is 720 minutes: 145440 / 2880 gives 50. 23:53 is 1433 minutes: 288040 / 2880 gives
        // 100, a full day that is carried below.
        hundredths = (200 * minutes + 1440) / 2880;
    } else {
        // The clock time is added to the decimal day, not ignored, so the sum can pass 1: .99 with
        // 23:00 gives about 1.948, hence 195 hundredths, one day and 95.
        const double f = QString(QStringLiteral("0.") + fraction.left(12)).toDouble() + *hour / 24.0
            + *minute / 1440.0;
        // llround is needed after the multiplication, because a product such as 0.57 * 100 lies
        // just under 57 and a plain cast would give 56.
        hundredths = int(std::llround(RoundHalfAway(f, 2) * 100.0));
    }
    QDate calendar(*year, *month, *day);
    // Checked before the carry, so an entered 2023/02/29 is refused rather than moved to March.
    if (!calendar.isValid())
        return fail(
            QStringLiteral("Observation date (date) \"%1\" is not a calendar date.").arg(date));
    calendar = calendar.addDays(hundredths / 100);
    hundredths %= 100;
    // Checked after the carry: 9999/12/31 at 23:59 becomes year 10000 and is refused.
    if (calendar.year() < 1000 || calendar.year() > 9999)
        return fail(QStringLiteral("Observation date (date) \"%1\": the year must have four "
                                   "digits (columns 12-15).")
                        .arg(date));
    return RoundedDate { calendar.year(), calendar.month(), calendar.day(), hundredths };
}

QString dayText(const RoundedDate& date)
{
    // Zero padding matters for the second number: 5 hundredths must read ".05", not ".5".
    return QStringLiteral("%1.%2")
        .arg(date.day, 2, 10, QChar(u'0'))
        .arg(date.hundredths, 2, 10, QChar(u'0'));
}

std::optional<QString> exposureCode(int seconds)
{
    // 26999 s gives "Z999"; one second more would need a character after "Z".
    if (seconds < 0 || seconds >= 27000)
        return std::nullopt;
    if (seconds < 1000)
        return QStringLiteral("a") + QString::number(seconds).rightJustified(3, u' ');
    // Zeros fill the remainder here, while blanks do so below 1000 s: 1005 s is "A005", 30 s is "a
    // 30".
    return QChar(u'A' + seconds / 1000 - 1)
        + QString::number(seconds % 1000).rightJustified(3, u'0');
}

std::optional<QString> fixedField(double value, int decimals, int width)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // Rounding precedes the width test because it can add a digit: 9.96 with one decimal becomes
    // "10.0" and no longer fits three columns. Adding 0.0 turns negative zero into positive zero.
    const double rounded = RoundHalfAway(value, decimals) + 0.0;
    QString text = QString::number(rounded, 'f', decimals);
    if (text.startsWith(u'-') && QString(text).remove(u'-').remove(u'0').remove(u'.').isEmpty())
        text.remove(0, 1);
    if (text.size() > width)
        return std::nullopt;
    return text.rightJustified(width, u' ');
}

std::optional<QString> intField(long long value, int width)
{
    // A minus sign takes a column, so -12 does not fit a width of 2.
    const QString text = QString::number(value);
    if (text.size() > width)
        return std::nullopt;
    return text.rightJustified(width, u' ');
}

bool isPlainAscii(const QString& text)
{
    // Tabs and line breaks give false; an empty text gives true.
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return true;
}

double zoomValue(QStringView text)
{
    QString rest = text.toString();
    rest.remove(u'a');
    if (rest.trimmed().isEmpty())
        return 0.0;
    // The plain number is tried first, which settles "a120" and "  66". "A200" fails here and
    // becomes 200 + 1000 * 1 below.
    if (const auto value = readNumber(rest))
        return *value;
    // The letter must be the very first character; with a blank before it the result is 0. A
    // letter with no number after it also gives 0.
    const QChar letter = rest[0];
    if (letter < u'A' || letter > u'Z')
        return 0.0;
    const auto value = readNumber(QStringView(rest).mid(1));
    return value ? *value + 1000.0 * (letter.unicode() - u'A' + 1) : 0.0;
}

std::optional<double> comaValue(QStringView text)
{
    QChar kept[16];
    int size = 0;
    for (QChar c : text) {
        if (c == u'&' || c == u'<' || c == u'>' || c == u'!' || c == u' ')
            continue;
        // Ignored signs do not count towards the 16 places. A second point passes this test and is
        // refused by readNumber.
        if ((c != u'.' && (c < u'0' || c > u'9')) || size == 16)
            return std::nullopt;
        kept[size++] = c;
    }
    if (size == 0)
        return 0.0;
    return readNumber(QStringView(kept, size));
}

} // namespace icqcolumns
