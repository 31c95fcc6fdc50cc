#pragma once
#include "table/RuleTable.h"
#include "texts/TextTable.h"
#include "workspace/Settings.h"
#include "workspace/WorkspacePaths.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kestrion {

// The user's choices in the options dialog.
struct Options {
    std::string Language = "English";
    bool Enable_Internet = false;
    bool Enable_Update = false;
    bool Enable_Jump_Field = false;
    bool Double_Click_Auto_Size = false;
};

// What the update dialog remembers of the last update; only the address outlives the run.
struct UpdateMemory {
    std::string Last_IP_Address = "192.168.2.205";
    int Update_Option = 0;
    bool Update_Read_Back = true;
};

// The process-wide state of the configurator, in groups: where the workspace is, which
// project is active and where its files lie, the options, the memory of the last update,
// the text table and the row clipboard. The groups are bases, so every value keeps its
// plain name (state.Path_Projects, state.Enable_Update). Windows read it; core operations
// take only the values they need.
struct GlobalState : WorkspacePaths, ProjectFiles, Options, UpdateMemory {
    std::string Name_Proj;
    std::filesystem::path Path_Proj; // empty: no project is active

    TextTable Lang_Text;
    RowClipboard Copy_Row;

    bool project_active() const { return !Path_Proj.empty(); }
    const std::string& text(int number) const { return Lang_Text[number]; }

    std::filesystem::path settings_file() const { return kestrion::settings_file(Path_App); }
    Settings settings() const;
    void apply(const Settings& settings);

    // Rebuilds the project file paths from Path_Proj; all empty when no project is active.
    void Set_Files();
    // Makes `name` the active project, folder Path_Projects/name; an empty name, or one
    // that is no single folder name (see is_valid_project_name), leaves no project active.
    void activate_project(const std::string& name);
    // Whether the update timer may run: both internet options on.
    bool update_check_allowed() const { return Enable_Internet && Enable_Update; }
};

// The folder of project `name` under the projects folder.
std::filesystem::path project_folder(const std::filesystem::path& projects,
                                     const std::string& name);

// What start-up found that the user may want to hear about.
struct StartupReport {
    SettingsSource settings = SettingsSource::Missing;
    Result settings_problem; // why the settings file was not read, when it exists
    Result settings_written; // the first start's write of the defaults, when there was none
};

// Start-up of the workspace in its fixed order: folders under appDir (created when
// missing, failures ignored), the settings file, the selected language, the active
// project and the project file paths.
StartupReport start_workspace(GlobalState& state, const std::filesystem::path& appDir);

// Writes the settings file from the current state.
Result Save_Setting(const GlobalState& state);

} // namespace kestrion
