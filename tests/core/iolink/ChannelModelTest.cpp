// Channels of a device variant, the row lookups and the first free bytes of a channel.
#include "iolink/ChannelPlacement.h"
#include "IolinkFixtures.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

// The variant name in ParGen.xml decides the channel count and which channels are TypeA; the cases
// show B ports coming first with TypeA false, then A ports with TypeA true, and every unreadable
// or unknown case falls back to eight TypeA channels.
TEST(ChannelModel, VariantGivesChannelsAndPortClasses) {
    struct Case {
        const char* parGen; // nullptr: no file
        int channels;
        std::vector<bool> typeA;
    };
    // Wraps a variant name in the Par_Gen element that stored_channel_counts reads.
    const auto withVariant = [](const char* v) {
        return std::string("<Par_Gen><IOLink_SelectDevice>") + v +
               "</IOLink_SelectDevice></Par_Gen>";
    };
    const std::string twoTwo = withVariant("GX30412-A1-2A-2B");
    const std::string lower = withVariant("gx30412-a1-4a-2b");
    const std::string onlyB = withVariant("GX30412-A1-2B");
    const std::string unknown = withVariant("GX30412-A1-9Z");
    // "2A-2B" gives two B channels and then two A channels; the lower-case name shows the match
    // ignores case.
    const Case cases[] = {
        {twoTwo.c_str(), 4, {false, false, true, true}},
        {lower.c_str(), 6, {false, false, true, true, true, true}},
        {onlyB.c_str(), 2, {false, false}},
        {unknown.c_str(), 8, std::vector<bool>(8, true)},
        {"<Par_Gen/>", 8, std::vector<bool>(8, true)},
        {"<Par_Gen>", 8, std::vector<bool>(8, true)}, // not well-formed
        {nullptr, 8, std::vector<bool>(8, true)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parGen ? c.parGen : "no file");
        // A fresh directory per case keeps one case's file from reaching the next, and the nullptr
        // case writes no file at all.
        TempDir dir;
        if (c.parGen) dir.write("ParGen.xml", c.parGen);
        const IOLinkChannels set = make_channels(stored_channel_counts(dir.path() / "ParGen.xml"));
        ASSERT_EQ(set.Num_Channels(), c.channels);
        // IODD_List is sized with the channels, so a channel number also indexes its device slot.
        EXPECT_EQ(set.IODD_List.size(), set.channels.size());
        for (int k = 0; k < c.channels; ++k)
            EXPECT_EQ(set.channels[static_cast<std::size_t>(k)].TypeA,
                      c.typeA[static_cast<std::size_t>(k)])
                << k;
    }
}

TEST(ChannelModel, FreshChannelDefaults) {
    const TChannel_IOLink c;
    EXPECT_EQ(c.Pin4Mode, "");
    EXPECT_EQ(c.ReadPin2, "N");
    EXPECT_EQ(c.Pin2_Inv, "N");
    EXPECT_EQ(c.Pin4_Inv, "N");
    EXPECT_EQ(c.Pin2_In_Type, "None");
    EXPECT_EQ(c.ProcDataCondition, 0);
    EXPECT_FALSE(c.ProcDataIn_List || c.ProcDataOut_List);
    const TProcDataObjValue pd;
    // Concatenating all seven default texts checks them in one comparison.
    EXPECT_EQ(pd.BitLength + pd.BitOffset + pd.gradient + pd.offset + pd.unitCode + pd.position +
                  pd.bit,
              "0010-100");
    const TEventObjValue e;
    EXPECT_EQ(e.RealCode, -1);
    EXPECT_EQ(e.Code_ + e.TimeOut + e.Position + e.Bit + e.Mnemonic, "-1000");
    EXPECT_EQ(TVarObjValue{}.Dimension, "0");
}

// Every text of a row is derived from its value, so any lookup result shows which row answered;
// the fourth row repeats 64/1 to prove the first match wins.
TChannel_IOLink channel_with_rows() {
    TChannel_IOLink c;
    const auto row = [](const char* index, const char* sub, const char* value) {
        TVarObjValue r;
        r.Index = index;
        r.SubIndex = sub;
        r.Value = value;
        r.Position = std::string(value) + "p";
        r.Bit = std::string(value) + "b";
        r.ReadPos = std::string(value) + "rp";
        r.ReadBit = std::string(value) + "rb";
        r.Time = std::string(value) + "t";
        r.ReadTime = std::string(value) + "rt";
        return r;
    };
    c.Var_List = {row("64", "", "whole"), row("64", "0", "first"), row("64", "1", "second"),
                  row("64", "1", "shadowed")};
    // Only the "second" row has all four flags set, so true flags prove the lookup landed on it
    // and not on the shadowed duplicate.
    c.Var_List[2].Enable = c.Var_List[2].On_CMD = c.Var_List[2].On_Change = c.Var_List[2].On_Timer =
        true;
    return c;
}

TEST(ChannelModel, RowLookupsFindTheFirstRowByExactTexts) {
    const TChannel_IOLink c = channel_with_rows();
    // Matching compares exact texts: "064" is not "64", and an empty subindex selects the
    // whole-array row.
    EXPECT_EQ(c.Get_Index("64", ""), 0);
    EXPECT_EQ(c.Get_Index("64", "1"), 2);
    EXPECT_EQ(c.Get_Index("064", "1"), -1);
    EXPECT_EQ(c.Get_Index("64", "2"), -1);
    EXPECT_EQ(c.Get_Value("64", "1"), "second");
    EXPECT_EQ(c.Get_Position("64", "1"), "secondp");
    EXPECT_EQ(c.Get_Bit("64", "1"), "secondb");
    EXPECT_EQ(c.Get_Read_Position("64", "1"), "secondrp");
    // Both Get_ReadPos and Get_Read_Position, and likewise both read-bit getters, return the same
    // stored field.
    EXPECT_EQ(c.Get_ReadPos("64", "0"), "firstrp");
    EXPECT_EQ(c.Get_Read_Bit("64", "1"), "secondrb");
    EXPECT_EQ(c.Get_ReadBit("64", ""), "wholerb");
    EXPECT_EQ(c.Get_Time("64", "1"), "secondt");
    EXPECT_EQ(c.Get_ReadTime("64", "1"), "secondrt");
    EXPECT_TRUE(c.Get_Enable("64", "1") && c.Get_On_CMD("64", "1") && c.Get_On_Change("64", "1") &&
                c.Get_On_Timer("64", "1"));
    EXPECT_FALSE(c.Get_Enable("64", "0") || c.Get_On_Timer("64", "0"));
    // Nothing found: false and empty texts.
    EXPECT_FALSE(c.Get_Enable("1", "") || c.Get_On_CMD("1", "") || c.Get_On_Change("1", ""));
    EXPECT_EQ(c.Get_Value("1", "") + c.Get_Position("1", "") + c.Get_ReadPos("1", "") +
                  c.Get_ReadTime("1", "") + c.Get_Time("1", ""),
              "");
}

// The bool picks the input list (true) or output list (false); with no list the lookups give -1,
// gradient "1", offset "0" and empty texts.
TEST(ChannelModel, ProcessDataAndEventLookups) {
    TChannel_IOLink c;
    EXPECT_EQ(c.PD_Get_Index(true, "PI", ""), -1); // no list yet
    EXPECT_EQ(c.PD_Get_Gradient(true, "PI", ""), "1");
    EXPECT_EQ(c.PD_Get_Offset(true, "PI", ""), "0");
    EXPECT_EQ(c.PD_Get_UnitCode(true, "PI", "") + c.PD_Get_Position(true, "PI", "") +
                  c.PD_Get_Bit(true, "PI", "") + c.PD_Get_Position_Arr(true, 0),
              "");
    TProcDataObjValue a, b;
    a.variableId = b.variableId = "PO";
    a.SubIndex = "1";
    b.SubIndex = "2";
    b.gradient = "0.5";
    b.offset = "-3";
    b.unitCode = "1001";
    b.position = "7";
    b.bit = "3";
    c.ProcDataOut_List = ProcDataList{a, b};
    EXPECT_EQ(c.PD_Get_Index(false, "PO", "2"), 1);
    // The same id and subindex asked of the input list give -1 because only the output list is
    // set.
    EXPECT_EQ(c.PD_Get_Index(true, "PO", "2"), -1);
    EXPECT_EQ(c.PD_Get_Gradient(false, "PO", "2"), "0.5");
    EXPECT_EQ(c.PD_Get_Offset(false, "PO", "2"), "-3");
    EXPECT_EQ(c.PD_Get_UnitCode(false, "PO", "2"), "1001");
    EXPECT_EQ(c.PD_Get_Position(false, "PO", "2"), "7");
    EXPECT_EQ(c.PD_Get_Bit(false, "PO", "2"), "3");
    // The _Arr forms take a list position instead of id and subindex; 2 is past the two items and
    // -1 is before them, and both give "".
    EXPECT_EQ(c.PD_Get_Position_Arr(false, 1), "7");
    EXPECT_EQ(c.PD_Get_Bit_Arr(false, 1), "3");
    EXPECT_EQ(c.PD_Get_Bit_Arr(false, 2), "");
    EXPECT_EQ(c.PD_Get_Position_Arr(false, -1), "");
    // ProcessData_Erase returns both optionals to having no list at all.
    c.ProcessData_Erase();
    EXPECT_FALSE(c.ProcDataIn_List || c.ProcDataOut_List);

    c.Event_List.resize(3);
    c.Event_List[1].RealCode = 16912;
    c.Event_List[2].RealCode = 16912;
    // The first match wins: code 16912 sits at 1 and 2 and gives 1, and the default RealCode -1 of
    // entry 0 makes -1 find 0.
    EXPECT_EQ(c.Event_Get_Index(16912), 1);
    EXPECT_EQ(c.Event_Get_Index(-1), 0);
    EXPECT_EQ(c.Event_Get_Index(5), -1);
}

// The result for channel n sums the bytes taken by channels 0 to n-1.
TEST(ChannelModel, FirstFreeBytesCountTheChannelsBefore) {
    IOLinkChannels set = make_channels({4, 0});
    // Channel 1: two input bytes at 0, one output byte at 0, three events.
    TChannel_IOLink& first = set.channels[0];
    TProcDataObjValue in;
    in.BitLength = "16";
    TProcDataObjValue out;
    out.BitLength = "8";
    first.ProcDataIn_List = ProcDataList{in};
    first.ProcDataOut_List = ProcDataList{out};
    first.Event_List.resize(3);
    // Channel 2: no device, pin 4 a digital output.
    set.channels[1].Pin4Mode = "DOut";
    EXPECT_EQ(Find_First_Address_Data_Free(set, 0), (FirstFreeBytes{0, 0}));
    // Channel 0 takes 2 input bytes, a status byte and one byte for three event bits, giving 4;
    // its single output byte gives 1.
    EXPECT_EQ(Find_First_Address_Data_Free(set, 1), (FirstFreeBytes{4, 1}));
    // Channel 1 with pin 4 as digital output adds one byte in each direction.
    EXPECT_EQ(Find_First_Address_Data_Free(set, 2), (FirstFreeBytes{5, 2}));
    // Items placed beyond the running count move it; texts that are no numbers count 0.
    first.ProcDataIn_List->push_back(in);
    first.ProcDataIn_List->back().position = "10";
    first.ProcDataIn_List->push_back(in);
    first.ProcDataIn_List->back().position = "x";
    first.ProcDataIn_List->back().BitLength = "y";
    // The item at position 10 with 16 bits ends at byte 12, then the status byte at 12 and the
    // event byte at 13 bring the input count to 14.
    EXPECT_EQ(Find_First_Address_Data_Free(set, 1), (FirstFreeBytes{14, 1}));
    // A channel number past the end counts every channel, the same as asking for the count itself.
    EXPECT_EQ(Find_First_Address_Data_Free(set, 99), Find_First_Address_Data_Free(set, 4));
    // A stored place at the top of the number range still lies beyond the area, without
    // the sum wrapping around to a place the channel after would take.
    first.ProcDataIn_List->back().position = "9223372036854775807";
    first.ProcDataOut_List->back().position = "9223372036854775806";
    const FirstFreeBytes huge = Find_First_Address_Data_Free(set, 2);
    EXPECT_GT(huge.Num_In, 1438);
    EXPECT_GT(huge.Num_Out, 1438);
}

// Place_Device_Items returns -1 when the slot has no device, otherwise the byte it gave to the
// status.
TEST(ChannelModel, PlacedDeviceStartsAfterTheChannelsBefore) {
    using namespace test;
    IOLinkChannels set = make_channels({3, 0});
    set.channels[0].Pin4Mode = "DOut";
    const std::string layout = R"(<ProcessDataCollection><ProcessData id="P">
        <ProcessDataIn id="PI" bitLength="16"><Datatype xsi:type="UIntegerT" bitLength="16"/></ProcessDataIn>
        <ProcessDataOut id="PO" bitLength="8"><Datatype xsi:type="UIntegerT" bitLength="8"/></ProcessDataOut>
      </ProcessData></ProcessDataCollection>
      <EventCollection><Event code="1" type="Error"/><Event code="2" type="Error"/></EventCollection>)";
    EXPECT_EQ(Place_Device_Items(set, 1), -1); // no device
    set.IODD_List[1] = decode_device(device_xml(layout));
    // Channel 0's digital output takes byte 0 both ways, so input bytes 1 and 2 go to the device,
    // the status goes to 3 and the events go to byte 4.
    EXPECT_EQ(Place_Device_Items(set, 1), 3); // status byte right after the two input bytes
    // c refers into set, so later placements show through it without fetching again.
    const TChannel_IOLink& c = set.channels[1];
    EXPECT_EQ(c.PD_Get_Position_Arr(true, 0), "1");
    EXPECT_EQ(c.PD_Get_Position_Arr(false, 0), "1");
    ASSERT_EQ(c.Event_List.size(), 2u);
    EXPECT_EQ(c.Event_List[0].Position + "." + c.Event_List[0].Bit, "4.0");
    EXPECT_EQ(c.Event_List[1].Position + "." + c.Event_List[1].Bit, "4.1");
    // Placing again replaces the lists instead of adding to them.
    Place_Device_Items(set, 1);
    EXPECT_EQ(c.ProcDataIn_List->size(), 1u);
    EXPECT_EQ(c.Event_List.size(), 2u);
    // A new layout moves the process data only.
    set.channels[0].Pin4Mode = "Disable";
    Rebuild_Process_Data(set, 1);
    EXPECT_EQ(c.PD_Get_Position_Arr(false, 0), "0");
    EXPECT_EQ(c.Event_List[0].Position, "4");
}

} // namespace
} // namespace kestrion
