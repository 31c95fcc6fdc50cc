#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace kestrion {

// A block of cells as spreadsheets put it on the clipboard: one line per row, cells apart
// by tabs. Lines may differ in their number of cells.
using CellBlock = std::vector<std::vector<std::string>>;

// Reads tab-separated text. Lines end with "\n", "\r\n" or "\r"; the line break after the
// last line is no row of its own. A cell that starts with a double quote is quoted: it runs
// to the next lone quote, "" inside stands for one quote, and tabs and line breaks inside
// belong to the cell (how spreadsheets write a cell holding them). Text that is not quoted
// this way stays as it is, quotes included.
CellBlock read_tab_text(std::string_view text);

// Writes a block as tab-separated text, each line ended with "\n"; a cell holding a tab,
// a line break or a leading quote is quoted, so read_tab_text gives the block back.
std::string tab_text(const CellBlock& block);

} // namespace kestrion
