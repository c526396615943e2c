#include "common/numtext.h"

#include <gtest/gtest.h>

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
    EXPECT_DOUBLE_EQ(RoundHalfAway(GetParam().value, GetParam().decimals), GetParam().expected);
}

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
