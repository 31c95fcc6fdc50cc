#pragma once
// What the targets of the XML readers share: the text a writer's value reads back as, and
// the strict load every written file must pass.
#include "xml/XmlCharacters.h"
#include "xml/XmlText.h"

#include <string>
#include <string_view>

namespace kestrion::fuzz {

// A text written into an element reads back made safe for XML, with "\r\n" and a lone
// "\r" as "\n".
inline std::string as_read_back(std::string_view text) {
    const std::string safe = xml_safe_text(text);
    std::string out;
    for (std::size_t i = 0; i < safe.size(); ++i) {
        if (safe[i] != '\r') {
            out += safe[i];
            continue;
        }
        out += '\n';
        if (i + 1 < safe.size() && safe[i + 1] == '\n') ++i;
    }
    return out;
}

inline bool loads_strictly(const std::string& xml) {
    pugi::xml_document doc;
    return load_xml(doc, xml).ok();
}

} // namespace kestrion::fuzz
