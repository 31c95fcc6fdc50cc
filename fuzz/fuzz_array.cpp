// The internal-array map of a project made of fuzzed files, all in memory. The input is split
// at NUL bytes into ParGen.xml, BACnet_Slave_SetAccess.xml, IOLink_SetAccess.xml and the device
// copy dev.xml (a part that is not there leaves its file missing; every other device name is
// missing).
//
// Whatever the files hold: no crash; every finding names users of its own area, in the
// model's order, each at most once; the findings come sorted by area, first bit and kind; a
// run found bit by bit lies inside the array, and an overlap's users are writers over all of
// its bits; two findings of one kind that touch never have the same users (they would be one).
// Auto-place over the same files either refuses or gives files the map reads whole, with no
// two IO-Link places over one bit, and placing them again moves nothing.
#include "array/ArrayFindings.h"
#include "array/AutoPlace.h"
#include "FuzzedProject.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

namespace {

void check_project(const std::uint8_t* data, std::size_t size) {
    using namespace kestrion;
    const fuzz::FuzzedProject fuzzed(data, size);
    const ArrayProjectBytes& bytes = fuzzed.bytes;
    const IoddOpener open = fuzzed.opener(true);

    static const TextTable texts;
    const ArrayModel model = build_array_model(bytes, open, texts);
    const std::vector<ArrayFinding> findings = find_array_findings(model);

    constexpr std::int64_t kAreaBits = 8 * Array_Area_Bytes;
    std::map<std::pair<ArrayArea, ArrayFindingKind>, const ArrayFinding*> last;
    const ArrayFinding* previous = nullptr;
    for (const ArrayFinding& f : findings) {
        if (f.users.empty()) __builtin_trap();
        for (std::size_t i = 0; i < f.users.size(); ++i) {
            if (f.users[i] >= model.users.size()) __builtin_trap();
            if (i > 0 && f.users[i] <= f.users[i - 1]) __builtin_trap();
            if (model.users[f.users[i]].area != f.area) __builtin_trap();
        }
        if (previous && std::tie(f.area, f.first_bit, f.kind) <
                            std::tie(previous->area, previous->first_bit, previous->kind))
            __builtin_trap();
        previous = &f;
        if (f.kind == ArrayFindingKind::Beyond) continue;
        if (f.bits <= 0 || f.first_bit < 0 || f.first_bit + f.bits > kAreaBits) __builtin_trap();
        if (f.kind == ArrayFindingKind::Overlap) {
            if (f.users.size() < 2) __builtin_trap();
            for (const std::size_t i : f.users) {
                const ArrayUser& u = model.users[i];
                if (!u.writes || u.first_bit > f.first_bit ||
                    u.first_bit + u.bits < f.first_bit + f.bits)
                    __builtin_trap();
            }
        }
        const ArrayFinding*& before = last[{f.area, f.kind}];
        if (before && before->first_bit + before->bits == f.first_bit && before->users == f.users)
            __builtin_trap();
        before = &f;
    }

    const PlacePlan plan = plan_auto_place(bytes, open, texts);
    if (plan.refused()) {
        if (!plan.moves.empty() || !plan.channels.empty() || !plan.objects.empty())
            __builtin_trap();
        return;
    }
    const auto placed_well = [](const ArrayModel& after,
                                const std::vector<ArrayFinding>& afterFindings) {
        if (!after.problems.empty()) return false;
        for (const ArrayFinding& f : afterFindings)
            if (f.kind == ArrayFindingKind::Overlap &&
                std::none_of(f.users.begin(), f.users.end(),
                             [&](std::size_t i) { return after.users[i].is_object(); }))
                return false;
        return true;
    };
    // Files that keep their places are the files above: their model, findings and plan are
    // the ones already made, so they are not made again.
    if (!plan.channels_move && !plan.objects_move) {
        if (!placed_well(model, findings) || !plan.moves.empty()) __builtin_trap();
        return;
    }
    ArrayProjectBytes placed = bytes;
    if (plan.channels_move) placed.channels = plan.channels;
    if (plan.objects_move) placed.objects = plan.objects;
    const ArrayModel after = build_array_model(placed, open, texts);
    if (!placed_well(after, find_array_findings(after))) __builtin_trap();
    if (!plan_auto_place(placed, open, texts).moves.empty()) __builtin_trap();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool fullTablesTried = [] {
        const std::string input = kestrion::fuzz::objects_over_one_byte();
        check_project(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
        return true;
    }();
    (void)fullTablesTried;
    check_project(data, size);
    return 0;
}
