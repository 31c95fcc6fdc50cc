#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrion {

// Whether `name` names one folder directly under the projects folder and nothing else:
// not empty, no path separator ('/' or '\'), no control character (NUL and the rest of
// C0, DEL, the C1 range), not blanks only, and not dots only, with or without blanks
// around them ("." and ".." are the folder itself and its parent; Windows drops trailing
// dots and blanks, so ".. " would be the parent there). Blanks around other characters
// are part of the name. Every place a project name arrives asks this: the new-project
// dialog, the settings file and the open dialog's list.
bool is_valid_project_name(std::string_view name);

// A project archive is unpacked into a folder of this name beside the projects before it is
// renamed into place; one left behind by a crash is not a project and is not listed.
inline constexpr std::string_view kImportScratchPrefix = ".kestrion-import-";
bool is_import_scratch_name(std::string_view name);

// Creates project `name` under `projects` with its empty "bin" folder. Returns 0 when
// done, else the number of the text that says why not: 107 empty name, 111 a name that
// is not one folder name (see is_valid_project_name), 106 the folder exists already,
// 105 the file system refused the name.
int create_project(const std::filesystem::path& projects, const std::string& name);

// Names of the folders directly under `projects` that are valid project names (import
// scratch folders left out), sorted
// without regard to case (names equal but for case in byte order, so the list is the
// same at every showing).
std::vector<std::string> list_projects(const std::filesystem::path& projects);

// Position of the first name equal to `name` without regard to case, or -1.
int Search_Open_Conf(const std::vector<std::string>& names, const std::string& name);

// The name of the active project as the part of Path_Proj after the projects folder.
std::string active_project_name(const std::filesystem::path& projects,
                                const std::filesystem::path& pathProj);

} // namespace kestrion
