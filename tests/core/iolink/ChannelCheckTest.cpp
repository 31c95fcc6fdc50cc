// The test of the channel configuration before it is saved: every message, what passes at
// the edges of each range, and where each finding points the editor.
#include "iolink/ChannelCheck.h"
#include "iolink/ChannelFile.h"
#include "iolink/ChannelPlacement.h"
#include "IolinkFixtures.h"
#include "platform/AtomicFile.h"
#include "project/ProjectChecks.h"
#include "TempDir.h"
#include "workspace/WorkspacePaths.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrion {
namespace {

using test::decode_device;
using test::device_xml;

// Seven variables at indexes 64 to 70 give each value rule a target: unsigned and signed 8-bit,
// boolean, float, a read-only byte, a 16-bit record whose item 1 sits at bit offset 8, and a
// two-element byte array. There is one 16-bit input and output layout and one event with code 7,
// so every channel has one item of each kind to break.
const std::string Device = R"(
<VariableCollection>
  <Variable id="V_U8" index="64"><Datatype xsi:type="UIntegerT" bitLength="8"/></Variable>
  <Variable id="V_I8" index="65"><Datatype xsi:type="IntegerT" bitLength="8"/></Variable>
  <Variable id="V_B" index="66"><Datatype xsi:type="BooleanT"/></Variable>
  <Variable id="V_F" index="67"><Datatype xsi:type="Float32T"/></Variable>
  <Variable id="V_RO" index="68" accessRights="ro"><Datatype xsi:type="UIntegerT" bitLength="8"/></Variable>
  <Variable id="V_Rec" index="69">
    <Datatype xsi:type="RecordT" bitLength="16" subindexAccessSupported="false">
      <RecordItem subindex="1" bitOffset="8"><SimpleDatatype xsi:type="UIntegerT" bitLength="8"/></RecordItem>
      <RecordItem subindex="2" bitOffset="0"><SimpleDatatype xsi:type="UIntegerT" bitLength="8"/></RecordItem>
    </Datatype>
  </Variable>
  <Variable id="V_Arr" index="70">
    <Datatype xsi:type="ArrayT" count="2"><SimpleDatatype xsi:type="UIntegerT" bitLength="8"/></Datatype>
  </Variable>
</VariableCollection>
<ProcessDataCollection><ProcessData id="P">
  <ProcessDataIn id="PI" bitLength="16"><Datatype xsi:type="UIntegerT" bitLength="16"/></ProcessDataIn>
  <ProcessDataOut id="PO" bitLength="16"><Datatype xsi:type="UIntegerT" bitLength="16"/></ProcessDataOut>
</ProcessData></ProcessDataCollection>
<EventCollection><Event code="7" type="Notification"/></EventCollection>)";

// Two IO-Link channels with the device placed as freshly inserted: channel 1 input bytes
// 0-1, its status byte 2, its event in byte 3, output bytes 0-1; channel 2 after them.
IOLinkChannels configured() {
    // Every call builds the set from scratch, so no case inherits another case's change.
    IOLinkChannels set = make_channels({2, 0});
    // Channels are placed in ascending order, because each placement starts behind the bytes of
    // the channel before it. Reversing the loop would shift channel 2's positions, and the overlap
    // cases below would then name other start bytes.
    for (int ch = 0; ch < 2; ++ch) {
        set.channels[ch].Pin4Mode = "IO-Link";
        set.channels[ch].IODD_File = "device.xml";
        // Each channel gets its own decoded device, so a case can edit or reset channel 1's copy
        // without touching channel 2.
        set.IODD_List[ch] = decode_device(device_xml(Device));
        Place_Device_Items(set, ch);
    }
    return set;
}

// Rows are found by index and subindex rather than by list position. at() throws if Get_Index
// yields a value that is no valid row position, so a case naming a row the device lacks fails at
// once.
TVarObjValue& row(IOLinkChannels& set, int ch, const char* index, const char* sub = "") {
    auto& c = set.channels[ch];
    return c.Var_List.at(static_cast<std::size_t>(c.Get_Index(index, sub)));
}

// Enables a writable row with its value.
void write(IOLinkChannels& set, const char* index, const char* sub, const char* value) {
    // Writes always go to channel 1. Enable is set together with the value, because the passing
    // cases show that a disabled writable row with an empty value draws no finding.
    TVarObjValue& r = row(set, 0, index, sub);
    r.Enable = true;
    r.Value = value;
}

// The lists are reached through a pointer, which the channel test below resets, so a null list
// must not reach this helper. at(0) throws on an empty list.
TProcDataObjValue& pd(IOLinkChannels& set, int ch, bool in) {
    auto& list = in ? set.channels[ch].ProcDataIn_List : set.channels[ch].ProcDataOut_List;
    return list->at(0);
}

// Each channel in this device has exactly one event, code 7, so the first entry is that event.
TEventObjValue& event(IOLinkChannels& set, int ch) {
    return set.channels[ch].Event_List.at(0);
}

using Change = std::function<void(IOLinkChannels&)>;

// The separator is the user's decimal mark handed to the check. The tests pass an empty TextTable,
// and the messages compared below are still the full English texts.
std::vector<Finding> check(const Change& change, char separator = '.') {
    IOLinkChannels set = configured();
    change(set);
    return Check_Configuration(set, separator, TextTable{});
}

// This baseline shows the freshly placed set is clean, so the single finding in each case below
// comes from that case's change alone.
TEST(ChannelCheck, FreshlyPlacedDevicesPass) {
    EXPECT_TRUE(check([](IOLinkChannels&) {}).empty());
}

// Each case expects exactly one finding: the first error ends the check, and later rules are never
// reached.
TEST(ChannelCheck, EachErrorStopsTheCheckWithItsMessage) {
    struct Case {
        const char* what;
        Change change;
        int text;
        const char* message;
    };
    // Worked numbers for the overlap cases: channel 1 holds input bytes 0 to 3 (data, status,
    // event), so channel 2's input at 3 is told #04. Channel 1's output holds bytes 0 and 1, so
    // channel 2's output at 1 is told #02. The area cases fail with channel 2's event at 1438 or
    // its two-byte output at 1437. The passing cases show an event at 1437 and a one-byte output
    // at 1437 fit.
    const Case cases[] = {
        {"no device file", [](auto& s) { s.channels[0].IODD_File = ""; }, 1700,
         "Error in Channel #01!! Must Select an IODD file for use this channel"},
        {"digital pin 2 position",
         [](auto& s) {
             // The comma operator chains the three assignments in one statement.
             auto& c = s.channels[1];
             // Position 1439 is one above the top of [0..1438]. ReadPin2 "Y" is needed for pin 2's
             // position to be tested at all.
             c.Pin4Mode = "DIn", c.ReadPin2 = "Y", c.Pin2_Pos = "1439";
         },
         1701,
         "Error in Channel #02!! I/O Options, Pin 2, Position must be a valid value [0..1438]"},
        {"digital pin 2 bit",
         [](auto& s) {
             // Position 5 is valid, so the check passes the position rule and reaches the bit
             // rule.
             auto& c = s.channels[1];
             // Bit 8 is one above [0..7].
             c.Pin4Mode = "DIn", c.ReadPin2 = "Y", c.Pin2_Pos = "5", c.Pin2_Bit = "8";
         },
         1702, "Error in Channel #02!! I/O Options, Pin 2, Start Bit must be a valid value [0..7]"},
        {"pin 4 position",
         [](auto& s) { s.channels[1].Pin4Mode = "DOut", s.channels[1].Pin4_Pos = "x"; }, 1703,
         "Error in Channel #02!! I/O Options, Pin 4, Position must be a valid value [0..1438]"},
        {"pin 4 bit",
         [](auto& s) {
             // The DIn mode applies the pin 4 rules. The DOut case above shows the same rules hold
             // in output mode.
             auto& c = s.channels[1];
             // Position 0 passes, and bit -1 lies one below the range.
             c.Pin4Mode = "DIn", c.Pin4_Pos = "0", c.Pin4_Bit = "-1";
         },
         1704, "Error in Channel #02!! I/O Options, Pin 4, Start Bit must be a valid value [0..7]"},
        {"pin 2 of an IO-Link channel",
         [](auto& s) { s.channels[0].ReadPin2 = "Y", s.channels[0].Pin2_Pos = ""; }, 1701,
         "Error in Channel #01!! I/O Options, Pin 2, Position must be a valid value [0..1438]"},
        {"time-out too long", [](auto& s) { s.channels[0].TimeOut = "65001"; }, 1732,
         "Error in Channel #01!! TimeOut must be between 0 and 65000 seconds"},
        {"time-out no number", [](auto& s) { s.channels[0].TimeOut = "abc"; }, 1732,
         "Error in Channel #01!! TimeOut must be between 0 and 65000 seconds"},
        {"writable value empty", [](auto& s) { write(s, "64", "", "  "); }, 1282,
         "Error in Channel #01!! Variable Index 64 and SubIndex  cannot be embty"},
        {"device missing",
         [](auto& s) {
             // The channel keeps its file name and its rows while the device itself is gone. The
             // enabled row then leads to finding 1281.
             s.IODD_List[0].reset();
             // The row is enabled and filled before its device disappears. With nothing wrong in
             // the row itself, the finding can only come from the missing device.
             write(s, "64", "", "1");
         },
         1281, "Error in Channel #01!! Channel doesn't exist"},
        {"unknown index",
         [](auto& s) {
             // The value 1 is valid for UIntegerT 8, so the only fault left is the index renamed
             // on the next line.
             write(s, "64", "", "1");
             // The row is found under 64 first and only then renamed. The device has no variable
             // 99, which gives finding 1277.
             row(s, 0, "64").Index = "99";
         },
         1277, "Error in Channel #01!! Variable Index 99 and SubIndex  cannot exists"},
        {"UIntegerT 8 over", [](auto& s) { write(s, "64", "", "256"); }, 1278,
         "Error in Channel #01!! Variable Index 64 and SubIndex  Value Error"},
        {"UIntegerT negative", [](auto& s) { write(s, "64", "", "-1"); }, 1278,
         "Error in Channel #01!! Variable Index 64 and SubIndex  Value Error"},
        {"IntegerT 8 over", [](auto& s) { write(s, "65", "", "128"); }, 1278,
         "Error in Channel #01!! Variable Index 65 and SubIndex  Value Error"},
        {"IntegerT 8 under", [](auto& s) { write(s, "65", "", "-129"); }, 1278,
         "Error in Channel #01!! Variable Index 65 and SubIndex  Value Error"},
        {"BooleanT 2", [](auto& s) { write(s, "66", "", "2"); }, 1278,
         "Error in Channel #01!! Variable Index 66 and SubIndex  Value Error"},
        {"BooleanT word", [](auto& s) { write(s, "66", "", "true"); }, 1278,
         "Error in Channel #01!! Variable Index 66 and SubIndex  Value Error"},
        {"Float32T other mark", [](auto& s) { write(s, "67", "", "1,5"); }, 1278,
         "Error in Channel #01!! Variable Index 67 and SubIndex  Value Error"},
        {"Float32T word", [](auto& s) { write(s, "67", "", "x"); }, 1278,
         "Error in Channel #01!! Variable Index 67 and SubIndex  Value Error"},
        {"record item value",
         [](auto& s) {
             // 300 does not fit in 8 bits. The finding names subindex 1, the item that holds that
             // value.
             write(s, "69", "1", "300");
             // Item 2 is selected as well, so the half-selected rule (1293) is not what fires.
             write(s, "69", "2", "1");
         },
         1278, "Error in Channel #01!! Variable Index 69 and SubIndex 1 Value Error"},
        {"array element value", [](auto& s) { write(s, "70", "1", "256"); }, 1278,
         "Error in Channel #01!! Variable Index 70 and SubIndex 1 Value Error"},
        {"array subindex beyond count",
         [](auto& s) {
             // Subindex 1 exists for an array of count 2, as the array value case above shows.
             write(s, "70", "1", "1");
             // Renaming the row to subindex 2, at or beyond the count, gives finding 1279.
             row(s, 0, "70", "1").SubIndex = "2";
         },
         1279, "Error in Channel #01!! Variable Index 70 and SubIndex 2 SubIndex not exists"},
        {"whole array row", [](auto& s) { write(s, "70", "", "1"); }, 1279,
         "Error in Channel #01!! Variable Index 70 and SubIndex  SubIndex not exists"},
        {"record item unknown",
         [](auto& s) {
             // Both items are selected with valid values, so only the unknown subindex is left to
             // report.
             write(s, "69", "1", "1");
             write(s, "69", "2", "1");
             // The record has items 1 and 2 only, so subindex 3 draws finding 1279.
             row(s, 0, "69", "2").SubIndex = "3";
         },
         1279, "Error in Channel #01!! Variable Index 69 and SubIndex 3 SubIndex not exists"},
        {"record without items",
         [](auto& s) {
             // This edits channel 1's decoded device, not the placed rows. The rows still exist
             // while the type behind them loses its items.
             auto& vars = s.IODD_List[0]->ProfileBody.DeviceFunction.VariableCollection.Var_List;
             // ComplexDataType is dereferenced without a check, so this relies on V_Rec being the
             // one record variable with a complex type.
             for (auto& v : vars)
                 if (v.Id == "V_Rec") v.DataType->ComplexDataType->Arr_RecItem.clear();
             // A whole-record row whose record has no items gives finding 1280, which differs from
             // the unknown subindex finding 1279.
             write(s, "69", "", "1");
         },
         1280, "Error in Channel #01!! Variable Index 69 and SubIndex  not exists"},
        {"position below 0",
         [](auto& s) {
             // Variable 68 is read-only. The passing cases show it needs no value when enabled, so
             // only the position is at fault here.
             row(s, 0, "68").Enable = true;
             // -1 lies below 0. The same message covers any position that is not a number, as the
             // next case shows.
             row(s, 0, "68").Position = "-1";
         },
         1727,
         "Error in Channel #01!! Position of Variable Index 68 and SubIndex  must be a valid "
         "value, better if major of 512"},
        {"position no number",
         [](auto& s) {
             // A text that is no number fails in the same way as an out-of-range one.
             row(s, 0, "68").Enable = true;
             row(s, 0, "68").Position = "x";
         },
         1727,
         "Error in Channel #01!! Position of Variable Index 68 and SubIndex  must be a valid "
         "value, better if major of 512"},
        {"read time",
         [](auto& s) {
             // Enabling the row makes its read settings subject to the check.
             row(s, 0, "68").Enable = true;
             // 65536 is one above the top of 0 to 65535.
             row(s, 0, "68").ReadTime = "65536";
         },
         1730,
         "Error in Channel #01!! Read Time of Variable Index 68 and SubIndex  must be between 0 "
         "and 65535"},
        {"read position",
         [](auto& s) {
             // The read position is checked after position and read time, and both of those are
             // still at their placed values.
             row(s, 0, "68").Enable = true;
             // -3 is below 0 and draws error 1735. The warning test below shows that a read
             // position of 0 to 511 only warns.
             row(s, 0, "68").ReadPos = "-3";
         },
         1735,
         "Error in Channel #01!! Read Position of Variable Index 68 and SubIndex  must be a valid "
         "value, better if major of 512"},
        {"record items half selected", [](auto& s) { write(s, "69", "1", "1"); }, 1293,
         "Error in Channel #01!! Variable Index 69 must be all selected or unselected"},
        {"input gradient", [](auto& s) { pd(s, 0, true).gradient = "abc"; }, 1283,
         "Error in Channel #01!! ProcessData In Index PI and SubIndex  Gradient must be a valid "
         "float value"},
        {"input offset", [](auto& s) { pd(s, 0, true).offset = "32768"; }, 1284,
         "Error in Channel #01!! ProcessData In Index PI and SubIndex  Offset must be a valid "
         "value"},
        {"input offset empty", [](auto& s) { pd(s, 0, true).offset = ""; }, 1284,
         "Error in Channel #01!! ProcessData In Index PI and SubIndex  Offset must be a valid "
         "value"},
        {"input position", [](auto& s) { pd(s, 0, true).position = "1439"; }, 1286,
         "Error in Channel #01!! ProcessData In Index PI and SubIndex  Position must be a valid "
         "value [0..1438]"},
        {"input bit", [](auto& s) { pd(s, 0, true).bit = "8"; }, 1287,
         "Error in Channel #01!! ProcessData In Index PI and SubIndex  Start Bit must be a valid "
         "value [0..7]"},
        {"input overlaps channel before", [](auto& s) { pd(s, 1, true).position = "3"; }, 1705,
         "Error in Channel #02!! ProcessData In Position must start at index #04!"},
        {"output gradient", [](auto& s) { pd(s, 0, false).gradient = ""; }, 1288,
         "Error in Channel #01!! ProcessData Out Index PO and SubIndex  Gradient must be a valid "
         "float value"},
        {"output offset", [](auto& s) { pd(s, 0, false).offset = "-32769"; }, 1289,
         "Error in Channel #01!! ProcessData Out Index PO and SubIndex  Offset must be a valid "
         "value"},
        {"output position", [](auto& s) { pd(s, 0, false).position = "-1"; }, 1291,
         "Error in Channel #01!! ProcessData Out Index PO and SubIndex  Position must be a valid "
         "value [0..1438]"},
        {"output bit", [](auto& s) { pd(s, 0, false).bit = "x"; }, 1292,
         "Error in Channel #01!! ProcessData Out Index PO and SubIndex  Start Bit must be a valid "
         "value [0..7]"},
        {"output overlaps channel before", [](auto& s) { pd(s, 1, false).position = "1"; }, 1706,
         "Error in Channel #02!! ProcessData Out Position must start at index #02!"},
        {"event time-out", [](auto& s) { event(s, 0).TimeOut = "100000001"; }, 1725,
         "Error in Channel #01!! Event Code 7, TimeOut must be beetwen 0 and 100000000"},
        {"event time-out empty", [](auto& s) { event(s, 0).TimeOut = ""; }, 1725,
         "Error in Channel #01!! Event Code 7, TimeOut must be beetwen 0 and 100000000"},
        {"event position", [](auto& s) { event(s, 0).Position = "1500"; }, 1726,
         "Error in Channel #01!! Event Code 7, Position must be a valid value [0..1438]"},
        {"input area full", [](auto& s) { event(s, 1).Position = "1438"; }, 1707,
         "Error!! Too many bytes used in ProcessData In (#1439)"},
        {"output area full", [](auto& s) { pd(s, 1, false).position = "1437"; }, 1708,
         "Error!! Too many bytes used in ProcessData Out (#1439)"},
    };
    // The trace labels each failure with the case's name, because all cases share this one loop.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto findings = check(c.change);
        // ASSERT ends the test at the first case that does not yield exactly one finding, so
        // findings[0] is never read from an empty vector.
        ASSERT_EQ(findings.size(), 1U);
        EXPECT_EQ(findings[0].text_number, c.text);
        EXPECT_EQ(findings[0].message, c.message);
        // is_error separates errors from warnings, which come back as findings with
        // Severity::Warning.
        EXPECT_TRUE(findings[0].is_error());
    }
}

// An empty result means no errors and no warnings either, so each case must sit inside the range
// and on the quiet side of the 512 warning line.
TEST(ChannelCheck, ValuesAtTheEdgesPass) {
    struct Case {
        const char* what;
        Change change;
    };
    // The passing cases also show how input is read. Blanks around a number are accepted, as " 512
    // " shows. Gradients accept both ',' and '.', while float variables accept only the given
    // mark. A class-B port skips the pin 2 rules, and a disabled channel is skipped entirely.
    const Case cases[] = {
        {"time-out 65000", [](auto& s) { s.channels[0].TimeOut = "65000"; }},
        {"read-only row without value", [](auto& s) { row(s, 0, "68").Enable = true; }},
        {"disabled writable row without value", [](auto& s) { row(s, 0, "64").Value = ""; }},
        {"UIntegerT 255", [](auto& s) { write(s, "64", "", "255"); }},
        {"IntegerT -128", [](auto& s) { write(s, "65", "", "-128"); }},
        {"IntegerT 127", [](auto& s) { write(s, "65", "", "127"); }},
        {"BooleanT 0", [](auto& s) { write(s, "66", "", "0"); }},
        {"BooleanT 1", [](auto& s) { write(s, "66", "", "1"); }},
        {"Float32T", [](auto& s) { write(s, "67", "", "-1.5e3"); }},
        {"record items all selected",
         [](auto& s) {
             // 255 is the 8-bit maximum, and selecting both items satisfies the all-or-none rule.
             write(s, "69", "1", "255");
             write(s, "69", "2", "0");
         }},
        {"array element", [](auto& s) { write(s, "70", "0", "255"); }},
        {"read time 65535",
         [](auto& s) {
             // The row is enabled, because the read time of a disabled row would not show that the
             // rule is met.
             row(s, 0, "68").Enable = true;
             // 65535 is the top of the read time range.
             row(s, 0, "68").ReadTime = "65535";
         }},
        {"positions from 512",
         [](auto& s) {
             // The row is read-only, so it passes without a value.
             row(s, 0, "68").Enable = true;
             // 512 is the lowest position that draws no warning. The warning test uses 100 and
             // 511.
             row(s, 0, "68").Position = "512";
             // Blanks around the number are accepted.
             row(s, 0, "68").ReadPos = " 512 ";
         }},
        {"gradient with either mark",
         [](auto& s) {
             // With separator '.', the input gradient still takes a comma. The float case above
             // rejects "1,5" for a variable.
             pd(s, 0, true).gradient = "0,5";
             pd(s, 0, false).gradient = "0.5";
         }},
        {"offsets at the limits",
         [](auto& s) {
             // -32768 and 32767 are the bounds. The error cases show 32768 and -32769 fail.
             pd(s, 0, true).offset = "-32768";
             pd(s, 0, false).offset = "32767";
         }},
        {"class-B digital port ignores pin 2",
         [](auto& s) {
             // TypeA false marks a class-B port, where an invalid pin 2 position draws no finding
             // even though ReadPin2 is "Y".
             auto& c = s.channels[1];
             c.Pin4Mode = "DIn", c.TypeA = false, c.ReadPin2 = "Y", c.Pin2_Pos = "x";
             // Bit 7 is the top of pin 4's bit range.
             c.Pin4_Pos = "0", c.Pin4_Bit = "7";
         }},
        {"disabled channel is not tested",
         [](auto& s) { s.channels[1].Pin4Mode = "Disable", pd(s, 1, true).position = "x"; }},
        {"last input byte 1437", [](auto& s) { event(s, 1).Position = "1437"; }},
        {"last output byte 1438",
         [](auto& s) { pd(s, 1, false).position = "1437", pd(s, 1, false).BitLength = "8"; }},
    };
    // Each case is checked on its own fresh set, so the edits of one case never meet those of
    // another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(check(c.change).empty());
    }
}

// A channel without input items leaves the next channel's input start where the channel
// before it ended.
TEST(ChannelCheck, ChannelWithoutInputKeepsTheRunningStart) {
    // A third channel is needed so that one channel without inputs sits between two channels that
    // have them.
    IOLinkChannels set = make_channels({3, 0});
    for (int ch = 0; ch < 3; ++ch) {
        set.channels[ch].Pin4Mode = "IO-Link";
        set.channels[ch].IODD_File = "device.xml";
        set.IODD_List[ch] = decode_device(device_xml(Device));
        // Placement happens before channel 2 is stripped, so channel 3's fresh positions still lie
        // behind channel 2's placed bytes.
        Place_Device_Items(set, ch);
    }
    // A null input list, not just an empty one, is handled by the check.
    set.channels[1].ProcDataIn_List.reset();
    // The events are cleared as well, because a channel's event bytes lie in the input area. The
    // event placed in channel 2 would otherwise still claim bytes after channel 1's.
    set.channels[1].Event_List.clear();
    // Channel 1 ends at byte 3, so byte 3 overlaps it and the message names #04.
    set.channels[2].ProcDataIn_List->at(0).position = "3";
    const auto findings = Check_Configuration(set, '.', TextTable{});
    ASSERT_EQ(findings.size(), 1U);
    EXPECT_EQ(findings[0].message,
              "Error in Channel #03!! ProcessData In Position must start at index #04!");
    // Byte 4, the first free byte, passes, which shows that channel 2 added nothing to the running
    // start.
    set.channels[2].ProcDataIn_List->at(0).position = "4";
    EXPECT_TRUE(Check_Configuration(set, '.', TextTable{}).empty());
}

// Warnings are collected while the check goes on, so one error appears after two warnings.
TEST(ChannelCheck, WarningsGoOnToTheNextError) {
    const auto findings = check([](auto& s) {
        row(s, 0, "68").Enable = true;
        // 100 is valid but below 512, which draws warning 1728.
        row(s, 0, "68").Position = "100";
        // 511 is the highest read position that still draws warning 1736.
        row(s, 0, "68").ReadPos = "511";
        // Channel 2's event position is no number, the error that ends the list. The finding order
        // follows the check order: channel 1's rows, then channel 2.
        event(s, 1).Position = "x";
    });
    ASSERT_EQ(findings.size(), 3U);
    EXPECT_EQ(findings[0].text_number, 1728);
    EXPECT_EQ(findings[0].message, "Warning in Channel #01!! Position of Variable Index 68 and "
                                   "SubIndex  must be a valid value, should be major of 512");
    EXPECT_EQ(findings[0].severity, Severity::Warning);
    EXPECT_EQ(findings[1].text_number, 1736);
    EXPECT_EQ(findings[1].severity, Severity::Warning);
    EXPECT_EQ(findings[2].text_number, 1726);
    EXPECT_TRUE(findings[2].is_error());
}

// page is the channel number minus one, row is the entry within that channel's list, and column is
// the field, so the editor can open the cell that caused the finding.
TEST(ChannelCheck, FindingsNameChannelRowAndField) {
    struct Case {
        const char* what;
        Change change;
        int page, row, column;
    };
    // The row positions are taken from a separate set built the same way. The case lambdas capture
    // nothing, and placement gives the same rows each time.
    IOLinkChannels probe = configured();
    const int u8 = probe.channels[0].Get_Index("64", "");
    const int item1 = probe.channels[0].Get_Index("69", "1");
    // Selecting only item 2 of record 69 points at item 1's Enable cell, the item still
    // unselected. Findings about the process data, the event and the time-out of channel 2 all
    // land on page 1, row 0.
    const Case cases[] = {
        {"value", [](auto& s) { write(s, "64", "", "999"); }, 0, u8, IOLink_Field_Var_Value},
        {"selection", [](auto& s) { write(s, "69", "2", "1"); }, 0, item1, IOLink_Field_Var_Enable},
        {"input order", [](auto& s) { pd(s, 1, true).position = "0"; }, 1, 0,
         IOLink_Field_PdIn_Position},
        {"output bit", [](auto& s) { pd(s, 1, false).bit = "9"; }, 1, 0, IOLink_Field_PdOut_Bit},
        {"event", [](auto& s) { event(s, 1).TimeOut = "-1"; }, 1, 0, IOLink_Field_Event_TimeOut},
        {"time-out", [](auto& s) { s.channels[1].TimeOut = "-1"; }, 1, 0, IOLink_Field_TimeOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto findings = check(c.change);
        ASSERT_EQ(findings.size(), 1U);
        EXPECT_EQ(findings[0].page, c.page);
        EXPECT_EQ(findings[0].row, c.row);
        EXPECT_EQ(findings[0].column, c.column);
    }
}

// Check_SimpleDataType is called directly to test one value against one simple type with a given
// decimal mark.
TEST(ChannelCheck, FloatValuesTakeOnlyTheUsersDecimalMark) {
    TSimpleDataType f;
    f.ActualSimpleDataType = asdtFloat32T;
    // With ',' as the mark, "1,5" passes and "1.5" fails, so only one mark is accepted.
    EXPECT_TRUE(Check_SimpleDataType(f, "1,5", ','));
    EXPECT_FALSE(Check_SimpleDataType(f, "1.5", ','));
    // 1e39 is above the largest float32 value, about 3.4e38, so it fails even though its text
    // parses.
    EXPECT_FALSE(Check_SimpleDataType(f, "1e39", '.'));
    TSimpleDataType wide;
    wide.ActualSimpleDataType = asdtUIntegerT;
    wide.BitLength = 40;
    // A text that is no number fails however wide the type is.
    EXPECT_FALSE(Check_SimpleDataType(wide, "abc", '.'));
    // 5000000000 needs more than 32 bits but fits in 40, so the width comes from BitLength.
    EXPECT_TRUE(Check_SimpleDataType(wide, "5000000000", '.'));
    wide.BitLength = 64;
    // 9223372036854775807 is the largest signed 64-bit value, and it is accepted at 64 bits.
    EXPECT_TRUE(Check_SimpleDataType(wide, "9223372036854775807", '.'));
    // A sign fails an unsigned type whatever its width.
    EXPECT_FALSE(Check_SimpleDataType(wide, "-1", '.'));
    TSimpleDataType text;
    text.ActualSimpleDataType = asdtStringT;
    // A string type accepts any text.
    EXPECT_TRUE(Check_SimpleDataType(text, "anything", '.'));
}

// The project check reads the channels as the editor would and runs this check after the
// parameters; what loading had to skip is said, an unreadable file is an error.
TEST(ChannelCheck, ProjectCheckReadsTheSavedChannels) {
    TempDir project;
    // Writes through the atomic writer and fails the test if the write reports a problem.
    const auto put = [&](const std::filesystem::path& file, const std::string& bytes) {
        ASSERT_TRUE(write_file_atomically(file, bytes).ok());
    };
    // The device copy goes into the project's IODD folder, because the saved channels name
    // "device.xml" and the project check reads the device from there.
    std::filesystem::create_directories(project_iodd_folder(project.path()));
    put(project_iodd_folder(project.path()) / "device.xml", device_xml(Device));
    const auto channelFile = project_files(project.path()).File_IOLink_SetAccess;
    IOLinkChannels set = configured();
    const TextTable texts;

    // The unchanged configuration, saved and read back by the project check, yields no findings.
    put(channelFile, IOLink_SetAccess_xml(set));
    EXPECT_TRUE(check_project(project.path(), test::StdDef, texts).empty());

    // Channel 2's input is moved onto channel 1's byte 3, the overlap that gives finding 1705.
    pd(set, 1, true).position = "3";
    put(channelFile, IOLink_SetAccess_xml(set));
    // A parameter file that draws finding 939 shows the parameters are checked first and the
    // channels after them.
    put(project_files(project.path()).File_ParGen,
        "<Par_Gen><BACnet_PORT>10000</BACnet_PORT></Par_Gen>");
    auto findings = check_project(project.path(), test::StdDef, texts);
    ASSERT_EQ(findings.size(), 2U);
    EXPECT_EQ(findings[0].text_number, 939);
    EXPECT_EQ(findings[1].text_number, 1705);
    // Page 1 is channel 2, which shows the finding still points into the editor after the channels
    // were read from the file.
    EXPECT_EQ(findings[1].page, 1);
    // Removing the parameter file leaves only channel findings. Its absence at the first check
    // drew nothing.
    std::filesystem::remove(project_files(project.path()).File_ParGen);

    // Without the device copy, neither channel's settings can be checked. Each channel draws a
    // warning, and the overlap error no longer appears.
    std::filesystem::remove(project_iodd_folder(project.path()) / "device.xml");
    findings = check_project(project.path(), test::StdDef, texts);
    ASSERT_EQ(findings.size(), 2U);
    EXPECT_EQ(findings[0].severity, Severity::Warning);
    EXPECT_EQ(findings[0].text_number, 1739);
    // rfind with start 0 tests that the message begins with this text. The reason for the failed
    // load follows the colon.
    EXPECT_EQ(
        findings[0].message.rfind("Warning in Channel #01!! The IODD file \"device.xml\" could not "
                                  "be used, its settings are not checked: ",
                                  0),
        0U)
        << findings[0].message;
    EXPECT_EQ(findings[1].severity, Severity::Warning);

    // A truncated channel file is a single error, 1738, rather than a set of channel findings.
    put(channelFile, "<IO-Link><IO-Link_Channels>");
    findings = check_project(project.path(), test::StdDef, texts);
    ASSERT_EQ(findings.size(), 1U);
    EXPECT_TRUE(findings[0].is_error());
    EXPECT_EQ(findings[0].text_number, 1738);
    EXPECT_NE(findings[0].message.find("IOLink_SetAccess.xml could not be read"),
              std::string::npos);
}

} // namespace
} // namespace kestrion
