#pragma once
#include "texts/TextTable.h"

#include <filesystem>

namespace kestrion {

// The texts in the language the workspace's settings choose, as the windows would show
// them; for tools that run without the configurator's start-up.
TextTable workspace_texts(const std::filesystem::path& appDir);

} // namespace kestrion
