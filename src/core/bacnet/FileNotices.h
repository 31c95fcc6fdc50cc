#pragma once
#include "base/Finding.h"
#include "base/Result.h"
#include "texts/TextTable.h"

#include <optional>

namespace kestrion {

// The finding for a BACnet project file that could not be used: `notXmlText` when it was
// read but is not well-formed XML, `unreadableText` (its %s the system's reason) when it
// could not be read at all; nothing when `problem` is ok.
std::optional<Finding> file_problem(const Result& problem, const TextTable& texts, int notXmlText,
                                    int unreadableText);

} // namespace kestrion
