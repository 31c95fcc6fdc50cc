/*
 * Checks where the workspace and its files live. workspace_paths and project_files build every
 * folder and file from one root with fixed names. GlobalState::activate_project fills the project
 * paths only for a plain folder name. choose_workspace picks the --workspace option first, then
 * the program folder when it is writable, then a user data location. folder_is_writable tests a
 * folder by writing a probe into it and removing it again.
 */
#include "workspace/WorkspacePaths.h"
#include "base/PathText.h"
#include "platform/UserFolders.h"
#include "TempDir.h"
#ifndef _WIN32
#include "Unprivileged.h"
#endif
#include "workspace/GlobalState.h"

#include <gtest/gtest.h>

namespace kestrion {

// The names users, the updater and other tools find on disk: spelled exactly once.
TEST(WorkspacePaths, FolderAndFileNamesAsTheyAppearOnDisk) {
    const std::filesystem::path app = "/opt/k";
    const WorkspacePaths w = workspace_paths(app);
    EXPECT_EQ(w.Path_App, app);
    EXPECT_EQ(w.Path_Master, app / "MASTER");
    EXPECT_EQ(w.Path_Projects, app / "PROJECTS");
    EXPECT_EQ(w.Path_Language, app / "LANGUAGE");
    EXPECT_EQ(w.Path_IODD_Catalog, app / "IODD_Catalog");
    EXPECT_EQ(w.Path_IOLink_StaDef, app / "IOLink_StaDef");
    EXPECT_EQ(settings_file(app), app / "Kestrion.xml");
    EXPECT_EQ(window_layouts_file(app), app / "Kestrion_Layout.xml");

    // Project files are joined onto whatever project folder is given, here one below PROJECTS.
    const std::filesystem::path project = app / "PROJECTS" / "Plant1";
    const ProjectFiles f = project_files(project);
    EXPECT_EQ(f.File_ParGen, project / "ParGen.xml");
    EXPECT_EQ(f.File_IOLink_SetAccess, project / "IOLink_SetAccess.xml");
    EXPECT_EQ(f.File_BACnet_Slave_SetAccess, project / "BACnet_Slave_SetAccess.xml");
    EXPECT_EQ(f.File_BACnet_BDT, project / "BACnet_BDT.xml");
    EXPECT_EQ(project_bin_folder(project), project / "bin");
}

TEST(WorkspacePaths, ActivatingAProjectRebuildsItsFilePaths) {
    GlobalState state;
    // GlobalState derives from WorkspacePaths, so its path part is set by assigning through the
    // base before any project is activated.
    static_cast<WorkspacePaths&>(state) = workspace_paths("/opt/k");
    state.activate_project("Plant1");
    EXPECT_EQ(state.File_BACnet_BDT,
              std::filesystem::path("/opt/k/PROJECTS/Plant1/BACnet_BDT.xml"));
    // An empty name leaves no project active.
    state.activate_project("");
    EXPECT_FALSE(state.project_active());
    // Each name is tried after a valid activation. This shows that a refused name also clears the
    // previous project's file paths, not merely that nothing was set.
    for (const char* path : {"../Outside", "/etc", "a/b", ".."}) {
        state.activate_project("Plant1");
        state.activate_project(path);
        EXPECT_FALSE(state.project_active()) << path;
        EXPECT_TRUE(state.File_ParGen.empty()) << path;
    }
}

// Where the workspace goes: a portable copy or a build tree keeps it beside the program, an
// installed program (whose folder the user cannot write) in the user's data location, and
// --workspace wins over both.
TEST(WorkspacePaths, WorkspaceLocationByProgramFolderOptionAndUserData) {
    using O = WorkspaceOrigin;
    using std::nullopt;
    using Text = std::optional<std::string>;
    const std::filesystem::path root = std::filesystem::temp_directory_path();
    const std::filesystem::path program = root / "program";
    const std::filesystem::path option = root / "chosen";
    const std::string xdg = path_text(root / "xdg");
    const std::string home = path_text(root / "home");
    // The rows trace the order. The option wins; otherwise a writable program folder is used.
    // Failing that, XDG_DATA_HOME is used when it is set, non-empty and absolute, else
    // HOME/.local/share, each with 'Kestrion' appended. With neither available, the program folder
    // is used again. For example, 'rel/data' is relative, so HOME's location is used.
    const struct {
        const char* name;
        bool programWritable;
        std::optional<std::filesystem::path> option;
        Text xdgDataHome, home;
        WorkspaceChoice expected;
    } rows[] = {
        {"portable copy", true, nullopt, xdg, home, {program, O::ProgramFolder}},
        {"installed, XDG set", false, nullopt, xdg, home, {root / "xdg" / "Kestrion", O::UserData}},
        {"installed, XDG unset",
         false,
         nullopt,
         nullopt,
         home,
         {root / "home" / ".local" / "share" / "Kestrion", O::UserData}},
        {"installed, XDG empty",
         false,
         nullopt,
         Text(""),
         home,
         {root / "home" / ".local" / "share" / "Kestrion", O::UserData}},
        {"installed, XDG relative",
         false,
         nullopt,
         Text("rel/data"),
         home,
         {root / "home" / ".local" / "share" / "Kestrion", O::UserData}},
        {"installed, no home at all",
         false,
         nullopt,
         nullopt,
         nullopt,
         {program, O::ProgramFolder}},
        {"--workspace over installed", false, option, xdg, home, {option, O::Option}},
        {"--workspace over portable", true, option, nullopt, nullopt, {option, O::Option}},
    };
    // xdg_data_location reduces the two environment values to one location, which choose_workspace
    // then weighs against the other choices.
    for (const auto& row : rows)
        EXPECT_EQ(choose_workspace(row.option, program, row.programWritable,
                                   xdg_data_location(row.xdgDataHome, row.home)),
                  row.expected)
            << row.name;
}

// Uses the real file system. An existing temporary folder is writable and the check leaves it
// empty; a missing folder is not writable. The two-argument choose_workspace runs that check
// itself.
TEST(WorkspacePaths, ProgramFolderWritabilityAsTheSystemSeesIt) {
    TempDir dir;
    EXPECT_TRUE(folder_is_writable(dir.path()));
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())); // the probe is gone again
    EXPECT_FALSE(folder_is_writable(dir.path() / "missing"));
    EXPECT_EQ(choose_workspace(std::nullopt, dir.path()),
              (WorkspaceChoice{dir.path(), WorkspaceOrigin::ProgramFolder}));
    // A folder this process cannot write falls to the user's data location.
    if (const auto userData = user_data_location()) {
        EXPECT_EQ(choose_workspace(std::nullopt, dir.path() / "missing"),
                  (WorkspaceChoice{*userData / "Kestrion", WorkspaceOrigin::UserData}));
    }
}

#ifndef _WIN32
// Windows has no permission bits on folders that keep files out (its access lists do).
TEST(WorkspacePaths, FolderWithoutWritePermissionBitsIsNotWritable_PosixOnly) {
    TempDir dir;
    // The owner and others keep read and search but lose write, so creating the probe file must
    // fail.
    std::filesystem::permissions(
        dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                        std::filesystem::perms::others_read | std::filesystem::perms::others_exec);
    // Run unprivileged because a privileged process could write despite the bits. The answer comes
    // back as text, as in the other unprivileged calls.
    EXPECT_EQ(
        unprivileged([&] { return std::string(folder_is_writable(dir.path()) ? "yes" : "no"); }),
        "no");
}
#endif

} // namespace kestrion
