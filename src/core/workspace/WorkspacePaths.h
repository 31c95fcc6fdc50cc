#pragma once
#include <filesystem>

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
