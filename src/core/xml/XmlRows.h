#pragma once
#include <pugixml.hpp>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrion {

// One row of a table stored as <row name="value" .../>: its attributes in file order.
struct XmlRow {
    std::vector<std::pair<std::string, std::string>> attributes;

    // The value of the attribute called exactly `name`, or `fallback` when the row has
    // none. An attribute that is there but empty reads as "", not as the fallback.
    std::string value(std::string_view name, std::string_view fallback = {}) const;
    bool has(std::string_view name) const;

    // Sets the attribute, keeping its place when the row has it, else appending it: a row
    // built by set() calls in column order is written in that order.
    void set(std::string_view name, std::string_view value);

    bool operator==(const XmlRow&) const = default;
};

// Every child element of `table` named exactly "row", in document order. Other children
// (comments, text, elements of another name, "Row") are passed over and do not count.
// An empty handle gives no rows.
std::vector<XmlRow> read_rows(pugi::xml_node table);

// Appends one <row> per entry to `table`, each with its attributes in the entry's order.
// Values go through xml_safe_text, like every text the program writes.
void append_rows(pugi::xml_node table, const std::vector<XmlRow>& rows);

} // namespace kestrion
