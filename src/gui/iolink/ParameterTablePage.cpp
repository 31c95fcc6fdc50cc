/*
 * Shows the channel's parameter rows in a grid and sends each cell edit straight into the channel.
 * Two per-row vectors drive the cell style: items_ gives the Var_List place a grid row stands for
 * (-1 for none), and shade_ gives its colour pair. showChannel swaps the table, the channel
 * pointer and both vectors inside one model reset, so the style callback never reads them out of
 * step. cellEdited passes the row's index, subindex, column and new text to apply_parameter_edit,
 * and writes back to the grid only when the edit is refused.
 */
#include "gui/iolink/ParameterTablePage.h"

#include "gui/iolink/ItemGrid.h"
#include "iolink/ParameterTable.h"

#include <QColor>

namespace kestrion::gui {

namespace {

// The two colour pairs consecutive variables alternate between: cells the user edits,
// and cells that describe the variable.
const QColor kEditable[2] = {QColor(0xB9, 0xFF, 0xFF), QColor(0xFF, 0xE7, 0xCE)};
const QColor kDescribed[2] = {QColor(0xBB, 0xFF, 0xBB), QColor(0xFF, 0xFF, 0xCC)};

// Maps a checked variable field to its grid column; any other field, Var_Enable among them, lands
// on the Enable column.
int columnOf(IOLinkCheckField field) {
    switch (field) {
    case IOLink_Field_Var_Value:
        return Par_Value;
    case IOLink_Field_Var_Position:
        return Par_Position;
    case IOLink_Field_Var_ReadTime:
        return Par_ReadTime;
    case IOLink_Field_Var_ReadPos:
        return Par_ReadPos;
    default:
        return Par_Enable;
    }
}

} // namespace

ParameterTablePage::ParameterTablePage(const GlobalState& state, QWidget* parent)
    : QWidget(parent), state_(state) {
    // The page starts from an empty parameter table, so the model, items_ and shade_ already agree
    // before any channel is shown.
    ItemTable empty = empty_parameter_table();
    items_ = std::move(empty.items);
    shade_ = std::move(empty.shade);
    model_ = new RuleTableModel(std::move(empty.table), state_.Lang_Text, this);
    view_ = makeItemGrid(state_, this, model_, "ASG_Var");
    // Each cell's background comes from two things: whether its column is editable, and the row's
    // entry in shade_, which picks one of the two colours in the matching pair; a row past the end
    // of shade_ takes the first colour.
    model_->setCellStyle([this](int row, int column) {
        const auto r = static_cast<std::size_t>(row);
        const int pair = r < shade_.size() ? shade_[r] : 0;
        CellStyle style;
        style.background = parameter_column_editable(column) ? kEditable[pair] : kDescribed[pair];
        // A row that stands for no parameter row of the channel has nothing to edit.
        style.readOnly = r >= items_.size() || items_[r] < 0;
        return style;
    });
    connect(model_, &RuleTableModel::cellEdited, this, &ParameterTablePage::cellEdited);
}

ParameterTablePage::~ParameterTablePage() {
    finishEditingBelow(this);
}

void ParameterTablePage::showChannel(TChannel_IOLink* channel, const TIODD* device) {
    ItemTable shown = parameter_table(channel, device);
    // The new table is built before the reset; only the swap of the channel, the table, items_ and
    // shade_ happens inside it, so the views redraw once, when all four match.
    model_->tableReset([&] {
        channel_ = channel;
        model_->table() = std::move(shown.table);
        items_ = std::move(shown.items);
        shade_ = std::move(shown.shade);
    });
}

void ParameterTablePage::focusItem(int item, IOLinkCheckField field) {
    // grid_row_of turns the place in Var_List into the grid row standing for it; columnOf picks
    // the cell of that row.
    view_->focusCell(grid_row_of(items_, item), columnOf(field));
}

void ParameterTablePage::setTexts() {
    model_->textsChanged();
}

void ParameterTablePage::cellEdited(int row, int column) {
    // An emptied table (no channel or device shown) has no channel for the edit to go into.
    if (!channel_) return;
    RuleTable& table = model_->table();
    // The Index and SubIndex cells of the row identify the channel's parameter row, and the edited
    // column and its text say which value changes.
    const ItemEdit edit =
        apply_parameter_edit(*channel_, table.cell(row, Par_Index), table.cell(row, Par_SubIndex),
                             column, table.cell(row, column));
    // An accepted edit leaves the grid showing the text as typed; only a refused one is
    // overwritten below.
    if (edit != ItemEdit::Refused) return;
    // Only the Enable box of a variable with elements or items refuses: it stays cleared.
    table.set_cell(row, column, check_text(false));
    model_->rowsChanged(row, row);
}

} // namespace kestrion::gui
