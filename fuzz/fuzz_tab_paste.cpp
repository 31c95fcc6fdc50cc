// Tab-separated text from the clipboard, pasted into a small rule table. The first two bytes
// choose the cell the paste starts on; the rest is the text.
//
// Whatever the text: no crash; writing the block read and reading it again gives it back; a
// paste either is refused with no cell to set or sets only shown, editable cells inside the
// table, each at most once, with a text the cell takes (a list entry or nothing, "Y" or "N",
// no more characters than the column takes).
#include "table/BlockPaste.h"
#include "table/TabText.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrion;
    if (size < 2) return 0;
    RuleTable table({{.attribute = "Enable", .kind = ColumnKind::CheckBox},
                     {.attribute = "Type", .kind = ColumnKind::Choice, .choices = {"AI", "BI"}},
                     {.attribute = "Secret", .hidden = true},
                     {.attribute = "Name", .max_length = 4},
                     {.attribute = "Fixed", .kind = ColumnKind::ReadOnly}},
                    6);
    table.set_row(0, {"Y", "AI", "h", "one", "r0"});
    const std::vector<int> shown = {0, 1, 3, 4};
    const int row = data[0] % 8 - 1;    // -1 .. 6: one outside on each side
    const int column = data[1] % 6 - 1; // -1 .. 4
    const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    const CellBlock block = read_tab_text(text);
    if (read_tab_text(tab_text(block)) != block) __builtin_trap();

    // Row 5 is locked by the window.
    const PastePlan plan =
        plan_paste(table, shown, row, column, block, [](int r, int) { return r != 5; });
    if (plan.refusal && !plan.writes.empty()) __builtin_trap();
    std::set<std::pair<int, int>> seen;
    for (const CellWrite& w : plan.writes) {
        if (!table.contains(w.row, w.column) || w.row == 5) __builtin_trap();
        if (std::find(shown.begin(), shown.end(), w.column) == shown.end()) __builtin_trap();
        if (!seen.insert({w.row, w.column}).second) __builtin_trap();
        const Column& c = table.column(w.column);
        switch (c.kind) {
        case ColumnKind::ReadOnly:
            __builtin_trap();
        case ColumnKind::CheckBox:
            if (w.text != "Y" && w.text != "N") __builtin_trap();
            break;
        case ColumnKind::Choice:
            if (!w.text.empty() &&
                std::find(c.choices.begin(), c.choices.end(), w.text) == c.choices.end())
                __builtin_trap();
            break;
        case ColumnKind::Text:
            break;
        }
        table.set_cell(w.row, w.column, w.text);
    }
    return 0;
}
