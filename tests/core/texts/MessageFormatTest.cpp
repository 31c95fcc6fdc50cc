/*
 * Tests format_message, which fills printf-style placeholders from integer or string MessageArgs.
 * A missing or mismatched argument never loses text: an unfilled placeholder stays as written, a
 * string given to %d is printed as it is, a number given to %s is printed as digits, and extra
 * arguments are dropped. Width and precision count UTF-8 characters rather than bytes.
 * make_finding looks up a numbered text and formats it with the given values.
 */
#include "texts/MessageFormat.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

// A null `expected` means only the length of the result is checked.
struct FormatCase {
    const char* pattern;
    std::vector<MessageArg> args;
    const char* expected;
};

TEST(MessageFormat, FillsPlaceholdersAsPrintfWould) {
    const FormatCase cases[] = {
        {"Channel #%.2d!!", {3LL}, "Channel #03!!"},
        {"Channel #%.2d!!", {12LL}, "Channel #12!!"},
        {"Channel #%.2d!!", {123LL}, "Channel #123!!"},
        {"[0..%4d]", {42LL}, "[0..  42]"},
        {"[0..%4d]", {1439LL}, "[0..1439]"},
        {"[0..%4d]", {12345LL}, "[0..12345]"},
        {"%-4d|", {7LL}, "7   |"},
        {"%04d", {-7LL}, "-007"},
        {"%.2d", {-3LL}, "-03"},
        {"%d", {-9223372036854775807LL - 1}, "-9223372036854775808"},
        {"Index %s and SubIndex %s",
         {std::string("16"), std::string("2")},
         "Index 16 and SubIndex 2"},
        {"100%% sure %s", {std::string("x")}, "100% sure x"},
        // Translators' slips never lose the text.
        {"%s %s", {std::string("only")}, "only %s"},
        {"no placeholder", {1LL, std::string("extra")}, "no placeholder"},
        {"%d", {std::string("abc")}, "abc"},
        {"%s", {5LL}, "5"},
        {"50% off", {1LL}, "50% off"},
        {"trailing %", {1LL}, "trailing %"},
        {"%.2s", {std::string("abcdef")}, "ab"},
        // Precision and width count characters: "é" and "€" are one each.
        {"%.2s|", {std::string("\xC3\xA9\xE2\x82\xAC\xC3\xA9")}, "\xC3\xA9\xE2\x82\xAC|"},
        {"%.1s|", {std::string("\xF0\x9F\x98\x80x")}, "\xF0\x9F\x98\x80|"},
        {"%4s|", {std::string("\xE2\x82\xAC")}, "   \xE2\x82\xAC|"},
        {"%-3s|", {std::string("\xC3\xA9")}, "\xC3\xA9  |"},
        {"%999999999999d|", {1LL}, nullptr}, // width capped, see below
    };
    // When a width is too large to print, the test checks only that the result stays within 300
    // bytes.
    for (const auto& c : cases) {
        const std::string got = format_message(c.pattern, c.args);
        if (c.expected)
            EXPECT_EQ(got, c.expected) << c.pattern;
        else
            EXPECT_LE(got.size(), 300u) << c.pattern;
    }
}

TEST(MessageFormat, FindingTakesTheTextOfItsNumberAndFillsIt) {
    TextTable texts;
    // Registers text number 1700, which make_finding looks up below.
    texts.set(1700, "Error in Channel #%.2d!! x");
    // Keeps the text number with the filled message, so the finding still names its source text.
    const Finding f = make_finding(texts, 1700, Severity::Error, {4LL});
    EXPECT_EQ(f.text_number, 1700);
    EXPECT_EQ(f.message, "Error in Channel #04!! x");
    // Without values the text stays as written, percent signs and all.
    EXPECT_EQ(make_finding(texts, 1700).message, "Error in Channel #%.2d!! x");
}

} // namespace
} // namespace kestrion
