/*
 * Lookups on a channel's parameter rows, process-data items and events. Each search is linear for
 * an exact text match and returns the first hit. The row getters turn a missing row into false or
 * an empty string. The process-data getters return "1" for gradient, "0" for offset and empty text
 * otherwise when the item is missing. A process-data list that is absent behaves as one with no
 * items.
 */
#include "iolink/ChannelModel.h"

namespace kestrion {

namespace {

// Reads a string member through a pointer-to-member, so each text getter is one line; a null row
// gives an empty string.
template <class Field> std::string text_or_empty(const TVarObjValue* row, Field field) {
    return row ? row->*field : std::string();
}

} // namespace

// With duplicate Index and SubIndex pairs, only the first row is ever found. Returns -1 when there
// is no match.
int TChannel_IOLink::Get_Index(std::string_view index, std::string_view subindex) const {
    for (std::size_t at = 0; at < Var_List.size(); ++at)
        if (Var_List[at].Index == index && Var_List[at].SubIndex == subindex)
            return static_cast<int>(at);
    return -1;
}

// The pointer points into Var_List and is valid only until that list changes.
const TVarObjValue* TChannel_IOLink::row(std::string_view index, std::string_view subindex) const {
    const int at = Get_Index(index, subindex);
    return at < 0 ? nullptr : &Var_List[static_cast<std::size_t>(at)];
}

bool TChannel_IOLink::Get_Enable(std::string_view index, std::string_view subindex) const {
    const TVarObjValue* r = row(index, subindex);
    return r && r->Enable;
}

bool TChannel_IOLink::Get_On_CMD(std::string_view index, std::string_view subindex) const {
    const TVarObjValue* r = row(index, subindex);
    return r && r->On_CMD;
}

bool TChannel_IOLink::Get_On_Change(std::string_view index, std::string_view subindex) const {
    const TVarObjValue* r = row(index, subindex);
    return r && r->On_Change;
}

bool TChannel_IOLink::Get_On_Timer(std::string_view index, std::string_view subindex) const {
    const TVarObjValue* r = row(index, subindex);
    return r && r->On_Timer;
}

std::string TChannel_IOLink::Get_Value(std::string_view index, std::string_view subindex) const {
    return text_or_empty(row(index, subindex), &TVarObjValue::Value);
}

std::string TChannel_IOLink::Get_Position(std::string_view index, std::string_view subindex) const {
    return text_or_empty(row(index, subindex), &TVarObjValue::Position);
}

std::string TChannel_IOLink::Get_Bit(std::string_view index, std::string_view subindex) const {
    return text_or_empty(row(index, subindex), &TVarObjValue::Bit);
}

// Same result as Get_ReadPos, just as Get_Read_Bit returns the same as Get_ReadBit.
std::string TChannel_IOLink::Get_Read_Position(std::string_view index,
                                               std::string_view subindex) const {
    return Get_ReadPos(index, subindex);
}

std::string TChannel_IOLink::Get_ReadPos(std::string_view index, std::string_view subindex) const {
    return text_or_empty(row(index, subindex), &TVarObjValue::ReadPos);
}

std::string TChannel_IOLink::Get_Read_Bit(std::string_view index, std::string_view subindex) const {
    return Get_ReadBit(index, subindex);
}

std::string TChannel_IOLink::Get_ReadBit(std::string_view index, std::string_view subindex) const {
    return text_or_empty(row(index, subindex), &TVarObjValue::ReadBit);
}

std::string TChannel_IOLink::Get_Time(std::string_view index, std::string_view subindex) const {
    return text_or_empty(row(index, subindex), &TVarObjValue::Time);
}

std::string TChannel_IOLink::Get_ReadTime(std::string_view index, std::string_view subindex) const {
    return text_or_empty(row(index, subindex), &TVarObjValue::ReadTime);
}

// Returns null when the chosen list was never built or was reset by ProcessData_Erase.
const ProcDataList* TChannel_IOLink::PD_List(bool PdIn) const {
    const auto& list = PdIn ? ProcDataIn_List : ProcDataOut_List;
    return list ? &*list : nullptr;
}

// Both keys are compared as text, so a SubIndex of "01" does not match "1". The result is -1 both
// for an absent list and for a missing item.
int TChannel_IOLink::PD_Get_Index(bool PdIn, std::string_view VarId,
                                  std::string_view SubIndex) const {
    const ProcDataList* list = PD_List(PdIn);
    if (!list) return -1;
    for (std::size_t at = 0; at < list->size(); ++at)
        if ((*list)[at].variableId == VarId && (*list)[at].SubIndex == SubIndex)
            return static_cast<int>(at);
    return -1;
}

const TProcDataObjValue* TChannel_IOLink::pd_item(bool PdIn, std::string_view VarId,
                                                  std::string_view SubIndex) const {
    const int at = PD_Get_Index(PdIn, VarId, SubIndex);
    // PD_List cannot be null here, because PD_Get_Index returns 0 or more only when the list
    // exists.
    return at < 0 ? nullptr : &(*PD_List(PdIn))[static_cast<std::size_t>(at)];
}

std::string TChannel_IOLink::PD_Get_Gradient(bool PdIn, std::string_view VarId,
                                             std::string_view SubIndex) const {
    const TProcDataObjValue* item = pd_item(PdIn, VarId, SubIndex);
    // A missing item reads as gradient "1", and in PD_Get_Offset as offset "0", unlike the other
    // getters, which give empty text.
    return item ? item->gradient : "1";
}

std::string TChannel_IOLink::PD_Get_Offset(bool PdIn, std::string_view VarId,
                                           std::string_view SubIndex) const {
    const TProcDataObjValue* item = pd_item(PdIn, VarId, SubIndex);
    return item ? item->offset : "0";
}

std::string TChannel_IOLink::PD_Get_UnitCode(bool PdIn, std::string_view VarId,
                                             std::string_view SubIndex) const {
    const TProcDataObjValue* item = pd_item(PdIn, VarId, SubIndex);
    return item ? item->unitCode : std::string();
}

std::string TChannel_IOLink::PD_Get_Position(bool PdIn, std::string_view VarId,
                                             std::string_view SubIndex) const {
    const TProcDataObjValue* item = pd_item(PdIn, VarId, SubIndex);
    return item ? item->position : std::string();
}

std::string TChannel_IOLink::PD_Get_Bit(bool PdIn, std::string_view VarId,
                                        std::string_view SubIndex) const {
    const TProcDataObjValue* item = pd_item(PdIn, VarId, SubIndex);
    return item ? item->bit : std::string();
}

// An absent list, a negative at or an at past the end gives empty text.
std::string TChannel_IOLink::PD_Get_Position_Arr(bool PdIn, int at) const {
    const ProcDataList* list = PD_List(PdIn);
    if (!list || at < 0 || static_cast<std::size_t>(at) >= list->size()) return {};
    return (*list)[static_cast<std::size_t>(at)].position;
}

std::string TChannel_IOLink::PD_Get_Bit_Arr(bool PdIn, int at) const {
    const ProcDataList* list = PD_List(PdIn);
    if (!list || at < 0 || static_cast<std::size_t>(at) >= list->size()) return {};
    return (*list)[static_cast<std::size_t>(at)].bit;
}

// Matches the numeric RealCode, first hit wins. The loader passes -1 for a Code it cannot parse,
// which finds nothing unless an event has RealCode -1.
int TChannel_IOLink::Event_Get_Index(int Code) const {
    for (std::size_t at = 0; at < Event_List.size(); ++at)
        if (Event_List[at].RealCode == Code) return static_cast<int>(at);
    return -1;
}

// Both lists become absent rather than empty, so PD_List returns null and saving writes no
// ProcessDataIn or ProcessDataOut element until the lists are built again.
void TChannel_IOLink::ProcessData_Erase() {
    ProcDataIn_List.reset();
    ProcDataOut_List.reset();
}

} // namespace kestrion
