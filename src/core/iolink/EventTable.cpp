/*
 * Turns a channel's event list into grid cells and writes edited cells back. Grid rows follow
 * Event_List one to one, so the row of an edit is its list position; only Enable, TimeOut,
 * Position, Bit and Mnemonic can change.
 */
#include "iolink/EventTable.h"

namespace kestrion {

std::vector<Column> event_columns() {
    std::vector<Column> columns;
    columns.reserve(Event_Columns);
    for (int c = 0; c < Event_Columns; ++c) {
        // Enable is a check box, Code, Name and Type (the columns before TimeOut) are read only,
        // the rest are text; captions number from 1717 in column order.
        ColumnKind kind = c == Ev_Enable   ? ColumnKind::CheckBox
                          : c < Ev_TimeOut ? ColumnKind::ReadOnly
                                           : ColumnKind::Text;
        columns.push_back(item_column(kind, 1717 + c));
    }
    return columns;
}

namespace {

// The name of an event of the device in the user's language (a standard event's from the
// standard definitions); an event the device does not have (any more) or one without a
// text keeps the name the list holds.
std::string shown_event_name(const TEventObjValue& e, const TIODD* device) {
    if (!device) return e.Name;
    const TEventCollection& events = device->ProfileBody.DeviceFunction.EventCollection;
    bool standard = false;
    TEventRef event;
    // Standard references are searched first, null ones skipped, and a hit passes true to
    // Shown_Text; otherwise the device's own events are searched.
    for (const TEventRef& s : events.StdEventRef_List)
        if (s && s->Code_ == e.RealCode) {
            standard = true;
            event = s;
            break;
        }
    if (!event) event = events.find_event(e.RealCode);
    if (!event) return e.Name;
    std::string shown = device->Shown_Text(standard, event->Name);
    return shown.empty() ? e.Name : shown;
}

} // namespace

ItemTable event_table(const TChannel_IOLink* channel, const TIODD* device) {
    ItemTable out(event_columns());
    if (!channel || channel->Event_List.empty()) {
        // The placeholder row carries item -1, so no grid lookup finds an event behind it.
        out.add({check_text(false)}, -1);
        return out;
    }
    int k = 0;
    for (const TEventObjValue& e : channel->Event_List)
        out.add({check_text(e.Enable), e.Code_, shown_event_name(e, device), e.EventType, e.TimeOut,
                 e.Position, e.Bit, e.Mnemonic},
                k++);
    return out;
}

// A channel without events has an empty list, so row 0 of its placeholder fails this bounds check.
ItemEdit apply_event_edit(TChannel_IOLink& channel, int row, int column, const std::string& text) {
    if (row < 0 || static_cast<std::size_t>(row) >= channel.Event_List.size())
        return ItemEdit::Ignored;
    TEventObjValue& e = channel.Event_List[static_cast<std::size_t>(row)];
    switch (column) {
    case Ev_Enable:
        e.Enable = checked(text);
        break;
    case Ev_TimeOut:
        e.TimeOut = text;
        break;
    case Ev_Position:
        e.Position = text;
        break;
    case Ev_Bit:
        e.Bit = text;
        break;
    case Ev_Mnemonic:
        e.Mnemonic = text;
        break;
    // Code, Name and Type are ignored; the other texts are stored as typed, without checks.
    default:
        return ItemEdit::Ignored;
    }
    return ItemEdit::Stored;
}

} // namespace kestrion
