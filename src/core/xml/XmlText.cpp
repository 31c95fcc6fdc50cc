/*
 * Helpers for reading and writing element text with pugixml: readers return nothing rather than a
 * partial value when an element is missing or holds child elements, writers pass every value
 * through xml_safe_text, and xml_bytes writes a document as compact UTF-8.
 */
#include "xml/XmlText.h"

#include "xml/XmlCharacters.h"

#include <sstream>

namespace kestrion {

pugi::xml_node first_element(const pugi::xml_document& doc) {
    for (pugi::xml_node node = doc.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element) return node;
    return {};
}

std::optional<std::string> child_text(pugi::xml_node parent, const char* name) {
    const pugi::xml_node element = parent.child(name);
    if (!element) return std::nullopt;
    std::string text;
    for (pugi::xml_node node = element.first_child(); node; node = node.next_sibling()) {
        // An element child makes the whole text absent, not read in part.
        if (node.type() == pugi::node_element) return std::nullopt;
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata)
            text += node.value();
    }
    // A carriage return written as "&#13;" survives parsing, but would be written back
    // raw and read as a line feed next time: line ends are line feeds from the start.
    for (size_t at = text.find('\r'); at != std::string::npos; at = text.find('\r', at)) {
        // Example: "a\r\nb" loses its '\r' and "a\rb" becomes "a\nb"; the search resumes at the
        // same place, which now holds '\n'.
        if (at + 1 < text.size() && text[at + 1] == '\n')
            text.erase(at, 1);
        else
            text[at] = '\n';
    }
    return text;
}

bool child_flag(pugi::xml_node parent, const char* name) {
    const auto text = child_text(parent, name);
    // Only exactly "1" is set: "true", " 1" or a missing element read as false.
    return text && *text == "1";
}

void append_text(pugi::xml_node parent, const char* name, std::string_view text) {
    pugi::xml_node element = parent.append_child(name);
    // Empty text leaves an empty element, which child_text reads back as "".
    if (!text.empty()) element.text().set(xml_safe_text(text).c_str());
}

void append_attribute_text(pugi::xml_node element, const char* name, std::string_view value) {
    element.append_attribute(name).set_value(xml_safe_text(value).c_str());
}

void append_flag(pugi::xml_node parent, const char* name, bool set) {
    append_text(parent, name, set ? "1" : "0");
}

std::string xml_bytes(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return out.str();
}

} // namespace kestrion
