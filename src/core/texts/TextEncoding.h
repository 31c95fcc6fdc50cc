#pragma once
#include <string>
#include <string_view>

namespace kestrion {

// Decodes the bytes of a text file to UTF-8: a UTF-8 or UTF-16 (LE/BE) byte-order mark
// picks that encoding (the mark is dropped), any other file is Windows-1252.
// Malformed sequences become U+FFFD, so the result is always valid UTF-8.
std::string decode_text_file(std::string_view bytes);

// UTF-8 text as Windows-1252 bytes, for files read by programs that expect the 8-bit code
// page; a character it cannot hold becomes "?".
std::string encode_windows_1252(std::string_view utf8);
// Whether encode_windows_1252 keeps every character of `utf8` (no "?" in place of one).
bool fits_windows_1252(std::string_view utf8);

// The first `characters` characters (code points) of UTF-8 text, never cutting one in two.
std::string utf8_prefix(std::string_view utf8, size_t characters);

// The same bytes with every malformed UTF-8 sequence replaced by U+FFFD.
std::string sanitize_utf8(std::string_view bytes);

} // namespace kestrion
