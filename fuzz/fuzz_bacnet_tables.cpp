// The BACnet project files (object tables, broadcast distribution table): any bytes load
// without a crash; what was loaded saves as a file that loads strictly, and saving what
// that file loads gives the same bytes again, so no value changes from one save to the next.
#include "bacnet/DistributionTable.h"
#include "bacnet/ObjectTableFile.h"
#include "WrittenText.h"

#include <cstddef>
#include <cstdint>

namespace {

// The tables of 2000 and 1000 rows are made once and filled in place for every input.
void object_tables(std::string_view bytes, bool descLength) {
    static kestrion::ObjectTablesLoad loads[2], agains[2];
    kestrion::ObjectTablesLoad& load = loads[descLength];
    kestrion::ObjectTablesLoad& again = agains[descLength];
    kestrion::parse_object_tables(bytes, descLength, load);
    // The reader loads strictly: a file it reads without a problem is strict XML.
    const std::string written = kestrion::object_tables_xml(load.tables.read, load.tables.write);
    kestrion::parse_object_tables(written, descLength, again);
    if (!again.problem.ok()) __builtin_trap();
    if (kestrion::object_tables_xml(again.tables.read, again.tables.write) != written)
        __builtin_trap();
}

void distribution_table(std::string_view bytes) {
    const auto load = kestrion::parse_distribution_table(bytes);
    const std::string written = kestrion::distribution_xml(load.table);
    const auto again = kestrion::parse_distribution_table(written);
    if (!again.problem.ok() || kestrion::distribution_xml(again.table) != written) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    object_tables(bytes, false);
    object_tables(bytes, true);
    distribution_table(bytes);
    return 0;
}
