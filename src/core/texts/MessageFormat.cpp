#include "texts/MessageFormat.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>

namespace kestrion {
namespace {

struct Placeholder {
    bool left = false;
    bool zero = false;
    size_t width = 0;
    std::optional<size_t> precision;
    char conversion = 0;
};

// Reads a count such as a width; long runs of digits are capped so a hostile pattern
// cannot ask for a gigabyte of padding.
size_t read_count(std::string_view s, size_t& at) {
    size_t n = 0;
    while (at < s.size() && std::isdigit(static_cast<unsigned char>(s[at]))) {
        n = std::min<size_t>(n * 10 + static_cast<size_t>(s[at] - '0'), 256);
        ++at;
    }
    return n;
}

// Parses a placeholder after its '%'; nullopt when the text there is not one.
std::optional<Placeholder> read_placeholder(std::string_view s, size_t& at) {
    Placeholder placeholder;
    for (; at < s.size() && (s[at] == '-' || s[at] == '0'); ++at)
        (s[at] == '-' ? placeholder.left : placeholder.zero) = true;
    placeholder.width = read_count(s, at);
    if (at < s.size() && s[at] == '.') {
        ++at;
        placeholder.precision = read_count(s, at);
    }
    if (at >= s.size()) return std::nullopt;
    const char c = s[at];
    if (c != 's' && c != 'd' && c != 'i' && c != 'u') return std::nullopt;
    placeholder.conversion = c;
    ++at;
    return placeholder;
}

// Characters of UTF-8 text: every byte that does not continue a sequence.
size_t characters(std::string_view text) {
    size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

// Keeps the first `limit` characters, so that a cut never splits one.
void keep_characters(std::string& text, size_t limit) {
    size_t seen = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (seen++ == limit) {
            text.resize(i);
            return;
        }
    }
}

std::string render(const Placeholder& placeholder, const MessageArg& arg) {
    std::string body;
    bool negative = false;
    if (const auto* number = std::get_if<long long>(&arg);
        number && placeholder.conversion != 's') {
        negative = *number < 0;
        // Magnitude through unsigned arithmetic, so the most negative value has one too.
        unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(*number)
                                                : static_cast<unsigned long long>(*number);
        body = std::to_string(magnitude);
        if (placeholder.precision && body.size() < *placeholder.precision)
            body.insert(0, *placeholder.precision - body.size(), '0');
        if (placeholder.zero && !placeholder.left && !placeholder.precision) {
            const size_t room = placeholder.width > (negative ? 1U : 0U)
                                    ? placeholder.width - (negative ? 1U : 0U)
                                    : 0;
            if (body.size() < room) body.insert(0, room - body.size(), '0');
        }
        if (negative) body.insert(0, 1, '-');
    } else if (const auto* number = std::get_if<long long>(&arg)) {
        body = std::to_string(*number);
    } else {
        body = std::get<std::string>(arg);
        // Precision and width count characters, as the user sees them.
        if (placeholder.conversion == 's' && placeholder.precision)
            keep_characters(body, *placeholder.precision);
    }
    if (const size_t shown = characters(body); shown < placeholder.width) {
        const std::string pad(placeholder.width - shown, ' ');
        body = placeholder.left ? body + pad : pad + body;
    }
    return body;
}

} // namespace

std::string format_message(std::string_view pattern, const std::vector<MessageArg>& args) {
    std::string out;
    out.reserve(pattern.size() + 16);
    size_t next = 0;
    for (size_t at = 0; at < pattern.size();) {
        if (pattern[at] != '%') {
            const size_t percent = std::min(pattern.find('%', at), pattern.size());
            out.append(pattern.substr(at, percent - at));
            at = percent;
            continue;
        }
        if (at + 1 < pattern.size() && pattern[at + 1] == '%') {
            out += '%';
            at += 2;
            continue;
        }
        size_t end = at + 1;
        const auto placeholder = read_placeholder(pattern, end);
        if (!placeholder || next >= args.size()) {
            // Not a placeholder, or no value left for it: the text stays as written.
            out.append(pattern.substr(at, end - at));
            at = end;
            continue;
        }
        const MessageArg& arg = args[next++];
        if (placeholder->width == 0 && !placeholder->precision) {
            // Neither padded nor cut: the value as it stands.
            if (const auto* number = std::get_if<long long>(&arg)) {
                char digits[24];
                const auto written = std::to_chars(std::begin(digits), std::end(digits), *number);
                out.append(digits, written.ptr);
            } else {
                out += std::get<std::string>(arg);
            }
        } else {
            out += render(*placeholder, arg);
        }
        at = end;
    }
    return out;
}

Finding make_finding(const TextTable& texts, int number, Severity severity,
                     const std::vector<MessageArg>& args) {
    Finding f;
    f.text_number = number;
    f.message = args.empty() ? texts[number] : format_message(texts[number], args);
    f.severity = severity;
    return f;
}

} // namespace kestrion
