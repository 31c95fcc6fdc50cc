// Parameter rows and events a channel gets from its device, and their names.
#include "iolink/ChannelItems.h"
#include "iolink/ChannelNames.h"
#include "IolinkFixtures.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

using test::decode_device;
using test::device_xml;

// Device description text for the variable test: an array type of four 8-bit elements that allows
// subindex access, three standard variable references, an array variable at index 64, a write-only
// record at 65 whose items appear with subindex 2 before subindex 1, and an unnamed float at 66.
const std::string Variables = R"(
<DatatypeCollection>
  <Datatype id="D_Arr" xsi:type="ArrayT" count="4" subindexAccessSupported="true">
    <SimpleDatatype xsi:type="UIntegerT" bitLength="8"/>
  </Datatype>
</DatatypeCollection>
<VariableCollection>
  <StdVariableRef id="V_DeviceAccessLocks"/>
  <StdVariableRef id="V_NotStandard"/>
  <StdVariableRef id="V_VendorName"/>
  <Variable id="V_Arr" index="64" accessRights="ro"><DatatypeRef datatypeId="D_Arr"/><Name textId="TN_Arr"/></Variable>
  <Variable id="V_Rec" index="65" accessRights="wo">
    <Datatype xsi:type="RecordT" bitLength="24">
      <RecordItem subindex="2" bitOffset="8"><SimpleDatatype xsi:type="UIntegerT" bitLength="16"/><Name textId="TN_Hi"/></RecordItem>
      <RecordItem subindex="1" bitOffset="0"><SimpleDatatype xsi:type="BooleanT"/></RecordItem>
    </Datatype>
    <Name textId="TN_Rec"/>
  </Variable>
  <Variable id="V_Num" index="66"><Datatype xsi:type="Float32T"/></Variable>
</VariableCollection>)";

// Only the array, the record and its 16-bit item get names, so the boolean item and the float
// expect an empty Name after naming.
const std::string Texts = R"(<Text id="TN_Arr" value="Levels"/><Text id="TN_Hi" value="High"/>
<Text id="TN_Rec" value="Limits"/>)";

// Rows are built into c and then copied into a channel set for the naming pass, so the expected
// table describes named rows while c keeps the unnamed state checked at the end of the loop.
TEST(ChannelItems, VariablesGiveWholeRowsThenTheirElementsOrItems) {
    const auto iodd = decode_device(device_xml(Variables, Texts));
    TChannel_IOLink c;
    Create_List_Variables(c, *iodd);
    // Whole rows leave the offset empty; sub-rows carry their bit offset, so in record 65 the item
    // with subindex 2, bitOffset 8 and 16 bits shows offset "8" and dimension "16" inside a total
    // of "24".
    struct Row {
        const char *index, *sub, *dimension, *access, *total, *subAccess, *offset;
        bool accPresent, hasSubRows;
        const char *name, *type;
    };
    // Standard references first (one without a standard variable is left out), then the
    // device's own; array elements count from 0, record items keep file order.
    const Row expected[] = {
        {"12", "", "16", "Read Write", "16", "1", "", true, true, "", "RecordT"},
        {"12", "1", "1", "Read Write", "16", "1", "0", true, false, "", "BooleanT"},
        {"16", "", "512", "Read Only", "512", "0", "", false, false, "Vendor Name", "StringT"},
        {"64", "", "", "Read Only", "", "1", "", true, true, "Levels", "ArrayT"},
        {"64", "0", "8", "Read Only", "", "1", "0", true, false, "Levels", "UIntegerT"},
        {"64", "1", "8", "Read Only", "", "1", "0", true, false, "Levels", "UIntegerT"},
        {"64", "2", "8", "Read Only", "", "1", "0", true, false, "Levels", "UIntegerT"},
        {"64", "3", "8", "Read Only", "", "1", "0", true, false, "Levels", "UIntegerT"},
        {"65", "", "24", "Write Only", "24", "0", "", false, true, "Limits", "RecordT"},
        {"65", "2", "16", "Write Only", "24", "0", "8", false, false, "High", "UIntegerT"},
        {"65", "1", "1", "Write Only", "24", "0", "0", false, false, "", "BooleanT"},
        {"66", "", "32", "Read Write", "32", "0", "", false, false, "", "Float32T"},
    };
    // Channel 0 is given both the device file name and a separate decode of the same text before
    // Add_Name_to_Configuration runs.
    IOLinkChannels set = make_channels({1, 0});
    set.channels[0] = c;
    set.channels[0].IODD_File = "device.xml";
    set.IODD_List[0] = decode_device(device_xml(Variables, Texts));
    Add_Name_to_Configuration(set);
    const auto& rows = set.channels[0].Var_List;
    // Stopping here on a size mismatch keeps the loop from reading past the end of expected.
    ASSERT_EQ(rows.size(), std::size(expected));
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(k);
        const TVarObjValue& r = rows[k];
        const Row& e = expected[k];
        EXPECT_EQ(r.Index, e.index);
        EXPECT_EQ(r.SubIndex, e.sub);
        EXPECT_EQ(r.Dimension, e.dimension);
        EXPECT_EQ(r.Access, e.access);
        EXPECT_EQ(r.total_bit_length, e.total);
        EXPECT_EQ(r.subindexAccessSupported, e.subAccess);
        EXPECT_EQ(r.bit_offset, e.offset);
        EXPECT_EQ(r.SubindexAccSupPresent, e.accPresent);
        EXPECT_EQ(r.SubIndex_Present, e.hasSubRows);
        EXPECT_EQ(r.Name, e.name);
        EXPECT_EQ(r.VarType, e.type);
        // Building leaves names and settings to the saved file and the user.
        EXPECT_EQ(c.Var_List[k].Name, "");
        EXPECT_FALSE(c.Var_List[k].Enable);
        EXPECT_EQ(c.Var_List[k].Value, "");
        EXPECT_EQ(c.Var_List[k].Position, "");
    }
}

// Each event takes one bit from byte `from` upward, and Create_List_Event returns the next whole
// free byte.
TEST(ChannelItems, EventsTakeOneBitEachEightToAByte) {
    // Builds a collection with one standard event reference followed by `own` device events with
    // codes 1 to own, all sharing one name text and one description text.
    const auto events = [](int own) {
        std::string list = R"(<EventCollection><StdEventRef code="16912"/>)";
        for (int k = 1; k <= own; ++k)
            list +=
                R"(<Event code=")" + std::to_string(k) +
                R"(" type="Notification"><Name textId="TN_E"/><Description textId="TD_E"/></Event>)";
        return device_xml(list + "</EventCollection>",
                          R"(<Text id="TN_E" value="Own"/><Text id="TD_E" value="Own event"/>)");
    };
    struct Case {
        int own;
        long long from, next;
    };
    // Traces: 10 events from byte 20 fill byte 20 and two bits of 21, returning 22; 8 events from
    // 0 fill byte 0 exactly, returning 1; 9 events from 3 spill one bit into byte 4, returning 5.
    for (const Case& k : {Case{9, 20, 22}, Case{7, 0, 1}, Case{8, 3, 5}}) {
        SCOPED_TRACE(k.own);
        const auto iodd = decode_device(events(k.own));
        TChannel_IOLink c;
        EXPECT_EQ(Create_List_Event(c, *iodd, k.from), k.next);
        // The extra entry is the standard event placed ahead of the device's own.
        ASSERT_EQ(c.Event_List.size(), static_cast<std::size_t>(k.own + 1));
        for (std::size_t e = 0; e < c.Event_List.size(); ++e) {
            // Entry e sits at byte from + e/8, bit e%8, so with from 20 entry 9 lands at byte 21,
            // bit 1.
            EXPECT_EQ(c.Event_List[e].Position,
                      std::to_string(k.from + static_cast<long long>(e) / 8));
            EXPECT_EQ(c.Event_List[e].Bit, std::to_string(e % 8));
        }
    }
    const auto iodd = decode_device(events(9));
    TChannel_IOLink c;
    Create_List_Event(c, *iodd, 20);
    // The standard event comes first, with the standard texts.
    const TEventObjValue& standard = c.Event_List.front();
    EXPECT_EQ(standard.RealCode, 16912);
    EXPECT_EQ(standard.Code_, "16912");
    EXPECT_EQ(standard.Name, "Temperature fault");
    EXPECT_EQ(standard.EventType, "Warning");
    const TEventObjValue& last = c.Event_List.back();
    // Code 9 is the tenth entry, which is why it sits at byte 21, bit 1.
    EXPECT_EQ(last.RealCode, 9);
    EXPECT_EQ(last.Name, "Own");
    EXPECT_EQ(last.Description, "Own event");
    EXPECT_EQ(last.Position, "21");
    EXPECT_EQ(last.Bit, "1");
    // The device's own event keeps the defaults for timeout, mnemonic and enable.
    EXPECT_EQ(last.TimeOut, "0");
    EXPECT_EQ(last.Mnemonic, "");
    EXPECT_FALSE(last.Enable);

    TChannel_IOLink none;
    // A device with no events adds nothing and returns the start byte unchanged.
    EXPECT_EQ(Create_List_Event(none, *decode_device(device_xml("")), 7), 7);
}

} // namespace
} // namespace kestrion
