/*
 * Holds a rule grid whose rows get their cells lazily. rows_ has row_count() entries from the
 * start, but only rows below made_ own their texts; later rows read as kEmpty or blank_. written_
 * marks how far down text may be, so clear() and written_end() can stop early. Every write goes
 * through set_cell or set_row. While a journal is open, each first calls note(), which keeps the
 * row's former content once. end_journal() then compares those kept rows with the rows as they are
 * now.
 */
#include "table/RuleTable.h"

#include <algorithm>
#include <utility>

namespace kestrion {

namespace {
// Returned by reference for cells that are outside the table or not made yet, so it lives for the
// whole program.
const std::string kEmpty;
}

RuleTable::RuleTable(std::vector<Column> columns, int rows)
    : RuleTable(std::make_shared<const std::vector<Column>>(std::move(columns)), rows) {}

RuleTable::RuleTable(std::shared_ptr<const std::vector<Column>> columns, int rows)
    : columns_(std::move(columns)), rows_(static_cast<size_t>(rows > 0 ? rows : 0)),
      blank_(columns_->size()) {}

const std::vector<Column>& RuleTable::no_columns() {
    static const std::vector<Column> none;
    return none;
}

// Rows are made strictly in order, so made_ stays a count of rows from the top that own their
// cells.
void RuleTable::make_rows(int end) {
    for (; made_ < end; ++made_)
        rows_[static_cast<size_t>(made_)].resize(blank_.size());
}

const std::string& RuleTable::cell(int row, int column) const {
    if (!contains(row, column) || row >= made_) return kEmpty;
    return rows_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

void RuleTable::set_cell(int row, int column, std::string text) {
    if (!contains(row, column)) return;
    if (journaling_) note(row);
    if (text.empty() && row >= made_) return; // the cell reads as empty already
    make_rows(row + 1);
    // written_ only grows. Writing "" never lowers it, so rows below it may still be empty.
    if (!text.empty()) written_ = std::max(written_, row + 1);
    rows_[static_cast<size_t>(row)][static_cast<size_t>(column)] = std::move(text);
}

void RuleTable::set_row(int r, std::vector<std::string> cells) {
    if (r < 0 || r >= row_count()) return;
    if (journaling_) note(r);
    make_rows(r + 1);
    // Short vectors are padded with empty texts and long ones cut, which keeps every made row at
    // the column count.
    cells.resize(blank_.size());
    rows_[static_cast<size_t>(r)] = std::move(cells);
    written_ = std::max(written_, r + 1);
}

void RuleTable::append_row(std::vector<std::string> cells) {
    make_rows(row_count());
    cells.resize(blank_.size());
    rows_.push_back(std::move(cells));
    // Every earlier row is made first, so made_ can equal the new row count.
    made_ = written_ = row_count();
}

void RuleTable::clear() {
    if (journaling_)
        for (int r = 0; r < written_; ++r)
            note(r);
    // Emptied in place, and only as far down as anything was written: a table of 2000 rows
    // read again and again (file after file) allocates nothing and passes over no empty row.
    for (int r = 0; r < written_; ++r)
        for (std::string& cell : rows_[static_cast<size_t>(r)])
            cell.clear();
    written_ = 0;
}

void RuleTable::note(int row) {
    const auto r = static_cast<std::size_t>(row);
    // noted_ is sized at begin_journal. Rows appended afterwards make it grow here.
    if (r >= noted_.size()) noted_.resize(rows_.size(), 0);
    if (noted_[r]) return;
    noted_[r] = 1;
    former_.emplace_back(row, this->row(row));
}

void RuleTable::begin_journal() {
    journaling_ = true;
    former_.clear();
    noted_.assign(rows_.size(), 0);
}

TableChange RuleTable::end_journal() {
    journaling_ = false;
    TableChange change;
    change.reserve(former_.size());
    for (auto& [row, before] : former_) {
        const auto& now = this->row(row);
        // A row written back to its former text compares equal and leaves no change behind.
        if (before != now) change.push_back({row, std::move(before), now});
    }
    former_.clear();
    noted_.clear();
    // former_ is kept in the order the rows were first written. Sorting gives the ascending order
    // that RowChange promises.
    std::sort(change.begin(), change.end(),
              [](const RowChange& a, const RowChange& b) { return a.row < b.row; });
    return change;
}

void RuleTable::apply(const TableChange& change, bool undo) {
    // Going through set_row means an undo done while a journal is open is itself recorded.
    for (const RowChange& c : change)
        set_row(c.row, undo ? c.before : c.after);
}

} // namespace kestrion
