/*
 * Text helpers: trimming that narrows a view of the caller's text, ASCII-only case mapping into
 * new strings, and whole-text integer parsing, where parse_integer accepts one leading "+" and
 * parse_plain_integer does not.
 */
#include "base/StringUtil.h"

#include <charconv>

namespace kestrion {

std::string_view trim(std::string_view s) {
    // The unsigned cast keeps bytes of 0x80 and above, such as UTF-8 lead bytes, from being
    // stripped; only 0x00 to 0x20 go.
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= 0x20)
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 0x20)
        s.remove_suffix(1);
    return s;
}

std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string ascii_upper(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

bool iequals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && ascii_lower(a) == ascii_lower(b);
}

std::optional<long long> parse_integer(std::string_view text) {
    std::string_view s = text;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // After one "+" is dropped, "++5" and "+-5" are refused here, and a lone "+" leaves s empty.
    if (s.empty() || s.front() == '+' || (s.front() == '-' && text.front() == '+'))
        return std::nullopt; // one sign at most
    long long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Trailing text such as "12a" stops end short and is refused, as is a value beyond long long.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<long long> parse_plain_integer(std::string_view s) {
    // from_chars takes a leading "-" but neither "+" nor blanks; it must use up the text.
    if (s.empty()) return std::nullopt;
    long long value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

long long number_or_minus_one(std::string_view s) {
    // Text "-1" and text that does not convert both give -1.
    return parse_integer(s).value_or(-1);
}

} // namespace kestrion
