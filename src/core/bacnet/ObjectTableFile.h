#pragma once
#include "bacnet/ObjectTable.h"
#include "base/Finding.h"
#include "base/Result.h"
#include "texts/TextTable.h"

#include <filesystem>
#include <string>
#include <vector>

namespace kestrion {

struct ProjectDocument;

// The two object tables as BACnet_Slave_SetAccess.xml holds them. Empty until loaded: the
// loader gives them their rows, 2000 or 1000 by the description setting.
struct ObjectTables {
    RuleTable read = make_object_table(ObjectSection::Read, 0);
    RuleTable write = make_object_table(ObjectSection::Write, 0);
};

// How loading went. Missing: empty tables, nothing to say. Unreadable (a folder, no
// permission, too large) and Malformed (not well-formed XML): empty tables, and the file
// must not be replaced without asking. Rows beyond a table's capacity are counted, so the
// user hears of them before a save drops them.
struct ObjectTablesLoad {
    ObjectTables tables;
    Result problem;        // ok, or why the file was not read
    bool missing = false;  // no file yet
    int dropped_read = 0;  // rows of BACnet_in_Read beyond the read table
    int dropped_write = 0; // rows of BACnet_in_Write beyond the write table
};

// Reads the file into tables of object_rows(descLength) rows: the k-th `row` of each
// section fills row k, attribute by attribute; a missing Swap reads as "N", any other
// missing attribute as empty.
ObjectTablesLoad load_object_tables(const std::filesystem::path& file, bool descLength);
ObjectTablesLoad parse_object_tables(std::string_view bytes, bool descLength);
// The same from a document already read.
ObjectTablesLoad object_tables_from(const ProjectDocument& document, bool descLength);
// The same into `into`, whose tables are emptied and filled in place when they already have
// the rows the setting asks for, so that reading one file after another does not build
// 2 x 2000 rows each time.
void parse_object_tables(std::string_view bytes, bool descLength, ObjectTablesLoad& into);

// The file's exact bytes: root BACnet_to_Modbus, the version comment after it, then
// BACnet_in_Read and BACnet_in_Write with one `row` per object down to the first empty
// Data Type, attributes in column order.
std::string object_tables_xml(const RuleTable& read, const RuleTable& write);
// Replaces the project's file atomically; a link in its place is replaced, never followed.
Result save_object_tables(const std::filesystem::path& file, const RuleTable& read,
                          const RuleTable& write);

// What loading has to tell the user, as findings: the file could not be read (2162, with
// the reason) or is not XML (2161), or rows were left out (2163 per section).
std::vector<Finding> describe(const ObjectTablesLoad& load, const TextTable& texts);

} // namespace kestrion
