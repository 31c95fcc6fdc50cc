#pragma once
#include "table/RuleTable.h"

#include <optional>

namespace kestrion {

// The editing operations every rule table shares. All act on one row and keep the number
// of rows; every data column moves, hidden ones included.

// Rows below `row` move up by one; the last row becomes empty.
void Delete_Grid_Row(RuleTable& table, int row);

// Rows from `row` move down by one and the last row's rule is lost; `row` becomes empty,
// with "Y" in the first column when `enable` is set (tables whose first column switches
// a rule on).
void Insert_Grid_Row(RuleTable& table, int row, bool enable);

// Replaces the clipboard with the cells of `row`; the caller then sets its copied flag.
void Copy_Grid_Row(const RuleTable& table, int row, RowClipboard& copy);

// Whether any cell of `row`, outside the check-box columns, holds more than blanks: a
// paste there overwrites a rule and asks first.
bool Row_In_Use(const RuleTable& table, int row);

// Tables saved from the top down to their first row whose `keyColumn` is blank lose every
// row from there on when they are saved. Returns that first row when it, or any row below
// it, is still in use (Row_In_Use): saving would drop what they hold. Nothing when the table
// ends cleanly, with only unused rows after its last rule.
std::optional<int> first_gap(const RuleTable& table, int keyColumn);

// What a paste onto `row` would do, decided before anything changes.
enum class PasteCheck {
    NothingCopied,   // no copy in this table during this showing: text 1502
    ColumnsDiffer,   // the copied row has another number of columns: text 1501
    OverwritesInUse, // the row holds a rule: ask text 1500, only Yes pastes
    Ready,           // paste at once
};
PasteCheck Check_Paste(const RuleTable& table, int row, const RowClipboard& copy, bool copied);

// Sets every cell of `row` from the clipboard; call only after Check_Paste allowed it.
void Paste_Grid_Row(RuleTable& table, int row, const RowClipboard& copy);

// Where the Enter key moves in a table of `rows` rows and `columns` shown data columns
// while Enter jumping is on: one column to the right, or to the first column of the next
// row, from the last row back to the first.
struct Cell {
    int row = 0;
    int column = 0;
    bool operator==(const Cell&) const = default;
};
Cell Grid_Enter_Jump(Cell current, int rows, int columns);

} // namespace kestrion
