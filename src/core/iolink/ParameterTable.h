#pragma once
#include "iodd/TIODD.h"
#include "iolink/ChannelModel.h"
#include "iolink/ItemTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrion {

// Columns of the parameter grid ("Device Function - Variables").
enum ParameterColumn {
    Par_Enable,
    Par_Index,
    Par_SubIndex,
    Par_Id,
    Par_Name,
    Par_Type,
    Par_Access,
    Par_Length,
    Par_SindAccSupp,
    Par_TotBitLen,
    Par_BitOff,
    Par_Default,
    Par_Value,
    Par_Position,
    Par_Bit,
    Par_On_CMD,
    Par_On_Change,
    Par_On_Timer,
    Par_Time,
    Par_ReadPos,
    Par_ReadBit,
    Par_ReadTime,
    Par_Description,
    Parameter_Columns
};

std::vector<Column> parameter_columns();
// The columns the user edits: the Enable box and Value to Read Time.
bool parameter_column_editable(int column);

// The grid with nothing to show: one empty row, which stands for no parameter row.
ItemTable empty_parameter_table();

// The parameter grid of a channel whose device is `device`: the device's standard-variable
// references (those whose standard variable exists), then its own variables, each as its
// whole-variable row followed by one row per array element or record item. The device
// describes each row; the channel gives the Enable box and Value to Read Time, from its row
// of the same index and subindex. The whole row of an array or record with element or item
// rows shows its Enable box cleared: such a variable is enabled element by element. A device with
// standard variables only still shows them, so they can be enabled. Without a channel or device, or
// without a variable at all, the empty grid.
ItemTable parameter_table(const TChannel_IOLink* channel, const TIODD* device);

// Applies the text of an edited cell of the grid row with `index` and `subindex` to the
// channel's row of that index and subindex, as typed (values are tested only before the
// configuration is saved). The Enable box of a whole variable that has element or item
// rows stays cleared (Refused).
ItemEdit apply_parameter_edit(TChannel_IOLink& channel, std::string_view index,
                              std::string_view subindex, int column, const std::string& text);

} // namespace kestrion
