#include "table/TabText.h"

namespace kestrion {

CellBlock read_tab_text(std::string_view text) {
    CellBlock block;
    if (text.empty()) return block;
    std::vector<std::string> line;
    std::string cell;
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool lineOpen = false; // something of the current line was read
    while (i < n) {
        // A cell opening with a quote is quoted when its closing quote is followed by the
        // end of the cell; otherwise the quote is plain text.
        if (text[i] == '"') {
            std::string quoted;
            std::size_t j = i + 1;
            bool closed = false;
            while (j < n) {
                if (text[j] == '"') {
                    if (j + 1 < n && text[j + 1] == '"') {
                        quoted += '"';
                        j += 2;
                        continue;
                    }
                    closed = true;
                    ++j;
                    break;
                }
                quoted += text[j++];
            }
            if (closed && (j == n || text[j] == '\t' || text[j] == '\n' || text[j] == '\r')) {
                cell = std::move(quoted);
                i = j;
                lineOpen = true;
            }
        }
        // Plain text up to the end of the cell.
        while (i < n && text[i] != '\t' && text[i] != '\n' && text[i] != '\r')
            cell += text[i++];
        lineOpen = true;
        line.push_back(std::move(cell));
        cell.clear();
        if (i == n) break;
        const char end = text[i++];
        if (end == '\t') {
            if (i == n) line.emplace_back(); // a tab at the very end opens an empty cell
            continue;
        }
        if (end == '\r' && i < n && text[i] == '\n') ++i;
        block.push_back(std::move(line));
        line.clear();
        lineOpen = false;
    }
    if (lineOpen) block.push_back(std::move(line));
    return block;
}

std::string tab_text(const CellBlock& block) {
    std::string out;
    for (const auto& line : block) {
        for (std::size_t c = 0; c < line.size(); ++c) {
            if (c) out += '\t';
            const std::string& cell = line[c];
            const bool quote = cell.find_first_of("\t\r\n") != std::string::npos ||
                               (!cell.empty() && cell.front() == '"');
            if (!quote) {
                out += cell;
                continue;
            }
            out += '"';
            for (const char ch : cell) {
                if (ch == '"') out += '"';
                out += ch;
            }
            out += '"';
        }
        out += '\n';
    }
    return out;
}

} // namespace kestrion
