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

using kestrion::fuzz::loads_strictly;

namespace {

// The saved rows of `saved` and `again` agree, and `again` holds nothing below them.
bool same_objects(const kestrion::RuleTable& saved, const kestrion::RuleTable& again) {
    const int count = kestrion::object_count(saved);
    if (kestrion::object_count(again) != count) return false;
    for (int r = 0; r < again.row_count(); ++r)
        for (int c = 0; c < again.column_count(); ++c) {
            const std::string_view want = r < count ? std::string_view(saved.cell(r, c)) : "";
            if (again.cell(r, c) != want) return false;
        }
    return true;
}

// Whether a row the save leaves out still holds data.
bool drops_data(const kestrion::RuleTable& table) {
    for (int r = kestrion::object_count(table); r < table.row_count(); ++r)
        if (kestrion::Row_In_Use(table, r)) return true;
    return false;
}

void round_trip(std::string_view bytes, bool descLength, const kestrion::TextTable& texts) {
    const auto load = kestrion::parse_object_tables(bytes, descLength);
    (void)kestrion::describe(load, texts);
    const auto failure =
        kestrion::Controllo_dati(load.tables.read, load.tables.write, descLength, texts);
    if (!failure && (drops_data(load.tables.read) || drops_data(load.tables.write)))
        __builtin_trap();

    const std::string written = kestrion::object_tables_xml(load.tables.read, load.tables.write);
    if (!loads_strictly(written)) __builtin_trap();
    const auto again = kestrion::parse_object_tables(written, descLength);
    if (!again.problem || again.dropped_read != 0 || again.dropped_write != 0) __builtin_trap();
    if (!same_objects(load.tables.read, again.tables.read)) __builtin_trap();
    if (!same_objects(load.tables.write, again.tables.write)) __builtin_trap();

    // The same bytes typed as the first write object's Mnemonic read back as written.
    kestrion::RuleTable typed = std::move(load.tables.write);
    typed.set_cell(0, kestrion::Col_Data_Type, "Analog Out");
    typed.set_cell(0, kestrion::Col_Mnemonic, std::string(bytes));
    const std::string typedXml = kestrion::object_tables_xml(again.tables.read, typed);
    if (!loads_strictly(typedXml)) __builtin_trap();
    const auto typedBack = kestrion::parse_object_tables(typedXml, descLength);
    if (typedBack.tables.write.cell(0, kestrion::Col_Mnemonic) != kestrion::xml_safe_text(bytes))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kestrion::TextTable texts;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Tables of 2000 or 1000 rows, by the input's length: both sizes are tried without
    // building four large tables per input.
    round_trip(bytes, size % 2 == 1, texts);
    return 0;
}
