#pragma once
#include "iodd/TIODD.h"
#include "iolink/ChannelModel.h"
#include "iolink/ItemTable.h"

#include <string>
#include <vector>

namespace kestrion {

// Columns of the event grid ("Events").
enum EventColumn {
    Ev_Enable,
    Ev_Code,
    Ev_Name,
    Ev_Type,
    Ev_TimeOut,
    Ev_Position,
    Ev_Bit,
    Ev_Mnemonic,
    Event_Columns
};

std::vector<Column> event_columns();

// One grid row per event of the channel, in list order; a channel without events (or no
// channel) shows one row with its box cleared, standing for no event. With the channel's
// `device`, the events are named in the user's language where the device (or, for standard
// events, the standard definitions) bring it; the list keeps the primary names, which the
// saved file stores.
ItemTable event_table(const TChannel_IOLink* channel, const TIODD* device = nullptr);

// Applies the text of an edited cell of grid row `row` (event `row` of the list) as typed;
// the empty row of a channel without events ignores it.
ItemEdit apply_event_edit(TChannel_IOLink& channel, int row, int column, const std::string& text);

} // namespace kestrion
