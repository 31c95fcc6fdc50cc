#pragma once
#include "base/Result.h"
#include "iodd/TIODD.h"

#include <filesystem>
#include <memory>
#include <string>

namespace kestrion::gui {

// Puts the catalog's device file `fileName` into the project: the file is read and decoded
// fully with the standard definitions of `standardDefDir` first, and only a usable device
// description is copied into the project's IODD folder (made when missing), replacing an
// older copy. On any failure nothing is written and the result says why. The device comes
// back read, as if from its project copy, with its texts in `textLanguage` where it has
// them (TIODD::Text_Language).
Expected<std::unique_ptr<TIODD>> install_device_file(const std::filesystem::path& catalogDir,
                                                     const std::string& fileName,
                                                     const std::filesystem::path& projectDir,
                                                     const std::filesystem::path& standardDefDir,
                                                     const std::string& textLanguage = {});

} // namespace kestrion::gui
