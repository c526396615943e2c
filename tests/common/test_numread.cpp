#include "common/numread.h"

#include <gtest/gtest.h>

namespace {

struct ReadCase {
    const char* name;
    const char* text;
    std::optional<double> value;
};

class ReadNumberTest : public ::testing::TestWithParam<ReadCase> { };

TEST_P(ReadNumberTest, ReadsFiniteNumbersOnly)
{
    EXPECT_EQ(ReadNumber(QString::fromUtf8(GetParam().text)), GetParam().value);
}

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
