#include "workspace/WorkspacePaths.h"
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
    static_cast<WorkspacePaths&>(state) = workspace_paths("/opt/k");
    state.activate_project("Plant1");
    EXPECT_EQ(state.File_BACnet_BDT,
              std::filesystem::path("/opt/k/PROJECTS/Plant1/BACnet_BDT.xml"));
    state.activate_project("");
    EXPECT_FALSE(state.project_active());
    for (const char* path : {"../Outside", "/etc", "a/b", ".."}) {
        state.activate_project("Plant1");
        state.activate_project(path);
        EXPECT_FALSE(state.project_active()) << path;
        EXPECT_TRUE(state.File_ParGen.empty()) << path;
    }
}

} // namespace kestrion
