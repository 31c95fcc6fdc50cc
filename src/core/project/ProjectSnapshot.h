#pragma once
#include "base/Result.h"
#include "platform/ZipChecks.h"

#include <filesystem>
#include <map>
#include <string>

namespace kestrion {

// One file of a project as read: its bytes, or why they could not be read (a link, a file
// larger than the limit, no permission).
struct ProjectFile {
    std::string bytes;
    Result problem;
};

// Every file of a project, by its path inside the project folder with "/" between folders
// ("ParGen.xml", "IODD/sensor.xml", "bin/bank1.bin"). Folders are not listed. The same
// shape whether the project was read from its folder or from an archive, so both compare
// alike.
struct ProjectSnapshot {
    std::map<std::string, ProjectFile> files;
};

// Reads every file under `projectDir`. Links are listed with a problem, never followed; a
// file larger than the limits' entry size is listed with a problem, unread. A folder that is
// not there or cannot be listed, or one with more files than the limits allow (or more
// bytes in all), gives no snapshot and the reason.
Expected<ProjectSnapshot> read_project_folder(const std::filesystem::path& projectDir,
                                              const ZipLimits& limits = {});

} // namespace kestrion
