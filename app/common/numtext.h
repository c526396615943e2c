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

// Writes `value` into [first, last) as std::to_chars(first, last, value,
// std::chars_format::fixed, precision) does (which is also printf's
// "%.<precision>f": the exact binary value rounded to nearest, ties to
// even) and returns the end of the text, or `last` when it does not fit.
// Values below 2^50 / 10^precision with precision 0-9 are written on a quick
// path that rounds value * 10^precision: that product is off the exact one
// by at most half a unit in its last place, so wherever its fraction lies
// farther than 2^-50 of it from one half, both round to the same integer;
// the rest (near-halves, large values, infinities, NaN, other precisions)
// goes to std::to_chars.
char* WriteFixed(char* first, char* last, double value, int precision);
