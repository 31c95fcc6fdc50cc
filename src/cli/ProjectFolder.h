#pragma once
#include "base/PathText.h"
#include "cli/TerminalText.h"

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace kestrion::cli {

// The project folder a command-line argument names; when it names none, the user is told
// on stderr (with the name's control characters escaped) and nothing is returned.
inline std::optional<std::filesystem::path> project_folder(const std::string& argument) {
    std::filesystem::path folder = text_path(argument);
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return folder;
    std::cerr << "kestrion-cli: '" << terminal_text(argument) << "' is not a project folder\n";
    return std::nullopt;
}

} // namespace kestrion::cli
