// BACnet_Slave_SetAccess.xml reader: any bytes load without a crash into tables of either
// size; what was loaded saves as a file that loads strictly and gives back the same cells
// down to each table's first empty Data Type, with nothing after it and nothing dropped.
// Tables that pass the check hold no data after that row, so saving them loses nothing.
// Any text typed into a cell is saved so that it reads back as the writer made it safe.
#include "bacnet/ObjectTableCheck.h"
#include "bacnet/ObjectTableFile.h"
#include "table/RowOperations.h"
#include "WrittenText.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The saved rows of `saved` and `again` agree.
bool same_objects(const kestrion::RuleTable& saved, const kestrion::RuleTable& again) {
    const int count = kestrion::object_count(saved);
    if (kestrion::object_count(again) != count) return false;
    for (int r = 0; r < count; ++r)
        if (again.row(r) != saved.row(r)) return false;
    return true;
}

// Whether a row the save leaves out still holds data (none past the last row written).
bool drops_data(const kestrion::RuleTable& table) {
    for (int r = kestrion::object_count(table); r < table.written_end(); ++r)
        if (kestrion::Row_In_Use(table, r)) return true;
    return false;
}

// How many `row` elements the written file holds: the writer escapes every "<" in a value.
int written_rows(std::string_view xml) {
    int rows = 0;
    for (std::size_t at = xml.find("<row"); at != std::string_view::npos;
         at = xml.find("<row", at + 1))
        if (at + 4 < xml.size() && (xml[at + 4] == ' ' || xml[at + 4] == '/')) ++rows;
    return rows;
}

// The tables of 2000 rows are made once and filled in place for every input, as a dialog
// reading file after file would.
void round_trip(std::string_view bytes, bool descLength, const kestrion::TextTable& texts) {
    static kestrion::ObjectTablesLoad loads[2], agains[2], typedBacks[2];
    kestrion::ObjectTablesLoad& load = loads[descLength];
    kestrion::ObjectTablesLoad& again = agains[descLength];
    kestrion::ObjectTablesLoad& typedBack = typedBacks[descLength];
    kestrion::parse_object_tables(bytes, descLength, load);
    (void)kestrion::describe(load, texts);
    const auto failure =
        kestrion::Controllo_dati(load.tables.read, load.tables.write, descLength, texts);
    if (!failure && (drops_data(load.tables.read) || drops_data(load.tables.write)))
        __builtin_trap();

    // The reader loads strictly: a file it reads without a problem is strict XML.
    const std::string written = kestrion::object_tables_xml(load.tables.read, load.tables.write);
    // Down to each table's first empty Data Type, and nothing after it.
    if (written_rows(written) !=
        kestrion::object_count(load.tables.read) + kestrion::object_count(load.tables.write))
        __builtin_trap();
    kestrion::parse_object_tables(written, descLength, again);
    if (!again.problem || again.dropped_read != 0 || again.dropped_write != 0) __builtin_trap();
    if (!same_objects(load.tables.read, again.tables.read)) __builtin_trap();
    if (!same_objects(load.tables.write, again.tables.write)) __builtin_trap();

    // The same bytes typed as the first write object's Mnemonic read back as written.
    kestrion::RuleTable& typed = load.tables.write;
    typed.set_cell(0, kestrion::Col_Data_Type, "Analog Out");
    typed.set_cell(0, kestrion::Col_Mnemonic, std::string(bytes));
    const std::string typedXml = kestrion::object_tables_xml(again.tables.read, typed);
    kestrion::parse_object_tables(typedXml, descLength, typedBack);
    if (!typedBack.problem) __builtin_trap();
    if (typedBack.tables.write.cell(0, kestrion::Col_Mnemonic) != kestrion::xml_safe_text(bytes))
        __builtin_trap();
}

// A file with more rows than either table holds (2001 read, 1001 write objects), made and
// tried once in both sizes: as a seed it would make every fuzzed input that long.
std::string over_full_file() {
    std::string xml = "<BACnet_to_Modbus><BACnet_in_Read>";
    const std::string row =
        R"(<row Data_Type="Binary Input" Eng_Unit="1" Position="0" Bit="0" Mnemonic="m"/>)";
    for (int r = 0; r < 2001; ++r)
        xml += row;
    xml += "</BACnet_in_Read><BACnet_in_Write>";
    for (int r = 0; r < 1001; ++r)
        xml += row;
    return xml + "</BACnet_in_Write></BACnet_to_Modbus>";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kestrion::TextTable texts;
    static const bool overFullTried = [] {
        const std::string file = over_full_file();
        round_trip(file, false, texts);
        round_trip(file, true, texts);
        return true;
    }();
    (void)overFullTried;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Tables of 2000 or 1000 rows, by the input's length: both sizes are tried without
    // building four large tables per input.
    round_trip(bytes, size % 2 == 1, texts);
    return 0;
}
