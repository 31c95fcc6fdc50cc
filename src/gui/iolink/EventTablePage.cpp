/*
 * Shows a channel's events in a grid and passes edited cells to apply_event_edit. items_ maps each
 * grid row to its event's place in Event_List. The cell style uses it to lock rows, and focusItem
 * uses it to find rows. showChannel replaces the table, items_ and channel_ together inside one
 * model reset.
 */
#include "gui/iolink/EventTablePage.h"

#include "gui/iolink/ItemGrid.h"
#include "iolink/EventTable.h"

namespace kestrion::gui {

EventTablePage::EventTablePage(const GlobalState& state, QWidget* parent)
    : QWidget(parent), state_(state) {
    // The channel-less table sets up the grid and items_ before any channel is shown.
    ItemTable empty = event_table(nullptr);
    items_ = std::move(empty.items);
    model_ = new RuleTableModel(std::move(empty.table), state_.Lang_Text, this);
    view_ = makeItemGrid(state_, this, model_, "ACG_Events");
    model_->setCellStyle([this](int row, int) {
        const auto r = static_cast<std::size_t>(row);
        CellStyle style;
        // The row of a channel without events stands for none.
        style.readOnly = r >= items_.size() || items_[r] < 0;
        return style;
    });
    connect(model_, &RuleTableModel::cellEdited, this, &EventTablePage::cellEdited);
}

EventTablePage::~EventTablePage() {
    finishEditingBelow(this);
}

void EventTablePage::showChannel(TChannel_IOLink* channel, const TIODD* device) {
    ItemTable shown = event_table(channel, device);
    // All three are replaced inside the reset, so the style function never pairs the new table
    // with an old items_ or channel_.
    model_->tableReset([&] {
        channel_ = channel;
        model_->table() = std::move(shown.table);
        items_ = std::move(shown.items);
    });
}

void EventTablePage::focusItem(int item, IOLinkCheckField field) {
    // The Position field selects the Ev_Position column; every other field selects Ev_TimeOut.
    view_->focusCell(grid_row_of(items_, item),
                     field == IOLink_Field_Event_Position ? Ev_Position : Ev_TimeOut);
}

void EventTablePage::setTexts() {
    model_->textsChanged();
}

void EventTablePage::cellEdited(int row, int column) {
    // With no channel shown, edits change nothing.
    if (!channel_) return;
    apply_event_edit(*channel_, row, column, model_->table().cell(row, column));
}

} // namespace kestrion::gui
