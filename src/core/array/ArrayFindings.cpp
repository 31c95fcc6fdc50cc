#include "array/ArrayFindings.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <tuple>
#include <utility>

namespace kestrion {
namespace {

constexpr std::int64_t kAreaBits = 8 * Array_Area_Bytes;
constexpr std::size_t kSweptKinds = 4; // overlap, unfed, unused, width

std::int64_t end_bit(const ArrayUser& u) {
    return u.first_bit + u.bits;
}

// Walks one area from boundary to boundary, keeping the users over the current stretch of
// bits, and extends or starts a finding of each kind for it.
class AreaSweep {
public:
    // `out` gets the findings of each swept kind, each kind's in order of their first bits.
    AreaSweep(const ArrayModel& model, ArrayArea area,
              std::array<std::vector<ArrayFinding>, kSweptKinds>& out)
        : model_(model), area_(area), out_(out) {}

    void run() {
        // (bit, starts, user) packed into one number that sorts the same way: ends before
        // starts at the same bit, each part by user. Bits are clamped to the area.
        const auto edge = [](std::int64_t bit, bool starts, std::size_t user) {
            return (static_cast<std::uint64_t>(bit) << 33) | (std::uint64_t{starts} << 32) |
                   static_cast<std::uint64_t>(user);
        };
        std::vector<std::uint64_t> unsorted;
        unsorted.reserve(2 * model_.users.size());
        for (std::size_t i = 0; i < model_.users.size(); ++i) {
            const ArrayUser& u = model_.users[i];
            if (u.area != area_ || u.bits <= 0) continue;
            // Bits past the array are no bits of it: a place there is only beyond.
            const std::int64_t first = std::clamp<std::int64_t>(u.first_bit, 0, kAreaBits);
            const std::int64_t end = std::clamp<std::int64_t>(end_bit(u), 0, kAreaBits);
            if (first >= end) continue;
            unsorted.push_back(edge(first, true, i));
            unsorted.push_back(edge(end, false, i));
        }
        // Sorted by (bit, starts, user). Many edges are sorted in one counting pass over the
        // slots of the area (the users come in model order, so each (bit, starts) keeps them
        // sorted); a few are sorted directly rather than walking 23,000 slots for them.
        std::vector<std::uint64_t> edges;
        const std::size_t slots = 2 * static_cast<std::size_t>(kAreaBits + 1) + 1;
        if (unsorted.size() * 16 < slots) {
            edges = std::move(unsorted);
            std::sort(edges.begin(), edges.end());
        } else {
            const auto slot = [](std::uint64_t e) { return static_cast<std::size_t>(e >> 32); };
            std::vector<std::uint32_t> firstOf(slots, 0);
            for (const std::uint64_t e : unsorted)
                ++firstOf[slot(e) + 1];
            for (std::size_t k = 1; k < firstOf.size(); ++k)
                firstOf[k] += firstOf[k - 1];
            edges.resize(unsorted.size());
            for (const std::uint64_t e : unsorted)
                edges[firstOf[slot(e)]++] = e;
        }
        const auto bit_of = [](std::uint64_t e) { return static_cast<std::int64_t>(e >> 33); };
        // The users over the current stretch, in model order. All changes at one bit are
        // applied together, so that many users starting at one bit (a file with thousands of
        // events on one byte) cost one pass, not one shift of the list each.
        std::vector<std::size_t> active, next, ending, starting;
        for (std::size_t e = 0; e < edges.size();) {
            const std::int64_t bit = bit_of(edges[e]);
            ending.clear();
            starting.clear();
            // Sorted: at one bit the ends come first, each part by user.
            for (; e < edges.size() && bit_of(edges[e]) == bit; ++e)
                ((edges[e] >> 32) & 1 ? starting : ending)
                    .push_back(static_cast<std::size_t>(edges[e] & 0xFFFFFFFFU));
            next.clear();
            std::set_difference(active.begin(), active.end(), ending.begin(), ending.end(),
                                std::back_inserter(next));
            active.clear();
            std::merge(next.begin(), next.end(), starting.begin(), starting.end(),
                       std::back_inserter(active));
            if (e < edges.size() && !active.empty()) stretch(bit, bit_of(edges[e]), active);
        }
        close_all();
    }

private:
    void stretch(std::int64_t from, std::int64_t to, const std::vector<std::size_t>& active) {
        writers_.clear();
        readers_.clear();
        objects_.clear();
        places_.clear();
        for (const std::size_t i : active) {
            const ArrayUser& u = model_.users[i];
            (u.writes ? writers_ : readers_).push_back(i);
            (u.is_object() ? objects_ : places_).push_back(i);
        }
        static const std::vector<std::size_t> none;
        extend(0, from, to, writers_.size() >= 2 ? writers_ : none);
        // On the input side the readers are the read objects, on the output side the writers
        // are the write objects.
        extend(1, from, to, area_ == ArrayArea::Input && writers_.empty() ? readers_ : none);
        extend(2, from, to, area_ == ArrayArea::Output && readers_.empty() ? writers_ : none);
        part_covered();
        extend(3, from, to, width_);
    }

    // Into width_: the objects and places over this stretch that belong to a pair where the
    // object does not cover the whole place.
    void part_covered() {
        width_.clear();
        if (objects_.empty() || places_.empty()) return;
        std::int64_t placeFirst = std::numeric_limits<std::int64_t>::max(), placeEnd = 0;
        std::int64_t objectFirst = 0, objectEnd = std::numeric_limits<std::int64_t>::max();
        for (const std::size_t i : places_) {
            placeFirst = std::min(placeFirst, model_.users[i].first_bit);
            placeEnd = std::max(placeEnd, end_bit(model_.users[i]));
        }
        for (const std::size_t i : objects_) {
            objectFirst = std::max(objectFirst, model_.users[i].first_bit);
            objectEnd = std::min(objectEnd, end_bit(model_.users[i]));
        }
        for (const std::size_t i : places_)
            if (objectFirst > model_.users[i].first_bit || objectEnd < end_bit(model_.users[i]))
                width_.push_back(i);
        for (const std::size_t i : objects_)
            if (placeFirst < model_.users[i].first_bit || placeEnd > end_bit(model_.users[i]))
                width_.push_back(i);
        // In model order, as every finding names its users (a built model lists the places
        // first, so this finds it sorted).
        std::sort(width_.begin(), width_.end());
    }

    void extend(std::size_t kind, std::int64_t from, std::int64_t to,
                const std::vector<std::size_t>& users) {
        std::optional<ArrayFinding>& open = open_[kind];
        if (open && (open->first_bit + open->bits != from || open->users != users)) close(kind);
        if (users.empty()) return;
        if (open) {
            open->bits += to - from;
            return;
        }
        open = ArrayFinding{static_cast<ArrayFindingKind>(kind), area_, from, to - from, users};
    }

    void close(std::size_t kind) {
        if (open_[kind]) out_[kind].push_back(std::move(*open_[kind]));
        open_[kind].reset();
    }
    void close_all() {
        for (std::size_t k = 0; k < kSweptKinds; ++k)
            close(k);
    }

    const ArrayModel& model_;
    ArrayArea area_;
    std::array<std::vector<ArrayFinding>, kSweptKinds>& out_;
    std::array<std::optional<ArrayFinding>, kSweptKinds> open_;
    std::vector<std::size_t> writers_, readers_, objects_, places_, width_; // per stretch
};

// Into out[0] (input) and out[1] (output), each in order of first bit and width.
void add_beyond(const ArrayModel& model, std::array<std::vector<ArrayFinding>, 2>& out) {
    // One finding per area and run, naming every user placed there.
    std::map<std::tuple<ArrayArea, std::int64_t, std::int64_t>, std::vector<std::size_t>> runs;
    for (std::size_t i = 0; i < model.users.size(); ++i) {
        const ArrayUser& u = model.users[i];
        const std::int64_t last = u.bits > 0 ? end_bit(u) - 1 : u.first_bit;
        if (last / 8 > u.last_allowed_byte()) runs[{u.area, u.first_bit, u.bits}].push_back(i);
    }
    for (auto& [run, users] : runs)
        out[std::get<0>(run) == ArrayArea::Input ? 0 : 1].push_back(
            {ArrayFindingKind::Beyond, std::get<0>(run), std::get<1>(run), std::get<2>(run),
             std::move(users)});
}

} // namespace

std::string_view kind_name(ArrayFindingKind kind) {
    switch (kind) {
    case ArrayFindingKind::Overlap:
        return "overlap";
    case ArrayFindingKind::Unfed:
        return "unfed";
    case ArrayFindingKind::Unused:
        return "unused";
    case ArrayFindingKind::Width:
        return "width";
    case ArrayFindingKind::Beyond:
        break;
    }
    return "beyond";
}

std::string_view area_name(ArrayArea area) {
    return area == ArrayArea::Input ? "input" : "output";
}

std::vector<ArrayFinding> find_array_findings(const ArrayModel& model) {
    std::array<std::vector<ArrayFinding>, 2> beyond;
    add_beyond(model, beyond);
    std::vector<ArrayFinding> out;
    for (const ArrayArea area : {ArrayArea::Input, ArrayArea::Output}) {
        // Each kind's findings come in order of their first bits (runs of one kind never
        // share bits; beyond's are ordered by first bit and width), so the area's findings
        // are these lists merged by first bit, then kind, as the findings are sorted.
        std::array<std::vector<ArrayFinding>, kSweptKinds + 1> lists;
        std::array<std::vector<ArrayFinding>, kSweptKinds> swept;
        AreaSweep(model, area, swept).run();
        std::move(swept.begin(), swept.end(), lists.begin());
        lists[kSweptKinds] = std::move(beyond[area == ArrayArea::Input ? 0 : 1]);
        std::array<std::size_t, kSweptKinds + 1> next{};
        std::size_t total = out.size();
        for (const auto& list : lists)
            total += list.size();
        out.reserve(total);
        for (;;) {
            std::size_t pick = lists.size();
            for (std::size_t k = 0; k < lists.size(); ++k)
                if (next[k] < lists[k].size() &&
                    (pick == lists.size() ||
                     lists[k][next[k]].first_bit < lists[pick][next[pick]].first_bit))
                    pick = k;
            if (pick == lists.size()) break;
            out.push_back(std::move(lists[pick][next[pick]++]));
        }
    }
    return out;
}

} // namespace kestrion
