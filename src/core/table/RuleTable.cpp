#include "table/RuleTable.h"

#include <utility>

namespace kestrion {

namespace {
const std::string kEmpty;
}

RuleTable::RuleTable(std::vector<Column> columns, int rows)
    : columns_(std::move(columns)),
      rows_(static_cast<size_t>(rows > 0 ? rows : 0), std::vector<std::string>(columns_.size())) {}

const std::string& RuleTable::cell(int row, int column) const {
    if (!contains(row, column)) return kEmpty;
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void RuleTable::set_cell(int row, int column, std::string text) {
    if (contains(row, column))
        rows_[static_cast<size_t>(row)][static_cast<size_t>(column)] = std::move(text);
}

void RuleTable::set_row(int r, std::vector<std::string> cells) {
    if (r < 0 || r >= row_count()) return;
    cells.resize(columns_.size());
    rows_[static_cast<size_t>(r)] = std::move(cells);
}

void RuleTable::append_row(std::vector<std::string> cells) {
    cells.resize(columns_.size());
    rows_.push_back(std::move(cells));
}

void RuleTable::clear() {
    for (auto& row : rows_)
        row.assign(columns_.size(), std::string());
}

} // namespace kestrion
