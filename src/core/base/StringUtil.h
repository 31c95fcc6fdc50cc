#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace kestrion {

// Removes blanks and control characters (every byte up to 0x20) at both ends, the way
// user-typed values and file lines are tidied throughout the program.
std::string_view trim(std::string_view s);

// Removes blanks (spaces) only at both ends; tabs and other controls stay.
std::string_view trim_blanks(std::string_view s);

// Lower-cases ASCII letters only; names compared "without regard to case" are ASCII.
std::string ascii_lower(std::string_view s);
std::string ascii_upper(std::string_view s);
bool iequals(std::string_view a, std::string_view b);

// A whole-text decimal integer with an optional sign; nothing else (no blanks, no hex).
std::optional<long long> parse_integer(std::string_view s);

// The integers of the project files as the image compiler reads them: an optional "-" and
// decimal digits, nothing else (no "+", no blanks), within 64 bits.
std::optional<long long> parse_plain_integer(std::string_view s);

// Number typed by the user as it counts in the checks: text that does not convert is -1.
long long number_or_minus_one(std::string_view s);

} // namespace kestrion
