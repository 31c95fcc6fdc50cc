#pragma once
#include "iodd/TIODD.h"
#include "iolink/ChannelModel.h"
#include "iolink/ItemTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrion {

// Columns of the process-data grids ("Process Data In" and "Process Data Out").
enum ProcessDataColumn {
    PD_Id,
    PD_SubIndex,
    PD_Name,
    PD_Type,
    PD_Length,
    PD_Gradient,
    PD_Offset,
    PD_Position,
    PD_Bit,
    ProcessData_Columns
};

// Headings differ between the input and the output grid; the start bit is one of "0".."7".
std::vector<Column> process_data_columns(bool input);

struct ProcessDataTable : ItemTable {
    bool hasPart = false; // the layout in use has a part in this direction
    using ItemTable::ItemTable;
};

// The input (or output) grid of a channel for the layout in use (ProcDataCondition) of its
// device: a simple datum is one row; an array one row per element (subindex 1 to Count);
// a record one row per record item. The device describes each row; the scaling and the
// place come from the channel's item with the row's id and subindex. No rows without a
// channel, a device or a part in this direction.
ProcessDataTable process_data_table(const TChannel_IOLink* channel, const TIODD* device,
                                    bool input);

// Applies the text of an edited cell of the grid row with `id` and `subindex` to the item
// with that id and subindex in the input (or output) list, as typed. A row without such an
// item ignores the edit.
ItemEdit apply_process_data_edit(TChannel_IOLink& channel, bool input, std::string_view id,
                                 std::string_view subindex, int column, const std::string& text);

} // namespace kestrion
