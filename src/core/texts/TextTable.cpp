#include "texts/TextTable.h"

#include "base/PathText.h"
#include "base/StringUtil.h"
#include "platform/FileRead.h"
#include "texts/DefaultTexts.h"
#include "texts/LanguageFile.h"

#include <string_view>

namespace kestrion {

void TextTable::Load_Default_Texts() {
    texts_.assign(Num_Text, std::string(" "));
    for (const auto& entry : default_texts())
        texts_[entry.number] = std::string(entry.text);
}

const std::string& TextTable::operator[](int n) const {
    static const std::string empty;
    if (n < 0 || n >= size()) return empty;
    return texts_[n];
}

void TextTable::set(int n, std::string text) {
    if (n >= 0 && n < size()) texts_[n] = std::move(text);
}

bool Read_Language_File(TextTable& table, const std::filesystem::path& file) {
    const auto bytes = read_file(file);
    if (!bytes) return false;
    for (const auto& entry : parse_language_file(*bytes, TextTable::Num_Text))
        table.set(entry.number, entry.text);
    return true;
}

namespace {

// A language names a file inside the language folder, never a path: a name that could
// reach elsewhere ("../x", "/etc/x", "a/b") counts as a language without a file.
bool is_language_name(std::string_view language) {
    if (language.empty() || language == "." || language == "..") return false;
    for (const char c : language)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == ':') return false;
    return true;
}

// The language file of `language`. The name may be written in another case than the file
// ("deutsch.lng" for Deutsch, "Deutsch.LNG"), as the options dialog lists files: the exact
// spelling wins, else the first such file in name order. Empty when there is none.
std::filesystem::path language_file(const std::filesystem::path& dir, const std::string& language) {
    namespace fs = std::filesystem;
    if (!is_language_name(language)) return {};
    std::error_code ec;
    const fs::path exact = dir / text_path(language + ".lng");
    if (fs::is_regular_file(exact, ec)) return exact;
    const std::string wanted = language + ".lng";
    fs::path found;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& candidate = it->path();
        const std::string name = path_text(candidate.filename());
        std::error_code typeError;
        if (iequals(name, wanted) && it->is_regular_file(typeError) &&
            (found.empty() || candidate.filename() < found.filename()))
            found = candidate;
    }
    return found;
}

} // namespace

void Load_Language(TextTable& table, const std::filesystem::path& languageDir,
                   std::string& language) {
    table.Load_Default_Texts();
    // A file that is there but cannot be read (too large, no permission, swapped for a
    // FIFO) counts as missing: the program does not claim a language it cannot show.
    if (const auto chosen = language_file(languageDir, language);
        !chosen.empty() && Read_Language_File(table, chosen))
        return;
    language = "English";
    if (const auto english = language_file(languageDir, language); !english.empty())
        Read_Language_File(table, english);
}

} // namespace kestrion
