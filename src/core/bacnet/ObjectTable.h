#pragma once
#include "table/RuleTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrion {

// The two tables of BACnet objects: read objects take their value from the input side of
// the internal array, write objects put theirs into the output side.
enum class ObjectSection { Read, Write };

// Bytes of each side of the internal array that objects may address: positions 0 to 1439.
inline constexpr int NByte_IN = 1440;
inline constexpr int NByte_OUT = 1440;

// Rows per table, and objects in both tables together: 1000 with 32-character
// descriptions (the parameter set's BACnet_Desc_Chars_Limit), else 2000.
int object_rows(bool descLength);

// Data columns of both tables, in file order (the windows add the row number before them).
enum ObjectColumn {
    Col_Data_Type,
    Col_Eng_Unit,
    Col_Position,
    Col_Bit,
    Col_Length,
    Col_Swap,
    Col_SwapWord,
    Col_Mnemonic,
    Object_Columns,
};

// The object types a table offers, in the order of its Data Type list.
const std::vector<std::string>& object_types(ObjectSection section);

// The columns of a table: attributes, kinds, choice lists and heading texts.
std::vector<Column> object_columns(ObjectSection section);

// An empty table of `rows` rows for `section`.
RuleTable make_object_table(ObjectSection section, int rows);

// The Length the write table gives a row when its Data Type is chosen; empty when the type
// sets none.
std::string write_length_for(std::string_view dataType);

// The Length a table gives a row when its Data Type is chosen: the write table's rule above;
// in the read table only the types whose object is one byte ("Binary Input", "Binary Value",
// "Access Door") set "1", the others keep the Length typed. Empty when the type sets none.
std::string length_for(ObjectSection section, std::string_view dataType);

// Rows from the top down to the first empty (trimmed) Data Type: the objects the table
// holds and saves. The check refuses a table with data after that row (first_gap), so a
// save never drops them.
int object_count(const RuleTable& table);

} // namespace kestrion
