#pragma once
#include "table/RuleTable.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrion {

// The first of `items` (grid rows' item places) that is `item`; -1 when none is.
int grid_row_of(const std::vector<int>& items, int item);

// A column of an item grid: how it is edited and its heading by text number.
inline Column item_column(ColumnKind kind, int caption) {
    Column c;
    c.kind = kind;
    c.caption_text = caption;
    return c;
}

// The cells a channel editor grid shows for one of the channel's item lists, with what
// each grid row stands for. The cells are texts as the grid shows them ("Y"/"N" for check
// boxes); the channel's items stay what counts, and every edit of a cell goes into them.
struct ItemTable {
    RuleTable table;
    // Per grid row: the place of its item in the channel's list, -1 when the row has none
    // (the empty row of a channel without items, or a row the channel holds no item for).
    std::vector<int> items;
    // Per grid row: 0 for the first colour pair, 1 for the second. Every row of one
    // variable shares a pair and consecutive variables alternate (parameter table only;
    // the other tables leave it all 0).
    std::vector<std::uint8_t> shade;

    explicit ItemTable(std::vector<Column> columns) : table(std::move(columns), 0) {}

    int row_count() const { return table.row_count(); }
    // The first grid row that shows item `item`; -1 when none does.
    int grid_row(int item) const { return grid_row_of(items, item); }
    // Adds a grid row for `item` (-1: none).
    void add(std::vector<std::string> cells, int item, std::uint8_t pair = 0);
};

// Outcome of an edit of a grid cell applied to the channel.
enum class ItemEdit {
    Stored,  // the channel holds the cell's text now
    Ignored, // the row stands for no item, or the column is not one that is edited
    Refused, // the item keeps its value; the cell must show it again
};

} // namespace kestrion
