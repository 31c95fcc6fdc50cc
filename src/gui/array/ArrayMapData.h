#pragma once
#include "array/ArrayFindings.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kestrion::gui {

// What one bit of the map shows.
struct BitLook {
    std::uint8_t channel = 0; // the channel of its first IO-Link user, 0 when it has none
    bool object = false;      // a BACnet object uses it: hatched over the channel's colour
    bool overlap = false;     // an overlap finding covers it: red
    bool finding = false;     // a finding of any kind covers it: framed
};

// The users of every bit of both areas and the look of each bit, worked out once from the
// model and its findings, so that painting a row or naming the users of a bit only looks
// them up. Bits past the areas are no bits of the map.
class ArrayMapData {
public:
    static constexpr int Area_Bits = static_cast<int>(8 * Array_Area_Bytes);
    // Users listed per bit at most: a hand-made file can pile thousands of places on one
    // byte, and a map that names the first ones keeps its size bounded.
    static constexpr std::uint32_t Max_Listed_Users = 64;

    ArrayMapData() = default;
    ArrayMapData(const ArrayModel& model, const std::vector<ArrayFinding>& findings);

    BitLook look(ArrayArea area, int bit) const;
    // Indexes into the model's users, in the model's order, the first Max_Listed_Users.
    std::span<const std::uint32_t> users(ArrayArea area, int bit) const;
    // How many users the bit has, listed or not.
    std::uint32_t user_count(ArrayArea area, int bit) const;

private:
    struct Area {
        std::vector<BitLook> looks;
        std::vector<std::uint32_t> offsets; // Area_Bits + 1 entries into `users`
        std::vector<std::uint32_t> users;
        std::vector<std::uint32_t> counts; // per bit
    };
    const Area& area(ArrayArea a) const { return areas_[a == ArrayArea::Input ? 0 : 1]; }

    Area areas_[2];
};

// The bits of `first` .. `first + bits` that lie in an area, as [begin, end); empty when
// none do.
std::pair<int, int> bits_in_area(std::int64_t first, std::int64_t bits);

} // namespace kestrion::gui
