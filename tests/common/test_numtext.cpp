/*
 * Tests three helpers for numbers: PlainNumber writes general form, RoundHalfAway rounds a double
 * to another double, and WriteFixed writes a fixed count of decimals into a caller's buffer. The
 * two that round follow different rules: 2.675 to two decimals is 2.68 from RoundHalfAway but 2.67
 * from WriteFixed, which goes by the exact binary value. WriteFixed must match std::to_chars
 * character for character, and expectFixedAsToChars makes that comparison for the table and the
 * random values alike.
 */
#include "common/numtext.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdio>
#include <random>
#include <string>

#include <cmath>
#include <limits>

namespace {

struct PlainCase {
    const char* name;
    double value;
    const char* text;
};

class PlainNumberTest : public ::testing::TestWithParam<PlainCase> { };

TEST_P(PlainNumberTest, WritesGeneralFormWithTwelveDigits)
{
    EXPECT_EQ(PlainNumber(GetParam().value).toStdString(), GetParam().text);
}

// Twelve digits are counted from the first significant one: 2451545.123456789 has seven before the
// point, which leaves five after it. Exponents appear below 1e-4 and from 1e12 on. A whole value
// gets ".0" in plain form but not in exponent form.
const PlainCase kPlainCases[] = {
    { "whole_gets_point_zero", 2.0, "2.0" },
    { "whole_thirteen", 13.0, "13.0" },
    { "fraction", 0.25, "0.25" },
    { "negative_whole", -7.0, "-7.0" },
    { "zero", 0.0, "0.0" },
    { "twelve_significant_digits", 1.0 / 3.0, "0.333333333333" },
    { "rounds_to_twelve", 2451545.123456789, "2451545.12346" },
    { "small_exponent", 0.00001, "1e-05" },
    { "just_above_small_limit", 0.0001, "0.0001" },
    { "large_exponent", 1e12, "1e+12" },
    { "largest_plain", 999999999999.0, "999999999999.0" },
    { "nan", std::nan(""), "nan" },
    { "infinity", std::numeric_limits<double>::infinity(), "inf" },
    { "minus_infinity", -std::numeric_limits<double>::infinity(), "-inf" },
};

INSTANTIATE_TEST_SUITE_P(Cases, PlainNumberTest, ::testing::ValuesIn(kPlainCases),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlainNumber, WholeNumberTypesAreIntegers)
{
    // The type decides, not the value: the int 42 is written without a point, while the double 2.0
    // in the table above gives "2.0".
    EXPECT_EQ(PlainNumber(42).toStdString(), "42");
    EXPECT_EQ(PlainNumber(-3LL).toStdString(), "-3");
}

struct RoundCase {
    const char* name;
    double value;
    int decimals;
    double expected;
};

class RoundHalfAwayTest : public ::testing::TestWithParam<RoundCase> { };

TEST_P(RoundHalfAwayTest, RoundsHalvesAwayFromZero)
{
    // Allows a few units in the last place, unlike the exact comparison in ScalesAsPow.
    EXPECT_DOUBLE_EQ(RoundHalfAway(GetParam().value, GetParam().decimals), GetParam().expected);
}

// 2.675 is stored slightly below the half and still goes up to 2.68. Negative values mirror
// positive ones, so -2.5 gives -3.
const RoundCase kRoundCases[] = {
    { "half_up", 2.5, 0, 3.0 },
    { "half_negative", -2.5, 0, -3.0 },
    { "below_half", 2.49, 0, 2.0 },
    { "two_decimals_binary_half", 2.675, 2, 2.68 },
    { "one_decimal", 9.25, 1, 9.3 },
    { "one_decimal_negative", -9.25, 1, -9.3 },
    { "already_round", 1.3, 2, 1.3 },
};

INSTANTIATE_TEST_SUITE_P(Cases, RoundHalfAwayTest, ::testing::ValuesIn(kRoundCases),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

// WriteFixed against std::to_chars and printf: the same text.
void expectFixedAsToChars(double value, int precision)
{
    // The largest double has 309 digits before the point, so 400 characters leave room for the
    // sign, the point and the at most 10 decimals used here.
    char quick[400], exact[400], printed[400];
    const char* quickEnd = WriteFixed(quick, quick + sizeof quick, value, precision);
    const char* exactEnd
        = std::to_chars(exact, exact + sizeof exact, value, std::chars_format::fixed, precision)
              .ptr;
    // The strings are built from the start to the returned end, so neither writer needs to add a
    // terminating null.
    ASSERT_EQ(std::string(static_cast<const char*>(quick), quickEnd),
        std::string(static_cast<const char*>(exact), exactEnd))
        << std::hexfloat << value << " precision " << precision;
    // printf is asked for finite values only, since the C standard leaves the spelling of
    // infinities and NaN partly to the library.
    if (std::isfinite(value)) {
        const int n = std::snprintf(printed, sizeof printed, "%.*f", precision, value);
        ASSERT_EQ(std::string(static_cast<const char*>(quick), quickEnd), std::string(printed, n))
            << std::hexfloat << value << " precision " << precision;
    }
}

struct FixedCase {
    const char* name;
    double value;
    int precision;
    const char* text;
};

class WriteFixedTest : public ::testing::TestWithParam<FixedCase> { };

TEST_P(WriteFixedTest, WritesAsPrintf)
{
    const FixedCase& c = GetParam();
    char text[400];
    const char* end = WriteFixed(text, text + sizeof text, c.value, c.precision);
    EXPECT_EQ(std::string(static_cast<const char*>(text), end), c.text);
    // The same input also goes through the comparison with the library, so a wrong literal in the
    // table shows up too.
    expectFixedAsToChars(c.value, c.precision);
}

// A tie exists only where the half is exact in binary: 2.5 gives 2, 3.5 gives 4 and 0.125 gives
// 0.12. A negative value that rounds to zero keeps its sign, and 9.9996 carries into a second
// whole digit.
const FixedCase kFixedCases[] = {
    { "distance", 1.2344999, 3, "1.234" },
    { "exact_binary_below_half", 12.25, 1, "12.2" }, // ties to even
    { "exact_binary_tie_up", 12.75, 1, "12.8" },
    { "tie_whole_even", 2.5, 0, "2" },
    { "tie_whole_odd", 3.5, 0, "4" },
    { "decimal_half_below", 2.675, 2, "2.67" }, // 2.67499999...
    { "decimal_half_above", 1.005, 2, "1.00" }, // 1.00499999...
    { "eighth", 0.125, 2, "0.12" },
    { "negative", -3.14159, 2, "-3.14" },
    { "negative_to_zero", -0.004, 2, "-0.00" },
    { "negative_zero", -0.0, 1, "-0.0" },
    { "zero", 0.0, 3, "0.000" },
    { "small", 0.0004999, 3, "0.000" },
    { "rounds_up_a_digit", 9.9996, 3, "10.000" },
    { "whole_precision_zero", 95.4, 0, "95" },
    { "elongation", 179.5, 0, "180" },
    { "nine_decimals", 0.123456789123, 9, "0.123456789" },
    { "ten_decimals", 0.1234567891234, 10, "0.1234567891" },
    { "large", 1e15, 1, "1000000000000000.0" },
    { "beyond_quick_path", 1e20, 2, "100000000000000000000.00" },
    { "infinity", HUGE_VAL, 2, "inf" },
    { "negative_infinity", -HUGE_VAL, 2, "-inf" },
    { "not_a_number", std::numeric_limits<double>::quiet_NaN(), 1, "nan" },
};

INSTANTIATE_TEST_SUITE_P(Values, WriteFixedTest, ::testing::ValuesIn(kFixedCases),
    [](const auto& info) { return std::string(info.param.name); });

// Random values of every size, and values at and a few units in the last
// place around the halves between two outputs (k + 1/2) / 10^p.
TEST(WriteFixed, WritesManyValuesAsToChars)
{
    std::mt19937_64 random(1574);
    for (int i = 0; i < 200000; ++i) {
        // 53 random bits scaled by 2^-100 to 2^9, so sizes run from far below the last decimal
        // written up to just under 2^62, about 4.6e18.
        const double value = std::ldexp(static_cast<double>(random() >> 11),
                                 static_cast<int>(random() % 110) - 100)
            * (random() % 2 ? -1.0 : 1.0);
        expectFixedAsToChars(value, static_cast<int>(random() % 11));
    }
    // tens[p] is 10^p and is indexed by the precision, so the precision drawn below must stay
    // under 10, the length of this table.
    const double tens[] = { 1, 10, 100, 1000, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9 };
    for (int i = 0; i < 100000; ++i) {
        const int precision = static_cast<int>(random() % 10);
        const double k = static_cast<double>(random() % 100000000);
        // Halfway between two outputs: k = 12 with precision 1 gives 12.5 / 10 = 1.25, between 1.2
        // and 1.3. The division may round, so the value can already lie just beside the half.
        double value = (k + 0.5) / tens[precision];
        // From -4 to 4. Positive steps move the value away from zero, negative ones towards it,
        // and 0 leaves it as computed.
        const int steps = static_cast<int>(random() % 9) - 4;
        for (int s = 0; s < std::abs(steps); ++s)
            value = std::nextafter(value, steps > 0 ? HUGE_VAL : 0.0);
        expectFixedAsToChars(value, precision);
        expectFixedAsToChars(-value, precision);
    }
}

} // namespace

namespace {

// RoundHalfAway takes 10^d from a table for 0 <= d <= 22: the same scale as
// std::pow, so the same results.
TEST(RoundHalfAway, ScalesAsPow)
{
    // Runs past both ends of the table, so that powers from outside it are compared as well.
    for (int d = -3; d <= 25; ++d) {
        const double scale = std::pow(10.0, d);
        for (const double value : { 2.675, -2.675, 1.005, 0.5, 123456.789, -0.05, 1e-300 }) {
            // For 1.005 and d = 2 the product is just under 100.5. One step of nextafter away from
            // zero makes it 100.5, which rounds to 101 and gives 1.01; without the step it would
            // be 1.
            const double scaled = value * scale;
            const double expected
                = std::round(std::nextafter(scaled, scaled >= 0 ? INFINITY : -INFINITY)) / scale;
            // Exact equality, because a scale that differs in its last bit could change the
            // quotient by as little.
            EXPECT_EQ(RoundHalfAway(value, d), expected) << value << " to " << d;
        }
    }
}

} // namespace
