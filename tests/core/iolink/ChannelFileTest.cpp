// IOLink_SetAccess.xml: what is written, what is read back, and what a damaged or foreign
// file does.
#include "iolink/ChannelFile.h"
#include "iolink/ChannelNames.h"
#include "iolink/ChannelPlacement.h"
#include "IolinkFixtures.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <map>

namespace kestrion {
namespace {

using test::decode_device;
using test::device_xml;

// One variable 64, one 8-bit input and one error event code 7, named through the texts Level,
// Input and Fault that the second argument supplies.
const std::string Small = device_xml(
    R"(
<VariableCollection><Variable id="V_A" index="64"><Datatype xsi:type="UIntegerT" bitLength="8"/><Name textId="TN_A"/></Variable></VariableCollection>
<ProcessDataCollection><ProcessData id="P"><ProcessDataIn id="PI" bitLength="8"><Datatype xsi:type="UIntegerT" bitLength="8"/><Name textId="TN_PI"/></ProcessDataIn></ProcessData></ProcessDataCollection>
<EventCollection><Event code="7" type="Error"><Name textId="TN_E"/></Event></EventCollection>)",
    R"(<Text id="TN_A" value="Level"/><Text id="TN_PI" value="Input"/><Text id="TN_E" value="Fault"/>)");

// Two layouts (a record and a boolean array in, arrays out), an array and a record
// variable, three events.
const std::string Rich = device_xml(R"(
<VariableCollection>
  <StdVariableRef id="V_VendorName"/>
  <Variable id="V_Arr" index="64"><Datatype xsi:type="ArrayT" count="3"><SimpleDatatype xsi:type="UIntegerT" bitLength="8"/></Datatype></Variable>
  <Variable id="V_Rec" index="65"><Datatype xsi:type="RecordT" bitLength="16">
    <RecordItem subindex="1" bitOffset="8"><SimpleDatatype xsi:type="UIntegerT" bitLength="8"/></RecordItem>
    <RecordItem subindex="2" bitOffset="0"><SimpleDatatype xsi:type="BooleanT"/></RecordItem></Datatype></Variable>
</VariableCollection>
<ProcessDataCollection>
  <ProcessData id="P0">
    <ProcessDataIn id="PI0" bitLength="24"><Datatype xsi:type="RecordT" bitLength="24">
      <RecordItem subindex="1" bitOffset="8"><SimpleDatatype xsi:type="IntegerT" bitLength="16"/></RecordItem>
      <RecordItem subindex="2" bitOffset="0"><SimpleDatatype xsi:type="BooleanT"/></RecordItem>
      <RecordItem subindex="3" bitOffset="1"><SimpleDatatype xsi:type="BooleanT"/></RecordItem></Datatype></ProcessDataIn>
    <ProcessDataOut id="PO0" bitLength="16"><Datatype xsi:type="ArrayT" count="2"><SimpleDatatype xsi:type="UIntegerT" bitLength="8"/></Datatype></ProcessDataOut>
  </ProcessData>
  <ProcessData id="P1">
    <ProcessDataIn id="PI1" bitLength="4"><Datatype xsi:type="ArrayT" count="4"><SimpleDatatype xsi:type="BooleanT"/></Datatype></ProcessDataIn>
    <ProcessDataOut id="PO1" bitLength="16"><Datatype xsi:type="ArrayT" count="2"><SimpleDatatype xsi:type="UIntegerT" bitLength="8"/></Datatype></ProcessDataOut>
  </ProcessData>
</ProcessDataCollection>
<EventCollection><StdEventRef code="16912"/><Event code="1" type="Error"/><Event code="2" type="Warning"/></EventCollection>)");

// Devices by file name, as the project's IODD folder would give them.
IoddOpener devices(std::map<std::string, std::string> files) {
    // The map is moved into the opener, so the opener owns its files and can outlive the argument.
    return
        [files = std::move(files)](const std::string& name, Result& why) -> std::unique_ptr<TIODD> {
            const auto found = files.find(name);
            if (found == files.end()) {
                // An unknown name sets a Missing result and returns null. This is what a deleted
                // copy in the project folder looks like to the loader.
                why = Result::missing("No such file or directory");
                return nullptr;
            }
            // Each call decodes afresh, so every load receives its own device object.
            return decode_device(found->second);
        };
}

// A channel set with devices placed as the editor inserts them.
IOLinkChannels with_devices(int channels,
                            const std::map<int, std::pair<std::string, std::string>>& placed) {
    IOLinkChannels set = make_channels({channels, 0});
    // std::map visits its keys in ascending order, so channels are placed from the lowest up, and
    // each placement sees the channels before it.
    for (const auto& [k, device] : placed) {
        set.channels[static_cast<std::size_t>(k)].IODD_File = device.first;
        set.IODD_List[static_cast<std::size_t>(k)] = decode_device(device.second);
        Place_Device_Items(set, k);
    }
    return set;
}

// Channel 1 has pins but no device, so it writes only its IODD_File element. Channel 2 writes the
// variable, process data and event elements as well.
TEST(ChannelFile, WritesElementsAndAttributesInFixedOrder) {
    IOLinkChannels set = with_devices(2, {{1, {"dev.xml", Small}}});
    TChannel_IOLink& pins = set.channels[0];
    pins.Pin4Mode = "DIn";
    pins.ReadPin2 = "Y";
    pins.Pin2_Pos = "0";
    pins.Pin2_Bit = "0";
    // The '&' must be written as &amp; for the file to stay valid XML.
    pins.Pin2_Mne = "a&b";
    pins.Pin4_Pos = "0";
    pins.Pin4_Bit = "1";
    pins.Pin4_Inv = "Y";
    pins.TimeOut = " 5 "; // texts are written unchanged
    TChannel_IOLink& dev = set.channels[1];
    dev.Pin4Mode = "IO-Link";
    // The row is enabled and given a value, so both appear in the written Variable element.
    dev.Var_List[0].Enable = true;
    dev.Var_List[0].Value = "12";
    dev.Var_List[0].On_Change = true;
    // The names written (Level, Input, Fault) are the device's texts. That is why this call comes
    // before the writer.
    Add_Name_to_Configuration(set);
    // Unset pin fields are written with their defaults: "N" for the flags and "None" for the input
    // type. The element and attribute order is compared byte for byte, along with the version
    // comment at the end.
    EXPECT_EQ(
        IOLink_SetAccess_xml(set),
        R"(<IO-Link><IO-Link_Channels>)"
        R"(<Channel><IODD_File FileName="" Pin4Mode="DIn" ReadPin2="Y" Pin2Pos="0" Pin2Bit="0" Pin2Inv="N" Pin2InType="None" Pin2Mne="a&amp;b" Pin4Pos="0" Pin4Bit="1" Pin4Inv="Y" Pin4Mne="" TimeOut=" 5 "/></Channel>)"
        R"(<Channel><IODD_File FileName="dev.xml" Pin4Mode="IO-Link" ReadPin2="N" Pin2Pos="" Pin2Bit="" Pin2Inv="N" Pin2InType="None" Pin2Mne="" Pin4Pos="" Pin4Bit="" Pin4Inv="N" Pin4Mne="" TimeOut=""/>)"
        R"(<Variables><Variable Enable="True" Index="64" SubIndex="" Value="12" Position="" Bit="" Time="" On_CMD="False" On_Change="True" On_Timer="False" Length="8" Access="Read Write" ReadTime="" ReadPos="" ReadBit="" Total_bit_length="8" SubindexAccessSupported="0" Bit_offset="" Name="Level" VarType="UIntegerT"/></Variables>)"
        R"(<ProcessData><processDataCondition>0</processDataCondition><ProcessDataIn><PD_Record VariableId="PI" SubIndex="" BitLength="8" Gradient="1" Offset="0" UnitCode="-1" Position="1" Bit="0" BitOffset="0" Name="Input" VarType="UIntegerT"/></ProcessDataIn></ProcessData>)"
        R"(<Events><Event Enable="False" Code="7" TimeOut="0" Position="3" Bit="0" Mnemonic="" Name="Fault"/></Events></Channel>)"
        R"(</IO-Link_Channels></IO-Link><!--SW_VERSION = 1.100-->)");
}

TEST(ChannelFile, SaveAndLoadKeepEveryStoredValue) {
    // Channels 2 and 4 have no device, so the file holds pin-only channels between device
    // channels.
    IOLinkChannels set = with_devices(4, {{0, {"small.xml", Small}}, {2, {"rich.xml", Rich}}});
    // The editor gives every channel a pin 4 mode; the loader always reads one back.
    for (TChannel_IOLink& c : set.channels)
        c.Pin4Mode = "IO-Link";
    set.channels[1].Pin4Mode = "DOut";
    set.channels[1].Pin4_Pos = "0";
    // Quotes and angle brackets must be escaped on writing and restored on loading.
    set.channels[1].Pin4_Mne = "Valve \"A\" <1>";
    TChannel_IOLink& rich = set.channels[2];
    // Layout 1 of Rich is chosen. Rebuild_Process_Data must follow, so the input and output lists
    // hold that layout's items before their values are set.
    rich.ProcDataCondition = 1;
    Rebuild_Process_Data(set, 2);
    rich.TimeOut = "3";
    rich.Pin2_In_Type = "NPN (Pull UP)";
    // Every row gets values derived from its own index, so any mix-up of rows on loading changes
    // the written file.
    for (std::size_t k = 0; k < rich.Var_List.size(); ++k) {
        TVarObjValue& v = rich.Var_List[k];
        const std::string n = std::to_string(k);
        // The three k % 3 tests set exactly one of the On_CMD, On_Change and On_Timer flags in
        // each row, and Enable alternates, so each flag is seen both set and cleared.
        v.Enable = k % 2 == 0;
        v.On_CMD = k % 3 == 0;
        v.On_Change = k % 3 == 1;
        v.On_Timer = k % 3 == 2;
        v.Value = "v" + n;
        v.Position = n;
        v.Bit = std::to_string(k % 8);
        v.Time = "1" + n;
        v.ReadTime = "2" + n;
        v.ReadPos = "3" + n;
        v.ReadBit = "4" + n;
    }
    for (bool input : {true, false})
        for (TProcDataObjValue& item : *(input ? rich.ProcDataIn_List : rich.ProcDataOut_List)) {
            item.gradient = "0.25";
            item.offset = "-4";
            item.unitCode = input ? "1001" : "";
            // Each item's position carries its subindex, which tells the items apart after
            // loading.
            item.position = "9" + item.SubIndex;
            item.bit = "";
        }
    for (TEventObjValue& e : rich.Event_List) {
        e.Enable = true;
        e.TimeOut = "250";
        e.Position = "40";
        // The bit is the event code's first digit, which differs between the events.
        e.Bit = e.Code_.substr(0, 1);
        e.Mnemonic = "m" + e.Code_;
    }
    Add_Name_to_Configuration(set);
    const std::string saved = IOLink_SetAccess_xml(set);

    // Loading into fresh channels shows that everything written comes back from the file and the
    // devices.
    IOLinkChannels loaded = make_channels({4, 0});
    const IOLinkLoad result = Load_Configuration_Bytes(
        loaded, saved, devices({{"small.xml", Small}, {"rich.xml", Rich}}));
    ASSERT_TRUE(result.problem.ok()) << result.problem.message();
    // skipped is empty and ignoredChannels is 0, because both devices open and the file holds no
    // more channels than the set.
    EXPECT_TRUE(result.skipped.empty());
    EXPECT_EQ(result.ignoredChannels, 0);
    EXPECT_NE(loaded.iodd(0), nullptr);
    // Channel 2 named no file, so it has no device after loading.
    EXPECT_EQ(loaded.iodd(1), nullptr);
    EXPECT_EQ(loaded.channels[2].ProcDataCondition, 1);
    EXPECT_EQ(loaded.channels[2].Var_List[1].Value, "v1");
    EXPECT_EQ(loaded.channels[1].Pin4_Mne, "Valve \"A\" <1>");
    // Names are filled the same way before writing, so the comparison covers only the stored
    // values.
    Add_Name_to_Configuration(loaded);
    EXPECT_EQ(IOLink_SetAccess_xml(loaded), saved);
}

TEST(ChannelFile, LoadAppliesStoredSettingsWithTheirDefaults) {
    const std::string file = R"(<?xml version="1.0" encoding="utf-8"?>
<IO-Link><IO-Link_Channels>
 <Channel><IODD_File FileName="rich.xml" Pin4Mode="dout"/>
  <Variables>
   <Variable Index="99" SubIndex="" Value="gone" Enable="True"/>
   <Variable Index="64" SubIndex="7" Value="gone too"/>
   <Variable Index="64" SubIndex="1" Value="kept" Enable="true" On_CMD="True" Position="5"/>
  </Variables>
  <ProcessData><processDataCondition> 0 </processDataCondition>
   <ProcessDataIn>
    <PD_Record Gradient="2" Position="30" Bit="1"/>
    <PD_Record VariableId="ignored" Gradient="3"/><PD_Record/><PD_Record Gradient="never"/>
   </ProcessDataIn>
   <ProcessDataOut>
    <PD_Record VariableId="PO0" SubIndex="2" Gradient="5" Offset="6" UnitCode="7" Position="8" Bit="0"/>
    <PD_Record VariableId="PO0" SubIndex="9" Gradient="lost"/>
   </ProcessDataOut>
  </ProcessData>
  <Events>
   <Event Code="1" Enable="True"/>
   <Event Code="2" Enable="true" TimeOut="" Mnemonic="M" Position="50" Bit="3"/>
   <Event Code="x" Enable="True"/>
  </Events>
 </Channel>
 <Channel><IODD_File FileName="gone.xml" Pin4Mode="bogus" Pin2Pos="4"/><Variables><Variable Index="64"/></Variables></Channel>
 <Channel/>
 <!-- a comment is no channel -->
 <Channel><IODD_File FileName="rich.xml"/></Channel>
</IO-Link_Channels></IO-Link>)";
    // Three channels against four Channel elements in the file. The comment is not counted, so
    // exactly one channel is ignored.
    IOLinkChannels set = make_channels({1, 2});
    const IOLinkLoad result = Load_Configuration_Bytes(set, file, devices({{"rich.xml", Rich}}));
    ASSERT_TRUE(result.problem.ok()) << result.problem.message();
    EXPECT_EQ(result.ignoredChannels, 1);

    const TChannel_IOLink& c = set.channels[0];
    // "dout" is read as "DOut", so the mode is matched without regard to case.
    EXPECT_EQ(c.Pin4Mode, "DOut");
    EXPECT_EQ(c.ReadPin2, "N");
    EXPECT_EQ(c.Pin2_In_Type, "None");
    EXPECT_EQ(c.Pin2_Inv, "N");
    // The first channel of make_channels({1, 2}) is a class-B port, so TypeA is false.
    EXPECT_FALSE(c.TypeA); // the first of one class-B port
    // Rows the device no longer has are dropped; the others take what is stored.
    EXPECT_EQ(c.Get_Value("64", "1"), "kept");
    // Enable="true" in lowercase leaves the flag false, while On_CMD="True" sets it.
    EXPECT_FALSE(c.Get_Enable("64", "1")); // only "True" sets a flag
    EXPECT_TRUE(c.Get_On_CMD("64", "1"));
    EXPECT_EQ(c.Get_Position("64", "1"), "5");
    // The whole-array row 64 without subindex is not in the file and keeps its empty value.
    EXPECT_EQ(c.Get_Value("64", ""), "");
    // Inputs by order, extra records ignored; missing attributes read as empty.
    const ProcDataList& in = *c.ProcDataIn_List;
    // Layout 0's input record has three items. The fourth PD_Record has no item to go to and is
    // ignored.
    ASSERT_EQ(in.size(), 3u);
    // Inputs are matched by order, and a missing Offset reads as an empty text, not a default.
    EXPECT_EQ(in[0].gradient + "|" + in[0].offset + "|" + in[0].position + "." + in[0].bit,
              "2||30.1");
    // The second record's VariableId "ignored" names no item, yet it still applies by order.
    EXPECT_EQ(in[1].gradient, "3");
    // An empty PD_Record clears every stored field of its item.
    EXPECT_EQ(in[2].gradient + in[2].offset + in[2].unitCode + in[2].position + in[2].bit, "");
    // Outputs by key; an item the file does not mention keeps its fresh place.
    const ProcDataList& out = *c.ProcDataOut_List;
    // PO0 subindex 2 is the second output item and takes 5, 6, 7 and 8. The record with subindex 9
    // matches no item and is dropped.
    EXPECT_EQ(out[1].gradient + out[1].offset + out[1].unitCode + out[1].position, "5678");
    // The first output item is absent from the file and keeps its fresh gradient 1 at byte 0.
    EXPECT_EQ(out[0].gradient + "|" + out[0].position, "1|0");
    // Events: the missing attributes take their defaults.
    ASSERT_EQ(c.Event_List.size(), 3u);
    const TEventObjValue& first = c.Event_List[c.Event_Get_Index(1)];
    EXPECT_TRUE(first.Enable);
    // A missing TimeOut on a listed event reads as 1000, while an empty one stays empty, as the
    // second event shows.
    EXPECT_EQ(first.TimeOut, "1000");
    EXPECT_EQ(first.Position + "." + first.Bit, "0.0");
    // A missing Mnemonic reads as "0".
    EXPECT_EQ(first.Mnemonic, "0");
    const TEventObjValue& second = c.Event_List[c.Event_Get_Index(2)];
    EXPECT_FALSE(second.Enable);
    EXPECT_EQ(second.TimeOut, "");
    EXPECT_EQ(second.Mnemonic + second.Position + second.Bit, "M503");
    // Event 16912 is not in the file and keeps its fresh values, Enable false and TimeOut 0.
    const TEventObjValue& standard = c.Event_List[c.Event_Get_Index(16912)];
    EXPECT_FALSE(standard.Enable);
    EXPECT_EQ(standard.TimeOut, "0");

    // A device whose copy is gone keeps its name and pins, without lists.
    const TChannel_IOLink& missing = set.channels[1];
    ASSERT_EQ(result.skipped.size(), 1u);
    EXPECT_EQ(result.skipped[0].channel, 1);
    // The skipped entry carries the channel number, the file name and the opener's reason, here
    // Missing.
    EXPECT_EQ(result.skipped[0].file, "gone.xml");
    EXPECT_EQ(result.skipped[0].why.kind(), Result::Kind::Missing);
    EXPECT_EQ(missing.IODD_File, "gone.xml");
    // This channel's stored mode "bogus" does not survive. With its copy missing, the channel ends
    // as "Disable" while Pin2Pos 4 is kept.
    EXPECT_EQ(missing.Pin4Mode, "Disable");
    EXPECT_EQ(missing.Pin2_Pos, "4");
    EXPECT_EQ(set.iodd(1), nullptr);
    // Without a device there are no rows, and the input list is null rather than empty.
    EXPECT_TRUE(missing.Var_List.empty() && missing.Event_List.empty() && !missing.ProcDataIn_List);
    // A Channel without IODD_File keeps every default.
    EXPECT_EQ(set.channels[2].IODD_File, "");
    // A Channel element without IODD_File changes nothing, so even the mode stays empty.
    EXPECT_EQ(set.channels[2].Pin4Mode, "");
}

TEST(ChannelFile, SettingsOfAMissingDeviceAreWrittenBackUnchanged) {
    const std::string settings =
        R"(<Variables><Variable Enable="True" Index="64" SubIndex="" Value="7"/></Variables>)"
        R"(<ProcessData><processDataCondition>1</processDataCondition><ProcessDataIn><PD_Record Position="3"/></ProcessDataIn></ProcessData>)"
        R"(<Events><Event Code="7" Enable="True" Mnemonic="x"/></Events>)";
    // No copy of small.xml is offered on loading, so this channel's settings cannot be applied to
    // lists.
    const std::string file =
        R"(<IO-Link><IO-Link_Channels><Channel><IODD_File FileName="small.xml" Pin4Mode="IO-Link"/>)" +
        settings + "</Channel></IO-Link_Channels></IO-Link>";
    IOLinkChannels set = make_channels({1, 0});
    const IOLinkLoad r = Load_Configuration_Bytes(set, file, devices({}));
    ASSERT_EQ(r.skipped.size(), 1u);
    // The stored settings are written back byte for byte directly after the IODD_File element.
    EXPECT_NE(IOLink_SetAccess_xml(set).find(R"(TimeOut=""/>)" + settings + "</Channel>"),
              std::string::npos)
        << IOLink_SetAccess_xml(set);

    // Once the copy is back, the settings apply to the device's lists.
    IOLinkChannels again = make_channels({1, 0});
    ASSERT_TRUE(
        Load_Configuration_Bytes(again, IOLink_SetAccess_xml(set), devices({{"small.xml", Small}}))
            .skipped.empty());
    // Once the device can be read, the same bytes fill the rows.
    EXPECT_EQ(again.channels[0].Get_Value("64", ""), "7");
    // The stored layout 1 is not in this device: its only layout is used.
    EXPECT_EQ(again.channels[0].ProcDataCondition, 0);
    EXPECT_EQ(again.channels[0].PD_Get_Position_Arr(true, 0), "3");
    EXPECT_EQ(again.channels[0].Event_List[0].Mnemonic, "x");

    // A channel given another device, or none, no longer writes them.
    set.channels[0].IODD_File = "other.xml";
    EXPECT_EQ(IOLink_SetAccess_xml(set).find("<Variables><Variable"), std::string::npos);
    set.channels[0].IODD_File = "small.xml";
    set.IODD_List[0] = decode_device(Small);
    Place_Device_Items(set, 0);
    // Placing the device afresh writes the fresh rows, with empty value and position, not the kept
    // settings.
    EXPECT_NE(IOLink_SetAccess_xml(set).find(R"(Value="" Position="")"), std::string::npos);
}

TEST(ChannelFile, ChannelsBeyondTheVariantAreWrittenBackUnchanged) {
    // A smaller device variant shows two channels; the file holds four, the last two with a
    // device whose settings the editor never sees, and one with what this model does not know.
    const std::string third =
        R"(<Channel><IODD_File FileName="small.xml" Pin4Mode="IO-Link" ReadPin2="Y" TimeOut="9"/>)"
        R"(<Variables><Variable Enable="True" Index="64" SubIndex="" Value="42"/></Variables>)"
        R"(<Events><Event Code="7" Enable="True" Mnemonic="alarm"/></Events></Channel>)";
    const std::string fourth =
        R"(<Channel><IODD_File FileName="gone.xml" Pin4Mode="DIn" Foreign="yes"/><Extra/></Channel>)";
    const std::string file =
        R"(<IO-Link><IO-Link_Channels><Channel><IODD_File FileName="" Pin4Mode="DOut"/></Channel>)"
        R"(<Channel><IODD_File FileName="small.xml" Pin4Mode="IO-Link"/></Channel>)" +
        third + fourth + "</IO-Link_Channels></IO-Link>";
    // Only two slots exist for four stored channels, so the last two are held as they are in the
    // file.
    IOLinkChannels small = make_channels({2, 0});
    const IOLinkLoad r = Load_Configuration_Bytes(small, file, devices({{"small.xml", Small}}));
    EXPECT_EQ(r.ignoredChannels, 2);
    EXPECT_EQ(small.beyond_count(), 2);
    // This edit to a shown channel must appear in the output while the held channels stay
    // untouched.
    small.channels[1].TimeOut = "5"; // an edit of a channel shown

    const std::string saved = IOLink_SetAccess_xml(small);
    EXPECT_NE(saved.find(R"(TimeOut="5"/>)"), std::string::npos) << saved;
    // The held channels follow the shown ones verbatim, including the unknown attribute Foreign
    // and the unknown element Extra.
    EXPECT_NE(saved.find(third + fourth + "</IO-Link_Channels>"), std::string::npos) << saved;

    // Saved again from what it wrote, nothing moves; with all ports back, they apply again.
    IOLinkChannels again = make_channels({2, 0});
    // Loading what was written and writing it again gives the same bytes.
    Load_Configuration_Bytes(again, saved, devices({{"small.xml", Small}}));
    EXPECT_EQ(IOLink_SetAccess_xml(again), saved);
    // With eight slots, all four channels apply and nothing is held, so the third channel's stored
    // value and time-out reach its rows.
    IOLinkChannels all = make_channels({8, 0});
    EXPECT_EQ(Load_Configuration_Bytes(all, saved, devices({{"small.xml", Small}})).ignoredChannels,
              0);
    EXPECT_EQ(all.beyond_count(), 0);
    EXPECT_EQ(all.channels[2].Get_Value("64", ""), "42");
    EXPECT_EQ(all.channels[2].TimeOut, "9");
    EXPECT_EQ(all.channels[3].Pin4Mode, "DIn");
}

TEST(ChannelFile, ConfiguredChannelsAreNamedByPosition) {
    TempDir dir;
    const auto path = dir.path() / "IOLink_SetAccess.xml";
    // A file that does not exist yields an empty list, not an error.
    EXPECT_TRUE(configured_channels(path, 0, 8).empty()); // no file
    dir.write("IOLink_SetAccess.xml",
              R"(<IO-Link><IO-Link_Channels>)"
              R"(<Channel><IODD_File FileName="a.xml" Pin4Mode="IO-Link"/></Channel>)"
              R"(<Channel><IODD_File FileName="" Pin4Mode="Disable"/></Channel>)"
              R"(<Channel/>)"
              R"(<Channel><IODD_File FileName="" Pin4Mode="DOut"/></Channel>)"
              R"(<Channel><IODD_File FileName="b.xml" Pin4Mode="Disable"/></Channel>)"
              R"(<Channel><IODD_File FileName="c.xml" Pin4Mode="IO-Link"/></Channel>)"
              R"(</IO-Link_Channels></IO-Link>)");
    // Positions 1 to 4 are looked at, and c.xml at position 5 falls outside. Position 1, with no
    // file and Disable, and the empty position 2 do not count as configured, unlike the DOut
    // channel and b.xml.
    const auto held = configured_channels(path, 1, 5);
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].channel, 3);
    EXPECT_EQ(held[0].pin4Mode, "DOut");
    EXPECT_EQ(held[1].channel, 4);
    EXPECT_EQ(held[1].file, "b.xml");
}

TEST(ChannelFile, UnmentionedItemsGetTheirFreshPlaces) {
    // Channel 1 holds its input items at byte 10 by the file; the device of channel 2 is
    // placed behind them, as an insertion would place it.
    const std::string file = R"(<IO-Link><IO-Link_Channels>
 <Channel><IODD_File FileName="small.xml"/><ProcessData><processDataCondition>0</processDataCondition>
   <ProcessDataIn><PD_Record Gradient="1" Offset="0" UnitCode="-1" Position="10" Bit="0"/></ProcessDataIn></ProcessData></Channel>
 <Channel><IODD_File FileName="rich.xml"/><ProcessData><processDataCondition>1</processDataCondition></ProcessData></Channel>
</IO-Link_Channels></IO-Link>)";
    // Only channel 1's input is stored. Channel 2's items are placed as if its device had just
    // been inserted behind channel 1.
    IOLinkChannels set = make_channels({2, 0});
    ASSERT_TRUE(
        Load_Configuration_Bytes(set, file, devices({{"small.xml", Small}, {"rich.xml", Rich}}))
            .problem.ok());
    const TChannel_IOLink& c = set.channels[1];
    // 11 bytes of channel 1's input, its status byte, its event byte.
    EXPECT_EQ(c.PD_Get_Position_Arr(true, 0) + "." + c.PD_Get_Bit_Arr(true, 3), "13.3");
    // Channel 1 has no outputs, so channel 2's outputs start at byte 0.
    EXPECT_EQ(c.PD_Get_Position_Arr(false, 0), "0");
    // Channel 2's four input booleans use byte 13, its status byte is 14 and its first event is at
    // 15.
    EXPECT_EQ(c.Event_List[0].Position, "15"); // after the status byte 14
}

TEST(ChannelFile, FilesThatGiveNothing) {
    TempDir project;
    IOLinkChannels set = make_channels({2, 0});
    // A missing file is marked through missing, not through problem, so a new project loads
    // without an error.
    IOLinkLoad r = Load_Configuration(set, project.path(), test::StdDef);
    EXPECT_TRUE(r.missing);
    EXPECT_TRUE(r.problem.ok());

    const std::pair<const char*, Result::Kind> broken[] = {
        {"<IO-Link><IO-Link_Channels><Channel>", Result::Kind::Malformed},
        {"", Result::Kind::Malformed},
    };
    // A truncated file and an empty file are both Malformed, and the problem names the channel
    // file.
    for (const auto& [bytes, kind] : broken) {
        project.write("IOLink_SetAccess.xml", bytes);
        IOLinkChannels fresh = make_channels({2, 0});
        r = Load_Configuration(fresh, project.path(), test::StdDef);
        EXPECT_FALSE(r.missing);
        EXPECT_EQ(r.problem.kind(), kind) << bytes;
        EXPECT_NE(r.problem.where().file.find("IOLink_SetAccess.xml"), std::string::npos);
    }
    std::filesystem::remove(project.path() / "IOLink_SetAccess.xml");
    // A folder in place of the file cannot be read, which is reported as Unreadable.
    std::filesystem::create_directory(project.path() / "IOLink_SetAccess.xml");
    r = Load_Configuration(set, project.path(), test::StdDef);
    EXPECT_EQ(r.problem.kind(), Result::Kind::Unreadable);
    // Beyond what any configuration of real devices writes: refused unread.
    std::filesystem::remove(project.path() / "IOLink_SetAccess.xml");
    // The size is checked before reading. A file one byte over the limit is refused with the
    // reason "larger than 16 MB".
    std::filesystem::resize_file(project.write("IOLink_SetAccess.xml", ""),
                                 Max_Channel_File_Size + 1);
    r = Load_Configuration(set, project.path(), test::StdDef);
    EXPECT_EQ(r.problem.kind(), Result::Kind::Unreadable);
    EXPECT_EQ(r.problem.reason(), "larger than 16 MB");

    // Another root or no channel list: nothing to apply, nothing wrong.
    for (const char* bytes : {"<Other/>", "<IO-Link/>"}) {
        IOLinkChannels fresh = make_channels({2, 0});
        r = Load_Configuration_Bytes(fresh, bytes, devices({}));
        EXPECT_TRUE(r.problem.ok());
        EXPECT_EQ(fresh.channels[0].Pin4Mode, "");
    }
}

#ifndef _WIN32
TEST(ChannelFile, DeviceCopiesAreReadFromTheProjectFolderOnly_PosixOnly) {
    TempDir root;
    const auto project = root.path() / "project";
    root.write("project/IODD/dev.xml", Small);
    root.write("project/IODD/broken.xml", "<IODevice>");
    root.write("outside.xml", Small);
    root.write("project/ParGen.xml", Small); // a file beside the folder
    std::filesystem::create_symlink(root.path() / "outside.xml", project / "IODD" / "out-link.xml");
    std::filesystem::create_symlink("dev.xml", project / "IODD" / "in-link.xml");
    std::filesystem::create_symlink("gone.xml", project / "IODD" / "dangling.xml");
    root.write("project/IODD/sub/dev.xml", Small);
    std::filesystem::create_symlink("sub/dev.xml", project / "IODD" / "down-link.xml");
    // The opener accepts only a plain name that resolves to a regular file directly in the
    // project's IODD folder.
    const IoddOpener open = project_iodd_opener(project, test::StdDef);
    // Each of these is Refused: parent steps, "." and "..", any separator, a drive prefix, and
    // links that lead out of the folder or into a subfolder below it. A link to a file in the
    // folder itself opens. A dangling link is Missing, and a file that cannot be parsed is
    // Malformed.
    const std::pair<const char*, Result::Kind> names[] = {
        {"dev.xml", Result::Kind::Ok},
        {"in-link.xml", Result::Kind::Ok},
        {"../outside.xml", Result::Kind::Refused},
        {"../ParGen.xml", Result::Kind::Refused},
        {"..", Result::Kind::Refused},
        {".", Result::Kind::Refused},
        {"sub/dev.xml", Result::Kind::Refused},
        {"sub\\dev.xml", Result::Kind::Refused},
        {"c:dev.xml", Result::Kind::Refused},
        {"out-link.xml", Result::Kind::Refused},
        {"down-link.xml", Result::Kind::Refused}, // into a folder below
        {"dangling.xml", Result::Kind::Missing},
        {"nothere.xml", Result::Kind::Missing},
        {"broken.xml", Result::Kind::Malformed},
    };
    const std::string absolute = (root.path() / "outside.xml").string();
    for (const auto& [name, kind] : names) {
        SCOPED_TRACE(name);
        Result why;
        const auto iodd = open(name, why);
        EXPECT_EQ(why.kind(), kind) << why.message();
        // A device is returned exactly when the result is Ok.
        EXPECT_EQ(iodd != nullptr, kind == Result::Kind::Ok);
        if (iodd) {
            EXPECT_EQ(iodd->ProfileBody.DeviceIdentity.FVendorName, "V");
        }
    }
    Result why;
    // An absolute path is refused even when it names a readable device.
    EXPECT_EQ(open(absolute, why), nullptr);
    EXPECT_EQ(why.kind(), Result::Kind::Refused);

    // A project whose IODD folder is itself a link: no copy in it is read, however often the
    // opener is asked, and whatever the link points at.
    const auto linked = root.path() / "linked";
    std::filesystem::create_directories(linked);
    // When the IODD folder is itself a link, every name is refused, including names of files that
    // do not exist. Asking twice gives the same answer.
    std::filesystem::create_directory_symlink(project / "IODD", linked / "IODD");
    const IoddOpener throughLink = project_iodd_opener(linked, test::StdDef);
    for (const char* name : {"dev.xml", "dev.xml", "nothere.xml"}) {
        SCOPED_TRACE(name);
        Result refused;
        EXPECT_EQ(throughLink(name, refused), nullptr);
        EXPECT_EQ(refused.kind(), Result::Kind::Refused) << refused.message();
    }
}
#endif

TEST(ChannelFile, SavedProjectLoadsBack) {
    TempDir project;
    project.write("IODD/dev.xml", Small);
    // make_channels({2, 1}) gives three channels, and the device sits on the third.
    IOLinkChannels set = make_channels({2, 1});
    set.channels[2].IODD_File = "dev.xml";
    set.IODD_List[2] = decode_device(Small);
    Place_Device_Items(set, 2);
    set.channels[2].Event_List[0].Mnemonic = "fault";
    // A name that leaves the folder is saved as written. On loading it is kept but never opened.
    set.channels[0].IODD_File = "../escape.xml";
    Add_Name_to_Configuration(set);
    ASSERT_TRUE(Save_Configuration(set, project.path()).ok());
    // The saved file holds exactly what IOLink_SetAccess_xml produces.
    EXPECT_EQ(project.read("IOLink_SetAccess.xml"), IOLink_SetAccess_xml(set));

    IOLinkChannels loaded = make_channels({2, 1});
    const IOLinkLoad r = Load_Configuration(loaded, project.path(), test::StdDef);
    ASSERT_TRUE(r.problem.ok());
    ASSERT_EQ(r.skipped.size(), 1u);
    // The only skipped channel is the escaping name, refused by the opener, while the device on
    // the third channel loads.
    EXPECT_EQ(r.skipped[0].why.kind(), Result::Kind::Refused);
    EXPECT_EQ(loaded.channels[0].IODD_File, "../escape.xml"); // kept, never read
    ASSERT_NE(loaded.iodd(2), nullptr);
    EXPECT_EQ(loaded.channels[2].Event_List[0].Mnemonic, "fault");

    // A project folder that is gone: the write fails with the system's reason.
    const Result failed = Save_Configuration(set, project.path() / "gone");
    EXPECT_FALSE(failed.ok());
    EXPECT_FALSE(failed.reason().empty());

    // A configuration too large to be read again is not written; the saved file stays.
    const std::string saved = project.read("IOLink_SetAccess.xml");
    set.channels[2].Event_List[0].Mnemonic = "changed";
    // The third argument is the size limit. At half the saved size, the new text is refused before
    // writing, and the message names the file.
    const Result tooLarge = Save_Configuration(set, project.path(), saved.size() / 2);
    EXPECT_EQ(tooLarge.kind(), Result::Kind::Refused);
    EXPECT_NE(tooLarge.message().find("IOLink_SetAccess.xml"), std::string::npos);
    // The refused save leaves the earlier file untouched, so the change to "changed" never reaches
    // it.
    EXPECT_EQ(project.read("IOLink_SetAccess.xml"), saved);
}

} // namespace
} // namespace kestrion
