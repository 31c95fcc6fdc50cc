/*
 * Defines the channel table's columns, fills one row from a channel and its device, and writes
 * edited cells back into the channel. The column list in channel_table follows the ChannelColumn
 * order, so the column number an edit reports can be compared directly with those enum values in
 * apply_channel_edit.
 */
#include "gui/iolink/ChannelTable.h"

namespace kestrion::gui {

// Only Pin4Mode (a choice), ReadPin2 (a check box) and TimeOut (text) are editable kinds. Every
// other column is read-only and is set only by fill_channel_row.
RuleTable channel_table(int rows) {
    return RuleTable({{.attribute = "Channel", .kind = ColumnKind::ReadOnly, .caption_text = 1211},
                      {.attribute = "Pin4Mode",
                       .kind = ColumnKind::Choice,
                       .caption_text = 1297,
                       .choices = {"Disable", "IO-Link", "DIn", "DOut"}},
                      {.attribute = "ReadPin2", .kind = ColumnKind::CheckBox, .caption_text = 1298},
                      {.attribute = "Vendor", .kind = ColumnKind::ReadOnly, .caption_text = 1212},
                      {.attribute = "Device", .kind = ColumnKind::ReadOnly, .caption_text = 1213},
                      {.attribute = "FileName", .kind = ColumnKind::ReadOnly, .caption_text = 1214},
                      {.attribute = "TimeOut", .kind = ColumnKind::Text, .caption_text = 1731}},
                     rows);
}

// `channel` indexes set.channels without a check, so callers must pass 0 to Num_Channels()-1.
// Vendor and Device stay empty when set.iodd() gives null. For example, channel 0 on a class-A
// port is named "Channel #01 (A)". ReadPin2 shows "N" for any stored text other than "Y".
void fill_channel_row(RuleTable& table, const IOLinkChannels& set, int channel) {
    const TChannel_IOLink& c = set.channels[static_cast<std::size_t>(channel)];
    std::string vendor, device;
    if (const TIODD* iodd = set.iodd(channel)) {
        const TDeviceIdentity& id = iodd->ProfileBody.DeviceIdentity;
        vendor = iodd->Shown_Text(false, id.FVendorName);
        device = iodd->Device_Name();
    }
    // The port's class beside its name: only a class-A port reads pin 2.
    table.set_row(channel,
                  {"Channel #0" + std::to_string(channel + 1) + (c.TypeA ? " (A)" : " (B)"),
                   c.Pin4Mode, c.ReadPin2 == "Y" ? "Y" : "N", std::move(vendor), std::move(device),
                   c.IODD_File, c.TimeOut});
}

bool apply_channel_edit(IOLinkChannels& set, int channel, int column, const std::string& text) {
    // Out-of-range channels are refused before set.channels is indexed.
    if (channel < 0 || channel >= set.Num_Channels()) return false;
    TChannel_IOLink& c = set.channels[static_cast<std::size_t>(channel)];
    switch (column) {
    case Channel_Col_Pin4Mode:
        // Stored as given. It is not checked against the column's four choices.
        c.Pin4Mode = text;
        return true;
    case Channel_Col_ReadPin2:
        // The cell of a class-B port still shows a check box, but its edit is dropped and false
        // tells the caller nothing changed.
        if (!c.TypeA) return false;
        // Unlike Pin4Mode and TimeOut, this cell's text passes through checked() and check_text()
        // instead of being stored as is.
        c.ReadPin2 = check_text(checked(text));
        return true;
    case Channel_Col_TimeOut:
        c.TimeOut = text;
        return true;
    // Name, Vendor, Device and FileName are read-only, so edits to them report no change.
    default:
        return false;
    }
}

} // namespace kestrion::gui
