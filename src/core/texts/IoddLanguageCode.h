#pragma once
#include "texts/TextTable.h"

#include <string>
#include <string_view>

namespace kestrion {

// Text 2380 of a language file may name the language code that device descriptions use
// for it ("de", "fr"); a translator sets it where the language's name does not say it.
inline constexpr int Text_Iodd_Language_Code = 2380;

// The code (lower case, "de") under which device descriptions carry their texts in the
// program's language `languageName`: text 2380 when the language file sets it, else the
// code the name stands for ("Deutsch", "German", "de", "Français (fr)"), else empty.
std::string iodd_language_code(std::string_view languageName, const TextTable& texts);

// True when the language tags name the same language: "de" matches "DE", "de-AT" and
// "de_CH". An empty tag matches nothing.
bool same_language(std::string_view a, std::string_view b);

} // namespace kestrion
