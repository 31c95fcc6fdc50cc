/*
 * Turns a device's process-data description into a flat list of items with byte and bit places,
 * for one layout and one direction. process_data_layout picks the layout by position,
 * process_data_items resolves the part's data type and emits one item for a simple datum, one per
 * array element or one per record item, placing complex parts with a BytePacker.
 * Create_List_ProcessDataIn and Create_List_ProcessDataOut append the unnamed items to the
 * channel's lists. Every call starts at a byte the caller gives and returns the first free byte
 * after its items, so calls can be chained.
 */
#include "iolink/ProcessDataItems.h"

#include "base/StringUtil.h"

namespace kestrion {

namespace {

// Bytes an item of `length` bits takes; a length that is no number counts as one bit.
long long byte_size(const std::string& length) {
    // For example "12" gives (12 + 7) / 8 = 2 bytes, "1" gives 1, and "0" or a negative length
    // gives 0 bytes.
    const auto bits = parse_integer(length);
    if (!bits) return 1;
    return *bits <= 0 ? 0 : (*bits + 7) / 8;
}

// Places items one after another: a boolean that follows a boolean takes the next bit of
// the same byte (the next byte after bit 7), anything else starts on a fresh byte.
class BytePacker {
public:
    // size_ starts at 0, so the first item, boolean or not, lands on byte `first`, bit 0.
    explicit BytePacker(long long first) : add_Data_(first) {}

    void place(TProcDataObjValue& item, bool boolean, long long bytes) {
        // Nine booleans from byte 10: the first takes the else branch and lands on 10 bit 0, the
        // next seven take bits 1 to 7, and the ninth wraps to byte 11 bit 0. A 16-bit item after
        // them then adds the last boolean's size of 1 and starts on byte 12.
        if (boolean && previousBoolean_) {
            if (++bit_ == 8) {
                bit_ = 0;
                ++add_Data_;
            }
        } else {
            add_Data_ += size_;
            bit_ = 0;
        }
        item.position = std::to_string(add_Data_);
        item.bit = std::to_string(bit_);
        // Remembered so the next non-boolean item starts past this one; within a boolean run it is
        // the one byte of the last boolean.
        size_ = bytes;
        previousBoolean_ = boolean;
    }
    // With no item placed this is still `first`.
    long long next() const { return add_Data_ + size_; }

private:
    long long add_Data_;
    int bit_ = 0;
    long long size_ = 0;
    bool previousBoolean_ = false;
};

struct Scaling {
    std::string gradient = "1", offset = "0", unitCode;
};

// Scaling of array elements and record items: the FIRST menu entry for the part that says
// anything. An entry that gives a unit but no gradient or offset still scales by 1 and 0:
// an empty factor would make the untouched default configuration fail its check.
template <class Entry, class Qualifies>
Scaling first_menu_scaling(const TIODD& iodd, Qualifies qualifies) {
    // Menus and their entries are walked in order; entries of another kind fail get_if and are
    // skipped, and with no qualifying entry the scaling stays gradient 1, offset 0 and no unit.
    for (const TMenu& menu : iodd.ProfileBody.DeviceFunction.UserInterface.MenuCollection.Menu_List)
        for (const TMenuRef& ref : menu.MenuVariableRef_List) {
            const Entry* entry = std::get_if<Entry>(&ref);
            if (!entry || !qualifies(*entry)) continue;
            Scaling s;
            if (!entry->Gradient.empty()) s.gradient = entry->Gradient;
            if (!entry->Offset.empty()) s.offset = entry->Offset;
            s.unitCode = entry->UnitCode;
            return s;
        }
    return {};
}

// All three fields are overwritten, defaults included, so scaling from an earlier row never
// survives.
void apply(TProcDataObjValue& item, const Scaling& s) {
    item.gradient = s.gradient;
    item.offset = s.offset;
    item.unitCode = s.unitCode;
}

// Length text of an element or record item; a boolean is one bit even when declared as 0.
std::string item_length(const TSimpleDataType& type, bool boolean, const TIODD& iodd) {
    std::string length = type.Get_Length(iodd, false);
    // A declared length other than "0", or a non-boolean, is returned as given.
    return boolean && length == "0" ? "1" : length;
}

} // namespace

const TProcessData* process_data_layout(const TIODD& iodd, int condition) {
    const auto& layouts = iodd.ProfileBody.DeviceFunction.ProcessDataCollection.ProcessData_List;
    // A negative or past-the-end condition yields nullptr instead of indexing.
    if (condition < 0 || static_cast<std::size_t>(condition) >= layouts.size()) return nullptr;
    return &layouts[static_cast<std::size_t>(condition)];
}

ProcessDataPlacement process_data_items(const TIODD& iodd, int condition, bool input,
                                        long long add_Data, ItemNames names) {
    // With ItemNames::None the Name and VarType fields of the items are never assigned.
    const bool named = names != ItemNames::None;
    const auto text = [&](const std::string& id) {
        return names == ItemNames::Shown ? iodd.Shown_Text(false, id)
                                         : iodd.GetDesc_ExtTextCol(false, id);
    };
    ProcessDataPlacement out;
    out.next = add_Data;
    const TProcessData* layout = process_data_layout(iodd, condition);
    const auto* part =
        layout ? (input ? &layout->ProcessDataIn : &layout->ProcessDataOut) : nullptr;
    // Without a layout or without this part, hasPart stays false and next stays add_Data.
    if (!part || !*part) return out;
    // From here on hasPart is true even if the type does not resolve or no item is made.
    out.hasPart = true;
    const TProcessDataInOut& pd = **part;
    const TDataType* type = pd.DataType.resolve(iodd, false);
    if (!type) return out;
    const std::string partName = named ? text(pd.Name) : std::string();
    const std::string_view menuId = input ? "V_ProcessDataInput" : "V_ProcessDataOutput";

    // One item is reused for every row and copied into the list by each push_back, so fields set
    // for one row carry into the next unless overwritten.
    TProcDataObjValue item;
    item.variableId = pd.Id;
    if (type->SimpleDataType) {
        const TSimpleDataType* simple = type->SimpleDataType->resolve(iodd, false);
        const bool boolean = simple && simple->ActualSimpleDataType == asdtBooleanT;
        // A simple datum takes no BytePacker and no menu scaling. A boolean declared with
        // BitLength 0 counts as 1 bit; at add_Data 4 a 16-bit datum gives next 4 + 23 / 8 = 6.
        const std::uint32_t bits = boolean && pd.BitLength == 0 ? 1 : pd.BitLength;
        item.BitLength = std::to_string(bits);
        item.position = std::to_string(add_Data);
        if (named) {
            item.Name = partName;
            item.VarType = pd.Get_DataTypeStr(iodd);
        }
        out.items.push_back(item);
        out.next = add_Data + (static_cast<long long>(bits) + 7) / 8;
        return out;
    }
    if (!type->ComplexDataType) return out;
    const TComplexDataType& complex = *type->ComplexDataType;
    BytePacker packer(add_Data);
    if (const TSimpleDataType* element = complex.array_element()) {
        const std::string typeName = element->Get_ActualSimpleDataType(iodd, false);
        const bool boolean = typeName == "BooleanT";
        item.BitLength = item_length(*element, boolean, iodd);
        const long long bytes = byte_size(item.BitLength);
        // An array element entry qualifies when its variable id is this part's menu id and it
        // gives any of gradient, offset or unit.
        apply(item, first_menu_scaling<TMenuVariableRef>(iodd, [&](const TMenuVariableRef& e) {
                  return e.VariableId == menuId &&
                         !(e.Gradient.empty() && e.Offset.empty() && e.UnitCode.empty());
              }));
        if (named) {
            item.Name = partName;
            item.VarType = typeName;
        }
        // Boolean elements take a bit each, like consecutive boolean record items.
        for (int k = 1; k <= complex.Count; ++k) {
            // With Count 0 or less the loop makes no item and next stays add_Data.
            item.SubIndex = std::to_string(k);
            packer.place(item, boolean, bytes);
            out.items.push_back(item);
        }
    } else if (complex.ActualComplexDataType == acdtRecordT) {
        // Items are placed in list order by the packer; the BitOffset copied from the description
        // does not affect the place.
        for (const TRecordItem& record : complex.Arr_RecItem) {
            const std::string typeName = record.SimpleTD.Get_ActualSimpleDataType(iodd, false);
            const bool boolean = typeName == "BooleanT";
            // SubIndex must be set before the scaling lookup below, because its predicate reads
            // item.SubIndex through the reference capture.
            item.SubIndex = std::to_string(record.SubIndex);
            item.BitLength = item_length(record.SimpleTD, boolean, iodd);
            item.BitOffset = std::to_string(record.BitOffset);
            packer.place(item, boolean, byte_size(item.BitLength));
            apply(item,
                  first_menu_scaling<TMenuRecordItemRef>(iodd, [&](const TMenuRecordItemRef& e) {
                      // A record item entry qualifies only with a gradient or an offset; a unit
                      // alone does not select it.
                      return e.VariableId == menuId && e.SubIndex == item.SubIndex &&
                             !(e.Gradient.empty() && e.Offset.empty());
                  }));
            if (named) {
                item.Name = text(record.Name);
                item.VarType = typeName;
            }
            out.items.push_back(item);
        }
    }
    // A complex type that is neither array nor record makes no item, and next stays add_Data.
    out.next = packer.next();
    return out;
}

namespace {

long long append_part(TChannel_IOLink& channel, const TIODD& iodd, bool input, long long add_Data) {
    ProcessDataPlacement placed =
        process_data_items(iodd, channel.ProcDataCondition, input, add_Data, ItemNames::None);
    // Without the part the channel's list is left as it was, not even created.
    if (!placed.hasPart) return add_Data;
    auto& list = input ? channel.ProcDataIn_List : channel.ProcDataOut_List;
    // The list is created even when the part yields no item.
    if (!list) list.emplace();
    list->insert(list->end(), std::make_move_iterator(placed.items.begin()),
                 std::make_move_iterator(placed.items.end()));
    return placed.next;
}

} // namespace

long long Create_List_ProcessDataIn(TChannel_IOLink& channel, const TIODD& iodd,
                                    long long add_Data) {
    return append_part(channel, iodd, true, add_Data);
}

long long Create_List_ProcessDataOut(TChannel_IOLink& channel, const TIODD& iodd,
                                     long long add_Data) {
    return append_part(channel, iodd, false, add_Data);
}

} // namespace kestrion
