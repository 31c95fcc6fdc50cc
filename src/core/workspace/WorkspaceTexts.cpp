#include "workspace/WorkspaceTexts.h"

#include "workspace/Settings.h"
#include "workspace/WorkspacePaths.h"

namespace kestrion {

TextTable workspace_texts(const std::filesystem::path& appDir) {
    TextTable texts;
    std::string language = read_settings(settings_file(appDir)).settings.Language;
    Load_Language(texts, workspace_paths(appDir).Path_Language, language);
    return texts;
}

} // namespace kestrion
