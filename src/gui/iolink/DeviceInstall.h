#pragma once
#include "base/Result.h"
#include "iodd/TIODD.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

namespace kestrion::gui {

// A device put into the project: read from its copy, and the copy's name in the project's
// IODD folder (what the channel keeps).
struct InstalledDevice {
    std::unique_ptr<TIODD> Device;
    std::string FileName;
};

// Puts the catalog's device file `fileName` (relative to the catalog folder, also in a
// package's folder) into the project: the file is read and decoded fully with the standard
// definitions of `standardDefDir` first, and only a usable device description is copied into
// the project's IODD folder (made when missing) under its own name, replacing an older copy,
// together with the files it brings beside it in the catalog (its pictures and language
// files). On any failure the device file is not written and the result says why.
//
// `otherChannels` are the copies other channels use: one of them is never replaced by
// another device of the same name (two packages may name their files alike); the new copy
// then takes a free name ("name (2).xml"), its language files renamed with it.
//
// The device comes back read as if from its copy, with its texts in `textLanguage` where it
// has them (TIODD::Text_Language).
Expected<InstalledDevice> install_device_file(const std::filesystem::path& catalogDir,
                                              const std::string& fileName,
                                              const std::filesystem::path& projectDir,
                                              const std::filesystem::path& standardDefDir,
                                              const std::set<std::string>& otherChannels = {},
                                              const std::string& textLanguage = {});

} // namespace kestrion::gui
