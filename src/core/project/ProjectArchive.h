#pragma once
#include "base/Result.h"
#include "platform/ZipChecks.h"
#include "project/ProjectSnapshot.h"

#include <filesystem>
#include <string>

namespace kestrion {

// A project archive is one zip file: the manifest below, and every file of the project
// folder (its parameter, channel and object files, its IODD copies, its image banks) under
// a folder named after the project.
inline constexpr std::string_view Archive_Manifest = "Kestrion_Archive.xml";

// The largest archive file read: what the limits let a project unpack to, with room for the
// zip's own records.
inline constexpr std::uintmax_t Max_Archive_File_Size = 256U * 1024U * 1024U;

// Writes `projectDir` as the archive `file` (replaced as a whole, or left as it was). The
// project folder's name is the project's name. A project holding a link or a file that
// cannot be read, or more than an import takes, is refused and nothing is written: an
// archive this program writes is one it can import again. Files larger than the limits'
// ratio floor are stored unpacked, so no entry can look like a zip bomb.
Result export_project_archive(const std::filesystem::path& projectDir,
                              const std::filesystem::path& file, const ZipLimits& limits = {});

// An archive as read, before anything is written.
struct ProjectArchive {
    std::string name;    // the project's name, from the manifest
    std::string version; // the version of the program that wrote it
    ProjectSnapshot project;
};

// Reads an archive's bytes. Refused, with the reason, when an entry breaks the limits or is
// hostile (a path leaving the folder, an absolute path, a link, an encrypted entry, a name
// twice), when the manifest is missing or names no valid project, or when an entry lies
// outside the project's folder.
Expected<ProjectArchive> read_project_archive(std::string bytes, const ZipLimits& limits = {});

// What an import did.
struct ArchiveImport {
    // NameExists: the projects folder holds that name already; nothing was written, and the
    // caller asks the user for another name.
    enum class Outcome { Imported, NameExists };
    Outcome outcome = Outcome::Imported;
    std::string name;             // the project's name (the one given, or the archive's)
    std::filesystem::path folder; // the new project's folder, when imported
};

// Imports an archive as a new project under `projectsDir`, named `name` or, when that is
// empty, as the archive names it. Everything is unpacked into a hidden scratch folder inside
// `projectsDir` and renamed into place at the end, so a refused archive or a failed write
// leaves nothing behind. The new project has its "bin" folder, as a created one has.
Expected<ArchiveImport> import_project_archive(std::string bytes,
                                               const std::filesystem::path& projectsDir,
                                               const std::string& name = {},
                                               const ZipLimits& limits = {});

} // namespace kestrion
