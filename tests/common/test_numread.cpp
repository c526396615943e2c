/*
 * Tests two readers of decimal text. ReadNumber takes a whole string and gives a value only if the
 * text, apart from blanks around it, is one finite number. ReadDecimal reads from a character
 * range and is held to std::from_chars: expectAsFromChars runs both on the same text and compares
 * the outcome. Chosen texts cover the edges, and random ones from a fixed seed, the same in each
 * run, cover the bulk.
 */
#include "common/numread.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace {

struct ReadCase {
    const char* name;
    const char* text;
    // Empty when the text must be refused. Comparing optionals checks both presence and value.
    std::optional<double> value;
};

class ReadNumberTest : public ::testing::TestWithParam<ReadCase> { };

TEST_P(ReadNumberTest, ReadsFiniteNumbersOnly)
{
    EXPECT_EQ(ReadNumber(QString::fromUtf8(GetParam().text)), GetParam().value);
}

// 1e400 lies above the largest double, about 1.8e308, and is refused rather than read as infinity.
const ReadCase kReadCases[] = {
    { "plain", "2.5", 2.5 },
    { "spaces_around", "  -17.25 ", -17.25 },
    { "exponent", "1e3", 1000.0 },
    { "empty", "", std::nullopt },
    { "blank", "   ", std::nullopt },
    { "word", "north", std::nullopt },
    { "trailing_text", "12 m", std::nullopt },
    { "comma_decimal", "2,5", std::nullopt },
    { "not_a_number", "nan", std::nullopt },
    { "infinity", "inf", std::nullopt },
    { "overflow", "1e400", std::nullopt },
};

INSTANTIATE_TEST_SUITE_P(Texts, ReadNumberTest, ::testing::ValuesIn(kReadCases),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// ReadDecimal against std::from_chars: the same value bit for bit, the same
// stopping point and the same error.
void expectAsFromChars(const std::string& text)
{
    double quick = -1.25, exact = -1.25;
    const char* first = text.data();
    const char* last = first + text.size();
    const auto [quickEnd, quickError] = ReadDecimal(first, last, quick);
    const auto [exactEnd, exactError] = std::from_chars(first, last, exact);
    // A failed ASSERT leaves only this helper, so the random loops carry on with their next text.
    ASSERT_EQ(quickEnd - first, exactEnd - first) << text;
    ASSERT_EQ(quickError, exactError) << text;
    // On an error from_chars leaves its output alone, so there is a value to compare only without
    // one.
    if (exactError == std::errc()) {
        // Bits instead of ==, because -0.0 == 0.0 holds and would hide a sign lost from "-0".
        ASSERT_EQ(std::bit_cast<std::uint64_t>(quick), std::bit_cast<std::uint64_t>(exact)) << text;
    }
}

struct DecimalCase {
    const char* name;
    const char* text;
};

class ReadDecimalTest : public ::testing::TestWithParam<DecimalCase> { };

TEST_P(ReadDecimalTest, ReadsAsFromChars)
{
    expectAsFromChars(GetParam().text);
}

// Several rows sit on limits of the number types. From 2^53 = 9007199254740992 on, not every whole
// number fits a double, so the next one has to be rounded. 10^22 is the largest power of ten a
// double holds exactly, hence 22 and 23 decimals. 184467440737095516161 is 10 * 2^64 + 1, which
// would wrap to 1 in a 64-bit integer.
const DecimalCase kDecimalCases[] = {
    { "whole", "2026" },
    { "catalogue_day", "12.9563" },
    { "eccentricity", "0.846941" },
    { "negative", "-17.25" },
    { "negative_zero", "-0" },
    { "negative_zero_point", "-0.000" },
    { "leading_point", ".5" },
    { "negative_leading_point", "-.5" },
    { "trailing_point", "7." },
    { "point_only", "." },
    { "minus_only", "-" },
    { "empty", "" },
    { "plus_sign", "+1.5" },
    { "exponent", "1.5e3" },
    { "exponent_capital", "2E-3" },
    { "exponent_without_digits", "1.5e" },
    { "text_after", "12.5abc" },
    { "blank_after", "12.5 3" },
    { "two_points", "1.2.3" },
    { "fifteen_digits", "123456789.012345" },
    { "sixteen_digits", "1234567890.123456" },
    { "limit_2p53_minus_1", "9007199254740991" },
    { "limit_2p53", "9007199254740992" },
    { "limit_2p53_plus_1", "9007199254740993" },
    { "twenty_digits", "12345678901234567890" },
    { "long_wraps", "184467440737095516161" },
    { "decimals_22", "0.1234567890123456789012" },
    { "decimals_23", "0.12345678901234567890123" },
    { "leading_zeros", "0000000000000000000000001.5" },
    { "trailing_zeros", "1.50000000000000000000000000" },
    { "tiny", "0.0000000000000000000001" },
    { "infinity", "inf" },
    { "not_a_number", "nan" },
    { "hex_prefix", "0x1p3" },
    { "overflow", "1e400" },
    { "underflow", "1e-400" },
};

INSTANTIATE_TEST_SUITE_P(Texts, ReadDecimalTest, ::testing::ValuesIn(kDecimalCases),
    [](const auto& info) { return std::string(info.param.name); });

// Random plain decimals of 1 to 20 digits with the point anywhere, and
// random doubles written with 1 to 17 significant digits.
TEST(ReadDecimal, ReadsManyDecimalsAsFromChars)
{
    std::mt19937_64 random(20260103);
    for (int i = 0; i < 300000; ++i) {
        std::string text;
        if (random() % 2)
            text += '-';
        const int digits = 1 + static_cast<int>(random() % 20);
        // Ranges from -1 to digits, and both ends mean no point, as d never equals them. With 3
        // digits, 0 gives ".123", 2 gives "12.3", and -1 or 3 gives "123".
        const int point = static_cast<int>(random() % (digits + 2)) - 1;
        for (int d = 0; d < digits; ++d) {
            if (d == point)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        expectAsFromChars(text);
    }
    for (int i = 0; i < 300000; ++i) {
        // The shift leaves 53 random bits, which a double holds exactly. The exponent runs from
        // -90 to -11, so values stay below 2^42, about 4.4e12.
        const double value
            = std::ldexp(static_cast<double>(random() >> 11), static_cast<int>(random() % 80) - 90);
        // Roomy enough: at most 13 digits before the point, the point and 16 decimals.
        char text[64];
        const int precision = static_cast<int>(random() % 17);
        const int n = std::snprintf(text, sizeof text, "%.*f", precision, value);
        expectAsFromChars(std::string(text, n));
    }
}

} // namespace
