#include "common/numread.h"

#include <cmath>
#include <cstdint>

std::optional<double> ReadNumber(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

namespace {

// The powers of ten that are exact doubles.
constexpr double kExactTens[23] = { 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22 };

constexpr std::uint64_t kExactLimit = std::uint64_t(1) << 53;

inline bool isDigit(char c)
{
    return static_cast<unsigned char>(c - '0') < 10;
}

} // namespace

std::from_chars_result ReadDecimal(const char* first, const char* last, double& value)
{
    const char* p = first;
    const bool negative = p < last && *p == '-';
    if (negative)
        ++p;
    std::uint64_t m = 0;
    int digits = 0; // digits read, leading zeros included
    int decimals = 0;
    for (; p < last && isDigit(*p); ++p, ++digits)
        m = m * 10 + static_cast<unsigned>(*p - '0');
    if (p < last && *p == '.') {
        ++p;
        for (; p < last && isDigit(*p); ++p, ++digits, ++decimals)
            m = m * 10 + static_cast<unsigned>(*p - '0');
    }
    // No digit, an exponent to come, more than 19 digits (m may have
    // wrapped), m not exact as a double, or more decimals than exact powers
    // of ten: from_chars decides.
    if (digits == 0 || digits > 19 || m >= kExactLimit || decimals > 22
        || (p < last && (*p == 'e' || *p == 'E')))
        return std::from_chars(first, last, value);
    const double magnitude = static_cast<double>(m) / kExactTens[decimals];
    value = negative ? -magnitude : magnitude;
    return { p, std::errc() };
}
