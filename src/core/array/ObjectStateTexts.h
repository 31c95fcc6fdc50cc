#pragma once
#include "array/ArrayModel.h"
#include "iolink/ChannelSet.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kestrion {

// The state texts of the Multi State objects of a project, taken from the devices: an
// object whose place (Position, and Start Bit when given) falls inside the bits of an
// IO-Link process-data item (a read object an input item, a write object an output item;
// the first such item in the order of the internal-array map) gets the names of that
// item's permitted single values in the device's IODD, in the order of their values
// (false before true), value ranges left out. An object over no item, or over an item
// without named single values, has none.
//
// Keyed by (write table, row from 0), as the EDE export walks the object file: every row,
// including those after a gap in the table.
using ObjectStateTexts = std::map<std::pair<bool, std::size_t>, std::vector<std::string>>;

// From the project folder: the object file, the internal-array map and the devices read
// from the project's IODD copies with the standard definitions of `standardDefDir`. Reads
// no device when the project has no Multi State object.
ObjectStateTexts object_state_texts(const std::filesystem::path& projectDir,
                                    const std::filesystem::path& standardDefDir,
                                    const TextTable& texts);

// The names of the permitted single values of one process-data item (`variableId`, and
// `subIndex` for an array element or record item) of the device's layout `condition`.
std::vector<std::string> process_item_state_texts(const TIODD& iodd, int condition, bool input,
                                                  const std::string& variableId,
                                                  const std::string& subIndex);

} // namespace kestrion
