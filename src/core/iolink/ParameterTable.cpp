/*
 * Builds the parameter grid from a device description: standard variable references first, then
 * the device's own variables, each whole variable followed by one row per array element or record
 * item. Editable columns are filled from the channel's Var_List row with the same index and
 * subindex text, found through a RowIndex built once per table. Edits go back through
 * apply_parameter_edit, which finds the row by those texts again rather than by grid position.
 */
#include "iolink/ParameterTable.h"

#include <unordered_map>

namespace kestrion {

namespace {

// Finds the channel's row for a grid row as Get_Index does (the first row of that index
// and subindex), with one pass over the rows instead of one per grid row: a device may
// have thousands of them.
class RowIndex {
public:
    explicit RowIndex(const TChannel_IOLink* channel) {
        if (!channel) return;
        const auto& rows = channel->Var_List;
        first_.reserve(rows.size());
        // emplace leaves an existing key untouched, so with duplicate index and subindex the first
        // row keeps the entry, as Get_Index answers.
        for (std::size_t k = 0; k < rows.size(); ++k)
            first_.emplace(key(rows[k].Index, rows[k].SubIndex), static_cast<int>(k));
    }
    int find(const std::string& index, const std::string& subindex) const {
        const auto found = first_.find(key(index, subindex));
        return found == first_.end() ? -1 : found->second;
    }

private:
    // Without the newline, index "1" with subindex "23" and index "12" with subindex "3" would
    // both key as "123"; a whole-variable row's key ends in the newline.
    static std::string key(const std::string& index, const std::string& subindex) {
        std::string k;
        k.reserve(index.size() + subindex.size() + 1);
        k.append(index).push_back('\n');
        k.append(subindex);
        return k;
    }
    std::unordered_map<std::string, int> first_;
};

// Builds the grid rows variable by variable, alternating the colour pair.
class ParameterRows {
public:
    // Holds references to iodd and out, which must outlive this object.
    ParameterRows(const TChannel_IOLink* channel, const TIODD& iodd, ItemTable& out)
        : channel_(channel), iodd_(iodd), out_(out), rows_(channel) {}

    // `v` is the variable that describes the rows (for a standard reference, the standard
    // variable); `defaultValue` the whole row's default.
    void add_variable(const TVariable& v, bool VarRef, const std::string& defaultValue) {
        // Null when the variable has no data type or resolve gives none; then the variable gets
        // only its whole row.
        const TDataType* type = v.DataType ? v.DataType->resolve(iodd_, VarRef) : nullptr;
        const TComplexDataType* complex =
            type && type->ComplexDataType ? &*type->ComplexDataType : nullptr;

        // The whole row leaves its subindex cell empty so it matches the channel's whole-variable
        // row; its total bit length repeats the length and its bit offset is 0.
        std::vector<std::string> whole(Parameter_Columns);
        whole[Par_Index] = std::to_string(v.Index);
        whole[Par_Id] = v.Id;
        whole[Par_Name] = iodd_.Shown_Text(VarRef, v.Name);
        whole[Par_Type] = v.Get_DataType(iodd_, VarRef);
        whole[Par_Access] = v.Get_AccessRights();
        whole[Par_Length] = v.Get_Length(iodd_, VarRef);
        whole[Par_SindAccSupp] = v.Get_SubIndAccSup(iodd_, VarRef);
        whole[Par_TotBitLen] = whole[Par_Length];
        whole[Par_BitOff] = std::to_string(0);
        whole[Par_Default] = defaultValue;
        whole[Par_Description] = iodd_.Shown_Text(VarRef, v.Description);

        // Sub-rows repeat what the whole variable says of them.
        std::vector<std::string> sub(Parameter_Columns);
        // sub is reused for every sub-row, so a field set for one row carries to the next unless
        // overwritten; array elements never set a default, so theirs stays empty.
        sub[Par_Index] = whole[Par_Index];
        sub[Par_Access] = whole[Par_Access];
        sub[Par_SindAccSupp] = whole[Par_SindAccSupp];
        sub[Par_TotBitLen] = whole[Par_TotBitLen];

        // A variable with element or item rows is enabled through them; one without (an
        // array without element type, a record without items) only as a whole, so its box
        // shows what the channel holds.
        const bool hasSubRows =
            complex &&
            (complex->array_element() ||
             (complex->ActualComplexDataType == acdtRecordT && !complex->Arr_RecItem.empty()));
        add_row(std::move(whole), hasSubRows);
        // A simple type has no sub-rows; the pair still flips so the next variable alternates.
        if (!complex) {
            pair_ ^= 1;
            return;
        }
        if (const TSimpleDataType* element = complex->array_element()) {
            sub[Par_Name] = iodd_.Shown_Text(VarRef, v.Name);
            sub[Par_Description] = iodd_.Shown_Text(VarRef, v.Description);
            sub[Par_Type] = element->Get_ActualSimpleDataType(iodd_, VarRef);
            sub[Par_Length] = element->Get_Length(iodd_, VarRef);
            sub[Par_BitOff] = std::to_string(0);
            // Elements are addressed from subindex 0, as the channel's rows are.
            for (int k = 0; k < complex->Count; ++k) {
                // Count 3 adds rows with subindex 0, 1 and 2; a Count of 0 or less adds none.
                sub[Par_SubIndex] = std::to_string(k);
                add_row(sub, false);
            }
        } else if (complex->ActualComplexDataType == acdtRecordT) {
            for (const TRecordItem& item : complex->Arr_RecItem) {
                sub[Par_SubIndex] = std::to_string(item.SubIndex);
                sub[Par_Name] = iodd_.Shown_Text(VarRef, item.Name);
                sub[Par_Description] = iodd_.Shown_Text(VarRef, item.Description);
                sub[Par_Type] = item.SimpleTD.Get_ActualSimpleDataType(iodd_, VarRef);
                sub[Par_Length] = item.SimpleTD.Get_Length(iodd_, VarRef);
                sub[Par_BitOff] = std::to_string(item.BitOffset);
                // Set for every item because sub would otherwise carry the previous item's
                // default; empty when no info matches.
                sub[Par_Default] = item_default(v, item.SubIndex);
                add_row(sub, false);
            }
        }
        // Flipped once after all sub-rows, so a variable's rows share one pair and variables
        // alternate 0, 1, 0.
        pair_ ^= 1;
    }

private:
    static std::string item_default(const TVariable& v, int subindex) {
        for (const TRecordItemInfo& info : v.RecordItemInfoList)
            if (info.Subindex == subindex) return info.DefaultValue;
        return {};
    }

    // Fills the columns the channel holds from its row of the same index and subindex.
    void add_row(std::vector<std::string> cells, bool enableCleared) {
        // Texts must match exactly, so a stored Index must be spelled as to_string writes
        // decimals, e.g. "16", for its row to be found.
        const int item = rows_.find(cells[Par_Index], cells[Par_SubIndex]);
        if (item >= 0) {
            const TVarObjValue& r = channel_->Var_List[static_cast<std::size_t>(item)];
            // enableCleared only changes what the cell shows; the channel keeps its Enable.
            cells[Par_Enable] = check_text(r.Enable && !enableCleared);
            cells[Par_Value] = r.Value;
            cells[Par_Position] = r.Position;
            cells[Par_Bit] = r.Bit;
            cells[Par_On_CMD] = check_text(r.On_CMD);
            cells[Par_On_Change] = check_text(r.On_Change);
            cells[Par_On_Timer] = check_text(r.On_Timer);
            cells[Par_Time] = r.Time;
            cells[Par_ReadPos] = r.ReadPos;
            cells[Par_ReadBit] = r.ReadBit;
            cells[Par_ReadTime] = r.ReadTime;
        } else {
            // Without a channel row the check boxes show cleared, the text columns stay empty and
            // the row's item is -1.
            for (int c : {Par_Enable, Par_On_CMD, Par_On_Change, Par_On_Timer})
                cells[static_cast<std::size_t>(c)] = check_text(false);
        }
        out_.add(std::move(cells), item, pair_);
    }

    const TChannel_IOLink* channel_;
    const TIODD& iodd_;
    ItemTable& out_;
    RowIndex rows_;
    std::uint8_t pair_ = 0;
};

} // namespace

std::vector<Column> parameter_columns() {
    // Indexed by column, so the order must follow the column enum and each new column needs a
    // caption here.
    constexpr int captions[Parameter_Columns] = {1247, 1218, 1219, 1220, 1221, 1222, 1223, 1224,
                                                 1294, 1295, 1296, 1225, 1226, 1271, 1272, 1273,
                                                 1274, 1275, 1276, 1734, 1737, 1729, 1227};
    std::vector<Column> columns;
    columns.reserve(Parameter_Columns);
    for (int c = 0; c < Parameter_Columns; ++c) {
        ColumnKind kind = ColumnKind::ReadOnly;
        // Enable and trigger columns are check boxes, other editable ones text, the rest read
        // only.
        if (c == Par_Enable || c == Par_On_CMD || c == Par_On_Change || c == Par_On_Timer)
            kind = ColumnKind::CheckBox;
        else if (parameter_column_editable(c))
            kind = ColumnKind::Text;
        columns.push_back(item_column(kind, captions[c]));
    }
    return columns;
}

bool parameter_column_editable(int column) {
    // Enable plus the contiguous range Value to ReadTime, so a column added inside that range
    // becomes editable too.
    return column == Par_Enable || (column >= Par_Value && column <= Par_ReadTime);
}

ItemTable empty_parameter_table() {
    ItemTable out(parameter_columns());
    // One row with no cells and item -1 stands for no parameters.
    out.add({}, -1);
    return out;
}

ItemTable parameter_table(const TChannel_IOLink* channel, const TIODD* device) {
    if (!channel || !device) return empty_parameter_table();
    ItemTable out(parameter_columns());
    ParameterRows rows(channel, *device, out);
    const TVariableCollection& variables = device->ProfileBody.DeviceFunction.VariableCollection;
    // References that resolve to no standard variable are skipped; a non-empty default on the
    // reference overrides the standard one.
    for (const TVariable& reference : variables.StdVar_List)
        if (const TVariable* standard = reference.Get_Index_Var_Ref(*device))
            rows.add_variable(*standard, true,
                              reference.DefaultValue.empty() ? standard->DefaultValue
                                                             : reference.DefaultValue);
    for (const TVariable& own : variables.Var_List)
        rows.add_variable(own, false, own.DefaultValue);
    // A device without variables gets the placeholder rather than a grid with no rows.
    if (out.row_count() == 0) return empty_parameter_table();
    return out;
}

ItemEdit apply_parameter_edit(TChannel_IOLink& channel, std::string_view index,
                              std::string_view subindex, int column, const std::string& text) {
    // The row is found by index and subindex text, not grid position, so it is the one the grid
    // showed for those texts.
    const int at = channel.Get_Index(index, subindex);
    // A negative position or a non-editable column leaves the channel untouched.
    if (at < 0 || !parameter_column_editable(column)) return ItemEdit::Ignored;
    TVarObjValue& r = channel.Var_List[static_cast<std::size_t>(at)];
    switch (column) {
    case Par_Enable:
        // A variable with elements or items is enabled through them.
        if (r.SubIndex_Present) {
            // Refused tells the caller to show the box again, matching the cleared box the table
            // draws for such rows.
            r.Enable = false;
            return ItemEdit::Refused;
        }
        r.Enable = checked(text);
        break;
    case Par_Value:
        r.Value = text;
        break;
    case Par_Position:
        r.Position = text;
        break;
    case Par_Bit:
        r.Bit = text;
        break;
    case Par_On_CMD:
        r.On_CMD = checked(text);
        break;
    case Par_On_Change:
        r.On_Change = checked(text);
        break;
    case Par_On_Timer:
        r.On_Timer = checked(text);
        break;
    case Par_Time:
        r.Time = text;
        break;
    case Par_ReadPos:
        r.ReadPos = text;
        break;
    case Par_ReadBit:
        r.ReadBit = text;
        break;
    case Par_ReadTime:
        r.ReadTime = text;
        break;
    default:
        return ItemEdit::Ignored;
    }
    return ItemEdit::Stored;
}

} // namespace kestrion
