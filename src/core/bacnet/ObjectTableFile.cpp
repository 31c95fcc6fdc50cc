/*
 * Reads and writes the two BACnet object tables as an XML project file, one section per table.
 * Loading goes through from_document, which sizes both tables by the description setting; fill
 * then copies each section's row elements into cells and counts the rows that do not fit. Saving
 * builds the document from each table's filled prefix and writes it atomically. describe turns a
 * load's file problem and dropped-row counts into findings for the user.
 */
#include "bacnet/ObjectTableFile.h"

#include "bacnet/FileNotices.h"
#include "platform/AtomicFile.h"
#include "texts/MessageFormat.h"
#include "xml/ProjectDocument.h"
#include "xml/XmlRows.h"
#include "xml/XmlText.h"

#include <algorithm>

namespace kestrion {
namespace {

constexpr const char* kRoot = "BACnet_to_Modbus";
constexpr const char* kReadSection = "BACnet_in_Read";
constexpr const char* kWriteSection = "BACnet_in_Write";

// Fills `table` from the rows of one section; returns how many rows did not fit. Each row
// element's attributes are walked once: a column takes the first attribute of its name, a
// missing one reads as empty (Swap as "N"), a present empty one as "".
int fill(RuleTable& table, pugi::xml_node section) {
    const auto& columns = table.columns();
    const int width = table.column_count();
    std::vector<const char*> values(static_cast<std::size_t>(width));
    int count = 0;
    for (pugi::xml_node element = section.child("row"); element;
         element = element.next_sibling("row"), ++count) {
        // Rows past capacity are still counted, so the return value can report them; the loop
        // keeps walking instead of stopping.
        if (count >= table.row_count()) continue; // counted, not kept
        // Cleared for each row, so a null marks an attribute this row does not have.
        std::fill(values.begin(), values.end(), nullptr);
        // The file holds the attributes in column order: each search starts at the column
        // after the last one found, so a row as the program writes it takes one test each.
        int next = 0;
        for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute()) {
            const char* attribute = a.name();
            for (int k = 0; k < width; ++k) {
                // Wraps round, so an attribute out of column order is still found after more
                // tests: with 8 columns and next at 6, the columns tried are 6, 7, 0 up to 5.
                const int c = (next + k) % width;
                const std::string& name = columns[static_cast<std::size_t>(c)].attribute;
                // A column already filled is skipped, so a repeated attribute name keeps its first
                // value.
                if (!values[static_cast<std::size_t>(c)] && name == attribute) {
                    values[static_cast<std::size_t>(c)] = a.value();
                    next = c + 1;
                    break;
                }
            }
        }
        // Every column of the row is written, so nothing of an earlier load survives in a row the
        // file provides.
        for (int c = 0; c < width; ++c) {
            const char* value = values[static_cast<std::size_t>(c)];
            table.set_cell(count, c, value ? value : (c == Col_Swap ? "N" : ""));
        }
    }
    // The rows that did not fit: 2050 rows into a 2000-row table give 50, and 10 rows give 0.
    return count - std::min(count, table.row_count());
}

// Writes only the rows up to the first blank Data Type, with every column of each row set as an
// attribute.
void append_section(pugi::xml_node root, const char* name, const RuleTable& table) {
    std::vector<XmlRow> rows;
    const int count = object_count(table);
    rows.reserve(static_cast<size_t>(count));
    for (int r = 0; r < count; ++r) {
        XmlRow& row = rows.emplace_back();
        for (int c = 0; c < table.column_count(); ++c)
            row.set(table.column(c).attribute, table.cell(r, c));
    }
    append_rows(root.append_child(name), rows);
}

// Gives `table` `rows` empty rows: a table of that size already is emptied in place.
void reset(RuleTable& table, ObjectSection section, int rows) {
    if (table.row_count() != rows) {
        table = make_object_table(section, rows);
        return;
    }
    table.clear();
}

// Both tables are reset before the document is read, so rows of an earlier load never mix with
// this one.
void from_document(const ProjectDocument& document, bool descLength, ObjectTablesLoad& load) {
    const int rows = object_rows(descLength);
    reset(load.tables.read, ObjectSection::Read, rows);
    reset(load.tables.write, ObjectSection::Write, rows);
    load.problem = document.problem;
    load.missing = document.missing;
    // A missing section is a null pugi node, and its child("row") is null too, so fill keeps
    // nothing and returns 0.
    const pugi::xml_node root = document.root();
    load.dropped_read = fill(load.tables.read, root.child(kReadSection));
    load.dropped_write = fill(load.tables.write, root.child(kWriteSection));
}

} // namespace

ObjectTablesLoad object_tables_from(const ProjectDocument& document, bool descLength) {
    ObjectTablesLoad load;
    from_document(document, descLength, load);
    return load;
}

ObjectTablesLoad parse_object_tables(std::string_view bytes, bool descLength) {
    ProjectDocument document;
    parse_project_document(bytes, document);
    return object_tables_from(document, descLength);
}

// Unlike the overload above, which always starts from new tables, this one reuses `into`'s tables
// when their size already matches.
void parse_object_tables(std::string_view bytes, bool descLength, ObjectTablesLoad& into) {
    ProjectDocument document;
    parse_project_document(bytes, document);
    from_document(document, descLength, into);
}

ObjectTablesLoad load_object_tables(const std::filesystem::path& file, bool descLength) {
    ProjectDocument document;
    read_project_document(file, document);
    return object_tables_from(document, descLength);
}

// How many rows each section gets is decided by object_count, not by the table's capacity.
std::string object_tables_xml(const RuleTable& read, const RuleTable& write) {
    pugi::xml_document doc;
    pugi::xml_node root = start_project_document(doc, kRoot);
    append_section(root, kReadSection, read);
    append_section(root, kWriteSection, write);
    return xml_bytes(doc);
}

Result save_object_tables(const std::filesystem::path& file, const RuleTable& read,
                          const RuleTable& write) {
    // The whole document is built before the write starts, as the argument is evaluated before the
    // call.
    return write_file_atomically(file, object_tables_xml(read, write), LinkPolicy::Replace);
}

std::vector<Finding> describe(const ObjectTablesLoad& load, const TextTable& texts) {
    std::vector<Finding> findings;
    if (auto problem = file_problem(load.problem, texts, 2161, 2162))
        findings.push_back(std::move(*problem));
    const auto dropped = [&](int count, const RuleTable& table, int section) {
        if (count <= 0) return;
        const long long rows = table.row_count();
        // The placeholders get the section name, the rows in the file and the table's capacity
        // twice: 2050 read rows into 2000 give 2050, 2000, 2000.
        Finding f = make_finding(texts, 2163, Severity::Warning,
                                 {texts[section], rows + count, rows, rows});
        // Text 2108 names the read table (page 0) and 2109 the write table (page 1), the pages
        // Controllo_dati uses.
        f.page = section == 2108 ? 0 : 1;
        findings.push_back(std::move(f));
    };
    dropped(load.dropped_read, load.tables.read, 2108);
    dropped(load.dropped_write, load.tables.write, 2109);
    return findings;
}

} // namespace kestrion
