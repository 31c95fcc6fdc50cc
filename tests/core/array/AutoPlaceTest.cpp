#include "array/AutoPlace.h"

#include "array/ArrayFindings.h"
#include "ArrayProject.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace kestrion {
namespace {

using namespace array_test;

const TextTable& texts() {
    static const TextTable t;
    return t;
}

PlacePlan plan_of(const std::vector<std::string>& channels,
                  const std::vector<std::string>& reads = {},
                  const std::vector<std::string>& writes = {}) {
    const std::string c = channels_xml(channels), o = objects_xml(reads, writes);
    ArrayProjectBytes bytes;
    bytes.channels = c;
    bytes.objects = o;
    return plan_auto_place(bytes, found_devices(), texts());
}

// The model of the files the plan writes ("key byte.bit").
std::vector<std::string> places_after(const PlacePlan& plan,
                                      const std::vector<std::string>& channels,
                                      const std::vector<std::string>& reads = {},
                                      const std::vector<std::string>& writes = {}) {
    const std::string c = plan.channels_move ? plan.channels : channels_xml(channels);
    const std::string o = plan.objects_move ? plan.objects : objects_xml(reads, writes);
    ArrayProjectBytes bytes;
    bytes.channels = c;
    bytes.objects = o;
    const ArrayModel model = build_array_model(bytes, found_devices(), texts());
    std::vector<std::string> out;
    for (const ArrayUser& u : model.users)
        out.push_back(u.key + " " + std::to_string(u.first_bit / 8) + "." +
                      std::to_string(u.first_bit % 8));
    return out;
}

// A port of every kind, placed anyhow: overlapping, out of order, the parameters low.
const std::vector<std::string> kChannels{
    io_link(
        process_in("PDI", "1", 32, "10", "0", "T") + process_in("PDI", "2", 1, "20", "3") +
            process_in("PDI", "3", 1, "30", "0") + process_out("PDO", "", 16, "40", "0") +
            variables(variable("64", "", "16", "600", "0", "700", "0") +
                      variable("65", "", "8", "5", "0", "", "", false) +
                      variable("66", "", "8", "", "", "9", "0")) +
            events(event("1", "50", "0") + event("2", "50", "1", false) + event("3", "50", "2")),
        R"(ReadPin2="Y" Pin2Pos="99" Pin2Bit="4")"),
    channel("DIn", "", R"(ReadPin2="Y" Pin2Pos="7" Pin2Bit="3" Pin4Pos="7" Pin4Bit="2")"),
    channel("DOut", "", R"(Pin4Pos="3" Pin4Bit="5")"),
    channel("Disable", process_in("X", "", 8, "0", "0"), R"(Pin4Pos="0")"),
    io_link(process_in("PDI", "", 8, "0", "0")),
};

TEST(AutoPlace, PacksEveryPortInOrderAndTheParametersFrom512) {
    const PlacePlan plan = plan_of(kChannels);
    ASSERT_FALSE(plan.refused()) << plan.refusal.message();
    EXPECT_TRUE(plan.channels_move);
    EXPECT_FALSE(plan.objects_move);
    const std::vector<std::string> expected{
        "io:C1:pin2 5.0",            // the status byte after the process data in
        "io:C1:in:PDI:1 0.0",        // 4 bytes
        "io:C1:in:PDI:2 4.0",        // one-bit items share a byte
        "io:C1:in:PDI:3 4.1",        //
        "io:C1:out:PDO: 0.0",        // outputs from the first free output byte
        "io:C1:par:64::write 512.0", // parameters above the data, byte by byte
        "io:C1:par:64::read 512.0",  //
        "io:C1:par:66::read 514.0",  // after the 16 bits of 64
        "io:C1:event:1 6.0",         // events after the status byte, enabled first
        "io:C1:event:3 6.1",         //
        "io:C2:pin2 7.0",            // a DIn port: its status byte, pin 4 at bit 1
        "io:C2:pin4 7.1",            //
        "io:C3:pin4 2.0",            // a DOut port: pin 4's own output byte
        "io:C5:in:PDI: 9.0",         // after port 3's status byte; port 4 is disabled
    };
    EXPECT_EQ(places_after(plan, kChannels), expected);
    // The disabled event takes the next bit (the IO-Link check counts it); the disabled
    // parameter and the disabled port keep what they had.
    EXPECT_NE(plan.channels.find(R"(Code="2" TimeOut="0" Position="6" Bit="2")"),
              std::string::npos);
    EXPECT_NE(plan.channels.find(R"(Index="65" SubIndex="" Value="1" Position="5")"),
              std::string::npos);
    EXPECT_NE(plan.channels.find(R"(Pin4Mode="Disable" Pin4Pos="0")"), std::string::npos);

    // Each move in words, from the place the compile reads to the new one.
    const std::vector<std::string> lines = place_lines(plan, texts());
    EXPECT_EQ(lines.front(), R"(channel 1 process data in "T": byte 10 bit 0 -> byte 0 bit 0)");
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        "channel 1 event 2 \"E2\": byte 50 bit 1 -> byte 6 bit 2"),
              lines.end());

    // Placed once, nothing moves again; the map finds no overlap.
    ArrayProjectBytes again;
    again.channels = plan.channels;
    const PlacePlan second = plan_auto_place(again, found_devices(), texts());
    EXPECT_FALSE(second.refused());
    EXPECT_TRUE(second.moves.empty());
    for (const ArrayFinding& f :
         find_array_findings(build_array_model(again, found_devices(), texts())))
        EXPECT_NE(f.kind, ArrayFindingKind::Overlap);
}

TEST(AutoPlace, ObjectsMoveWithTheItemUnderThem) {
    const std::vector<std::string> reads{
        object("Analog Input", "10", "", "4", "whole item"),
        object("Analog Input", "12", "", "2", "upper half"),
        object("Binary Input", "20", "3", "1", "bool"),
        object("Binary Input", "50", "2", "1", "event"),
        object("Analog Input", "1000", "", "2", "nothing"),
        object("Positive Integer Value", "700", "", "2", "parameter read"),
        object("Binary Input", "7", "3", "1", "pin 2 of port 2"),
    };
    const std::vector<std::string> writes{
        object("Analog Out", "40", "", "2", "out"),
        object("Binary Out", "3", "5", "1", "pin 4 out"),
        object("Analog Out", "600", "", "2", "parameter write"),
    };
    const PlacePlan plan = plan_of(kChannels, reads, writes);
    ASSERT_FALSE(plan.refused()) << plan.refusal.message();
    EXPECT_TRUE(plan.objects_move);
    const std::vector<std::string> after = places_after(plan, kChannels, reads, writes);
    const std::vector<std::string> objects(after.end() - 10, after.end());
    const std::vector<std::string> expected{
        "bn:read:1 0.0",  "bn:read:2 2.0", // by whole bytes, as its item
        "bn:read:3 4.0",                   // a binary object bit by bit
        "bn:read:4 6.1",  "bn:read:5 1000.0", "bn:read:6 512.0",  "bn:read:7 7.0",
        "bn:write:1 0.0", "bn:write:2 2.0",   "bn:write:3 512.0",
    };
    EXPECT_EQ(objects, expected);
    // A byte object keeps its start bit text; the object over nothing is named.
    EXPECT_NE(plan.objects.find(
                  R"(Position="2" Bit="" Length="2" Swap="N" SwapWord="N" Mnemonic="upper half")"),
              std::string::npos);
    ASSERT_EQ(plan.notes.size(), 1U);
    EXPECT_EQ(
        plan.notes[0],
        R"(read object 5 (Analog Input) "nothing" covers no IO-Link place and stays at byte 1000 bit 0)");
    // The map names the same users in its findings as before (the half object stays a
    // width, the object over nothing stays unfed): every object reads what it read.
    const auto findings = [](const std::string& c, const std::string& o) {
        ArrayProjectBytes bytes;
        bytes.channels = c;
        bytes.objects = o;
        const ArrayModel model = build_array_model(bytes, found_devices(), texts());
        std::vector<std::string> out;
        for (const ArrayFinding& f : find_array_findings(model)) {
            std::string line(kind_name(f.kind));
            for (const std::size_t i : f.users)
                line += " " + model.users[i].key;
            out.push_back(line);
        }
        return out;
    };
    const std::vector<std::string> before =
        findings(channels_xml(kChannels), objects_xml(reads, writes));
    EXPECT_EQ(before,
              (std::vector<std::string>{"width io:C1:in:PDI:1 bn:read:2", "unfed bn:read:5"}));
    EXPECT_EQ(findings(plan.channels, plan.objects), before);
}

TEST(AutoPlace, RefusesWhatWouldNotFitAndWritesNothing) {
    struct Case {
        const char* name;
        std::vector<std::string> channels, reads;
        std::string reason;
    };
    const std::vector<Case> cases{
        {"the input data pass byte 1438",
         {io_link(process_in("A", "", 8 * 1000, "0", "0")),
          io_link(process_in("B", "", 8 * 437, "0", "0"))},
         {},
         "Auto-place is not possible: the input area would need 1439 bytes and the output area 0 "
         "bytes, and each can use 1438"},
        {"an object would leave the array",
         {io_link(process_in("A", "", 8, "0", "0")), io_link(process_in("B", "", 16, "6", "0"))},
         {object("Analog Input", "3", "", "4", "early")},
         "Auto-place is not possible: read object 1 (Analog Input) \"early\" would move to byte "
         "-1, outside the array"},
        {"a file the compile refuses",
         {io_link(process_in("A", "", 8, "9", "0"))},
         {object("Analog Input", "x", "", "4")},
         "Auto-place is not possible: BACnet_Slave_SetAccess.xml: BACnet_in_Read row 1: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlacePlan plan = plan_of(c.channels, c.reads);
        ASSERT_TRUE(plan.refused());
        EXPECT_EQ(plan.refusal.reason().substr(0, c.reason.size()), c.reason);
        EXPECT_TRUE(plan.moves.empty());
        EXPECT_TRUE(plan.channels.empty() && plan.objects.empty());
    }
    // Just fitting: the byte after the last one used is 1438.
    EXPECT_FALSE(plan_of({io_link(process_in("A", "", 8 * 1000, "0", "0")),
                          io_link(process_in("B", "", 8 * 436, "0", "0"))})
                     .refused());

    // Over a project folder a refused plan writes nothing.
    TempDir dir;
    const std::string channels = channels_xml(cases[0].channels);
    dir.write("IOLink_SetAccess.xml", channels);
    dir.write("IODD/dev.xml", "<IODevice/>");
    const PlacePlan plan = plan_auto_place(dir.path(), texts());
    EXPECT_FALSE(apply_auto_place(dir.path(), plan).ok());
    EXPECT_EQ(dir.read("IOLink_SetAccess.xml"), channels);
}

TEST(AutoPlace, AppliedOverAFolderBothFilesChangeTogether) {
    TempDir dir;
    const std::string channels = channels_xml(
        {io_link(process_in("A", "", 16, "30", "0")), io_link(process_in("B", "", 16, "3", "0"))});
    const std::string objects = objects_xml({object("Analog Input", "30", "", "2", "a")}, {});
    dir.write("IOLink_SetAccess.xml", channels);
    dir.write("BACnet_Slave_SetAccess.xml", objects);
    dir.write("IODD/dev.xml", "<IODevice/>");
    const PlacePlan plan = plan_auto_place(dir.path(), texts());
    ASSERT_FALSE(plan.refused()) << plan.refusal.message();
    // Planning alone writes nothing.
    EXPECT_EQ(dir.read("IOLink_SetAccess.xml"), channels);
    EXPECT_EQ(dir.read("BACnet_Slave_SetAccess.xml"), objects);
    ASSERT_TRUE(apply_auto_place(dir.path(), plan).ok());
    EXPECT_EQ(dir.read("IOLink_SetAccess.xml"), plan.channels);
    EXPECT_EQ(dir.read("BACnet_Slave_SetAccess.xml"), plan.objects);
    EXPECT_NE(plan.objects.find(R"(Position="0")"), std::string::npos); // with its item
    EXPECT_EQ(plan.moves.size(), 2U); // the item and its object; port 2 stays at byte 3
}

} // namespace
} // namespace kestrion
