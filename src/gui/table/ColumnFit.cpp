#include "gui/table/ColumnFit.h"

#include <algorithm>
#include <cstddef>

namespace kestrion::gui {

namespace {

// Shares `amount` among the columns in `share` by their weights, the last one taking what
// rounding leaves, so the total is exact.
void distribute(std::vector<int>& widths, const std::vector<std::size_t>& share,
                const std::vector<long long>& weights, int amount) {
    long long total = 0;
    for (long long w : weights)
        total += w;
    if (share.empty() || total <= 0) return;
    int given = 0;
    for (std::size_t i = 0; i < share.size(); ++i) {
        const int part =
            i + 1 == share.size()
                ? amount - given
                : static_cast<int>(static_cast<long long>(amount) * weights[i] / total);
        widths[share[i]] += part;
        given += part;
    }
}

} // namespace

std::vector<int> fitColumnWidths(const std::vector<ColumnNeed>& needs, int available) {
    std::vector<int> widths(needs.size());
    int used = 0;
    for (std::size_t c = 0; c < needs.size(); ++c) {
        const ColumnNeed& n = needs[c];
        widths[c] = n.kept ? n.width : std::max(n.heading, n.cells);
        used += widths[c];
    }

    std::vector<std::size_t> share;
    std::vector<long long> weights;
    if (used <= available) {
        // Room to spare: the long texts breathe; without any, the widest free column takes it,
        // so no grey strip stays beside the last column.
        for (std::size_t c = 0; c < needs.size(); ++c)
            if (needs[c].long_text && !needs[c].kept) {
                share.push_back(c);
                weights.push_back(std::max(needs[c].share, 1));
            }
        if (share.empty()) {
            std::size_t widest = needs.size();
            for (std::size_t c = 0; c < needs.size(); ++c)
                if (!needs[c].kept && (widest == needs.size() || widths[c] > widths[widest]))
                    widest = c;
            if (widest == needs.size()) return widths;
            share.push_back(widest);
            weights.push_back(1);
        }
        distribute(widths, share, weights, available - used);
        return widths;
    }

    // Too narrow: the long texts give width back, each at most down to its least width.
    // When even that leaves the grid wider than the window, it scrolls sideways anyway:
    // then a long text is cut only beyond a third of the window, so names stay whole.
    int canGive = 0;
    int atLeast = used;
    for (std::size_t c = 0; c < needs.size(); ++c) {
        const ColumnNeed& n = needs[c];
        if (n.long_text && !n.kept)
            atLeast -= std::max(widths[c] - std::max(n.least, n.heading), 0);
    }
    const int cap = atLeast > available ? available / 3 : 0;
    for (std::size_t c = 0; c < needs.size(); ++c) {
        const ColumnNeed& n = needs[c];
        const int least = std::max({n.least, n.heading, cap});
        if (n.long_text && !n.kept && widths[c] > least) {
            share.push_back(c);
            weights.push_back(widths[c] - least);
            canGive += widths[c] - least;
        }
    }
    distribute(widths, share, weights, -std::min(canGive, used - available));
    // Rounding may take a pixel or two too many from the last one.
    for (std::size_t c : share)
        widths[c] = std::max(widths[c], std::max({needs[c].least, needs[c].heading, cap}));
    return widths;
}

} // namespace kestrion::gui
