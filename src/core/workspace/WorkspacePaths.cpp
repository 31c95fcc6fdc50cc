/*
 * Chooses the workspace folder and names every folder and file in it. The four-argument
 * choose_workspace decides from given facts alone. The two-argument one asks the system whether
 * the program folder is writable and where user data goes, then defers to the first. The remaining
 * functions only join fixed names onto the folder they are given.
 */
#include "workspace/WorkspacePaths.h"

#include "platform/UserFolders.h"

namespace kestrion {

WorkspaceChoice choose_workspace(const std::optional<std::filesystem::path>& option,
                                 const std::filesystem::path& programFolder,
                                 bool programFolderWritable,
                                 const std::optional<std::filesystem::path>& userData) {
    // The named folder is used as given, without checking whether it can be written.
    if (option) return {*option, WorkspaceOrigin::Option};
    // With no user data location, the program folder is kept even when it is not writable.
    if (programFolderWritable || !userData) return {programFolder, WorkspaceOrigin::ProgramFolder};
    return {*userData / "Kestrion", WorkspaceOrigin::UserData};
}

WorkspaceChoice choose_workspace(const std::optional<std::filesystem::path>& option,
                                 const std::filesystem::path& programFolder) {
    // Returning here avoids asking the system anything when the option decides the choice.
    if (option) return {*option, WorkspaceOrigin::Option};
    return choose_workspace(option, programFolder, folder_is_writable(programFolder),
                            user_data_location());
}

WorkspacePaths workspace_paths(const std::filesystem::path& appDir) {
    // The values follow the field order of WorkspacePaths: app, master, projects, language, IODD
    // catalog, IOLink station definitions.
    return {appDir,
            appDir / "MASTER",
            appDir / "PROJECTS",
            appDir / "LANGUAGE",
            appDir / "IODD_Catalog",
            appDir / "IOLink_StaDef"};
}

std::filesystem::path settings_file(const std::filesystem::path& appDir) {
    return appDir / "Kestrion.xml";
}

std::filesystem::path window_layouts_file(const std::filesystem::path& appDir) {
    return appDir / "Kestrion_Layout.xml";
}

ProjectFiles project_files(const std::filesystem::path& projectDir) {
    // The values follow the field order of ProjectFiles.
    return {projectDir / "ParGen.xml", projectDir / "IOLink_SetAccess.xml",
            projectDir / "BACnet_Slave_SetAccess.xml", projectDir / "BACnet_BDT.xml"};
}

std::filesystem::path project_bin_folder(const std::filesystem::path& projectDir) {
    return projectDir / "bin";
}

std::filesystem::path project_iodd_folder(const std::filesystem::path& projectDir) {
    return projectDir / "IODD";
}

} // namespace kestrion
