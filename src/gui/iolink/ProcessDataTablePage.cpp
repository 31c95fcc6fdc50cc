/*
 * Shows one direction of a channel's process data; input_, fixed at construction, picks the
 * columns, the grid's object name, and the direction that process_data_table and
 * apply_process_data_edit work on. showChannel rebuilds the table, items_ and hasPart_ inside one
 * model reset. Cells of rows with no item in the channel are read-only. An edit is identified by
 * its row's Id and SubIndex cells and goes straight into the channel; the grid keeps the text as
 * typed, whatever the edit's outcome.
 */
#include "gui/iolink/ProcessDataTablePage.h"

#include "gui/iolink/ItemGrid.h"
#include "iolink/ProcessDataTable.h"

namespace kestrion::gui {

namespace {

// Input and output fields share the same columns; any field not listed, such as a gradient, lands
// on the Gradient column.
int columnOf(IOLinkCheckField field) {
    switch (field) {
    case IOLink_Field_PdIn_Offset:
    case IOLink_Field_PdOut_Offset:
        return PD_Offset;
    case IOLink_Field_PdIn_Position:
    case IOLink_Field_PdOut_Position:
        return PD_Position;
    case IOLink_Field_PdIn_Bit:
    case IOLink_Field_PdOut_Bit:
        return PD_Bit;
    default:
        return PD_Gradient;
    }
}

} // namespace

ProcessDataTablePage::ProcessDataTablePage(const GlobalState& state, bool input, QWidget* parent)
    : QWidget(parent), state_(state), input_(input) {
    // The table starts with this direction's columns and no rows, until a channel is shown.
    model_ = new RuleTableModel(RuleTable(process_data_columns(input), 0), state_.Lang_Text, this);
    view_ = makeItemGrid(state_, this, model_, input ? "ACG_ProcessDataIn" : "ACG_ProcessDataOut");
    model_->setCellStyle([this](int row, int) {
        const auto r = static_cast<std::size_t>(row);
        CellStyle style;
        // A row the channel holds no item for has nothing to edit.
        style.readOnly = r >= items_.size() || items_[r] < 0;
        return style;
    });
    connect(model_, &RuleTableModel::cellEdited, this, &ProcessDataTablePage::cellEdited);
}

ProcessDataTablePage::~ProcessDataTablePage() {
    finishEditingBelow(this);
}

void ProcessDataTablePage::showChannel(TChannel_IOLink* channel, const TIODD* device) {
    ProcessDataTable shown = process_data_table(channel, device, input_);
    // The channel, hasPart_, the table and items_ change together inside the reset, so the
    // read-only rule never reads an items_ that belongs to another table.
    model_->tableReset([&] {
        channel_ = channel;
        hasPart_ = shown.hasPart;
        model_->table() = std::move(shown.table);
        items_ = std::move(shown.items);
    });
}

void ProcessDataTablePage::focusItem(int item, IOLinkCheckField field) {
    // grid_row_of turns the item's place in the channel's list into its grid row.
    view_->focusCell(grid_row_of(items_, item), columnOf(field));
}

void ProcessDataTablePage::setTexts() {
    model_->textsChanged();
}

void ProcessDataTablePage::cellEdited(int row, int column) {
    // An emptied table has no channel for the edit to go into.
    if (!channel_) return;
    const RuleTable& table = model_->table();
    apply_process_data_edit(*channel_, input_, table.cell(row, PD_Id), table.cell(row, PD_SubIndex),
                            column, table.cell(row, column));
}

} // namespace kestrion::gui
