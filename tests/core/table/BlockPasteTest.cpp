#include "table/BlockPaste.h"
#include "table/RowOperations.h"
#include "table/TabText.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

using Rows = std::vector<std::vector<std::string>>;

Rows rows(const RuleTable& t) {
    Rows out;
    for (int r = 0; r < t.row_count(); ++r)
        out.push_back(t.row(r));
    return out;
}

// Four rows: a check box, a fixed list, a hidden column, a text of at most 4 characters and a
// read-only column. The user sees the columns 0, 1, 3, 4.
RuleTable grid() {
    RuleTable t({{.attribute = "Enable", .kind = ColumnKind::CheckBox},
                 {.attribute = "Type", .kind = ColumnKind::Choice, .choices = {"AI", "BI"}},
                 {.attribute = "Secret", .hidden = true},
                 {.attribute = "Name", .max_length = 4},
                 {.attribute = "Fixed", .kind = ColumnKind::ReadOnly}},
                4);
    t.set_row(0, {"Y", "AI", "h", "one", "r0"});
    t.set_row(1, {"N", "BI", "h", "two", "r1"});
    return t;
}
const std::vector<int> kShown = {0, 1, 3, 4};

} // namespace

TEST(TabText, ReadsWhatSpreadsheetsWriteAndWritesItBack) {
    struct Case {
        const char* text;
        CellBlock block;
    };
    const Case cases[] = {
        {"", {}},
        {"a\tb\nc\td\n", {{"a", "b"}, {"c", "d"}}}, // the last break ends a row
        {"a\tb\r\nc\r\n", {{"a", "b"}, {"c"}}},     // Windows line ends, ragged
        {"a\t\n\tb", {{"a", ""}, {"", "b"}}},       // empty cells, no final break
        {"a\t", {{"a", ""}}},                       // a tab at the end opens a cell
        {"\n\n", {{""}, {""}}},                     // empty lines are rows
        {"\"x\ty\"\tz\n", {{"x\ty", "z"}}},         // a quoted tab stays in the cell
        {"\"two\nlines\"\t\"say \"\"hi\"\"\"", {{"two\nlines", "say \"hi\""}}},
        {"5\" pipe\t\"open", {{"5\" pipe", "\"open"}}}, // quotes that quote nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read_tab_text(c.text), c.block);
        if (!c.block.empty()) {
            EXPECT_EQ(read_tab_text(tab_text(c.block)), c.block);
        }
    }
}

// Every case pastes at (row, first shown column) of the grid above; `expected` is the
// table afterwards, and a refused paste leaves it as it was.
TEST(BlockPaste, FillsRightAndDownOrRefusesWhole) {
    using Why = PasteRefusal::Why;
    struct Case {
        const char* what;
        int row;
        int shown;
        const char* text;
        std::optional<Why> refused;
        Rows expected;
        int refusedRow = 0;
        int refusedColumn = 0;
    };
    const Rows before = rows(grid());
    const Case cases[] = {
        {"two full rows over one in use and one empty",
         1,
         0,
         "y\tbi\tx\tr\nN\tAI\tfour\tq\n",
         std::nullopt,
         {before[0],
          {"Y", "BI", "h", "x", "r1"},
          {"N", "AI", "", "four", ""},
          {"", "", "", "", ""}}},
        {"ragged: a short line leaves the cells right of it",
         0,
         1,
         "BI\tab\nAI\n",
         std::nullopt,
         {{"Y", "BI", "h", "ab", "r0"}, {"N", "AI", "h", "two", "r1"}, before[2], before[3]}},
        {"blank cells beyond the last column are dropped",
         3,
         2,
         "zz\t\t \t\n",
         std::nullopt,
         {before[0], before[1], before[2], {"", "", "", "zz", ""}}},
        {"a blank empties a list cell",
         1,
         1,
         " \n",
         std::nullopt,
         {before[0], {"N", "", "h", "two", "r1"}, before[2], before[3]}},
        {"too wide", 0, 2, "a\tb\tc\n", Why::TooWide, before, 0, 3},
        {"blank lines below the last row are dropped",
         3,
         0,
         "Y\n\n\t\n",
         std::nullopt,
         {before[0], before[1], before[2], {"Y", "", "", "", ""}}},
        {"too long", 2, 0, "Y\nY\nY\n", Why::TooLong, before, 2, 0},
        {"not in the list", 0, 0, "Y\tBI\nN\tCI\n", Why::NotAChoice, before, 1, 1},
        {"not a check-box state", 0, 0, "x\n", Why::NotACheck, before, 0, 0},
        {"too many characters", 0, 2, "fives\n", Why::TooManyChars, before, 0, 3},
        {"only the read-only column", 0, 3, "a\nb\n", Why::NothingEditable, before, 0, 4},
        {"nothing", 0, 0, "", Why::Empty, before, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RuleTable t = grid();
        const PastePlan plan = plan_paste(t, kShown, c.row, c.shown, read_tab_text(c.text), {});
        ASSERT_EQ(plan.refusal.has_value(), c.refused.has_value());
        if (plan.refusal) {
            EXPECT_EQ(plan.refusal->why, *c.refused);
            EXPECT_EQ(plan.refusal->row, c.refusedRow);
            EXPECT_EQ(plan.refusal->column, c.refusedColumn);
            EXPECT_TRUE(plan.writes.empty());
        }
        for (const CellWrite& w : plan.writes)
            t.set_cell(w.row, w.column, w.text);
        EXPECT_EQ(rows(t), c.expected);
    }
    // The sizes a refusal names.
    const PastePlan wide = plan_paste(grid(), kShown, 0, 2, read_tab_text("a\tb\tc"), {});
    EXPECT_EQ(wide.refusal->needed, 3);
    EXPECT_EQ(wide.refusal->room, 2);
    const PastePlan tall = plan_paste(grid(), kShown, 2, 0, read_tab_text("Y\nY\nY"), {});
    EXPECT_EQ(tall.refusal->needed, 3);
    EXPECT_EQ(tall.refusal->room, 2);
    // A cell the window locks keeps its text; the rest of the line goes on.
    const PastePlan locked = plan_paste(grid(), kShown, 0, 0, read_tab_text("N\tBI"),
                                        [](int, int column) { return column != 0; });
    ASSERT_FALSE(locked.refusal);
    ASSERT_EQ(locked.writes.size(), 1u);
    EXPECT_EQ(locked.writes[0].text, "BI");
}

TEST(BlockPaste, CopyGivesTheShownCellsAndPastesBackUnchanged) {
    RuleTable t = grid();
    const CellBlock block = copy_block(t, kShown, 0, 1, 0, 3);
    EXPECT_EQ(block, (CellBlock{{"Y", "AI", "one", "r0"}, {"N", "BI", "two", "r1"}}));
    const PastePlan plan = plan_paste(t, kShown, 2, 0, block, {});
    for (const CellWrite& w : plan.writes)
        t.set_cell(w.row, w.column, w.text);
    // The hidden and read-only cells of the target rows stay as they were.
    EXPECT_EQ(t.row(2), (std::vector<std::string>{"Y", "AI", "", "one", ""}));
}

// Each step runs under the journal; undoing the steps from the last to the first gives
// back each table before it, and redoing them gives each table after it.
TEST(TableJournal, RecordsWhatEachStepChangedWhateverWroteIt) {
    struct Step {
        const char* what;
        void (*change)(RuleTable&);
        std::size_t rowsChanged;
    };
    const Step steps[] = {
        {"a cell", [](RuleTable& t) { t.set_cell(0, 3, "uno"); }, 1},
        {"insert", [](RuleTable& t) { Insert_Grid_Row(t, 0, true); }, 3},
        {"delete", [](RuleTable& t) { Delete_Grid_Row(t, 1); }, 2},
        {"paste row", [](RuleTable& t) { Paste_Grid_Row(t, 3, t.row(0)); }, 1},
        {"written back as it was",
         [](RuleTable& t) { t.set_cell(0, 1, "BI"), t.set_cell(0, 1, ""); }, 0},
        {"cleared", [](RuleTable& t) { t.clear(); }, 3},
    };
    RuleTable t = grid();
    std::vector<Rows> states{rows(t)};
    std::vector<TableChange> changes;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        t.begin_journal();
        s.change(t);
        changes.push_back(t.end_journal());
        EXPECT_EQ(changes.back().size(), s.rowsChanged);
        states.push_back(rows(t));
    }
    for (std::size_t k = changes.size(); k-- > 0;) {
        t.apply(changes[k], true);
        EXPECT_EQ(rows(t), states[k]) << steps[k].what;
    }
    for (std::size_t k = 0; k < changes.size(); ++k) {
        t.apply(changes[k], false);
        EXPECT_EQ(rows(t), states[k + 1]) << steps[k].what;
    }
}

} // namespace kestrion
