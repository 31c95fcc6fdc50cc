#pragma once
#include "texts/TextTable.h"

#include <filesystem>
#include <string>

namespace kestrion {

// The texts in the language the workspace's settings choose, as the windows would show
// them; for tools that run without the configurator's start-up.
TextTable workspace_texts(const std::filesystem::path& appDir);

// The code of that language as device descriptions name it ("de"; see iodd_language_code),
// for showing device texts as the windows do.
std::string workspace_text_language(const std::filesystem::path& appDir);

} // namespace kestrion
