// Reading numbers: a number typed into a field or written in a settings
// line, and the quick reader of the decimal columns of the data files.
#pragma once

#include <QString>

#include <charconv>
#include <optional>

// The finite number `text` spells, white space around it allowed; nullopt
// for anything else (empty, words, "nan", "inf").
std::optional<double> ReadNumber(const QString& text);

// std::from_chars(first, last, value) for a double in the general format:
// the same value, the same stopping point and the same error, bit for bit.
// Plain decimals ("-12.3456", "0.846941", "2026", ".5", "7.") of at most 15
// significant digits and 22 decimals are read on a quick path: their digits
// make an integer m < 2^53 and the value is m / 10^k, both exact doubles, so
// the one correctly rounded division gives the correctly rounded value, as
// from_chars does (Clinger's fast path). Anything else (exponents, longer
// digit strings, "inf", "nan", no digit) goes to from_chars itself.
std::from_chars_result ReadDecimal(const char* first, const char* last, double& value);
