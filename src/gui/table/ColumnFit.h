#pragma once
#include <vector>

namespace kestrion::gui {

// What one grid column needs to show its heading and its cells.
struct ColumnNeed {
    int heading = 0; // the heading in full: a column is never narrower
    int cells = 0;   // the widest cell in full
    // Long free text (names, file names): the column takes the width the others leave,
    // and gives width back first, down to `least`, when the window is too narrow.
    bool long_text = false;
    int least = 0;     // narrowest width for a long-text column (never below its heading)
    int share = 1;     // its part of the spare width, against the other long-text columns
    bool kept = false; // its width was set by hand: it stays as it is
    int width = 0;     // the present width (the one kept)
};

// Widths for the columns within `available` pixels: every column as wide as its heading and
// widest cell, the room left over to the long-text columns by their shares, and when the room is
// short, the long-text columns narrowed towards their least width in proportion to what they can
// give. When even that does not fit, the widths add up to more than `available` (the grid scrolls
// sideways), no heading is cut, and a long text is cut only beyond a third of `available`.
std::vector<int> fitColumnWidths(const std::vector<ColumnNeed>& needs, int available);

} // namespace kestrion::gui
