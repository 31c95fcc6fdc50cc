/*
 * Carries out the row edits shared by the rule tables using only RuleTable's row, cell and
 * set_row. Every change therefore passes through set_row and is recorded when the table has a
 * journal open. No edit adds or removes rows: delete and insert shift contents, and the freed row
 * gets an empty vector that set_row pads to the column count. Copying fills a RowClipboard,
 * Check_Paste judges it, and Paste_Grid_Row writes it.
 */
#include "table/RowOperations.h"

#include "base/StringUtil.h"

namespace kestrion {

void Delete_Grid_Row(RuleTable& table, int row) {
    if (row < 0 || row >= table.row_count()) return;
    for (int r = row; r + 1 < table.row_count(); ++r)
        table.set_row(r, table.row(r + 1));
    // An empty vector is padded to one empty text per column, so the last row ends blank.
    table.set_row(table.row_count() - 1, {});
}

void Insert_Grid_Row(RuleTable& table, int row, bool enable) {
    if (row < 0 || row >= table.row_count()) return;
    // Rows are copied from the bottom up so none is overwritten before it has moved. With 5 rows
    // and row 1: 3→4, 2→3, 1→2, and the old row 4 is lost.
    for (int r = table.row_count() - 2; r >= row; --r)
        table.set_row(r + 1, table.row(r));
    table.set_row(row, {});
    if (enable) table.set_cell(row, 0, "Y");
}

void Copy_Grid_Row(const RuleTable& table, int row, RowClipboard& copy) {
    copy.clear();
    if (row < 0 || row >= table.row_count()) return;
    copy = table.row(row);
}

bool Row_In_Use(const RuleTable& table, int row) {
    for (int c = 0; c < table.column_count(); ++c) {
        // Check-box cells hold "Y" or "N" even where no rule is set, so they never make a row
        // count as in use.
        if (table.column(c).kind == ColumnKind::CheckBox) continue;
        if (!trim(table.cell(row, c)).empty()) return true;
    }
    return false;
}

// With keys in rows 0 and 1, a blank key in row 2 and text in row 3, `end` is 2 and the result is
// 2. The scan stops at written_end, since every row from there on is empty.
std::optional<int> first_gap(const RuleTable& table, int keyColumn) {
    int end = 0;
    while (end < table.row_count() && !trim(table.cell(end, keyColumn)).empty())
        ++end;
    for (int r = end; r < table.written_end(); ++r)
        if (Row_In_Use(table, r)) return end;
    return std::nullopt;
}

PasteCheck Check_Paste(const RuleTable& table, int row, const RowClipboard& copy, bool copied) {
    if (!copied) return PasteCheck::NothingCopied;
    // A clipboard taken from a table with other columns cannot be laid onto this row cell by cell.
    if (static_cast<int>(copy.size()) != table.column_count()) return PasteCheck::ColumnsDiffer;
    return Row_In_Use(table, row) ? PasteCheck::OverwritesInUse : PasteCheck::Ready;
}

void Paste_Grid_Row(RuleTable& table, int row, const RowClipboard& copy) {
    // The size check is repeated, so a call that skipped Check_Paste still cannot write a row of
    // the wrong width.
    if (static_cast<int>(copy.size()) == table.column_count()) table.set_row(row, copy);
}

Cell Grid_Enter_Jump(Cell current, int rows, int columns) {
    if (current.column + 1 < columns) return {current.row, current.column + 1};
    // From the last column of the last row, the cursor wraps to cell (0, 0).
    return {current.row + 1 < rows ? current.row + 1 : 0, 0};
}

} // namespace kestrion
