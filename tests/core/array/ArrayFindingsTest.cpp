/*
 * Checks find_array_findings against a table of small models and against one large pseudo-random
 * model. Each case builds a model from channel texts and read and write objects through the
 * array_test helpers. It then compares the findings, written as strings, with its expected list
 * exactly and in order. The second test draws 600 users from a fixed-seed generator and checks
 * that the findings come in strictly ascending order by area, first bit, kind, width and users. It
 * also checks that beyond findings sharing a first bit occur, and that five kinds appear.
 */
#include "array/ArrayFindings.h"
#include "ArrayProject.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace kestrion {
namespace {

using namespace array_test;

// "kind area first_bit+bits key key ...": one finding as the tables below expect it.
std::vector<std::string> findings_of(const ArrayModel& model) {
    // Each finding becomes its kind, its area and "first_bit+bits", followed by the key of each
    // user index in f.users; for example "overlap input 8+8 io:C1:in:A: io:C2:in:B:".
    std::vector<std::string> out;
    for (const ArrayFinding& f : find_array_findings(model)) {
        std::string s = std::string(kind_name(f.kind)) + " " + std::string(area_name(f.area)) +
                        " " + std::to_string(f.first_bit) + "+" + std::to_string(f.bits);
        for (const std::size_t i : f.users)
            s += " " + model.users[i].key;
        out.push_back(s);
    }
    return out;
}

// An empty expected list means the model must give no finding at all; a non-empty one must match
// in content and order.
struct Case {
    const char* name;
    std::vector<std::string> channels;
    std::vector<std::string> reads;
    std::vector<std::string> writes;
    std::vector<std::string> expected;
};

// A 32-bit input item at byte 10 and a 16-bit output item at byte 20 on channel 1, the
// objects of each case laid over them.
std::string items() {
    // Places are bytes given as text, and findings are in bits: the input at byte 10 covers bits
    // 80 to 111, and the output at byte 20 covers bits 160 to 175. That is why an object at byte
    // 100 is reported at bit 800.
    return io_link(process_in("T", "", 32, "10", "0", "Temperature") +
                   process_out("S", "", 16, "20", "0", "Setpoint"));
}

// A worked trace of the straddling case: item A covers bits 0 to 15 and item B bits 16 to 31. A
// 2-byte object at byte 1 covers bits 8 to 23, so it takes 8 bits from each item and gives two
// width findings, 8+8 with A and 16+8 with B.
const std::vector<Case> kCases = {
    // What must stay quiet.
    {"read object exactly over an item",
     {items()},
     {object("Analog Input", "10", "", "4")},
     {object("Analog Out", "20", "", "2")},
     {}},
    {"two read objects over one item",
     {items()},
     {object("Analog Input", "10", "", "4"), object("Positive Integer Value", "10", "", "4")},
     {object("Analog Out", "20", "", "2")},
     {}},
    {"binary objects over a pin and an event",
     {io_link(events(event("6144", "7", "5")), R"(ReadPin2="Y" Pin2Pos="7" Pin2Bit="2")")},
     {object("Binary Input", "7", "2", "1"), object("Binary Value", "7", "5", "1")},
     {},
     {}},
    {"a read object over two whole items",
     {io_link(process_in("A", "", 8, "0", "0") + process_in("B", "", 8, "1", "0"))},
     {object("Analog Input", "0", "", "2")},
     {},
     {}},
    {"a write object over a parameter's write place",
     {io_link(variables(variable("64", "", "16", "600", "0", "", "")))},
     {},
     {object("Analog Out", "600", "", "2")},
     {}},

    // One per kind.
    {"overlap of two channels' inputs",
     {io_link(process_in("A", "", 16, "0", "0")), io_link(process_in("B", "", 16, "1", "0"))},
     {},
     {},
     {"overlap input 8+8 io:C1:in:A: io:C2:in:B:"}},
    {"overlap of an item and an event",
     {io_link(process_in("A", "1", 8, "3", "0") + events(event("6144", "3", "6")))},
     {},
     {},
     {"overlap input 30+1 io:C1:in:A:1 io:C1:event:6144"}},
    {"overlap of a pin bit and an item",
     {io_link(process_in("A", "", 8, "3", "0"), R"(ReadPin2="Y" Pin2Pos="3" Pin2Bit="0")")},
     {},
     {},
     {"overlap input 24+1 io:C1:pin2 io:C1:in:A:"}},
    {"overlap of a parameter's read place over process data",
     {io_link(process_in("A", "", 32, "10", "0") +
              variables(variable("64", "2", "8", "", "", "12", "0")))},
     {},
     {},
     {"overlap input 96+8 io:C1:in:A: io:C1:par:64:2:read"}},
    {"overlap of two write objects, over one run of bits",
     {io_link(process_out("S", "", 16, "20", "0"))},
     {},
     {object("Analog Out", "20", "", "2"), object("Analog Value", "20", "", "2")},
     {"overlap output 160+16 bn:write:1 bn:write:2"}},
    {"unfed read object",
     {items()},
     {object("Analog Input", "100", "", "4")},
     {},
     {"unfed input 800+32 bn:read:1"}},
    {"unfed part of a read object longer than its item",
     {io_link(process_in("A", "", 16, "0", "0"))},
     {object("Analog Input", "0", "", "4")},
     {},
     {"unfed input 16+16 bn:read:1"}},
    {"unused write object",
     {items()},
     {},
     {object("Analog Out", "100", "", "2")},
     {"unused output 800+16 bn:write:1"}},
    {"width: a 2-byte object over a 4-byte item",
     {items()},
     {object("Analog Input", "10", "", "2")},
     {},
     {"width input 80+16 io:C1:in:T: bn:read:1"}},
    {"width: an object straddling two items",
     {io_link(process_in("A", "", 16, "0", "0") + process_in("B", "", 16, "2", "0"))},
     {object("Analog Input", "1", "", "2")},
     {},
     {"width input 8+8 io:C1:in:A: bn:read:1", "width input 16+8 io:C1:in:B: bn:read:1"}},
    {"width: a binary object on one bit of an output item",
     {items()},
     {},
     {object("Binary Out", "21", "3", "1")},
     {"width output 171+1 io:C1:out:S: bn:write:1"}},
    {"beyond: IO-Link places end at byte 1438, objects at 1439",
     {io_link(events(event("1", "1438", "7") + event("2", "1439", "0")))},
     {object("Analog Input", "1438", "", "2"), object("Analog Input", "1439", "", "2")},
     {object("Analog Out", "1439", "", "2")},
     {"unfed input 11504+7 bn:read:1", "beyond input 11512+1 io:C1:event:2",
      "beyond input 11512+16 bn:read:2", "unfed input 11513+7 bn:read:1 bn:read:2",
      "unused output 11512+8 bn:write:1", "beyond output 11512+16 bn:write:1"}},
};

// Every case must also build without model problems. The case name labels each failure, so one bad
// case does not hide the others.
TEST(ArrayFindings, EachCaseGivesExactlyItsFindings) {
    for (const Case& c : kCases) {
        const ArrayModel model = model_of(c.channels, c.reads, c.writes);
        EXPECT_TRUE(model.problems.empty()) << c.name;
        EXPECT_EQ(findings_of(model), c.expected) << c.name;
    }
}

// Many users of every kind, some sharing first bits and some past the areas (beyond runs that
// start at one bit with different widths): the findings come sorted by area, first bit, kind,
// width and users, each once.
TEST(ArrayFindings, ComeSortedByPlaceWhateverTheirKinds) {
    ArrayModel model;
    std::uint32_t seed = 12345;
    // A linear congruential step from a fixed seed gives the same model on every run. The low 8
    // bits are dropped before the modulo, giving a value from 0 to below-1.
    const auto next = [&seed](std::uint32_t below) {
        seed = seed * 1103515245U + 12345U;
        return static_cast<std::int64_t>((seed >> 8) % below);
    };
    const ArrayUserKind kinds[] = {ArrayUserKind::ProcessIn,     ArrayUserKind::ProcessOut,
                                   ArrayUserKind::Event,         ArrayUserKind::ParameterWrite,
                                   ArrayUserKind::ParameterRead, ArrayUserKind::ReadObject,
                                   ArrayUserKind::WriteObject};
    for (int k = 0; k < 600; ++k) {
        ArrayUser u;
        u.kind = kinds[next(7)];
        // Process inputs, events, parameter reads and read objects sit in the input area; all
        // other kinds sit in the output area.
        const bool input = u.kind == ArrayUserKind::ProcessIn || u.kind == ArrayUserKind::Event ||
                           u.kind == ArrayUserKind::ParameterRead ||
                           u.kind == ArrayUserKind::ReadObject;
        u.area = input ? ArrayArea::Input : ArrayArea::Output;
        u.writes = u.kind == ArrayUserKind::ProcessIn || u.kind == ArrayUserKind::Event ||
                   u.kind == ArrayUserKind::ParameterRead || u.kind == ArrayUserKind::WriteObject;
        // A few places near the end of the areas and past them, the rest in a small stretch.
        u.first_bit = next(4) == 0 ? 8 * 1436 + 8 * next(6) : 8 * next(40) + next(8);
        // The widths are 1, 8, 15, 22 or 29 bits.
        u.bits = 1 + 7 * next(5);
        // Objects go on channel 0 and all other users on channel 1.
        u.channel = u.is_object() ? 0 : 1;
        u.key = "u" + std::to_string(k);
        model.users.push_back(u);
    }
    const std::vector<ArrayFinding> findings = find_array_findings(model);
    // There must be enough findings for the order check below to mean something.
    ASSERT_GT(findings.size(), 100U);
    std::size_t beyondSharingABit = 0;
    for (std::size_t i = 1; i < findings.size(); ++i) {
        const ArrayFinding& a = findings[i - 1];
        const ArrayFinding& b = findings[i];
        // The comparison is strict, so two equal neighbours fail it; this also checks that each
        // finding appears only once.
        EXPECT_TRUE(std::tie(a.area, a.first_bit, a.kind, a.bits, a.users) <
                    std::tie(b.area, b.first_bit, b.kind, b.bits, b.users))
            << "finding " << i;
        if (a.kind == ArrayFindingKind::Beyond && b.kind == ArrayFindingKind::Beyond &&
            a.area == b.area && a.first_bit == b.first_bit)
            ++beyondSharingABit;
    }
    // Beyond runs that start at one bit with different widths make sure the tie-break after the
    // first bit is exercised.
    EXPECT_GT(beyondSharingABit, 0U);
    std::map<ArrayFindingKind, int> kindsFound;
    for (const ArrayFinding& f : findings)
        ++kindsFound[f.kind];
    // The map must hold five distinct kinds, as many as the case table names.
    EXPECT_EQ(kindsFound.size(), 5U);
}

} // namespace
} // namespace kestrion
