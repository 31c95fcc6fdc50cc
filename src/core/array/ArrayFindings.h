#pragma once
#include "array/ArrayModel.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kestrion {

// What the map warns about; none of it stops a save or a compile.
enum class ArrayFindingKind {
    Overlap, // two writers fill the same bit
    Unfed,   // a read object takes bits that no writer fills: it reads zeros
    Unused,  // a write object fills bits that nothing takes: its value goes nowhere
    Width,   // an object covers an IO-Link place only in part
    Beyond,  // a place past the last byte its side may use
};

std::string_view kind_name(ArrayFindingKind kind); // "overlap", "unfed", ...
std::string_view area_name(ArrayArea area);        // "input", "output"

// One finding over one run of bits, naming its users (indexes into ArrayModel::users, in
// the model's order).
struct ArrayFinding {
    ArrayFindingKind kind = ArrayFindingKind::Overlap;
    ArrayArea area = ArrayArea::Input;
    std::int64_t first_bit = 0;
    std::int64_t bits = 0;
    std::vector<std::size_t> users;

    bool operator==(const ArrayFinding&) const = default;
};

// The findings over the model, sorted by area (input first), first bit and kind.
//
// Overlap, unfed, unused and width are found bit by bit over the array's 1440 bytes and
// joined into runs: consecutive bits with the same kind and the same users are one finding.
// Width: an object and an IO-Link place share bits while the object does not cover all of
// the place (a 2-byte object over a 4-byte item, one straddling two items); an object that
// covers a place whole, or two readers over one place, are fine. Beyond: a place whose last
// byte (its first, when it has no bits) lies past the last byte of its side, one finding per
// run, naming every user with that run.
std::vector<ArrayFinding> find_array_findings(const ArrayModel& model);

} // namespace kestrion
