#pragma once
#include "base/Finding.h"
#include "cli/TerminalText.h"

#include <cstdio>
#include <string>

namespace kestrion::cli {

// "error 0939: message" or "warning 1131: message": one finding as scripts read it, with
// the control characters of a file name in it escaped.
inline std::string finding_line(const Finding& f) {
    char number[16];
    std::snprintf(number, sizeof number, "%04d", f.text_number);
    return std::string(f.is_error() ? "error " : "warning ") + number + ": " +
           terminal_text(f.message);
}

} // namespace kestrion::cli
