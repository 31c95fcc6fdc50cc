/*
 * Lists the ".lng" files of a language folder, sorted without regard to ASCII case.
 * offered_languages adds the built-in language when no file bears its name, so it can always be
 * chosen. LanguagePaging works out how many of the names one page shows.
 */
#include "texts/LanguageList.h"

#include "base/PathText.h"
#include "base/StringUtil.h"

#include <algorithm>

namespace kestrion {

namespace {

void sort_without_case(std::vector<std::string>& names) {
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        const std::string la = ascii_lower(a), lb = ascii_lower(b);
        // Names equal but for case keep a fixed order: "DE.lng" comes before "de.lng".
        return la != lb ? la < lb : a < b;
    });
}

} // namespace

std::vector<std::string> list_language_files(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    // Any error, whether opening the folder or stepping through it, ends the listing with the
    // names found so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code statusError;
        const fs::file_status status = it->status(statusError);
        if (statusError || !fs::is_regular_file(status)) continue;
        // Files the owner may not write are left out.
        if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) continue;
        const std::string name = path_text(it->path().filename());
        // The name must be longer than four bytes, so a file named only ".lng" is not listed.
        if (name.size() > 4 && iequals(std::string_view(name).substr(name.size() - 4), ".lng"))
            names.push_back(name);
    }
    sort_without_case(names);
    return names;
}

std::vector<std::string> offered_languages(const std::filesystem::path& dir) {
    std::vector<std::string> names = list_language_files(dir);
    const bool hasEnglish = std::any_of(names.begin(), names.end(), [](const std::string& n) {
        return iequals(language_name(n), Built_In_Language);
    });
    if (!hasEnglish) {
        names.push_back(std::string(Built_In_Language) + ".lng");
        sort_without_case(names);
    }
    return names;
}

std::string language_name(const std::string& entry) {
    // Drops the last four characters, the ".lng" of list entries. An entry shorter than that gives
    // an empty name.
    return entry.size() >= 4 ? entry.substr(0, entry.size() - 4) : std::string();
}

int LanguagePaging::shown_on(int page) const {
    // Pages count from 1. A full page shows Slots names, the last page the remainder, and a page
    // beyond the end 0.
    return std::clamp(count - (page - 1) * Slots, 0, Slots);
}

} // namespace kestrion
