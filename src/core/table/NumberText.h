#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestrion {

// A dotted address as typed in the update dialog: blanks are allowed around the text and
// around each part; the four parts must each read as 0..255. Nullopt when it is not one.
std::optional<std::array<std::string, 4>> Split_IP_Address(std::string_view text);

// Reads a dotted address into four bytes for the device image. Parts are not trimmed: a
// blank after a number makes that part invalid. Every part that is out of range or not a
// number becomes 0 and makes the result true ("invalid"); an empty text leaves `bytes` as
// they were and is invalid too.
bool IP_To_Bytes(std::string_view text, std::array<std::uint8_t, 4>& bytes);

// A number typed with either decimal mark: the marks are first turned into `separator`,
// so "0,5" and "0.5" both read as 0.5, while a text with both marks (a thousands mark),
// blanks, or a value beyond the 32-bit float range does not read. On failure the value is
// 1.0, which callers use as the neutral gradient.
struct FloatText {
    bool ok = false;
    float value = 1.0F;
};
FloatText Text_To_Float(std::string_view text, char separator);

} // namespace kestrion
