#include "workspace/GlobalState.h"

#include "base/PathText.h"
#include "workspace/Projects.h"

namespace kestrion {

std::filesystem::path project_folder(const std::filesystem::path& projects,
                                     const std::string& name) {
    // Joined as text: a name such as "/etc" stays below PROJECTS instead of replacing it.
    return text_path(path_text(projects) + "/" + name);
}

Settings GlobalState::settings() const {
    Settings s;
    s.Name_Proj = Name_Proj;
    s.Last_IP_Address = Last_IP_Address;
    s.Language = Language;
    s.Enable_Internet = Enable_Internet;
    s.Enable_Update = Enable_Update;
    s.Enable_Jump_Field = Enable_Jump_Field;
    s.Double_Click_Auto_Size = Double_Click_Auto_Size;
    return s;
}

void GlobalState::apply(const Settings& s) {
    Name_Proj = s.Name_Proj;
    Last_IP_Address = s.Last_IP_Address;
    Language = s.Language;
    Enable_Internet = s.Enable_Internet;
    Enable_Update = s.Enable_Update;
    Enable_Jump_Field = s.Enable_Jump_Field;
    Double_Click_Auto_Size = s.Double_Click_Auto_Size;
}

void GlobalState::Set_Files() {
    // No project, no files: a bare "ParGen.xml" would be read and written wherever the
    // program happens to run.
    static_cast<ProjectFiles&>(*this) =
        Path_Proj.empty() ? ProjectFiles{} : project_files(Path_Proj);
}

void GlobalState::activate_project(const std::string& name) {
    Name_Proj = name;
    // The dialogs offer only names that are one folder under PROJECTS; this holds for any
    // later caller too, so a path never becomes the folder every project file is written to.
    Path_Proj =
        is_valid_project_name(name) ? project_folder(Path_Projects, name) : std::filesystem::path();
    Set_Files();
}

StartupReport start_workspace(GlobalState& state, const std::filesystem::path& appDir) {
    namespace fs = std::filesystem;
    StartupReport report;
    static_cast<WorkspacePaths&>(state) = workspace_paths(appDir);
    for (const auto* folder : {&state.Path_Master, &state.Path_Projects, &state.Path_Language,
                               &state.Path_IODD_Catalog, &state.Path_IOLink_StaDef}) {
        std::error_code ignored; // a folder that cannot be created shows up where it is used
        fs::create_directories(*folder, ignored);
    }

    state.Name_Proj.clear();
    state.Update_Read_Back = true;
    const SettingsRead read = read_settings(state.settings_file());
    report.settings = read.source;
    report.settings_problem = read.problem;
    state.apply(read.settings);
    Load_Language(state.Lang_Text, state.Path_Language, state.Language);

    // The name is kept even when its folder has gone, so the project comes back at a
    // later start if the folder does. A name that is not one folder under PROJECTS (a
    // path, "..") never makes a project active, but is written back as it stands.
    std::error_code ec;
    const bool folderExists =
        is_valid_project_name(state.Name_Proj) &&
        fs::is_directory(project_folder(state.Path_Projects, state.Name_Proj), ec);
    state.Path_Proj =
        folderExists ? project_folder(state.Path_Projects, state.Name_Proj) : fs::path();
    state.Set_Files();
    state.Copy_Row.clear();
    // A first start leaves the settings file with the defaults, so the user finds it beside
    // the folders and an installed program is set up without any step of its own.
    if (report.settings == SettingsSource::Missing) report.settings_written = Save_Setting(state);
    return report;
}

Result Save_Setting(const GlobalState& state) {
    return write_settings(state.settings_file(), state.settings());
}

} // namespace kestrion
