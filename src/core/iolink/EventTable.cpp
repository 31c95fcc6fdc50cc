#include "iolink/EventTable.h"

namespace kestrion {

std::vector<Column> event_columns() {
    std::vector<Column> columns;
    columns.reserve(Event_Columns);
    for (int c = 0; c < Event_Columns; ++c) {
        ColumnKind kind = c == Ev_Enable   ? ColumnKind::CheckBox
                          : c < Ev_TimeOut ? ColumnKind::ReadOnly
                                           : ColumnKind::Text;
        columns.push_back(item_column(kind, 1717 + c));
    }
    return columns;
}

ItemTable event_table(const TChannel_IOLink* channel) {
    ItemTable out(event_columns());
    if (!channel || channel->Event_List.empty()) {
        out.add({check_text(false)}, -1);
        return out;
    }
    int k = 0;
    for (const TEventObjValue& e : channel->Event_List)
        out.add({check_text(e.Enable), e.Code_, e.Name, e.EventType, e.TimeOut, e.Position, e.Bit,
                 e.Mnemonic},
                k++);
    return out;
}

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
    default:
        return ItemEdit::Ignored;
    }
    return ItemEdit::Stored;
}

} // namespace kestrion
