/*
 * Keeps the three per-row vectors in step: add appends cells, item and shade together.
 */
#include "iolink/ItemTable.h"

#include <algorithm>

namespace kestrion {

int grid_row_of(const std::vector<int>& items, int item) {
    // -1 marks a row without an item and never matches.
    if (item < 0) return -1;
    const auto found = std::find(items.begin(), items.end(), item);
    return found == items.end() ? -1 : static_cast<int>(found - items.begin());
}

void ItemTable::add(std::vector<std::string> cells, int item, std::uint8_t pair) {
    table.append_row(std::move(cells));
    items.push_back(item);
    shade.push_back(pair);
}

} // namespace kestrion
