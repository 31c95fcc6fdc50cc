/*
 * Loads the text table in the language the settings file chooses, for callers outside the
 * configurator's start-up. Every call reads the settings file and the language texts again.
 */
#include "workspace/WorkspaceTexts.h"

#include "texts/IoddLanguageCode.h"
#include "workspace/Settings.h"
#include "workspace/WorkspacePaths.h"

namespace kestrion {

namespace {

TextTable load_texts(const std::filesystem::path& appDir, std::string& language) {
    TextTable texts;
    // A missing or unreadable settings file gives the default language, "English".
    language = read_settings(settings_file(appDir)).settings.Language;
    Load_Language(texts, workspace_paths(appDir).Path_Language, language);
    return texts;
}

} // namespace

TextTable workspace_texts(const std::filesystem::path& appDir) {
    std::string language;
    return load_texts(appDir, language);
}

std::string workspace_text_language(const std::filesystem::path& appDir) {
    std::string language;
    const TextTable texts = load_texts(appDir, language);
    // The table is loaded so that iodd_language_code can use it to turn the language name into a
    // code.
    return iodd_language_code(language, texts);
}

} // namespace kestrion
