#pragma once
#include "array/ArrayModel.h"
#include "base/Finding.h"
#include "iolink/ChannelSet.h"

#include <optional>

namespace kestrion::gui {

// Where the channel editor shows an IO-Link user of the internal array, as a check's
// finding points there: the channel (page, from 0), the item's place in the channel's list
// as the editor loaded it (row) and the field of its place (column, an IOLinkCheckField).
// The item is found the way loading the channel file matches its elements: process data in
// by order, process data out by variable and subindex, parameters by index and subindex,
// events by code. Nothing for an object, or a channel the editor does not have.
std::optional<Finding> channel_editor_place(const ArrayUser& user, const IOLinkChannels& channels);

// Where the object dialog shows an object: its table (0 read, 1 write), its row (from 0)
// and the Position column.
struct ObjectPlace {
    int table = 0;
    int row = 0;
    int column = 0;
};
ObjectPlace object_dialog_place(const ArrayUser& user);

} // namespace kestrion::gui
