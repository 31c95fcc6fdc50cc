#pragma once
#include <cstdio>
#include <string>
#include <string_view>

namespace kestrion::cli {

// A text as it may reach the terminal: a file or folder name can hold any character, and
// a control character in it (an escape sequence that moves the cursor or retitles the
// window, a line break that forges a second output line) would act instead of being read.
// Each is written as \xNN: the C0 set, DEL and, in UTF-8, the C1 set (U+0080 to U+009F).
inline std::string terminal_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto escaped = [&out](unsigned code) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02x", code);
        out += hex;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0U;
        if (c < 0x20 || c == 0x7F) {
            escaped(c);
        } else if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
            escaped(next);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

} // namespace kestrion::cli
