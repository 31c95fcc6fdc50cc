/*
 * Converts between <row> elements and XmlRow values, keeping attributes as ordered name-value
 * pairs so a table read and written again keeps its column order.
 */
#include "xml/XmlRows.h"

#include "xml/XmlText.h"

#include <algorithm>
#include <cstring>

namespace kestrion {

// A linear search in file order; with a repeated name, value and set both use the first pair.
std::string XmlRow::value(std::string_view name, std::string_view fallback) const {
    for (const auto& [key, text] : attributes)
        if (key == name) return text;
    return std::string(fallback);
}

bool XmlRow::has(std::string_view name) const {
    return std::any_of(attributes.begin(), attributes.end(),
                       [&](const auto& attribute) { return attribute.first == name; });
}

void XmlRow::set(std::string_view name, std::string_view text) {
    for (auto& [key, old] : attributes)
        if (key == name) {
            old = text;
            return;
        }
    attributes.emplace_back(name, text);
}

std::vector<XmlRow> read_rows(pugi::xml_node table) {
    std::vector<XmlRow> rows;
    for (pugi::xml_node element = table.child("row"); element;
         element = element.next_sibling("row")) {
        // A row element without attributes still yields an empty XmlRow, so the row count matches
        // the file.
        XmlRow& row = rows.emplace_back();
        for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute())
            row.attributes.emplace_back(a.name(), a.value());
    }
    return rows;
}

void append_rows(pugi::xml_node table, const std::vector<XmlRow>& rows) {
    for (const XmlRow& row : rows) {
        pugi::xml_node element = table.append_child("row");
        for (const auto& [name, text] : row.attributes)
            append_attribute_text(element, name.c_str(), text);
    }
}

} // namespace kestrion
