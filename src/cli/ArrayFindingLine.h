#pragma once
#include "array/ArrayFindings.h"
#include "cli/TerminalText.h"

#include <string>

namespace kestrion::cli {

// "warning overlap input byte 14 bit 0: channel 1 process data in "A", channel 2 ...": one
// finding over the internal array as `map` and `check` print it, the users named in the
// model's order, with the control characters of their names escaped.
inline std::string array_finding_line(const ArrayModel& model, const ArrayFinding& f) {
    std::string line = "warning " + std::string(kind_name(f.kind)) + " " +
                       std::string(area_name(f.area)) + " byte " + std::to_string(f.first_bit / 8) +
                       " bit " + std::to_string(f.first_bit % 8) + ":";
    const char* separator = " ";
    for (const std::size_t i : f.users) {
        line += separator + model.users[i].words;
        separator = ", ";
    }
    return terminal_text(line);
}

} // namespace kestrion::cli
