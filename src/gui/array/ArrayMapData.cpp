/*
 * Builds a per-bit look and a compact list of users on each bit, for each of the two areas. The
 * layout is flat: offsets[bit] to offsets[bit + 1] index into one users vector. The constructor
 * does all the work once, first from the model's users and then from the findings. look, users and
 * user_count are then bounds-checked reads that give empty values for bits outside an area, or for
 * a default-built object whose vectors are empty. bits_in_area clamps every run before any index
 * is taken, so a user or finding that reaches outside an area only covers the part inside.
 */
#include "gui/array/ArrayMapData.h"

#include <algorithm>

namespace kestrion::gui {

// Both ends are clamped to [0, Area_Bits] and the end never falls before the start. For example,
// first -3 with bits 5 gives [0, 2), and a run starting past the end gives [Area_Bits, Area_Bits).
// A bits of 0 or less gives the empty [from, from).
std::pair<int, int> bits_in_area(std::int64_t first, std::int64_t bits) {
    constexpr std::int64_t end = ArrayMapData::Area_Bits;
    const std::int64_t from = std::clamp<std::int64_t>(first, 0, end);
    const std::int64_t to = bits > 0 ? std::clamp<std::int64_t>(first + bits, 0, end) : from;
    return {static_cast<int>(from), static_cast<int>(std::max(from, to))};
}

ArrayMapData::ArrayMapData(const ArrayModel& model, const std::vector<ArrayFinding>& findings) {
    for (const ArrayArea which : {ArrayArea::Input, ArrayArea::Output}) {
        Area& a = areas_[which == ArrayArea::Input ? 0 : 1];
        // Reassigning clears any look from before, so each bit starts free, unhatched and
        // unframed.
        a.looks.assign(Area_Bits, {});
        // Counted first through the runs' edges, so that a project of thousands of users
        // costs one pass over their bits to fill, not a growing list per bit.
        std::vector<std::int64_t> edges(Area_Bits + 1, 0);
        for (const ArrayUser& u : model.users) {
            if (u.area != which) continue;
            const auto [from, to] = bits_in_area(u.first_bit, u.bits);
            // The edges form a difference array: +1 where a run starts and -1 one past its end, so
            // the running sum at a bit counts the runs covering it. Runs [2,5) and [4,6) give
            // counts 1, 1, 2, 1 for bits 2 to 5, and 0 from bit 6.
            ++edges[static_cast<std::size_t>(from)];
            --edges[static_cast<std::size_t>(to)];
        }
        a.offsets.assign(Area_Bits + 1, 0);
        a.counts.assign(Area_Bits, 0);
        std::int64_t running = 0;
        for (std::size_t bit = 0; bit < Area_Bits; ++bit) {
            running += edges[bit];
            a.counts[bit] = static_cast<std::uint32_t>(running);
            // The offsets are a prefix sum of the counts capped at Max_Listed_Users. A bit with
            // 100 users reserves 64 slots, while counts keeps 100.
            a.offsets[bit + 1] = a.offsets[bit] + std::min(a.counts[bit], Max_Listed_Users);
        }
        a.users.resize(a.offsets.back());
        // next[b] is the next free slot of bit b, starting at offsets[b].
        std::vector<std::uint32_t> next(a.offsets.begin(), a.offsets.end() - 1);
        // Users are visited in model order, so each bit lists the first users in that order, with
        // ascending indexes.
        for (std::size_t i = 0; i < model.users.size(); ++i) {
            const ArrayUser& u = model.users[i];
            if (u.area != which) continue;
            const auto [from, to] = bits_in_area(u.first_bit, u.bits);
            for (int bit = from; bit < to; ++bit) {
                const auto b = static_cast<std::size_t>(bit);
                // Once a bit's slots are full, later users still set its look but are not listed.
                if (next[b] < a.offsets[b + 1]) a.users[next[b]++] = static_cast<std::uint32_t>(i);
                BitLook& look = a.looks[b];
                // An object only sets the hatch. A non-object sets the channel only while none is
                // set, so the first such user in model order decides the colour, clamped to 1..8.
                if (u.is_object())
                    look.object = true;
                else if (look.channel == 0)
                    look.channel = static_cast<std::uint8_t>(std::clamp(u.channel, 1, 8));
            }
        }
    }
    // Findings are laid over both finished areas. Any finding frames its bits and an overlap also
    // makes them red. A later finding never clears a flag set by an earlier one.
    for (const ArrayFinding& f : findings) {
        Area& a = areas_[f.area == ArrayArea::Input ? 0 : 1];
        const auto [from, to] = bits_in_area(f.first_bit, f.bits);
        for (int bit = from; bit < to; ++bit) {
            BitLook& look = a.looks[static_cast<std::size_t>(bit)];
            look.finding = true;
            look.overlap = look.overlap || f.kind == ArrayFindingKind::Overlap;
        }
    }
}

BitLook ArrayMapData::look(ArrayArea which, int bit) const {
    const Area& a = area(which);
    if (bit < 0 || bit >= Area_Bits || a.looks.empty()) return {};
    return a.looks[static_cast<std::size_t>(bit)];
}

// The span views storage owned by this object, so it holds only while this ArrayMapData lives
// unchanged.
std::span<const std::uint32_t> ArrayMapData::users(ArrayArea which, int bit) const {
    const Area& a = area(which);
    if (bit < 0 || bit >= Area_Bits || a.offsets.empty()) return {};
    const auto b = static_cast<std::size_t>(bit);
    return std::span<const std::uint32_t>(a.users).subspan(a.offsets[b],
                                                           a.offsets[b + 1] - a.offsets[b]);
}

std::uint32_t ArrayMapData::user_count(ArrayArea which, int bit) const {
    const Area& a = area(which);
    if (bit < 0 || bit >= Area_Bits || a.counts.empty()) return 0;
    return a.counts[static_cast<std::size_t>(bit)];
}

} // namespace kestrion::gui
