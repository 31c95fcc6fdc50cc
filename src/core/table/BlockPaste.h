#pragma once
#include "table/RuleTable.h"
#include "table/TabText.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrion {

// Why a block cannot be pasted. Nothing is pasted then: a paste is taken whole or not at all.
struct PasteRefusal {
    enum class Why {
        Empty,           // the block holds no cell
        TooWide,         // cells that are not blank lie right of the last column
        TooLong,         // lines that are not blank lie below the last row
        NotAChoice,      // `text` is none of the column's fixed list
        NotACheck,       // `text` is no check-box state ("Y", "N" or blank)
        TooManyChars,    // `text` is longer than the column takes (`limit` characters)
        NothingEditable, // every cell the block covers is read-only
    };
    Why why = Why::Empty;
    int row = 0;    // table row of the refused cell (the first one, for the size refusals)
    int column = 0; // table column of the refused cell
    std::string text{};
    int needed = 0; // TooWide: columns, TooLong: rows the block spans from the current cell
    int room = 0;   // and how many there are from it to the table's edge
    int limit = 0;  // TooManyChars
};

// One cell a paste sets, in table coordinates.
struct CellWrite {
    int row = 0;
    int column = 0;
    std::string text;
};

struct PastePlan {
    std::optional<PasteRefusal> refusal;
    std::vector<CellWrite> writes; // row by row, left to right
};

// Plans pasting `block` with its top left cell on (`row`, `firstShown`), where `shown` lists
// the table column of each column the user sees, left to right (hidden columns take
// nothing). The block fills to the right and downward, over rows in use and empty rows
// alike; the table keeps its number of rows.
// - A line with fewer cells than others leaves the cells right of its end as they are.
// - Cells right of the last shown column, and lines below the last row, may only be blank
//   (spreadsheets add trailing tabs and lines): otherwise the paste is refused.
// - A cell that `editable` says is read-only keeps its text (so rows copied whole, with
//   their describing columns, go back into a table); a block that reaches no editable cell
//   is refused.
// - A fixed-list cell takes an entry of its list (in any letter case, stored as the list
//   spells it) or a blank (the cell is emptied); a check-box cell "Y", "N" or blank (stored
//   "N"), in any case; a text cell
//   with a length limit no more characters (UTF-8) than that. Otherwise the first such
//   cell, row by row, is refused with its reason.
PastePlan plan_paste(const RuleTable& table, const std::vector<int>& shown, int row, int firstShown,
                     const CellBlock& block,
                     const std::function<bool(int row, int column)>& editable);

// The cells of a rectangle (rows first..last, shown columns firstShown..lastShown) as a
// block; a check box as "Y" or "N".
CellBlock copy_block(const RuleTable& table, const std::vector<int>& shown, int first, int last,
                     int firstShown, int lastShown);

} // namespace kestrion
