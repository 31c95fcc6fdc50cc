/*
 * Finds the lower-case language code under which device descriptions carry texts for the program's
 * language. Text 2380 of the language file wins when its primary subtag is a code of two or three
 * letters. Otherwise code_of_name reads the language name: first a code in brackets, then the name
 * taken as a tag itself, then the Names table. same_language compares only primary subtags,
 * ignoring ASCII case.
 */
#include "texts/IoddLanguageCode.h"

#include "base/StringUtil.h"

#include <utility>

namespace kestrion {

namespace {

// Only ASCII letters are lowered; the bytes of other letters pass unchanged. That is why Names
// also lists the capitalised Čeština and Русский.
std::string lower_ascii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The primary subtag: what comes before "-" or "_".
std::string_view primary_subtag(std::string_view tag) {
    tag = trim(tag);
    // With no separator, find_first_of gives npos and the whole trimmed tag is kept; "pt-BR" gives
    // "pt".
    return tag.substr(0, tag.find_first_of("-_"));
}

bool is_code(std::string_view text) {
    // Two or three ASCII letters: "de" and "deu" pass, while "d" and "de1" fail.
    if (text.size() < 2 || text.size() > 3) return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    return true;
}

// Language names as language files are usually named, in English and in the language
// itself, in lower case (UTF-8).
constexpr std::pair<std::string_view, std::string_view> Names[] = {
    {"english", "en"},
    {"deutsch", "de"},
    {"german", "de"},
    {"italiano", "it"},
    {"italian", "it"},
    {"français", "fr"},
    {"francais", "fr"},
    {"french", "fr"},
    {"español", "es"},
    {"espanol", "es"},
    {"spanish", "es"},
    {"português", "pt"},
    {"portugues", "pt"},
    {"portuguese", "pt"},
    {"nederlands", "nl"},
    {"dutch", "nl"},
    {"polski", "pl"},
    {"polish", "pl"},
    {"svenska", "sv"},
    {"swedish", "sv"},
    {"dansk", "da"},
    {"danish", "da"},
    {"suomi", "fi"},
    {"finnish", "fi"},
    {"norsk", "no"},
    {"norwegian", "no"},
    {"čeština", "cs"},
    {"cestina", "cs"},
    {"czech", "cs"},
    {"magyar", "hu"},
    {"hungarian", "hu"},
    {"türkçe", "tr"},
    {"turkce", "tr"},
    {"turkish", "tr"},
    {"русский", "ru"},
    {"russian", "ru"},
    {"中文", "zh"},
    {"chinese", "zh"},
    {"日本語", "ja"},
    {"japanese", "ja"},
    {"한국어", "ko"},
    {"korean", "ko"},
    {"slovenčina", "sk"},
    {"slovak", "sk"},
    {"slovenščina", "sl"},
    {"slovenian", "sl"},
    {"română", "ro"},
    {"romanian", "ro"},
    // Capitals outside ASCII are not lowered: the names as written.
    {"Čeština", "cs"},
    {"Русский", "ru"},
};

std::string code_of_name(std::string_view name) {
    name = trim(name);
    // "Français (fr)": a code in brackets at the end says it plainly.
    if (const std::size_t open = name.rfind('('); open != std::string_view::npos) {
        const std::size_t close = name.find(')', open);
        if (close != std::string_view::npos) {
            const std::string_view inside = primary_subtag(name.substr(open + 1, close - open - 1));
            if (is_code(inside)) return lower_ascii(inside);
            // Without a closing bracket the name stays whole, bracket included, and no later step
            // matches it.
            name = trim(name.substr(0, open));
        }
    }
    // A name that is a tag itself: "de", "pt-BR".
    if (name.find(' ') == std::string_view::npos && is_code(primary_subtag(name)))
        return lower_ascii(primary_subtag(name));
    // The lookup needs the whole lowered name to match, so "English UK" gives an empty code.
    const std::string lowered = lower_ascii(name);
    for (const auto& [known, code] : Names)
        if (lowered == known) return std::string(code);
    return {};
}

} // namespace

std::string iodd_language_code(std::string_view languageName, const TextTable& texts) {
    // A text 2380 that holds a name rather than a code fails is_code, and the language name
    // decides.
    const std::string_view set = primary_subtag(texts[Text_Iodd_Language_Code]);
    if (is_code(set)) return lower_ascii(set);
    return code_of_name(languageName);
}

bool same_language(std::string_view a, std::string_view b) {
    const std::string_view x = primary_subtag(a);
    const std::string_view y = primary_subtag(b);
    // The emptiness check keeps two empty tags from matching each other.
    return !x.empty() && lower_ascii(x) == lower_ascii(y);
}

} // namespace kestrion
