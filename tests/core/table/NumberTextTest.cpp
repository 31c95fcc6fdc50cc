/*
 * Tests the text helpers behind number cells. It checks splitting a dotted IP address into four
 * parts, turning those parts into bytes, parsing a 32-bit float that accepts either decimal mark,
 * and choosing the decimal separator from a locale string.
 */
#include "table/NumberText.h"
#include "platform/DecimalSeparator.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdlib>

namespace kestrion {

// Split_IP_Address trims the spaces around each part and accepts only four digit-only parts from 0
// to 255, otherwise returning nullopt.
TEST(NumberText, SplitIpAddress) {
    struct Case {
        const char* text;
        std::optional<std::array<std::string, 4>> parts;
    };
    const Case cases[] = {
        {" 192 . 168 . 2 . 205 ", std::array<std::string, 4>{"192", "168", "2", "205"}},
        {"10.0.0.1", std::array<std::string, 4>{"10", "0", "0", "1"}},
        {"192.168.2", std::nullopt},
        {"192.168.2.256", std::nullopt},
        {"1.2.3.4.5", std::nullopt}, // a fifth part leaves a "." in the fourth
        {"1..3.4", std::nullopt},
        {"a.b.c.d", std::nullopt},
        {"", std::nullopt},
        {"192168", std::nullopt},
        {"-1.2.3.4", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Split_IP_Address(c.text), c.parts) << c.text;
}

// IP_To_Bytes returns true when the text is invalid. It still writes all four bytes, using 0 for a
// part that fails: "x.1.2.3" gives {0, 1, 2, 3}, and in "192.168.2.1.5" the fourth part "1.5"
// gives 0.
TEST(NumberText, IpToBytes) {
    struct Case {
        const char* text;
        std::array<std::uint8_t, 4> bytes;
        bool invalid;
    };
    const Case cases[] = {
        {"10.0.0.1", {10, 0, 0, 1}, false},
        {"10.0.0.300", {10, 0, 0, 0}, true},
        {"10.0.0.1 ", {10, 0, 0, 0}, true}, // parts are not trimmed
        {"10.0.0", {10, 0, 0, 0}, true},
        {"192.168.2.1.5", {192, 168, 2, 0}, true},
        {"x.1.2.3", {0, 1, 2, 3}, true},
        {"1", {0, 0, 0, 1}, true}, // no "." : the first three parts are empty
    };
    for (const auto& c : cases) {
        // Starting from 9s shows that every byte is overwritten, including with 0.
        std::array<std::uint8_t, 4> bytes{9, 9, 9, 9};
        EXPECT_EQ(IP_To_Bytes(c.text, bytes), c.invalid) << c.text;
        EXPECT_EQ(bytes, c.bytes) << c.text;
    }
    std::array<std::uint8_t, 4> untouched{1, 2, 3, 4};
    // Empty text is reported invalid and leaves the array unchanged, unlike the other invalid
    // texts.
    EXPECT_TRUE(IP_To_Bytes("", untouched));
    EXPECT_EQ(untouched, (std::array<std::uint8_t, 4>{1, 2, 3, 4}));
}

// Either '.' or ',' is accepted whatever the separator argument is. Surrounding spaces, a
// thousands mark, inf, nan, hex and values beyond the float range are rejected, while values too
// small for a float give 0 and succeed.
TEST(NumberText, TextToFloatTakesEitherMark) {
    struct Case {
        const char* text;
        char separator;
        bool ok;
        float value;
    };
    const Case cases[] = {
        {"0,5", '.', true, 0.5F},
        {"0.5", ',', true, 0.5F},
        {"0.5", '.', true, 0.5F},
        {"-12,25", ',', true, -12.25F},
        {"+3", '.', true, 3.0F},
        {"1e3", '.', true, 1000.0F},
        {"2,5E-1", '.', true, 0.25F},
        {".5", '.', true, 0.5F},
        {"5.", '.', true, 5.0F},
        {"0.1", '.', true, 0.1F}, // rounded to a 32-bit float
        {"1e-60", '.', true, 0.0F},
        {"1e-400", '.', true, 0.0F},
        {"0.0000000000000000000000000000000000000000000000000000001", '.', true, 0.0F},
        {"abc", '.', false, 1.0F},
        {"", '.', false, 1.0F},
        {" 0.5", '.', false, 1.0F},
        {"0.5 ", '.', false, 1.0F},
        {"1.000,5", '.', false, 1.0F}, // a thousands mark
        {".", '.', false, 1.0F},
        {"1e", '.', false, 1.0F},
        {"inf", '.', false, 1.0F},
        {"nan", '.', false, 1.0F},
        {"0x10", '.', false, 1.0F},
        {"1e39", '.', false, 1.0F}, // beyond the 32-bit range
        {"-1e39", '.', false, 1.0F},
        {"1e400", '.', false, 1.0F},
        {"1e99999999999999999999", '.', false, 1.0F},
        {"3.4e38", '.', true, 3.4e38F},
        {"3.4028235e38", '.', true, FLT_MAX}, // the largest float as it is printed
        // The float nearest to the text, not the float nearest to the double nearest to it.
        {"1.0000000596046447753906251", '.', true, std::bit_cast<float>(0x3F800001U)},
    };
    // A failed parse leaves the value at 1.0, which the cases check as well as ok.
    for (const auto& c : cases) {
        const FloatText got = Text_To_Float(c.text, c.separator);
        EXPECT_EQ(got.ok, c.ok) << c.text;
        EXPECT_EQ(got.value, c.value) << c.text;
    }
}

// Only '.' maps to '.'. Any other mark, an empty string or a null pointer gives ','.
TEST(DecimalSeparator, CommaOrPointElseComma) {
    EXPECT_EQ(decimal_separator_from("."), '.');
    EXPECT_EQ(decimal_separator_from(","), ',');
    EXPECT_EQ(decimal_separator_from("\xD9\xAB"), ','); // Arabic decimal separator
    EXPECT_EQ(decimal_separator_from(""), ',');
    EXPECT_EQ(decimal_separator_from(nullptr), ',');
    // The platform's own answer is not fixed, so the test checks only that it is one of the two
    // marks.
    const char mark = Get_Decimal_Separator();
    EXPECT_TRUE(mark == ',' || mark == '.');
}

} // namespace kestrion
