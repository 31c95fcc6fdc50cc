#pragma once
#include <array>
#include <cstddef>
#include <string_view>

#include <pugixml.hpp>

namespace kestrion {

// The values of the first attributes called exactly `names` (nullptr for a missing one), found
// in one walk over the element's attributes instead of a search per name. Each search starts at
// the name after the one found last, so an element whose attributes come in the order of
// `names`, as the program writes them, costs one comparison per attribute.
template <std::size_t N>
std::array<const char*, N> attribute_values(pugi::xml_node element,
                                            const std::array<std::string_view, N>& names) {
    const auto is = [](const char* s, std::string_view name) {
        for (const char c : name)
            if (*s++ != c) return false;
        return *s == '\0';
    };
    std::array<const char*, N> values{};
    std::size_t next = 0;
    std::size_t found = 0;
    // Once every name has its first attribute, the rest cannot change a value.
    for (pugi::xml_attribute a = element.first_attribute(); a && found < N;
         a = a.next_attribute()) {
        const char* name = a.name();
        for (std::size_t k = 0; k < N; ++k) {
            const std::size_t at = next + k < N ? next + k : next + k - N;
            if (is(name, names[at])) {
                if (!values[at]) {
                    values[at] = a.value();
                    ++found;
                }
                next = at + 1 < N ? at + 1 : 0;
                break;
            }
        }
    }
    return values;
}

} // namespace kestrion
