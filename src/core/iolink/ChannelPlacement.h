#pragma once
#include "iolink/ChannelSet.h"

namespace kestrion {

// Where a channel's items start in the input and output areas.
struct FirstFreeBytes {
    long long Num_In = 0;
    long long Num_Out = 0;
    bool operator==(const FirstFreeBytes&) const = default;
};

// The first free bytes after the channels before `RowInUse` (counted from 0): each takes
// its process data as placed, a status byte for its pin inputs, an output byte when pin 4
// is a digital output, and its event bytes. Later channels take no part, so placing a
// device never moves the items of the channels after it.
FirstFreeBytes Find_First_Address_Data_Free(const IOLinkChannels& set, int RowInUse);

// Builds the item lists of the channel's device as a freshly inserted device gets them:
// parameters, process data from the channel's first free bytes, the status byte right
// after the process-data input, the events from the byte after it. Returns the status
// byte (where the pins go). Nothing happens, and -1 is returned, without a device.
long long Place_Device_Items(IOLinkChannels& set, int channel);

// Drops the channel's process-data items and builds those of its layout in use from its
// first free bytes; parameters, pins and events stay where they are.
void Rebuild_Process_Data(IOLinkChannels& set, int channel);

} // namespace kestrion
