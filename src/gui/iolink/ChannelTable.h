#pragma once
#include "iolink/ChannelSet.h"
#include "table/RuleTable.h"

#include <string>

namespace kestrion::gui {

// Columns of the channel table: one row per port of the IO-Link master.
enum ChannelColumn {
    Channel_Col_Name,     // "Channel #01 (A)" ...: the port and its class, A or B
    Channel_Col_Pin4Mode, // choice
    Channel_Col_ReadPin2, // check box, class-A ports only
    Channel_Col_Vendor,
    Channel_Col_Device,
    Channel_Col_FileName,
    Channel_Col_TimeOut,
    Channel_Columns
};

// The channel table with one row per channel, every cell empty.
RuleTable channel_table(int rows);

// Row `channel` of the table as the channel and its device (null: none) stand.
void fill_channel_row(RuleTable& table, const IOLinkChannels& set, int channel);

// Takes an edited cell of the channel table into its channel. Read Pin 2 of a class-B port
// is not taken: such a port cannot read pin 2. Returns whether the channel changed.
bool apply_channel_edit(IOLinkChannels& set, int channel, int column, const std::string& text);

} // namespace kestrion::gui
