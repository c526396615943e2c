// The plain number form: how a number becomes text wherever no explicit
// format is given.
#pragma once

#include <QString>

// General floating-point form with 12 significant digits (trailing zeros and
// a trailing point dropped; exponent form when the decimal exponent is below
// -4 or 12 or more), with ".0" added to a whole number written without an
// exponent: 2.0, 13.0, 0.25, 1e-05, 1e+12. NaN and infinities as "nan",
// "inf" and "-inf".
QString PlainNumber(double value);

// Whole-number values (counts, truncated values) are written as integers.
inline QString PlainNumber(int value)
{
    return QString::number(value);
}
inline QString PlainNumber(long long value)
{
    return QString::number(value);
}

// Rounds half away from zero to `decimals` decimals.
double RoundHalfAway(double value, int decimals);
