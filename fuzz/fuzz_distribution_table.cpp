// BACnet_BDT.xml reader: any bytes load without a crash; what was loaded saves as a file
// that loads strictly and gives back the same cells down to the first empty IP Address,
// with new, enabled rows below them and nothing dropped. A table that passes the check holds
// no data after that row, so saving it loses nothing. Any text typed into a cell is saved so
// that it reads back as the writer made it safe.
#include "bacnet/DistributionTable.h"
#include "table/RowOperations.h"
#include "WrittenText.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const kestrion::TextTable texts;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto load = kestrion::parse_distribution_table(bytes);
    (void)kestrion::describe(load, texts);
    const auto failure = kestrion::Controllo_dati(load.table, texts);

    // The reader loads strictly: a file it reads without a problem is strict XML.
    const std::string written = kestrion::distribution_xml(load.table);
    const auto again = kestrion::parse_distribution_table(written);
    if (!again.problem || again.dropped != 0) __builtin_trap();
    const int count = kestrion::distribution_count(load.table);
    for (int r = count; r < load.table.row_count() && !failure; ++r)
        if (kestrion::Row_In_Use(load.table, r)) __builtin_trap();
    if (kestrion::distribution_count(again.table) != count) __builtin_trap();
    const kestrion::RuleTable fresh = kestrion::make_distribution_table();
    for (int r = 0; r < again.table.row_count(); ++r)
        if (again.table.row(r) != (r < count ? load.table.row(r) : fresh.row(r))) __builtin_trap();

    // The same bytes typed as a rule's IP Address and Mnemonic read back as written.
    kestrion::RuleTable typed = fresh;
    typed.set_cell(0, kestrion::Col_IP_Address, "x" + std::string(bytes));
    typed.set_cell(0, kestrion::Col_BDT_Mnemonic, std::string(bytes));
    const auto typedBack = kestrion::parse_distribution_table(kestrion::distribution_xml(typed));
    if (!typedBack.problem) __builtin_trap();
    if (typedBack.table.cell(0, kestrion::Col_IP_Address) !=
            kestrion::xml_safe_text("x" + std::string(bytes)) ||
        typedBack.table.cell(0, kestrion::Col_BDT_Mnemonic) != kestrion::xml_safe_text(bytes))
        __builtin_trap();
    return 0;
}
