#include "iolink/ChannelPlacement.h"

#include "base/StringUtil.h"
#include "iolink/ChannelItems.h"
#include "iolink/ProcessDataItems.h"

#include <algorithm>

namespace kestrion {

namespace {

long long number_or_zero(std::string_view text) {
    return parse_integer(text).value_or(0);
}

// A place as stored in the file, held within a range far beyond the internal array: every
// place that can be real counts exactly, and the sums below cannot run past the numbers.
long long stored_place(std::string_view text) {
    constexpr long long Far = 1LL << 40;
    return std::clamp(number_or_zero(text), -Far, Far);
}

// The byte after the last item of the list.
long long end_of(const std::optional<ProcDataList>& list, long long from) {
    if (!list) return from;
    for (const TProcDataObjValue& item : *list)
        from = std::max(from, stored_place(item.position) + (stored_place(item.BitLength) + 7) / 8);
    return from;
}

} // namespace

FirstFreeBytes Find_First_Address_Data_Free(const IOLinkChannels& set, int RowInUse) {
    FirstFreeBytes free;
    const int before = std::min(RowInUse, set.Num_Channels());
    for (int k = 0; k < before; ++k) {
        const TChannel_IOLink& c = set.channels[static_cast<std::size_t>(k)];
        free.Num_In = end_of(c.ProcDataIn_List, free.Num_In);
        free.Num_Out = end_of(c.ProcDataOut_List, free.Num_Out);
        free.Num_In += 1; // status byte with the pin inputs
        if (c.Pin4Mode == "DOut") free.Num_Out += 1;
        free.Num_In += (static_cast<long long>(c.Event_List.size()) + 7) / 8;
    }
    return free;
}

long long Place_Device_Items(IOLinkChannels& set, int channel) {
    const TIODD* iodd = set.iodd(channel);
    if (!iodd) return -1;
    TChannel_IOLink& c = set.channels[static_cast<std::size_t>(channel)];
    c.Var_List.clear();
    c.ProcessData_Erase();
    c.Event_List.clear();
    const FirstFreeBytes free = Find_First_Address_Data_Free(set, channel);
    Create_List_Variables(c, *iodd);
    const long long status = Create_List_ProcessDataIn(c, *iodd, free.Num_In);
    Create_List_ProcessDataOut(c, *iodd, free.Num_Out);
    Create_List_Event(c, *iodd, status + 1);
    return status;
}

void Rebuild_Process_Data(IOLinkChannels& set, int channel) {
    const TIODD* iodd = set.iodd(channel);
    if (!iodd) return;
    TChannel_IOLink& c = set.channels[static_cast<std::size_t>(channel)];
    c.ProcessData_Erase();
    const FirstFreeBytes free = Find_First_Address_Data_Free(set, channel);
    Create_List_ProcessDataIn(c, *iodd, free.Num_In);
    Create_List_ProcessDataOut(c, *iodd, free.Num_Out);
}

} // namespace kestrion
