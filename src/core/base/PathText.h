#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace kestrion {

// A path as UTF-8 text and back. path::string() goes through the ANSI code page on Windows
// and loses what it cannot hold; core keeps every text in UTF-8, so names with "é" or "€"
// survive on every system.
inline std::string path_text(const std::filesystem::path& p) {
    const std::u8string text = p.u8string();
    return std::string(text.begin(), text.end());
}

inline std::filesystem::path text_path(std::string_view utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

} // namespace kestrion
