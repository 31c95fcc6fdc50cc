#include "table/NumberText.h"

#include "base/StringUtil.h"

#include <charconv>
#include <cmath>

namespace kestrion {
namespace {

bool is_byte(std::string_view part) {
    const auto value = parse_integer(part);
    return value && *value >= 0 && *value <= 255;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Whether `s` is [sign] digits [mark digits] [e [sign] digits] with at least one digit
// before the exponent; `mark` is the only decimal mark allowed.
bool is_decimal_number(std::string_view s, char mark) {
    size_t at = 0;
    if (at < s.size() && (s[at] == '+' || s[at] == '-')) ++at;
    size_t digits = 0;
    while (at < s.size() && is_digit(s[at]))
        ++at, ++digits;
    if (at < s.size() && s[at] == mark) {
        ++at;
        while (at < s.size() && is_digit(s[at]))
            ++at, ++digits;
    }
    if (digits == 0) return false;
    if (at < s.size() && (s[at] == 'e' || s[at] == 'E')) {
        ++at;
        if (at < s.size() && (s[at] == '+' || s[at] == '-')) ++at;
        size_t exponent = 0;
        while (at < s.size() && is_digit(s[at]))
            ++at, ++exponent;
        if (exponent == 0) return false;
    }
    return at == s.size();
}

// Whether a number that does not fit a double is too large (rather than too small): the
// power of ten of its first significant digit, from the mantissa and the exponent.
bool is_too_large(std::string_view s) {
    long long power = 0;
    size_t at = (s.front() == '+' || s.front() == '-') ? 1 : 0;
    bool significant = false;
    bool fraction = false;
    for (; at < s.size() && s[at] != 'e' && s[at] != 'E'; ++at) {
        if (s[at] == '.') {
            fraction = true;
        } else if (!significant && s[at] != '0') {
            significant = true;
            if (fraction) --power;
        } else if (significant && !fraction) {
            ++power;
        } else if (!significant && fraction) {
            --power;
        }
    }
    long long exponent = 0;
    if (at < s.size()) {
        if (const auto e = parse_integer(s.substr(at + 1)))
            exponent = *e;
        else
            exponent = s[at + 1] == '-' ? -100000 : 100000; // beyond 64 bits: sign decides
    }
    return power + exponent > 0;
}

} // namespace

std::optional<std::array<std::string, 4>> Split_IP_Address(std::string_view text) {
    std::string_view rest = trim_blanks(text);
    if (rest.find('.') == std::string_view::npos) return std::nullopt;
    std::array<std::string, 4> parts;
    for (size_t i = 0; i < 3; ++i) {
        const size_t dot = rest.find('.');
        if (dot == std::string_view::npos) return std::nullopt;
        parts[i] = std::string(trim_blanks(rest.substr(0, dot)));
        rest = trim_blanks(rest.substr(dot + 1));
    }
    parts[3] = std::string(rest);
    for (const auto& part : parts)
        if (!is_byte(part)) return std::nullopt;
    return parts;
}

bool IP_To_Bytes(std::string_view text, std::array<std::uint8_t, 4>& bytes) {
    if (text.empty()) return true;
    bool invalid = false;
    std::string_view rest = text;
    for (size_t i = 0; i < 4; ++i) {
        const size_t dot = rest.find('.');
        std::string_view part;
        if (i == 3)
            part = rest;
        else if (dot != std::string_view::npos)
            part = rest.substr(0, dot);
        const auto value = parse_integer(part);
        if (value && *value >= 0 && *value <= 255) {
            bytes[i] = static_cast<std::uint8_t>(*value);
        } else {
            bytes[i] = 0;
            invalid = true;
        }
        if (dot != std::string_view::npos) rest = rest.substr(dot + 1);
    }
    return invalid;
}

FloatText Text_To_Float(std::string_view text, char separator) {
    std::string s(text);
    const char other = separator == '.' ? ',' : '.';
    for (char& c : s)
        if (c == other) c = separator;
    if (!is_decimal_number(s, separator)) return {};
    // from_chars reads a point and no leading plus sign.
    for (char& c : s)
        if (c == separator) c = '.';
    std::string_view digits = s;
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    // Read straight into a float: going through a double first rounds twice, and a text
    // close to halfway between two floats can then land on the wrong one.
    float value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec == std::errc::result_out_of_range && end == digits.data() + digits.size())
        return is_too_large(digits) ? FloatText{} : FloatText{true, 0.0F}; // tiny reads as 0
    if (ec != std::errc() || end != digits.data() + digits.size()) return {};
    if (!std::isfinite(value)) return {};
    return {true, value};
}

} // namespace kestrion
