#include "common/numtext.h"

#include <charconv>
#include <cmath>

QString PlainNumber(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    QString text = QString::number(value, 'g', 12);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

namespace {

// The powers of ten that are exact doubles, as std::pow(10.0, d) gives them
// (a result within a unit in the last place of an exact double is that
// double).
constexpr double kExactPowers[23] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };

} // namespace

double RoundHalfAway(double value, int decimals)
{
    const double scale
        = decimals >= 0 && decimals <= 22 ? kExactPowers[decimals] : std::pow(10.0, decimals);
    const double scaled = value * scale;
    // Guard against representation error just below a half (2.675 -> 267.4999...).
    const double nudged = std::nextafter(scaled, scaled >= 0 ? INFINITY : -INFINITY);
    return std::round(nudged) / scale;
}

namespace {

constexpr double kTens[10] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9 };

} // namespace

char* WriteFixed(char* first, char* last, double value, int precision)
{
    // 1 sign + 16 digits + point: the longest text of the quick path.
    if (precision >= 0 && precision <= 9 && last - first >= 18) {
        const double scaled = std::fabs(value) * kTens[precision];
        if (scaled < 0x1p50) { // false for NaN and infinities
            // 0 <= scaled < 2^50: the conversion truncates, which is floor.
            const unsigned long long whole = static_cast<unsigned long long>(scaled);
            const double fraction = scaled - static_cast<double>(whole); // exact
            if (std::fabs(fraction - 0.5) > scaled * 0x1p-50) {
                unsigned long long n = whole + (fraction > 0.5);
                char digits[20];
                int count = 0;
                do {
                    digits[count++] = static_cast<char>('0' + n % 10);
                    n /= 10;
                } while (n != 0);
                // At least one digit before the point.
                while (count <= precision)
                    digits[count++] = '0';
                char* p = first;
                if (std::signbit(value))
                    *p++ = '-';
                for (int i = count - 1; i >= precision; --i)
                    *p++ = digits[i];
                if (precision > 0) {
                    *p++ = '.';
                    for (int i = precision - 1; i >= 0; --i)
                        *p++ = digits[i];
                }
                return p;
            }
        }
    }
    return std::to_chars(first, last, value, std::chars_format::fixed, precision).ptr;
}
