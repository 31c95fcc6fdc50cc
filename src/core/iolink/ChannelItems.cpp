/*
 * Builds a channel's parameter rows and event list from a decoded device description.
 * variable_rows hands each variable to insert_variable, which pushes a whole-variable row followed
 * by sub-rows for array elements or record items; standard-variable references come before the
 * device's own variables. Create_List_Event appends events and gives each one an input bit,
 * packing eight to a byte from a starting byte.
 */
#include "iolink/ChannelItems.h"

namespace kestrion {

namespace {

// A flag as the file stores it.
std::string one_or_zero(bool flag) {
    return flag ? "1" : "0";
}

// Appends the rows of one variable. `VarRef`: a standard variable, whose types and texts
// live in the standard definitions.
void insert_variable(std::vector<TVarObjValue>& rows, const TIODD& iodd, const TVariable& v,
                     bool VarRef, bool named) {
    // A variable with no data type, or one whose type does not resolve, is handled as simple: no
    // complex type, so it gets no sub-rows.
    const TDataType* type = v.DataType ? v.DataType->resolve(iodd, VarRef) : nullptr;
    const TComplexDataType* complex =
        type && type->ComplexDataType ? &*type->ComplexDataType : nullptr;

    TVarObjValue whole;
    whole.Index = std::to_string(v.Index);
    whole.Dimension = v.Get_Length(iodd, VarRef);
    whole.Access = v.Get_AccessRights();
    whole.total_bit_length = whole.Dimension;
    // A simple type never states subindex access.
    whole.subindexAccessSupported =
        one_or_zero(complex && v.Get_SubIndAccSup(iodd, VarRef) == "True");
    if (complex) whole.SubindexAccSupPresent = complex->SubIndexAccessSupPresent;
    const TSimpleDataType* element = complex ? complex->array_element() : nullptr;
    const bool record = complex && complex->ActualComplexDataType == acdtRecordT;
    // Set for an array, or for a record that has at least one item; a record with no items gets
    // none.
    whole.SubIndex_Present = element || (record && !complex->Arr_RecItem.empty());
    if (named) {
        whole.Name = iodd.GetDesc_ExtTextCol(VarRef, v.Name);
        whole.VarType = v.Get_DataType(iodd, VarRef);
    }
    rows.push_back(whole);

    // Sub-rows share the whole row's access and lengths; only their own place differs.
    TVarObjValue sub;
    // The one sub value is reused for every sub-row. In the array loop only SubIndex changes; in
    // the record loop SubIndex, Dimension, bit_offset and, when named, the texts are set again for
    // each item.
    sub.Index = whole.Index;
    sub.Access = whole.Access;
    sub.total_bit_length = whole.total_bit_length;
    sub.subindexAccessSupported = whole.subindexAccessSupported;
    sub.SubindexAccSupPresent = whole.SubindexAccSupPresent;
    if (element) {
        sub.Dimension = element->Get_Length(iodd, VarRef);
        sub.bit_offset = std::to_string(0); // every element starts its own item
        if (named) {
            sub.Name = whole.Name;
            sub.VarType = element->Get_ActualSimpleDataType(iodd, VarRef);
        }
        // Elements are addressed from subindex 0.
        for (int k = 0; k < complex->Count; ++k) {
            sub.SubIndex = std::to_string(k);
            rows.push_back(sub);
        }
    } else if (record) {
        // Record items keep the SubIndex and BitOffset the description gives them, not a running
        // count, so their subindexes may have gaps.
        for (const TRecordItem& item : complex->Arr_RecItem) {
            sub.SubIndex = std::to_string(item.SubIndex);
            sub.Dimension = item.SimpleTD.Get_Length(iodd, VarRef);
            sub.bit_offset = std::to_string(item.BitOffset);
            if (named) {
                sub.Name = iodd.GetDesc_ExtTextCol(VarRef, item.Name);
                sub.VarType = item.SimpleTD.Get_ActualSimpleDataType(iodd, VarRef);
            }
            rows.push_back(sub);
        }
    }
}

} // namespace

// Order matters: the loader maps each Index and SubIndex pair to its first row, so if a standard
// variable and an own variable share a pair, stored settings go to the standard one.
std::vector<TVarObjValue> variable_rows(const TIODD& iodd, bool named) {
    std::vector<TVarObjValue> rows;
    const TVariableCollection& variables = iodd.ProfileBody.DeviceFunction.VariableCollection;
    for (const TVariable& reference : variables.StdVar_List)
        if (const TVariable* standard = reference.Get_Index_Var_Ref(iodd))
            insert_variable(rows, iodd, *standard, true, named);
    for (const TVariable& own : variables.Var_List)
        insert_variable(rows, iodd, own, false, named);
    return rows;
}

void Create_List_Variables(TChannel_IOLink& channel, const TIODD& iodd) {
    // Any rows the channel already had are replaced, and Name and VarType stay empty because the
    // rows are built unnamed.
    channel.Var_List = variable_rows(iodd, false);
}

// For example, Data 5 with ten events gives the first eight byte 5, bits 0 to 7, and the last two
// byte 6, bits 0 and 1; bit ends at 2, so 7 is returned. With exactly eight events, bit wraps to 0
// with position 6, and 6 is returned. With no events, Data itself is returned.
long long Create_List_Event(TChannel_IOLink& channel, const TIODD& iodd, long long Data) {
    long long position = Data;
    int bit = 0;
    const auto insert = [&](const TEventData& e, bool standard) {
        TEventObjValue& event = channel.Event_List.emplace_back();
        event.RealCode = e.Code_;
        event.Code_ = std::to_string(e.Code_);
        event.Name = iodd.GetDesc_ExtTextCol(standard, e.Name);
        event.Description = iodd.GetDesc_ExtTextCol(standard, e.Description);
        event.EventType = e.EventType;
        event.Position = std::to_string(position);
        event.Bit = std::to_string(bit);
        if (++bit == 8) {
            bit = 0;
            ++position;
        }
    };
    const TEventCollection& events = iodd.ProfileBody.DeviceFunction.EventCollection;
    // A null reference is skipped and takes no bit.
    for (const TEventRef& e : events.StdEventRef_List)
        if (e) insert(*e, true);
    for (const TEventRef& e : events.Event_List)
        if (e) insert(*e, false);
    return bit == 0 ? position : position + 1;
}

} // namespace kestrion
