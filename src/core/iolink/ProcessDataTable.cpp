/*
 * Builds the input or output process-data grid and writes edits from it back to the channel. The
 * rows come from process_data_items for the channel's layout, named in the user's language; each
 * row is then matched to the channel's stored item by id and subindex, which supplies the editable
 * scaling and place. apply_process_data_edit uses the same id-and-subindex lookup, so an edit
 * reaches only an item the channel already holds.
 */
#include "iolink/ProcessDataTable.h"

#include "iolink/ProcessDataItems.h"

namespace kestrion {

std::vector<Column> process_data_columns(bool input) {
    // Input headings 1251..1260 and output headings 1261..1270, 1258 and 1268 unused.
    const int first = input ? 1251 : 1261;
    // For input this gives Id 1251 to Offset 1257, Position 1259 and Bit 1260.
    const int captions[ProcessData_Columns] = {first,     first + 1, first + 2,
                                               first + 3, first + 4, first + 5,
                                               first + 6, first + 8, first + 9};
    std::vector<Column> columns;
    columns.reserve(ProcessData_Columns);
    for (int c = 0; c < ProcessData_Columns; ++c)
        columns.push_back(
            item_column(c < PD_Gradient ? ColumnKind::ReadOnly : ColumnKind::Text, captions[c]));
    columns[PD_Bit].kind = ColumnKind::Choice;
    columns[PD_Bit].choices = {"0", "1", "2", "3", "4", "5", "6", "7"};
    return columns;
}

ProcessDataTable process_data_table(const TChannel_IOLink* channel, const TIODD* device,
                                    bool input) {
    ProcessDataTable out(process_data_columns(input));
    if (!channel || !device) return out;
    // The items the device's layout makes, named: exactly the rows to show, in order.
    ProcessDataPlacement layout =
        process_data_items(*device, channel->ProcDataCondition, input, 0, ItemNames::Shown);
    out.hasPart = layout.hasPart;
    for (TProcDataObjValue& described : layout.items) {
        // Negative when the channel holds no item with this id and subindex.
        const int item = channel->PD_Get_Index(input, described.variableId, described.SubIndex);
        std::vector<std::string> cells(ProcessData_Columns);
        // An item the channel does not hold shows the neutral scaling of a new item.
        static const TProcDataObjValue neutral;
        cells[PD_Gradient] = neutral.gradient;
        cells[PD_Offset] = neutral.offset;
        if (item >= 0) {
            const TProcDataObjValue& held =
                (*channel->PD_List(input))[static_cast<std::size_t>(item)];
            cells[PD_Gradient] = held.gradient;
            cells[PD_Offset] = held.offset;
            // Position and bit shown are the stored ones, not those computed from byte 0 above; an
            // item not held leaves both cells empty.
            cells[PD_Position] = held.position;
            cells[PD_Bit] = held.bit;
        }
        cells[PD_Id] = std::move(described.variableId);
        cells[PD_SubIndex] = std::move(described.SubIndex);
        cells[PD_Name] = std::move(described.Name);
        cells[PD_Type] = std::move(described.VarType);
        cells[PD_Length] = std::move(described.BitLength);
        // The item's index goes with the row, negative for a row with no stored item.
        out.add(std::move(cells), item);
    }
    return out;
}

ItemEdit apply_process_data_edit(TChannel_IOLink& channel, bool input, std::string_view id,
                                 std::string_view subindex, int column, const std::string& text) {
    const int at = channel.PD_Get_Index(input, id, subindex);
    // A row whose item the channel does not hold changes nothing.
    if (at < 0) return ItemEdit::Ignored;
    auto& list = input ? channel.ProcDataIn_List : channel.ProcDataOut_List;
    TProcDataObjValue& item = (*list)[static_cast<std::size_t>(at)];
    switch (column) {
    case PD_Gradient:
        item.gradient = text;
        break;
    case PD_Offset:
        item.offset = text;
        break;
    case PD_Position:
        item.position = text;
        break;
    case PD_Bit:
        item.bit = text;
        break;
    default:
        // Id, SubIndex, Name, Type and Length cannot be changed here.
        return ItemEdit::Ignored;
    }
    return ItemEdit::Stored;
}

} // namespace kestrion
