#pragma once
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestrion {

// How a column's cells are edited and stored.
enum class ColumnKind {
    Text,     // free text
    Choice,   // one of a fixed list of texts
    CheckBox, // "Y" ticked, "N" (or nothing) not
    ReadOnly, // shown, never edited
};

// A check-box cell's text and back.
inline std::string check_text(bool on) {
    return on ? "Y" : "N";
}
inline bool checked(std::string_view cell) {
    return cell == "Y";
}

// One data column of a rule table: where its value lives in the project file, how it is
// edited, which numbered texts head it and explain it.
struct Column {
    std::string attribute; // attribute of the file's `row` element
    ColumnKind kind = ColumnKind::Text;
    int caption_text = 0;               // heading, by text number (0: the fixed caption below)
    int hint_text = 0;                  // hint over the heading, by text number (0: none)
    std::vector<std::string> choices{}; // the list of a Choice column
    bool hidden = false;                // kept and moved with its row, never shown
    std::string fixed_caption{};        // a heading that no language changes
    int max_length = 0;                 // characters a Text cell takes when typed (0: no limit)
};

// Cells of one copied row in column order, shared by every table of every dialog.
using RowClipboard = std::vector<std::string>;

// What one edit did to a table: every row it changed, as it was and as it became, in
// ascending row order. Applying `before` undoes the edit, applying `after` does it again.
struct RowChange {
    int row = 0;
    std::vector<std::string> before;
    std::vector<std::string> after;
};
using TableChange = std::vector<RowChange>;

// A grid of rules with a fixed number of rows: every row holds one text per data column,
// hidden columns included. Rows and columns count from 0 here; the windows show row r as
// number r + 1 beside the fixed header row.
class RuleTable {
public:
    RuleTable(std::vector<Column> columns, int rows);
    // The same over columns shared with other tables: the tables of one kind, made again for
    // every file read, then share one list of columns instead of each copying it.
    RuleTable(std::shared_ptr<const std::vector<Column>> columns, int rows);

    int row_count() const { return static_cast<int>(rows_.size()); }
    int column_count() const { return static_cast<int>(columns().size()); }
    // A table moved from has no columns (and no rows) left.
    const std::vector<Column>& columns() const { return columns_ ? *columns_ : no_columns(); }
    const Column& column(int c) const { return columns()[static_cast<size_t>(c)]; }

    // A cell outside the table reads as empty and ignores writes.
    const std::string& cell(int row, int column) const;
    void set_cell(int row, int column, std::string text);
    const std::vector<std::string>& row(int r) const {
        return r < made_ ? rows_[static_cast<size_t>(r)] : blank_;
    }
    void set_row(int r, std::vector<std::string> cells);
    // Adds a row at the end, its cells moved in (filled up to the column count): tables
    // built row by row from a model cost one allocation per row, not two.
    void append_row(std::vector<std::string> cells);
    void clear();

    // Rows from this one on are all empty (every cell ""): a walk looking for data in a large
    // table that holds a few rows stops here.
    int written_end() const { return std::min(written_, row_count()); }

    bool contains(int row, int column) const {
        return row >= 0 && row < row_count() && column >= 0 && column < column_count();
    }

    // Journal: from begin_journal() on, each row written keeps its first former content, and
    // end_journal() gives what changed since (rows written back to their text drop out). An
    // edit is thus recorded whatever rules it sets off, without the rules knowing of it.
    void begin_journal();
    TableChange end_journal();
    bool journaling() const { return journaling_; }
    // Puts every changed row back as it was before (`undo`) or as it became.
    void apply(const TableChange& change, bool undo);

private:
    static const std::vector<Column>& no_columns();
    void note(int row);
    void make_rows(int end);

    std::shared_ptr<const std::vector<Column>> columns_; // never changed, so shared by copies
    // Rows get their cells when first written: a table of 2000 rows read from a file of ten
    // costs one allocation, not 2000. Every row from made_ on reads as blank_.
    std::vector<std::vector<std::string>> rows_;
    std::vector<std::string> blank_; // one empty text per column
    int made_ = 0;                   // rows below this one have their cells
    int written_ = 0;                // rows below this one may hold text; all from it on are empty
    bool journaling_ = false;
    std::vector<char> noted_;                                      // per row: former text kept
    std::vector<std::pair<int, std::vector<std::string>>> former_; // row and its former text
};

} // namespace kestrion
