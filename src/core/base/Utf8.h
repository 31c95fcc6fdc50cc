#pragma once
#include <cstddef>
#include <string>
#include <string_view>

namespace kestrion {

// One UTF-8 sequence at text[at]: its length and code point, or length 0 when it is
// malformed (cut short, overlong, a surrogate, beyond U+10FFFF).
struct Utf8Char {
    std::size_t length = 0;
    char32_t cp = 0;
};
Utf8Char decode_utf8(std::string_view text, std::size_t at);

// Appends one code point (at most U+10FFFF, no surrogate) as UTF-8.
void append_utf8(std::string& out, char32_t cp);

} // namespace kestrion
