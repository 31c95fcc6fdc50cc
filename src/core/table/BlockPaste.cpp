/*
 * Plans pasting a text block into a RuleTable and copies a rectangle back out. plan_paste maps
 * each block column through `shown` to a table column and checks the block's size against the
 * table's edges. It then passes each editable cell through accept, which normalises the text or
 * names a refusal. The result is either a list of changed cells or one refusal with no writes.
 */
#include "table/BlockPaste.h"

#include "base/StringUtil.h"

#include <algorithm>
#include <cctype>

namespace kestrion {
namespace {

bool blank(const std::string& text) {
    return trim(text).empty();
}

bool same_letters(std::string_view a, std::string_view b) {
    // Compares byte by byte with case folded by std::tolower; the unsigned char cast keeps tolower
    // defined for bytes above 127.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::size_t utf8_length(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // Counts every byte except UTF-8 continuation bytes (10xxxxxx): "é" is the two bytes 0xC3
        // 0xA9 and counts as 1.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// The text a cell of `column` stores for `text`, or the reason it takes none.
std::optional<PasteRefusal::Why> accept(const Column& column, std::string& text) {
    switch (column.kind) {
    case ColumnKind::Choice:
        // A blank clears the cell, as a cell of a row not yet filled in is.
        if (blank(text)) {
            text.clear();
            return std::nullopt;
        }
        // A choice is not trimmed, so " On" does not match a choice "On". A match is stored as the
        // list spells it, so "on" becomes "On".
        for (const std::string& choice : column.choices)
            if (same_letters(choice, text)) {
                text = choice;
                return std::nullopt;
            }
        return PasteRefusal::Why::NotAChoice;
    case ColumnKind::CheckBox: {
        const std::string state(trim(text));
        if (!state.empty() && !same_letters(state, "Y") && !same_letters(state, "N"))
            return PasteRefusal::Why::NotACheck;
        // A fresh string moved in: g++ 12 optimising warns of an overlap (there is none) when
        // a literal is assigned over the text here.
        text = check_text(same_letters(state, "Y"));
        return std::nullopt;
    }
    // A text cell is kept as pasted, blanks included; a max_length of zero or less means no limit.
    case ColumnKind::Text:
        if (column.max_length > 0 &&
            utf8_length(text) > static_cast<std::size_t>(column.max_length))
            return PasteRefusal::Why::TooManyChars;
        return std::nullopt;
    case ColumnKind::ReadOnly:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace

PastePlan plan_paste(const RuleTable& table, const std::vector<int>& shown, int row, int firstShown,
                     const CellBlock& block, const std::function<bool(int, int)>& editable) {
    PastePlan plan;
    const auto refuse = [&](PasteRefusal refusal) {
        plan.writes.clear();
        plan.refusal = std::move(refusal);
        return plan;
    };
    const int columnRoom = static_cast<int>(shown.size()) - firstShown;
    const int rowRoom = table.row_count() - row;
    int wide = 0;
    for (const auto& line : block)
        wide = std::max(wide, static_cast<int>(line.size()));
    const int firstColumn = firstShown >= 0 && firstShown < static_cast<int>(shown.size())
                                ? shown[static_cast<std::size_t>(firstShown)]
                                : 0;
    if (wide == 0 || row < 0 || firstShown < 0 || rowRoom <= 0 || columnRoom <= 0)
        return refuse({.why = PasteRefusal::Why::Empty, .row = row, .column = firstColumn});
    // What lies beyond the table's edges may only be blank.
    int needed = 0;
    // Each line needs columns only up to its last non-blank cell. With 5 shown columns and
    // firstShown 3, the room is 2: a line "a", "", "" fits, but "a", "", "b" needs 3 and is
    // refused as TooWide.
    for (const auto& line : block)
        for (int c = static_cast<int>(line.size()) - 1; c >= 0; --c)
            if (!blank(line[static_cast<std::size_t>(c)])) {
                needed = std::max(needed, c + 1);
                break;
            }
    if (needed > columnRoom)
        return refuse({.why = PasteRefusal::Why::TooWide,
                       .row = row,
                       .column = firstColumn,
                       .needed = needed,
                       .room = columnRoom});
    int lines = static_cast<int>(block.size());
    // Only trailing blank lines are dropped, and only while the block is longer than the room; a
    // line with no cells counts as blank. For example, 3 rows of room and 5 lines whose last two
    // are blank leaves 3 lines.
    while (lines > rowRoom && std::all_of(block[static_cast<std::size_t>(lines - 1)].begin(),
                                          block[static_cast<std::size_t>(lines - 1)].end(), blank))
        --lines;
    if (lines > rowRoom)
        return refuse({.why = PasteRefusal::Why::TooLong,
                       .row = row,
                       .column = firstColumn,
                       .needed = lines,
                       .room = rowRoom});
    bool reached = false; // an editable cell lies under the block
    for (int l = 0; l < lines; ++l) {
        const auto& line = block[static_cast<std::size_t>(l)];
        // Cells past columnRoom were found blank above, so clipping them loses nothing. Blank
        // cells inside the room are still written: they empty a text or choice cell and set a
        // check box to its unchecked text.
        const int cells = std::min(static_cast<int>(line.size()), columnRoom);
        for (int c = 0; c < cells; ++c) {
            const int r = row + l;
            const int column = shown[static_cast<std::size_t>(firstShown + c)];
            const Column& kind = table.column(column);
            if (kind.kind == ColumnKind::ReadOnly || (editable && !editable(r, column))) continue;
            reached = true;
            std::string text = line[static_cast<std::size_t>(c)];
            // The refusal reports the text as pasted, not as accept may have rewritten it.
            if (const auto why = accept(kind, text))
                return refuse({.why = *why,
                               .row = r,
                               .column = column,
                               .text = line[static_cast<std::size_t>(c)],
                               .limit = kind.max_length});
            // Cells already holding the text are left out, so a plan without a refusal can still
            // have no writes.
            if (table.cell(r, column) != text) plan.writes.push_back({r, column, std::move(text)});
        }
    }
    if (!reached)
        return refuse(
            {.why = PasteRefusal::Why::NothingEditable, .row = row, .column = firstColumn});
    return plan;
}

CellBlock copy_block(const RuleTable& table, const std::vector<int>& shown, int first, int last,
                     int firstShown, int lastShown) {
    CellBlock block;
    first = std::max(first, 0);
    last = std::min(last, table.row_count() - 1);
    firstShown = std::max(firstShown, 0);
    lastShown = std::min(lastShown, static_cast<int>(shown.size()) - 1);
    for (int r = first; r <= last; ++r) {
        std::vector<std::string> line;
        for (int v = firstShown; v <= lastShown; ++v) {
            const int column = shown[static_cast<std::size_t>(v)];
            const std::string& text = table.cell(r, column);
            // Check boxes go through checked() and check_text(), so the copy holds the same Y/N
            // form that accept stores.
            line.push_back(table.column(column).kind == ColumnKind::CheckBox
                               ? check_text(checked(text))
                               : text);
        }
        block.push_back(std::move(line));
    }
    return block;
}

} // namespace kestrion
