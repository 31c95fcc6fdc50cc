#pragma once
#include "base/Finding.h"
#include "table/RuleTable.h"
#include "texts/TextTable.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace kestrion {

// The check before BACnet_Slave_SetAccess.xml is written. First, in the read table and then
// the write table, an empty Data Type with data in it or below it (2230 / 2231): the file
// ends each table there, so saving would drop those rows. Then the read table and the
// write table, each from its first row down to the first empty Data Type; per row the unit,
// the position, the start bit or length of its type, and its last byte; then the number of
// objects against the limit of the description setting. Returns the first failure, with
// where it is: page 0 read / 1 write, the row, and the data column to look at.
std::optional<Finding> Controllo_dati(const RuleTable& read, const RuleTable& write,
                                      bool descLength, const TextTable& texts);

// What the project check reports about the object file: what loading it had to say, then
// the first failure of Controllo_dati over its tables. A missing file is fine.
std::vector<Finding> Check_Object_Table_File(const std::filesystem::path& file, bool descLength,
                                             const TextTable& texts);

} // namespace kestrion
