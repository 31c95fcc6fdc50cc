#include "table/RowOperations.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

// A four-row table shaped like the distribution table: an enable box, then texts, the
// last one hidden.
RuleTable small_table() {
    RuleTable t({{.attribute = "Enable", .kind = ColumnKind::CheckBox},
                 {.attribute = "IP_Address"},
                 {.attribute = "Mnemonic"},
                 {.attribute = "Secret", .hidden = true}},
                4);
    t.set_row(0, {"Y", "10.0.0.1", "a", "h1"});
    t.set_row(1, {"N", "10.0.0.2", "b", "h2"});
    t.set_row(2, {"Y", "10.0.0.3", "c", "h3"});
    return t;
}

std::vector<std::vector<std::string>> rows(const RuleTable& t) {
    std::vector<std::vector<std::string>> out;
    for (int r = 0; r < t.row_count(); ++r)
        out.push_back(t.row(r));
    return out;
}

using Rows = std::vector<std::vector<std::string>>;
const std::vector<std::string> kEmptyRow(4);

} // namespace

TEST(RowOperations, DeleteAndInsertKeepTheNumberOfRows) {
    struct Case {
        const char* what;
        void (*operation)(RuleTable&);
        Rows expected;
    };
    const Case cases[] = {
        {"delete the first of three rules",
         [](RuleTable& t) { Delete_Grid_Row(t, 0); },
         {{"N", "10.0.0.2", "b", "h2"}, {"Y", "10.0.0.3", "c", "h3"}, kEmptyRow, kEmptyRow}},
        {"delete the last row only empties it",
         [](RuleTable& t) { Delete_Grid_Row(t, 3); },
         {{"Y", "10.0.0.1", "a", "h1"},
          {"N", "10.0.0.2", "b", "h2"},
          {"Y", "10.0.0.3", "c", "h3"},
          kEmptyRow}},
        {"insert moves rules down, hidden cells too",
         [](RuleTable& t) { Insert_Grid_Row(t, 1, false); },
         {{"Y", "10.0.0.1", "a", "h1"},
          kEmptyRow,
          {"N", "10.0.0.2", "b", "h2"},
          {"Y", "10.0.0.3", "c", "h3"}}},
        {"insert with the enable flag ticks the new row",
         [](RuleTable& t) { Insert_Grid_Row(t, 0, true); },
         {{"Y", "", "", ""},
          {"Y", "10.0.0.1", "a", "h1"},
          {"N", "10.0.0.2", "b", "h2"},
          {"Y", "10.0.0.3", "c", "h3"}}},
        {"insert into a full table loses the last rule",
         [](RuleTable& t) {
             t.set_row(3, {"N", "last", "", ""});
             Insert_Grid_Row(t, 2, false);
         },
         {{"Y", "10.0.0.1", "a", "h1"},
          {"N", "10.0.0.2", "b", "h2"},
          kEmptyRow,
          {"Y", "10.0.0.3", "c", "h3"}}},
        {"insert at the last row only empties it",
         [](RuleTable& t) {
             t.set_row(3, {"N", "last", "", ""});
             Insert_Grid_Row(t, 3, false);
         },
         {{"Y", "10.0.0.1", "a", "h1"},
          {"N", "10.0.0.2", "b", "h2"},
          {"Y", "10.0.0.3", "c", "h3"},
          kEmptyRow}},
        {"rows outside the table change nothing",
         [](RuleTable& t) {
             Delete_Grid_Row(t, 4);
             Insert_Grid_Row(t, -1, true);
         },
         {{"Y", "10.0.0.1", "a", "h1"},
          {"N", "10.0.0.2", "b", "h2"},
          {"Y", "10.0.0.3", "c", "h3"},
          kEmptyRow}},
    };
    for (const auto& c : cases) {
        RuleTable t = small_table();
        c.operation(t);
        EXPECT_EQ(rows(t), c.expected) << c.what;
    }
}

TEST(RowOperations, PasteChecksInTheirOrder) {
    RuleTable t = small_table();
    RowClipboard copy;
    Copy_Grid_Row(t, 1, copy);
    EXPECT_EQ(copy, (RowClipboard{"N", "10.0.0.2", "b", "h2"}));

    // A copy from an earlier showing does not count: the table's flag decides.
    EXPECT_EQ(Check_Paste(t, 3, copy, false), PasteCheck::NothingCopied);
    EXPECT_EQ(Check_Paste(t, 3, RowClipboard{"Y", "x"}, true), PasteCheck::ColumnsDiffer);
    EXPECT_EQ(Check_Paste(t, 0, copy, true), PasteCheck::OverwritesInUse);
    EXPECT_EQ(Check_Paste(t, 3, copy, true), PasteCheck::Ready);

    // A row holding only a box state and blanks is free.
    t.set_row(3, {"Y", "   ", "", " "});
    EXPECT_FALSE(Row_In_Use(t, 3));
    EXPECT_EQ(Check_Paste(t, 3, copy, true), PasteCheck::Ready);
    Paste_Grid_Row(t, 3, copy);
    EXPECT_EQ(t.row(3), copy);
    // Hidden columns count for the in-use rule.
    t.set_row(3, {"", "", "", "kept"});
    EXPECT_TRUE(Row_In_Use(t, 3));
}

TEST(RowOperations, FirstGapIsAnEmptyKeyBeforeRowsInUse) {
    struct Case {
        const char* what;
        Rows rows; // over the four rows of the small table; missing rows stay as they are
        std::optional<int> gap;
    };
    const Case cases[] = {
        {"three rules, then an unused row", {}, std::nullopt},
        {"every row a rule", {{}, {}, {}, {"Y", "10.0.0.4", "", ""}}, std::nullopt},
        {"a row inserted at the top", {{"Y", "", "", ""}}, 0},
        {"an empty key in the middle", {{}, {"N", " ", "", ""}}, 1},
        {"the empty row itself holds text", {{}, {}, {}, {"Y", "", "note", ""}}, 3},
        {"a hidden column counts", {{}, {}, {"Y", "", "", "h3"}}, 2},
        {"box states and blanks are no data", {{}, {}, {}, {"N", "", "  ", ""}}, std::nullopt},
        {"a gap before a gap names the first",
         {{}, {"Y", "", "", ""}, {"Y", "", "", ""}, {"Y", "10.0.0.4", "", ""}},
         1},
    };
    for (const Case& c : cases) {
        RuleTable t = small_table();
        for (size_t r = 0; r < c.rows.size(); ++r)
            if (!c.rows[r].empty()) t.set_row(static_cast<int>(r), c.rows[r]);
        EXPECT_EQ(first_gap(t, 1), c.gap) << c.what;
    }
    EXPECT_EQ(first_gap(RuleTable({{.attribute = "Key"}}, 0), 0), std::nullopt);
}

// A large table gets the cells of its rows as they are written, and the gap check walks it
// only as far as anything was written: a row filled late in a 2000-row table, by any of the
// ways a table is written, is still found, and so is a row an undo restores after the
// table was emptied.
TEST(RowOperations, FirstGapSeesDataWrittenAnyWayIntoALargeTable) {
    struct Case {
        const char* what;
        void (*write)(RuleTable&);
    };
    const Case cases[] = {
        {"a cell of the last row", [](RuleTable& t) { t.set_cell(1999, 2, "x"); }},
        {"the last row at once",
         [](RuleTable& t) {
             t.set_row(1999, {"", "", "x", ""});
         }},
        {"a row pushed down by an insert",
         [](RuleTable& t) {
             t.set_row(1500, {"", "", "x", ""});
             Insert_Grid_Row(t, 1000, false);
         }},
        {"a row pasted",
         [](RuleTable& t) {
             Paste_Grid_Row(t, 1800, {"", "", "", "h"});
         }},
        {"an emptied table undone",
         [](RuleTable& t) {
             t.set_row(1999, {"", "", "x", ""});
             t.begin_journal();
             t.clear();
             t.apply(t.end_journal(), true);
         }},
    };
    for (const Case& c : cases) {
        RuleTable t({{.attribute = "Enable", .kind = ColumnKind::CheckBox},
                     {.attribute = "Key"},
                     {.attribute = "Mnemonic"},
                     {.attribute = "Secret", .hidden = true}},
                    2000);
        t.set_row(0, {"Y", "k", "", ""});
        c.write(t);
        EXPECT_EQ(first_gap(t, 1), 1) << c.what;
        // A row never written reads as a row of empty cells, one per column.
        EXPECT_EQ(t.row(1990), kEmptyRow) << c.what;
        EXPECT_EQ(t.cell(1990, 2), "") << c.what;
    }
}

TEST(RowOperations, EnterJumpsRightThenToTheNextRowAndWraps) {
    EXPECT_EQ(Grid_Enter_Jump({0, 0}, 10, 5), (Cell{0, 1}));
    EXPECT_EQ(Grid_Enter_Jump({3, 4}, 10, 5), (Cell{4, 0}));
    EXPECT_EQ(Grid_Enter_Jump({9, 4}, 10, 5), (Cell{0, 0}));
    EXPECT_EQ(Grid_Enter_Jump({9, 0}, 10, 1), (Cell{0, 0}));
}

} // namespace kestrion
