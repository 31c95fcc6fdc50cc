#pragma once
#include "base/Finding.h"
#include "texts/TextTable.h"

#include <filesystem>
#include <vector>

namespace kestrion {

// Every check the dialogs run before saving, over the files of a project as they are on
// disk, in the order of the main window's steps, so the first error reported is the one the
// user meets first when walking through the steps. The IO-Link devices are read from the
// project's IODD copies with the standard definitions of `standardDefDir`.
//
// Each area's check ends with the compile of that area run without writing (image/
// CompileCheck.h): what the device image cannot take is found here with its table, row and
// column, so a project that passes this check also compiles.
std::vector<Finding> check_project(const std::filesystem::path& projectDir,
                                   const std::filesystem::path& standardDefDir,
                                   const TextTable& texts);

} // namespace kestrion
