#pragma once
#include "base/Finding.h"
#include "texts/TextTable.h"

#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrion {

// One value for a placeholder of a message pattern.
using MessageArg = std::variant<long long, std::string>;

// Fills the printf-style placeholders of a text pattern in order: "%s", "%d" / "%i" / "%u",
// with the flags "-" and "0", a width and a precision ("%.2d" gives "07", "%4d" gives
// "  42"), and "%%". Patterns come from language files written by translators, so a
// mismatch never fails: a number given to "%s" prints as a number, a text given to "%d"
// prints as it stands, a placeholder without a value is left in the text, and values
// without a placeholder are dropped.
std::string format_message(std::string_view pattern, const std::vector<MessageArg>& args);

// Finding for text `number` of `texts`, its placeholders filled from `args`.
Finding make_finding(const TextTable& texts, int number, Severity severity = Severity::Error,
                     const std::vector<MessageArg>& args = {});

} // namespace kestrion
