#include "workspace/Projects.h"

#include "base/PathText.h"
#include "base/StringUtil.h"
#include "platform/ZipChecks.h"
#include "workspace/GlobalState.h"

#include <algorithm>

namespace kestrion {

bool is_import_scratch_name(std::string_view name) {
    return name.starts_with(kImportScratchPrefix);
}

bool is_valid_project_name(std::string_view name) {
    for (size_t i = 0; i < name.size(); ++i) {
        const auto c = static_cast<unsigned char>(name[i]);
        if (c == '/' || c == '\\' || c < 0x20 || c == 0x7F) return false;
        // U+0080 to U+009F in UTF-8.
        if (c == 0xC2 && i + 1 < name.size() &&
            (static_cast<unsigned char>(name[i + 1]) & 0xE0) == 0x80)
            return false;
    }
    const size_t first = name.find_first_not_of(' ');
    if (first == std::string_view::npos) return false; // empty or blanks only
#ifdef _WIN32
    // Windows drops blanks and dots at the end of a name without a word, so the folder would
    // not carry the name the user gave, and it refuses these characters in names.
    if (name.back() == ' ' || name.back() == '.') return false;
    if (name.find_first_of("<>:\"|?*") != std::string_view::npos) return false;
    if (reserved_device_name(name)) return false;
#endif
    const std::string_view inner = name.substr(first, name.find_last_not_of(' ') - first + 1);
    return inner.find_first_not_of('.') != std::string_view::npos;
}

int create_project(const std::filesystem::path& projects, const std::string& name) {
    namespace fs = std::filesystem;
    if (name.empty()) return 107;
    if (!is_valid_project_name(name)) return 111;
    const fs::path folder = project_folder(projects, name);
    std::error_code ec;
    if (fs::exists(folder, ec)) return 106;
    // One level only: the projects folder itself exists from start-up.
    if (!fs::create_directory(folder, ec) || ec) return 105;
    fs::create_directories(project_bin_folder(folder),
                           ec); // a missing bin shows up when banks are written
    return 0;
}

std::vector<std::string> list_projects(const std::filesystem::path& projects) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::directory_iterator it(projects, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        std::string name = path_text(it->path().filename());
        if (it->is_directory(typeError) && is_valid_project_name(name) &&
            !is_import_scratch_name(name))
            names.push_back(std::move(name));
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = ascii_lower(a);
        const std::string lb = ascii_lower(b);
        return la != lb ? la < lb : a < b;
    });
    return names;
}

int Search_Open_Conf(const std::vector<std::string>& names, const std::string& name) {
    for (size_t i = 0; i < names.size(); ++i)
        if (iequals(names[i], name)) return static_cast<int>(i);
    return -1;
}

std::string active_project_name(const std::filesystem::path& projects,
                                const std::filesystem::path& pathProj) {
    // The projects folder and a separator ("\\" on Windows, where "/" also separates).
    const std::string base = path_text(projects);
    const std::string path = path_text(pathProj);
    if (path.size() <= base.size() + 1 || path.compare(0, base.size(), base) != 0) return {};
    const char separator = path[base.size()];
    if (separator != '/' &&
        separator != static_cast<char>(std::filesystem::path::preferred_separator))
        return {};
    return path.substr(base.size() + 1);
}

} // namespace kestrion
