#pragma once
#include "iodd/TIODD.h"
#include "iolink/ChannelModel.h"

namespace kestrion {

// The process-data layout at position `condition` of the device's layouts; nullptr when
// there is none there (a stored condition the device no longer has).
const TProcessData* process_data_layout(const TIODD& iodd, int condition);

// The items of the input (or output) part of a layout, placed from byte `add_Data`.
struct ProcessDataPlacement {
    bool hasPart = false; // the layout has such a part
    ProcDataList items;
    long long next = 0; // first free byte after the items
};

// Builds the items of one part: a simple datum is one item; an array one item per element
// (subindex 1 to Count); a record one per record item in file order. Boolean elements and
// consecutive boolean record items share bytes, eight to a byte; any other item starts on
// a byte of its own. `names` says whether Name and VarType are filled, and in which
// language: the saved file keeps the primary one, the tables show the user's.
enum class ItemNames { None, Stored, Shown };
ProcessDataPlacement process_data_items(const TIODD& iodd, int condition, bool input,
                                        long long add_Data, ItemNames names);

// Append the items of the layout in use (the channel's ProcDataCondition) from byte
// `add_Data`, creating the list when the layout has that part; return the first free byte
// after them (`add_Data` when nothing was added).
long long Create_List_ProcessDataIn(TChannel_IOLink& channel, const TIODD& iodd,
                                    long long add_Data);
long long Create_List_ProcessDataOut(TChannel_IOLink& channel, const TIODD& iodd,
                                     long long add_Data);

} // namespace kestrion
