#include "texts/LanguageFile.h"

#include "base/StringUtil.h"
#include "texts/TextEncoding.h"

namespace kestrion {
namespace {

constexpr std::string_view kCommentMarker = "/#/";
constexpr std::string_view kPilcrow = "\xC2\xB6"; // U+00B6, keeps blanks at the ends of a text

// Length in bytes of the control character at the start of `s` (C0, DEL or C1, which a
// Windows-1252 file cannot hold but a UTF-16 one can), or 0 when it starts with another one.
size_t control_at_start(std::string_view s) {
    if (s.empty()) return 0;
    const auto first = static_cast<unsigned char>(s[0]);
    if (first <= 0x20 || first == 0x7F) return 1;
    if (first == 0xC2 && s.size() > 1 && static_cast<unsigned char>(s[1]) <= 0x9F) return 2;
    return 0;
}

size_t control_at_end(std::string_view s) {
    if (s.empty()) return 0;
    const auto last = static_cast<unsigned char>(s.back());
    if (last <= 0x20 || last == 0x7F) return 1;
    if (s.size() > 1 && static_cast<unsigned char>(s[s.size() - 2]) == 0xC2 && last >= 0x80 &&
        last <= 0x9F)
        return 2;
    return 0;
}

// Removes blanks and control characters at both ends of decoded (UTF-8) text.
std::string_view trim_controls(std::string_view s) {
    while (const size_t n = control_at_start(s))
        s.remove_prefix(n);
    while (const size_t n = control_at_end(s))
        s.remove_suffix(n);
    return s;
}

// Byte index where the character that ends just before byte `at` begins.
size_t previous_character(std::string_view s, size_t at) {
    while (at > 0 && (static_cast<unsigned char>(s[at - 1]) & 0xC0) == 0x80)
        --at;
    return at > 0 ? at - 1 : 0;
}

} // namespace

LanguageEntry parse_language_line(std::string_view raw, int numTexts) {
    const LanguageEntry skipped{-1, {}};
    const std::string_view line = trim_controls(raw);
    if (line.substr(0, 3) != "STR") return skipped;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return skipped;

    // The number runs from after "STR" up to two characters before "=": the character just
    // before "=" is meant to be the blank of "STRnnnn = text" and is never part of it.
    // Characters, not bytes: an "é" or a no-break space there is one character too.
    const size_t numberEnd = previous_character(line, equals);
    if (numberEnd <= 3) return skipped;
    const auto number = parse_integer(trim(line.substr(3, numberEnd - 3)));
    if (!number || *number < 0 || *number >= numTexts) return skipped;

    std::string_view text = trim_controls(line.substr(equals + 1));
    if (text.empty()) return skipped;
    if (const size_t comment = text.find(kCommentMarker); comment != std::string_view::npos) {
        text = trim_blanks(text.substr(0, comment));
        // A text that is only a comment keeps the previous wording, like an empty one.
        if (text.empty()) return skipped;
    }
    if (text.substr(0, kPilcrow.size()) == kPilcrow) text.remove_prefix(kPilcrow.size());
    if (const size_t end = text.find(kPilcrow); end != std::string_view::npos)
        text = text.substr(0, end);
    return {static_cast<int>(*number), std::string(text)};
}

std::vector<LanguageEntry> parse_language_file(std::string_view bytes, int numTexts) {
    const std::string decoded = decode_text_file(bytes);
    const std::string_view text = decoded;
    std::vector<LanguageEntry> entries;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        if (auto entry = parse_language_line(text.substr(start, end - start), numTexts);
            entry.number >= 0)
            entries.push_back(std::move(entry));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return entries;
}

} // namespace kestrion
