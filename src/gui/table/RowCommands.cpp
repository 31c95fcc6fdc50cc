/*
 * Carries out the shared row buttons on the focused row of a RuleTableView. Each command reads the
 * row from currentCell() and runs the core row operation inside the model's edit(), so it becomes
 * one step of the window's history when there is one. It then reports the touched rows through
 * rowsChanged() so the views repaint. copyRow fills state_.Copy_Row, which pasteRow later reads,
 * while the caller keeps the per-table copied flag and hands it back to pasteRow.
 */
#include "gui/table/RowCommands.h"

#include "gui/common/LangWindow.h"
#include "gui/common/Prompter.h"
#include "gui/table/RuleTableModel.h"
#include "gui/table/RuleTableView.h"
#include "table/RowOperations.h"

namespace kestrion::gui {

RowCommands::RowCommands(GlobalState& state, Prompter& prompter, QWidget* parent)
    : state_(state), prompter_(prompter), parent_(parent) {}

void RowCommands::deleteRow(RuleTableView& view, int questionText) {
    const int row = view.currentCell().row;
    if (row < 0) return;
    // The number shown is row + 1, since rows are numbered from 1 for the user: the first row asks
    // with 1.
    if (!prompter_.yesNo(parent_, T(state_, questionText) + QString::number(row + 1))) return;
    RuleTableModel& model = *view.ruleModel();
    model.edit([&] { Delete_Grid_Row(model.table(), row); });
    // A delete shifts every later row up, so the rows from the deleted one to the new last row are
    // reported, with rowCount read after the delete. Deleting the last of 5 rows (row 4) leaves 4
    // rows, so the range 4..3 is empty and rowsChanged reports nothing.
    model.rowsChanged(row, view.ruleModel()->rowCount() - 1);
}

void RowCommands::insertRow(RuleTableView& view, bool enable) {
    const int row = view.currentCell().row;
    if (row < 0) return;
    RuleTableModel& model = *view.ruleModel();
    model.edit([&] { Insert_Grid_Row(model.table(), row, enable); });
    // An insert pushes the rows below down one, so everything from the row to the new end is
    // reported.
    model.rowsChanged(row, view.ruleModel()->rowCount() - 1);
}

bool RowCommands::copyRow(RuleTableView& view) {
    const int row = view.currentCell().row;
    if (row < 0) return false;
    Copy_Grid_Row(view.ruleModel()->table(), row, state_.Copy_Row);
    return true;
}

void RowCommands::pasteRow(RuleTableView& view, bool copied) {
    // With no focused cell, currentCell() gives -1 and the paste aims at row 0.
    const int row = std::max(view.currentCell().row, 0);
    RuleTable& table = view.ruleModel()->table();
    // Only OverwritesInUse asks; the refused cases return before anything is edited.
    switch (Check_Paste(table, row, state_.Copy_Row, copied)) {
    case PasteCheck::NothingCopied:
        prompter_.error(parent_, T(state_, 1502));
        return;
    case PasteCheck::ColumnsDiffer:
        prompter_.error(parent_, T(state_, 1501));
        return;
    case PasteCheck::OverwritesInUse:
        if (!prompter_.yesNo(parent_, T(state_, 1500))) return;
        break;
    case PasteCheck::Ready:
        break;
    }
    view.ruleModel()->edit([&] { Paste_Grid_Row(table, row, state_.Copy_Row); });
    // A paste replaces just the one row, so only that row is reported.
    view.ruleModel()->rowsChanged(row, row);
}

} // namespace kestrion::gui
