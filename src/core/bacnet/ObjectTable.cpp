/*
 * Defines the columns, choice lists and sizes of the two BACnet object tables, and the Length a
 * chosen Data Type implies. object_columns builds each section's columns once, and
 * make_object_table hands every table it makes one shared, immutable copy of them, so reading file
 * after file does not rebuild the choice lists. The Length helpers compare the Data Type after
 * ascii_upper against upper-case names. object_count measures the filled prefix of a table, which
 * is also what the file writer saves.
 */
#include "bacnet/ObjectTable.h"

#include "base/StringUtil.h"

namespace kestrion {
namespace {

// Decimal strings from `from` to `to` inclusive, used for the Position and Bit choice lists;
// numbers(0, 7) gives "0" to "7".
std::vector<std::string> numbers(int from, int to) {
    std::vector<std::string> out;
    out.reserve(static_cast<size_t>(to - from + 1));
    for (int n = from; n <= to; ++n)
        out.push_back(std::to_string(n));
    return out;
}

} // namespace

int object_rows(bool descLength) {
    // The same number also caps the objects of both tables together in Controllo_dati.
    return descLength ? 1000 : 2000;
}

const std::vector<std::string>& object_types(ObjectSection section) {
    static const std::vector<std::string> read = {
        "Analog Input",      "Analog Value",           "Binary Input",
        "Binary Value",      "Positive Integer Value", "Large Analog Value",
        "Integer Value",     "Multi State Input",      "Multi State Value",
        "Life Safety Point", "Life Safety Zone",       "Access Door",
        "Accumulator"};
    static const std::vector<std::string> write = {
        "Analog Out",    "Analog Value",           "Binary Out",
        "Binary Value",  "Positive Integer Value", "Large Analog Value",
        "Integer Value", "Multi State Output",     "Multi State Value",
        "Access Door"};
    return section == ObjectSection::Read ? read : write;
}

namespace {

std::vector<Column> build_object_columns(ObjectSection section) {
    // Headings: 2117.. in the read table, 2125.. in the write table; Swap Word has no text.
    const int first = section == ObjectSection::Read ? 2117 : 2125;
    // Position offers 0 to bytes - 1, one choice per addressable byte of the section's side, so 0
    // to 1439.
    const int bytes = section == ObjectSection::Read ? NByte_IN : NByte_OUT;
    return {
        {.attribute = "Data_Type",
         .kind = ColumnKind::Choice,
         .caption_text = first,
         .choices = object_types(section)},
        {.attribute = "Eng_Unit", .caption_text = first + 1},
        {.attribute = "Position",
         .kind = ColumnKind::Choice,
         .caption_text = first + 2,
         .choices = numbers(0, bytes - 1)},
        {.attribute = "Bit",
         .kind = ColumnKind::Choice,
         .caption_text = first + 3,
         .choices = numbers(0, 7)},
        {.attribute = "Length", .caption_text = first + 4},
        {.attribute = "Swap", .kind = ColumnKind::CheckBox, .caption_text = first + 5},
        {.attribute = "SwapWord", .kind = ColumnKind::CheckBox, .fixed_caption = "Swap Word"},
        {.attribute = "Mnemonic", .caption_text = first + 6},
    };
}

} // namespace

std::vector<Column> object_columns(ObjectSection section) {
    // The 1440 positions of the choice list are made once, not for every table.
    static const std::vector<Column> read = build_object_columns(ObjectSection::Read);
    static const std::vector<Column> write = build_object_columns(ObjectSection::Write);
    // Returned by value, so each caller gets its own copy of the cached columns.
    return section == ObjectSection::Read ? read : write;
}

RuleTable make_object_table(ObjectSection section, int rows) {
    // Every object table of a section shares one list of columns: the tables are made again
    // for every object file read.
    static const auto read =
        std::make_shared<const std::vector<Column>>(object_columns(ObjectSection::Read));
    static const auto write =
        std::make_shared<const std::vector<Column>>(object_columns(ObjectSection::Write));
    // Passes the shared column list itself, not a copy of the vector, to the new table.
    return RuleTable(section == ObjectSection::Read ? read : write, rows);
}

// Four-byte types give "4", Large Analog Value "8", one-byte types "1"; because of ascii_upper,
// "analog out" matches as well as "Analog Out".
std::string write_length_for(std::string_view dataType) {
    const std::string type = ascii_upper(dataType);
    if (type == "ANALOG OUT" || type == "ANALOG VALUE" || type == "POSITIVE INTEGER VALUE" ||
        type == "INTEGER VALUE" || type == "MULTI STATE OUTPUT" || type == "MULTI STATE VALUE")
        return "4";
    if (type == "LARGE ANALOG VALUE") return "8";
    if (type == "BINARY OUT" || type == "BINARY VALUE" || type == "ACCESS DOOR") return "1";
    return {};
}

// For a read-table Analog Input this returns empty, so the caller keeps the typed Length; only
// Binary Input, Binary Value and Access Door set "1".
std::string length_for(ObjectSection section, std::string_view dataType) {
    if (section == ObjectSection::Write) return write_length_for(dataType);
    const std::string type = ascii_upper(dataType);
    if (type == "BINARY INPUT" || type == "BINARY VALUE" || type == "ACCESS DOOR") return "1";
    return {};
}

// Rows after the first blank Data Type are not counted even when they hold data: rows 0 and 1
// filled, row 2 blank and row 3 filled gives 2.
int object_count(const RuleTable& table) {
    int rows = 0;
    while (rows < table.row_count() && !trim(table.cell(rows, Col_Data_Type)).empty())
        ++rows;
    return rows;
}

} // namespace kestrion
