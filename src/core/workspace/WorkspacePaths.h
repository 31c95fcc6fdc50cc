#pragma once
#include <filesystem>
#include <optional>

namespace kestrion {

// The workspace folders, all directly in the program's folder (or the one --workspace names).
struct WorkspacePaths {
    std::filesystem::path Path_App;
    std::filesystem::path Path_Master;
    std::filesystem::path Path_Projects;
    std::filesystem::path Path_Language;
    std::filesystem::path Path_IODD_Catalog;
    std::filesystem::path Path_IOLink_StaDef;
};

// The files of one project, each written by its own dialog.
struct ProjectFiles {
    std::filesystem::path File_ParGen;
    std::filesystem::path File_IOLink_SetAccess;
    std::filesystem::path File_BACnet_Slave_SetAccess;
    std::filesystem::path File_BACnet_BDT;
};

// Where the workspace is and why: the folder --workspace named, the program's own folder
// (a portable copy or a build tree, which the user may write), or the user's data location
// (an installed program, whose folder is the system's).
enum class WorkspaceOrigin { Option, ProgramFolder, UserData };
struct WorkspaceChoice {
    std::filesystem::path folder;
    WorkspaceOrigin origin = WorkspaceOrigin::ProgramFolder;
    bool operator==(const WorkspaceChoice&) const = default;
};

// --workspace always wins; then the program's folder when it is writable; then
// `userData`/Kestrion. With no user data location the program's folder stays, and what
// cannot be written there is reported where it is written.
WorkspaceChoice choose_workspace(const std::optional<std::filesystem::path>& option,
                                 const std::filesystem::path& programFolder,
                                 bool programFolderWritable,
                                 const std::optional<std::filesystem::path>& userData);
// The same with this system's answers (platform/UserFolders).
WorkspaceChoice choose_workspace(const std::optional<std::filesystem::path>& option,
                                 const std::filesystem::path& programFolder);

// The names below are the only place these folders and files are spelled: the configurator,
// kestrion-cli and the checks all ask here.
WorkspacePaths workspace_paths(const std::filesystem::path& appDir);
std::filesystem::path settings_file(const std::filesystem::path& appDir);
// Sizes and places of the windows, beside the settings file and apart from it.
std::filesystem::path window_layouts_file(const std::filesystem::path& appDir);
ProjectFiles project_files(const std::filesystem::path& projectDir);
// The folder of the compiled image banks inside a project.
std::filesystem::path project_bin_folder(const std::filesystem::path& projectDir);
// The folder of the project's copies of its devices' IODD files.
std::filesystem::path project_iodd_folder(const std::filesystem::path& projectDir);

} // namespace kestrion
