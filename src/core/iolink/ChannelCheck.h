#pragma once
#include "base/Finding.h"
#include "iodd/IoddDataTypes.h"
#include "iolink/ChannelSet.h"
#include "texts/TextTable.h"

#include <string_view>
#include <vector>

namespace kestrion {

class TIODD;

// Last byte of the internal array the channels' data may use: positions run 0..1438 and
// the byte after the last one used in an area is at most 1438.
inline constexpr long long IOLink_Last_Byte = 1438;

// The field of the channel editor a finding of the check names; with it the finding's page
// is the channel (counted from 0) and its row the row of that field's table (0 for the
// channel's own fields).
enum IOLinkCheckField {
    IOLink_Field_IODD_File,
    IOLink_Field_TimeOut,
    IOLink_Field_Pin2_Pos,
    IOLink_Field_Pin2_Bit,
    IOLink_Field_Pin4_Pos,
    IOLink_Field_Pin4_Bit,
    IOLink_Field_Var_Enable, // parameter table
    IOLink_Field_Var_Value,
    IOLink_Field_Var_Position,
    IOLink_Field_Var_ReadTime,
    IOLink_Field_Var_ReadPos,
    IOLink_Field_PdIn_Gradient, // process-data input table
    IOLink_Field_PdIn_Offset,
    IOLink_Field_PdIn_Position,
    IOLink_Field_PdIn_Bit,
    IOLink_Field_PdOut_Gradient, // process-data output table
    IOLink_Field_PdOut_Offset,
    IOLink_Field_PdOut_Position,
    IOLink_Field_PdOut_Bit,
    IOLink_Field_Event_TimeOut, // event table
    IOLink_Field_Event_Position,
};

// The test before IOLink_SetAccess.xml is written, channel by channel: pins, device file,
// time-out, parameter rows (values against their types, places, read times, all-or-none
// selection of items without subindex access), process-data items and their order in the
// internal array, events, then the bytes used in each area. Returns the warnings met on the
// way followed by the first error, if any (it is then the last finding); the configuration
// may be saved when no finding is an error. `separator` is the user's decimal mark.
std::vector<Finding> Check_Configuration(const IOLinkChannels& set, char separator,
                                         const TextTable& texts);

// Whether `Value` may be written to the parameter row `Ind_Var` of channel `Ind_Chan`
// (both counted from 0): nullopt when it may, else the error that says why.
std::optional<Finding> VarInRange(const IOLinkChannels& set, std::string_view Value, int Ind_Chan,
                                  int Ind_Var, char separator, const TextTable& texts);

// Whether `Value` is a value of the simple type: 0 or 1 for a boolean, the range of its bit
// length for an integer, a number with `separator` as decimal mark for a float; any other
// type takes any text.
bool Check_SimpleDataType(const TSimpleDataType& aSimpleDT, std::string_view Value, char separator);

} // namespace kestrion
