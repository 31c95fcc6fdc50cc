// Objects proposed from a project made of fuzzed files, all in memory. The input is split at
// NUL bytes into ParGen.xml, BACnet_Slave_SetAccess.xml, IOLink_SetAccess.xml and the device
// copy dev.xml, read in full (a part that is not there leaves its file missing; every other
// device name is missing).
//
// Whatever the files hold: no crash; no item is proposed twice or both proposed and left out;
// the rows follow the tables' last rows in use without a gap, within the tables' room; and the
// proposed rows, appended to the tables the object file gave, pass the object dialog's check
// when the rows above them did.
#include "array/ObjectProposal.h"
#include "bacnet/ObjectTableCheck.h"
#include "base/StringUtil.h"
#include "FuzzedProject.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The row after the last one that holds anything, found from the last row written upwards.
int end_of_data(const kestrion::RuleTable& table) {
    for (int r = table.written_end(); r > 0; --r)
        for (const std::string& cell : table.row(r - 1))
            if (!kestrion::trim(cell).empty()) return r;
    return 0;
}

// The tables of 2000 and 1000 rows are made once and read in place for every input.
void check_project(const std::uint8_t* data, std::size_t size, bool longDescriptions) {
    using namespace kestrion;
    const fuzz::FuzzedProject fuzzed(data, size);
    const ArrayProjectBytes& bytes = fuzzed.bytes;
    const IoddOpener open = fuzzed.opener(false);

    static const TextTable texts;
    static ObjectTablesLoad loads[2];
    const ProjectDevices project = read_project_devices(bytes, open, texts);
    ObjectTablesLoad& load = loads[longDescriptions];
    parse_object_tables(bytes.objects.value_or(""), longDescriptions, load);
    const bool checkedBefore =
        !Controllo_dati(load.tables.read, load.tables.write, longDescriptions, texts).has_value();
    const ObjectProposal proposal =
        propose_objects(project, load.tables, longDescriptions, {}, texts);

    std::set<std::string> keys;
    int next[2] = {end_of_data(load.tables.read), end_of_data(load.tables.write)};
    const int limit = object_rows(longDescriptions);
    for (const ProposedObject& o : proposal.objects) {
        if (!keys.insert(o.key).second) __builtin_trap();
        if (o.cells.size() != Object_Columns) __builtin_trap();
        int& row = next[o.section == ObjectSection::Write ? 1 : 0];
        if (o.row != ++row || row > limit) __builtin_trap();
    }
    if (next[0] + next[1] > limit && !proposal.objects.empty()) __builtin_trap();
    for (const LeftOutItem& l : proposal.leftOut)
        if (l.reason.empty() || (!l.key.empty() && keys.count(l.key))) __builtin_trap();
    if (append_objects(load.tables, proposal.objects) != static_cast<int>(proposal.objects.size()))
        __builtin_trap();
    if (checkedBefore &&
        Controllo_dati(load.tables.read, load.tables.write, longDescriptions, texts))
        __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool fullTablesTried = [] {
        const std::string input = kestrion::fuzz::objects_over_one_byte();
        for (const bool longDescriptions : {false, true})
            check_project(reinterpret_cast<const std::uint8_t*>(input.data()), input.size(),
                          longDescriptions);
        return true;
    }();
    (void)fullTablesTried;
    // One description setting per input, by its length: both are tried without walking
    // four large tables for every input.
    check_project(data, size, size % 2 == 1);
    return 0;
}
