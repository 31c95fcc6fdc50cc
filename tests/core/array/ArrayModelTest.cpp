/*
 * Checks the model of the internal array built from project bytes. Each IO-Link place, pin and
 * BACnet object row becomes one user with a key, area, first bit, bit count, direction and words,
 * and find_array_findings turns those users into findings. Test projects come from the
 * ArrayProject helpers through model_of or build_array_model. users_of flattens users to strings
 * so a whole model is compared in one assertion. Some tests check the model against the compile's
 * own readers, parse_iolink_area and object_area_of, and some loop over odd inputs only to show
 * that nothing crashes.
 */
#include "array/ArrayModel.h"
#include "array/ArrayFindings.h"
#include "array/ArrayWords.h"
#include "ArrayProject.h"
#include "image/BankTwo.h"
#include "image/IoLinkArea.h"
#include "TempDir.h"
#include "texts/MessageFormat.h"
#include "xml/ProjectDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrion {
namespace {

using namespace array_test;
namespace fs = std::filesystem;

// "key area first+bits w|r words"
std::vector<std::string> users_of(const ArrayModel& model) {
    std::vector<std::string> out;
    // Users are kept in model order, so each expected vector also fixes the order: channel by
    // channel, then read rows, then write rows.
    for (const ArrayUser& u : model.users)
        out.push_back(u.key + " " + std::string(area_name(u.area)) + " " +
                      std::to_string(u.first_bit) + "+" + std::to_string(u.bits) + " " +
                      (u.writes ? "w " : "r ") + u.words);
    return out;
}

TEST(ArrayModel, EveryKindOfUserWithItsAreaKeyAndWords) {
    // Three channels and three object rows cover every kind of place. A first bit is 8 × Position
    // + Bit: the pin 2 at Position 6, Bit 1 is bit 49, and parameter 64's write place at 600 is
    // bit 4800.
    const ArrayModel model = model_of(
        {io_link(process_in("PDI", "", 32, "0", "0", "Temperature") +
                     process_in("PDI", "2", 1, "4", "3", "Switch") +
                     process_out("PDO", "1", 16, "0", "0", "Setpoint") +
                     variables(variable("64", "", "16", "600", "0", "700", "0") +
                               variable("65", "3", "8", "601", "0", "", "", false) +
                               variable("66", "1", "8", "", "", "702", "4")) +
                     events(event("6144", "5", "0") + event("6145", "5", "1", false) +
                            event("6146", "5", "2")),
                 R"(ReadPin2="Y" Pin2Pos="6" Pin2Bit="1" Pin2Mne="Door")"),
         channel("DIn", "", R"(Pin4Pos="6" Pin4Bit="2" Pin4Mne="Lamp")"),
         channel("DOut", "", R"(ReadPin2="Y" Pin2Pos="6" Pin2Bit="3" Pin4Pos="1" Pin4Bit="7")")},
        {object("Analog Input", "0", "", "4", "Tank level"), object("Binary Input", "4", "3", "1")},
        {object("Analog Out", "0", "", "2", "Set")});
    EXPECT_TRUE(model.problems.empty());
    // Without a Par_Gen file the model counts eight channels, though only three are listed.
    EXPECT_EQ(model.channels, 8);
    // Disabled rows (parameter 65, event 6145) give no user, and parameter 66 has no Position, so
    // it keeps only its read place. IO-Link places that fill the input area and objects that write
    // the output area are marked w; the others read.
    const std::vector<std::string> expected{
        R"(io:C1:pin2 input 49+1 w channel 1 pin 2 "Door")",
        R"(io:C1:in:PDI: input 0+32 w channel 1 process data in "Temperature")",
        R"(io:C1:in:PDI:2 input 35+1 w channel 1 process data in "Switch")",
        R"(io:C1:out:PDO:1 output 0+16 r channel 1 process data out "Setpoint")",
        R"(io:C1:par:64::write output 4800+16 r channel 1 write place of parameter 64 "P64")",
        R"(io:C1:par:64::read input 5600+16 w channel 1 read place of parameter 64 "P64")",
        R"(io:C1:par:66:1:read input 5620+8 w channel 1 read place of parameter 66, subindex 1 "P66")",
        R"(io:C1:event:6144 input 40+1 w channel 1 event 6144 "E6144")",
        R"(io:C1:event:6146 input 42+1 w channel 1 event 6146 "E6146")",
        R"(io:C2:pin4 input 50+1 w channel 2 pin 4 "Lamp")",
        R"(io:C3:pin2 input 51+1 w channel 3 pin 2)",
        R"(io:C3:pin4 output 15+1 r channel 3 pin 4)",
        R"(bn:read:1 input 0+32 r read object 1 (Analog Input) "Tank level")",
        R"(bn:read:2 input 35+1 r read object 2 (Binary Input))",
        R"(bn:write:1 output 0+16 w write object 1 (Analog Out) "Set")",
    };
    EXPECT_EQ(users_of(model), expected);
    // The element each user comes from, for a window to find its row again.
    EXPECT_EQ(model.users[6].row, 2U); // the third Variable element
    EXPECT_EQ(model.users[8].row, 2U); // the third Event element
    // No findings, because each object sits exactly on the place it reads or feeds: Analog Input
    // 0+32 on PDI 0+32, Binary Input 35+1 on Switch, Analog Out 0+16 on PDO.
    EXPECT_TRUE(find_array_findings(model).empty());
}

// A translated pattern fills as every message does: values swapped, padded, missing or left
// over, "%%" and a lone '%'.
TEST(ArrayModel, WordsFillTranslatedPatternsAsMessagesDo) {
    // Each pattern is copied into a std::string and set as text 3948. The expected line comes from
    // format_message with the same row number and type plus the mnemonic in quotes, so ArrayWords
    // must fill the pattern exactly as messages do.
    for (const std::string pattern :
         {"read object %d (%s)", "(%s) %d", "object %5d of %-14s|", "%.3d %.4s", "%d%% %s",
          "object %d", "%d %s %s", "no number", "50%", "%q %d %s"}) {
        TextTable texts;
        texts.set(3948, pattern);
        const std::string expected =
            format_message(pattern, {12LL, std::string("Analog Input")}) + " \"Tank\"";
        EXPECT_EQ(ArrayWords(texts).object(false, 12, "Analog Input", "Tank"), expected) << pattern;
    }
}

TEST(ArrayModel, ObjectsFollowTheirRowsWhateverTheCompileOrder) {
    // The records come type by type (Analog Input before Binary Value); the users keep their
    // rows, and a row of a type that compiles into no record numbers the rows after it.
    const ArrayModel model =
        model_of({},
                 {object("Binary Value", "5", "3", "1"), object("Analog Input", "10", "", "4"),
                  object("Door Bell", "0", "", "1"), object("multi state input", "20", "", "2")},
                 {object("Analog Out", "30", "", "4"), object("Binary Value", "40", "1", "1")});
    // Door Bell is row 3 and gives no user, yet multi state input keeps the key bn:read:4; the
    // lower-case type still compiles. Binary rows start at Position × 8 + Bit (5 × 8 + 3 = 43).
    // Analog rows start at a whole byte and span Length bytes (Position 10 → bit 80, Length 4 → 32
    // bits).
    const std::vector<std::string> expected{
        "bn:read:1 input 43+1 r read object 1 (Binary Value)",
        "bn:read:2 input 80+32 r read object 2 (Analog Input)",
        "bn:read:4 input 160+16 r read object 4 (multi state input)",
        "bn:write:1 output 240+32 w write object 1 (Analog Out)",
        "bn:write:2 output 321+1 w write object 2 (Binary Value)",
    };
    EXPECT_EQ(users_of(model), expected);
}

// One pin case: the mode of the port under test, its class, and the "key area" of each user
// expected.
struct PinCase {
    const char* mode;
    // True puts the port on channel 1, a class B channel of the variant below; false puts it on
    // channel 3, a class A channel.
    bool classB;
    std::vector<std::string> pins; // "key area"
};

TEST(ArrayModel, PinsOfEveryChannelInEveryMode) {
    // Variant 2A-2B: channels 1 and 2 are class B, whose pin 2 carries power.
    const std::string parGen =
        "<Par_Gen><IOLink_SelectDevice>GX30412-A1-2A-2B</IOLink_SelectDevice></Par_Gen>";
    // On a class A port, IO-Link keeps pin 2 as an input, DIn reads both pins, and DOut reads pin
    // 2 and drives pin 4. A class B port never maps pin 2, even with ReadPin2="Y". Disable, an
    // empty mode and any other spelling map no pin.
    const std::vector<PinCase> cases = {
        {"IO-Link", false, {"io:C3:pin2 input"}},
        {"IO-Link", true, {}},
        {"DIn", false, {"io:C3:pin2 input", "io:C3:pin4 input"}},
        {"DIn", true, {"io:C1:pin4 input"}},
        {"DOut", false, {"io:C3:pin2 input", "io:C3:pin4 output"}},
        {"DOut", true, {"io:C1:pin4 output"}},
        {"Disable", false, {}},
        {"", false, {}},
        {"dout", false, {}}, // only the exact mode names configure a port
    };
    const std::string pins = R"(ReadPin2="Y" Pin2Pos="1" Pin2Bit="0" Pin4Pos="2" Pin4Bit="0")";
    for (const PinCase& c : cases) {
        // The channels before the one under test are disabled, so every user can only come from
        // the last channel.
        std::vector<std::string> channels(c.classB ? 1 : 3, channel("Disable", ""));
        channels.back() = channel(c.mode, "", pins);
        const ArrayModel model = model_of(channels, {}, {}, parGen);
        // The 2A-2B variant gives four channels, whatever number the file lists.
        EXPECT_EQ(model.channels, 4);
        std::vector<std::string> got;
        for (const ArrayUser& u : model.users)
            got.push_back(u.key + " " + std::string(area_name(u.area)));
        EXPECT_EQ(got, c.pins) << c.mode << (c.classB ? " class B" : " class A");
    }

    // Eight channels, each in every mode, with and without pin 2, with lists in every mode
    // (only IO-Link ports compile them), over the whole array and past it: no crash, and the
    // pins that are there sit where they were put.
    const char* modes[] = {"IO-Link", "DIn", "DOut", "Disable", "", "x"};
    for (const char* variant : {"", "GX30412-A1-4A-4B", "GX30412-A1-2A"})
        for (const char* mode : modes)
            for (const char* pin2 : {"Y", "N"}) {
                std::vector<std::string> channels;
                // Nine channels, one more than the largest array, placed 180 bytes apart so that
                // the later ones lie past the areas. Each list and pin of channel k sits at byte k
                // × 180.
                for (int k = 0; k < 9; ++k) {
                    const std::string at = std::to_string(k * 180);
                    channels.push_back(
                        channel(mode,
                                process_in("I", "", 8, at, "0") + process_out("O", "", 8, at, "0") +
                                    events(event("1", at, "1")),
                                std::string("ReadPin2=\"") + pin2 + "\" Pin2Pos=\"" + at +
                                    "\" Pin2Bit=\"2\" Pin4Pos=\"" + at + "\" Pin4Bit=\"3\""));
                }
                const std::string parGenXml = std::string("<Par_Gen><IOLink_SelectDevice>") +
                                              variant + "</IOLink_SelectDevice></Par_Gen>";
                const ArrayModel model = model_of(channels, {}, {}, parGenXml);
                // Only invariants are checked. No user names a channel beyond the model's count,
                // and each pin keeps its Bit (2 for pin 2, 3 for pin 4) as the low three bits of
                // its first bit, since every Position is a whole byte.
                for (const ArrayUser& u : model.users) {
                    EXPECT_LE(u.channel, model.channels);
                    if (u.kind == ArrayUserKind::Pin2) {
                        EXPECT_EQ(u.first_bit % 8, 2);
                    }
                    if (u.kind == ArrayUserKind::Pin4) {
                        EXPECT_EQ(u.first_bit % 8, 3);
                    }
                }
                (void)find_array_findings(model);
            }
}

TEST(ArrayModel, APortWithoutItsDeviceCopyKeepsOnlyItsPins) {
    const std::string lists = process_in("I", "", 8, "0", "0") + events(event("1", "0", "1"));
    // Both channels carry the same lists, but the second names missing.xml, which found_devices
    // refuses. That channel loses its process data and event and keeps only its pin 2.
    const ArrayModel model = model_of(
        {channel("IO-Link", lists, R"(ReadPin2="Y" Pin2Pos="9" Pin2Bit="0")"),
         "<Channel><IODD_File FileName=\"missing.xml\" Pin4Mode=\"IO-Link\" ReadPin2=\"Y\" "
         "Pin2Pos=\"10\" Pin2Bit=\"0\"/>" +
             lists + "</Channel>"});
    std::vector<std::string> keys;
    for (const ArrayUser& u : model.users)
        keys.push_back(u.key);
    // Within a channel, keys come as pin 2, then process data in, then events.
    EXPECT_EQ(keys, (std::vector<std::string>{"io:C1:pin2", "io:C1:in:I:", "io:C1:event:1",
                                              "io:C2:pin2"}));
}

#ifndef _WIN32
// From a project folder, a port keeps its lists exactly when the compile keeps them: its copy
// is in the IODD folder, read or not (a copy that is no device file still keeps them), and
// neither missing nor a link out of the folder.
TEST(ArrayModel, ProjectFolderPortsKeepTheirListsAsInTheCompile_PosixOnly) {
    TempDir dir;
    const fs::path project = dir.path() / "P";
    dir.write("P/IODD/dev.xml", "not a device file");
    dir.write("outside.xml", "<IODevice/>");
    // link.xml points at a file outside the project, so the copy is a link out of the IODD folder.
    fs::create_symlink(dir.path() / "outside.xml", project / "IODD" / "link.xml");
    std::vector<std::string> channels;
    // Channel 1 names a copy that exists but is no device file, channel 2 a missing one, channel 3
    // the link, and channel 4 a name that climbs out of the IODD folder to an existing file.
    for (const char* name : {"dev.xml", "gone.xml", "link.xml", "../ParGen.xml"})
        channels.push_back("<Channel><IODD_File FileName=\"" + std::string(name) +
                           "\" Pin4Mode=\"IO-Link\"/>" + process_in("I", "", 8, "0", "0") +
                           "</Channel>");
    dir.write("P/IOLink_SetAccess.xml", channels_xml(channels));
    dir.write("P/ParGen.xml", "<Par_Gen/>");
    static const TextTable texts;
    const ArrayModel model = build_array_model(project_files(project), project, texts);
    // Dropped lists are not problems: none is reported, and only channel 1's process data remains.
    EXPECT_TRUE(model.problems.empty());
    ASSERT_EQ(model.users.size(), 1U);
    EXPECT_EQ(model.users[0].key, "io:C1:in:I:");
}
#endif

// Every place the model holds is the place the compile gives the device: for each odd text
// in each place attribute, either the compile refuses the file and the model leaves that side
// out with the compile's reason, or the model's place is the one in the compiled record.
TEST(ArrayModel, PlacesAreReadAsTheCompileReadsThem) {
    // The texts are non-numbers, a sign, a leading space, a leading zero, values past 16 and 32
    // bits, an exponent, an empty text, and one plain number.
    const char* texts[] = {"abc", "-1", "", " 7", "+7", "07", "70000", "4294967296", "1e3", "9"};
    const IoddOpener open = found_devices();
    for (const char* t : texts) {
        const std::string v = t;
        // Every Position and Bit of each kind of IO-Link place, and the pin 4 of a DOut channel,
        // take the same text; process out keeps Bit 1.
        const std::string channelsXml = channels_xml(
            {io_link(process_in("I", "", 16, v, v) + process_out("O", "", 16, v, "1") +
                         variables(variable("64", "", "8", v, v, v, v)) + events(event("5", v, v)),
                     "ReadPin2=\"Y\" Pin2Pos=\"" + v + "\" Pin2Bit=\"" + v + "\""),
             channel("DOut", "", "Pin4Pos=\"" + v + "\" Pin4Bit=\"" + v + "\"")});
        const std::string objectsXml =
            objects_xml({object("Analog Input", v, v, "2"), object("Binary Input", "3", v, "1")},
                        {object("Analog Out", "3", "", v)});
        ArrayProjectBytes bytes;
        bytes.channels = channelsXml;
        bytes.objects = objectsXml;
        static const TextTable table;
        const ArrayModel model = build_array_model(bytes, open, table);

        const auto iolink = parse_iolink_area(channelsXml, open, '.');
        // The map reads the objects as the compile does, but without the object check: a
        // place the check refuses still shows where it sits.
        ProjectDocument objectsDocument;
        parse_project_document(objectsXml, objectsDocument);
        const auto objects = object_area_of(objectsDocument, false);
        // There is one problem for each side the compile refuses, and a refused side adds no
        // users.
        EXPECT_EQ(model.problems.size(), (iolink ? 0U : 1U) + (objects ? 0U : 1U)) << t;
        std::vector<std::int64_t> expected, got;
        // Reads a little-endian 16-bit value starting at byte at.
        const auto u16 = [](const std::vector<std::uint8_t>& b, std::size_t at) {
            return std::int64_t{b[at]} | std::int64_t{b[at + 1]} << 8;
        };
        if (iolink) {
            const IoLinkPort& p1 = iolink->ports.at(0);
            const IoLinkPort& p2 = iolink->ports.at(1);
            const std::vector<std::uint8_t> r1(p1.record.begin(), p1.record.end());
            const std::vector<std::uint8_t> r2(p2.record.begin(), p2.record.end());
            // Expected first bits follow the model's user order: pin 2, process in, process out,
            // parameter write then read, event, pin 4. Each is 8 × position + bit, read from the
            // compiled bytes.
            expected.push_back(8 * u16(r1, channel_record::Pin2_Position) +
                               u16(r1, channel_record::Pin2_Bit));
            expected.push_back(8 * u16(p1.process_in, 20) + u16(p1.process_in, 22));
            expected.push_back(8 * u16(p1.process_out, 20) + u16(p1.process_out, 22));
            if (!std::string_view(t).empty()) { // an empty place is not given
                // In the compiled parameter list, the write place is at bytes 12–13 with its bit
                // at 11, and the read place at 8–9 with its bit at 10.
                expected.push_back(8 * u16(p1.parameters, 12) + p1.parameters[11]);
                expected.push_back(8 * u16(p1.parameters, 8) + p1.parameters[10]);
            }
            expected.push_back(8 * u16(p1.events, 6) + p1.events[8]);
            expected.push_back(8 * u16(r2, channel_record::Pin4_Position) +
                               u16(r2, channel_record::Pin4_Bit));
        }
        if (objects) {
            // Records: Analog Input, Analog Out, Binary Input (compile order).
            const auto& b = objects->bytes;
            const auto u32 = [&](std::size_t at) {
                // An object position is 32 bits, made of two 16-bit halves at the start of its
                // record.
                return std::int64_t{u16(b, at)} | u16(b, at + 2) << 16;
            };
            // Expected values go in the model's row order, not the record order: Analog Input
            // (record at 0), Binary Input (record at 32, its bit at byte 14), Analog Out (record
            // at 16).
            expected.push_back(8 * u32(0));
            expected.push_back(8 * u32(32) + b[32 + 14]);
            expected.push_back(8 * u32(16));
            // The Analog Out is the last user; its bit count is 8 × the length byte at offset 6 of
            // its record.
            EXPECT_EQ(model.users.back().bits, 8 * std::int64_t{b[16 + 6]}) << t;
        }
        for (const ArrayUser& u : model.users)
            got.push_back(u.first_bit);
        EXPECT_EQ(got, expected) << "place text \"" << t << "\"";
        (void)find_array_findings(model);
    }
}

TEST(ArrayModel, AFileTheCompileRefusesIsLeftOutAndSaid) {
    // The Analog Input row has an empty Length, which the compile refuses. The problem names the
    // read list and the row, and the IO-Link side is still mapped.
    const ArrayModel model = model_of({io_link(process_in("I", "", 8, "0", "0"))},
                                      {object("Analog Input", "0", "", "")});
    ASSERT_EQ(model.problems.size(), 1U);
    EXPECT_NE(model.problems[0].message().find("BACnet_in_Read row 1"), std::string::npos)
        << model.problems[0].message();
    ASSERT_EQ(model.users.size(), 1U); // the IO-Link side is still mapped
    EXPECT_EQ(model.users[0].key, "io:C1:in:I:");

    ArrayProjectBytes bytes;
    // Both XML texts are cut short. Two problems are reported and no user is mapped.
    bytes.channels = "<IO-Link><IO-Link_Channels>";
    bytes.parGen = "<Par_Gen>";
    static const TextTable table;
    const ArrayModel broken = build_array_model(bytes, found_devices(), table);
    EXPECT_EQ(broken.problems.size(), 2U);
    EXPECT_TRUE(broken.users.empty());
}

TEST(ArrayModel, TwoThousandObjectsOverOneByteAreOneFindingPerKind) {
    std::vector<std::string> reads, writes;
    for (int i = 0; i < 1000; ++i) {
        // Even rows are Binary Value; odd rows are Analog Input (reads) or Analog Out (writes).
        // All sit at Position 7, Bit 3, Length 1, so binaries cover bit 59 and analogs bits 56 to
        // 63.
        reads.push_back(object(i % 2 ? "Analog Input" : "Binary Value", "7", "3", "1"));
        writes.push_back(object(i % 2 ? "Analog Out" : "Binary Value", "7", "3", "1"));
    }
    const ArrayModel model = model_of({}, reads, writes);
    ASSERT_EQ(model.users.size(), 2000U);
    // Findings come one per kind for each run of bits shared by the same users, not one per user.
    // The byte splits into 56+3 and 60+4 (500 analog users each) and 59+1 (1000 users). Unfed runs
    // come first, then overlap and unused for each run in bit order.
    const std::vector<ArrayFinding> findings = find_array_findings(model);
    std::vector<std::string> runs;
    for (const ArrayFinding& f : findings)
        runs.push_back(std::string(kind_name(f.kind)) + " " + std::to_string(f.first_bit) + "+" +
                       std::to_string(f.bits) + " x" + std::to_string(f.users.size()));
    // The Binary Values cover bit 3 only, the others the whole byte.
    EXPECT_EQ(runs, (std::vector<std::string>{
                        "unfed 56+3 x500", "unfed 59+1 x1000", "unfed 60+4 x500",
                        "overlap 56+3 x500", "unused 56+3 x500", "overlap 59+1 x1000",
                        "unused 59+1 x1000", "overlap 60+4 x500", "unused 60+4 x500"}));
}

TEST(ArrayModel, PlacesFarPastTheAreasAreOnlyBeyond) {
    // Process data of 2^30 bits at byte 1000 begins at bit 8000. The event at 65535, bit 255,
    // begins at 65535 × 8 + 255 = 524535. The object at 4294967295 begins at 34359738360, a value
    // past 32 bits.
    const ArrayModel model = model_of(
        {io_link(process_in("I", "", 1 << 30, "1000", "0") + events(event("1", "65535", "255")))},
        {object("Analog Input", "4294967295", "", "255")});
    const std::vector<ArrayFinding> findings = find_array_findings(model);
    std::vector<std::string> kinds;
    for (const ArrayFinding& f : findings)
        kinds.push_back(std::string(kind_name(f.kind)) + " " + std::to_string(f.first_bit));
    // Each far place raises only a beyond finding at its first bit; no other kind is reported for
    // them.
    EXPECT_EQ(kinds,
              (std::vector<std::string>{"beyond 8000", "beyond 524535", "beyond 34359738360"}));
}

} // namespace
} // namespace kestrion
