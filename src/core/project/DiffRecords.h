#pragma once
#include "params/ParGen.h"
#include "table/RuleTable.h"
#include "texts/TextTable.h"

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace kestrion {

// What the diff compares of one file, as the windows show it: records (a panel of the
// parameter dialog, a table row, a channel's item) that hold captioned values. Two records
// with the same key are compared field by field; the builders give records of one key the
// same fields in the same order.
struct DiffField {
    std::string caption;
    std::string value;
    bool secret = false; // compared, never shown (a password)
};

struct DiffRecord {
    std::string key;   // identity within the file
    std::string place; // where the window shows it, in words
    std::vector<DiffField> fields;
};

using DiffRecords = std::vector<DiffRecord>;

// The parameter set by the dialog's panels; list choices by their names, check boxes "Y"/"N",
// addresses dotted. The web server password is compared, never shown.
DiffRecords pargen_records(const ParGen& values, const TextTable& texts);

// One table's rows in use (a cell outside the check boxes holds text), keyed by row number; `table`
// names the table.
DiffRecords table_records(const RuleTable& rows, const std::string& table, const TextTable& texts);

// One channel of IOLink_SetAccess.xml as stored: its own settings (device file, pins, I/O
// options, process-data layout), then the items of its device.
struct ChannelRecords {
    std::string device; // the device file the channel names
    DiffRecords own;
    DiffRecords items;
};

// The Channel elements under the root's IO-Link_Channels, in order, read the way the
// channel editor reads them (the same fallbacks for missing attributes). `count` channels
// at least: a channel the file does not hold has the settings of a new one.
std::vector<ChannelRecords> channel_records(pugi::xml_node root, std::size_t count,
                                            const TextTable& texts);

} // namespace kestrion
