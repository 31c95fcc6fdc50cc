/*
 * Checks that parse_plain_integer takes only an optional single minus followed by ASCII digits
 * whose value fits in a long long, and gives no value for any other text, including an empty one.
 */
#include "base/StringUtil.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace kestrion {
namespace {

TEST(PlainInteger, OnlyAnOptionalMinusAndDigits) {
    struct Case {
        const char* text;
        std::optional<long long> value;
    };
    // Leading zeros and a negative zero are accepted; a plus sign, surrounding whitespace,
    // decimals, exponents and hex prefixes are not.
    const Case cases[] = {
        {"0", 0},
        {"47808", 47808},
        {"-1", -1},
        {"-0", 0},
        {"007", 7},
        {"9223372036854775807", std::numeric_limits<long long>::max()},
        {"-9223372036854775808", std::numeric_limits<long long>::min()},
        {"9223372036854775808", std::nullopt}, // beyond 64 bits
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"5\n", std::nullopt},
        {"--5", std::nullopt},
        {"5.0", std::nullopt},
        {"1e3", std::nullopt},
        {"0x10", std::nullopt},
        {"\xD9\xA5", std::nullopt}, // an Arabic-Indic digit five
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_plain_integer(c.text), c.value) << c.text;
}

} // namespace
} // namespace kestrion
