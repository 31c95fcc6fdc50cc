// Process-data items of a channel: their places in the internal array, lengths and scaling.
#include "iolink/ProcessDataItems.h"
#include "IolinkFixtures.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

using test::decode_device;
using test::device_xml;
using test::input_layout;

// Builds one RecordItem whose subindex and bitOffset attributes are written exactly as given, so a
// test can give offsets that differ from where the item ends up; the offset defaults to 0.
std::string item(int subindex, const std::string& type, int offset = 0) {
    return R"(<RecordItem subindex=")" + std::to_string(subindex) + R"(" bitOffset=")" +
           std::to_string(offset) + R"(">)" + type + "</RecordItem>";
}

// The boolean has no bitLength and packs bit by bit; the 16-bit integer takes two whole bytes when
// placed.
const std::string Bool = R"(<SimpleDatatype xsi:type="BooleanT"/>)";
const std::string UInt16 = R"(<SimpleDatatype xsi:type="UIntegerT" bitLength="16"/>)";

// Numbers the items 1, 2, 3 in the order given, each with bitOffset 0; the record's own bitLength
// is always 64, and the layout length is passed separately to input_layout.
std::string record(const std::vector<std::string>& types) {
    std::string items;
    for (std::size_t k = 0; k < types.size(); ++k)
        items += item(static_cast<int>(k + 1), types[k]);
    return R"(<Datatype xsi:type="RecordT" bitLength="64">)" + items + "</Datatype>";
}

// Wraps one element description in an ArrayT of the given count; an empty element gives an array
// without element type.
std::string array(int count, const std::string& element) {
    return R"(<Datatype xsi:type="ArrayT" count=")" + std::to_string(count) + R"(">)" + element +
           "</Datatype>";
}

// Renders each item's place as "byte.bit" by joining its position and bit texts, so a whole layout
// compares as one vector.
std::vector<std::string> places(const ProcDataList& items) {
    std::vector<std::string> out;
    for (const auto& i : items)
        out.push_back(i.position + "." + i.bit);
    return out;
}

TEST(ProcessDataItems, PlacesFollowThePackingRules) {
    // One layout per case: its datatype, the layout's bitLength text, the byte where placing
    // starts, the expected places, and the byte the build should return for whatever follows.
    struct Case {
        const char* what;
        std::string datatype;
        const char* bitLength;
        long long from;
        std::vector<std::string> places;
        long long next;
    };
    const std::vector<std::string> nineBools(9, Bool);
    const std::vector<std::string> ninePlaces = {"0.0", "0.1", "0.2", "0.3", "0.4",
                                                 "0.5", "0.6", "0.7", "1.0"};
    // Booleans share a byte bit by bit and move to the next byte after bit 7; any other item
    // starts on a fresh byte and takes whole bytes. For the first case, starting at 10: Bool 10.0,
    // Bool 10.1, UInt16 at 11 fills 11 and 12, Bool 13.0, so 14 comes back.
    const Case cases[] = {
        {"record Bool Bool UInt16 Bool",
         record({Bool, Bool, UInt16, Bool}),
         "32",
         10,
         {"10.0", "10.1", "11.0", "13.0"},
         14},
        {"nine boolean record items", record(nineBools), "9", 0, ninePlaces, 2},
        {"nine boolean array elements share bytes too", array(9, Bool), "9", 0, ninePlaces, 2},
        {"eight booleans fill one byte",
         array(8, Bool),
         "8",
         4,
         {"4.0", "4.1", "4.2", "4.3", "4.4", "4.5", "4.6", "4.7"},
         5},
        {"integer array", array(3, UInt16), "48", 5, {"5.0", "7.0", "9.0"}, 11},
        {"string between booleans",
         record({Bool, R"(<SimpleDatatype xsi:type="StringT" fixedLength="2"/>)", Bool, Bool}),
         "32",
         0,
         {"0.0", "1.0", "3.0", "3.1"},
         4},
        {"item without a length takes a byte",
         record({R"(<SimpleDatatype xsi:type="TimeT"/>)", Bool}),
         "16",
         0,
         {"0.0", "1.0"},
         2},
        {"simple datum", R"(<Datatype xsi:type="UIntegerT" bitLength="16"/>)", "16", 3, {"3.0"}, 5},
        {"simple boolean of length 0", R"(<Datatype xsi:type="BooleanT"/>)", "0", 4, {"4.0"}, 5},
        {"array without element type", R"(<Datatype xsi:type="ArrayT" count="3"/>)", "8", 6, {}, 6},
        {"empty record", R"(<Datatype xsi:type="RecordT" bitLength="8"/>)", "8", 6, {}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Wraps the datatype in a device description with one input layout and decodes it through
        // the shared fixtures.
        const auto iodd = decode_device(device_xml(input_layout(c.datatype, c.bitLength)));
        TChannel_IOLink channel;
        // The return is the first byte after the items, e.g. 5 for a two-byte integer started at
        // 3, and 6 unchanged when no item is made.
        EXPECT_EQ(Create_List_ProcessDataIn(channel, *iodd, c.from), c.next);
        // A layout that yields no items still leaves an engaged, empty list, unlike a layout that
        // is missing altogether.
        ASSERT_TRUE(channel.ProcDataIn_List.has_value());
        EXPECT_EQ(places(*channel.ProcDataIn_List), c.places);
        // Building the input list leaves the output list unset.
        EXPECT_FALSE(channel.ProcDataOut_List.has_value());
    }
}

TEST(ProcessDataItems, ItemsCarryTheirSubindexLengthAndOffset) {
    // Declares a 12-bit type by id so that a record item can reach it through DatatypeRef.
    const std::string types = R"(<DatatypeCollection>
        <Datatype id="D_U12" xsi:type="UIntegerT" bitLength="12"/></DatatypeCollection>)";
    // The items come out of subindex order and with offsets 48, 24 and 4 that do not match their
    // places, to show both are carried as written.
    const std::string rec =
        R"(<Datatype xsi:type="RecordT" bitLength="80">)" +
        item(3, R"(<SimpleDatatype xsi:type="Float32T"/>)", 48) +
        item(1, R"(<SimpleDatatype xsi:type="OctetStringT" fixedLength="3"/>)", 24) +
        item(7, R"(<DatatypeRef datatypeId="D_U12"/>)", 4) + "</Datatype>";
    auto iodd = decode_device(device_xml(types + input_layout(rec, "80")));
    TChannel_IOLink c;
    Create_List_ProcessDataIn(c, *iodd, 0);
    // Items keep document order, so the Float32 with subindex 3 comes first.
    ASSERT_EQ(c.ProcDataIn_List->size(), 3u);
    const auto& items = *c.ProcDataIn_List;
    EXPECT_EQ(items[0].variableId, "PI");
    EXPECT_EQ(items[0].SubIndex, "3");
    // Float32T has no bitLength attribute, yet it is expected to report 32 bits; the three-octet
    // string reports 24.
    EXPECT_EQ(items[0].BitLength, "32");
    EXPECT_EQ(items[0].BitOffset, "48");
    EXPECT_EQ(items[1].BitLength, "24");
    EXPECT_EQ(items[2].SubIndex, "7");
    EXPECT_EQ(items[2].BitLength, "12");
    EXPECT_EQ(items[2].BitOffset, "4");
    // Places follow the packing, not BitOffset: the 4-byte float puts the octet string at byte 4,
    // and its 3 bytes put the 12-bit item at byte 7.
    EXPECT_EQ(places(items), (std::vector<std::string>{"0.0", "4.0", "7.0"}));

    iodd = decode_device(device_xml(input_layout(array(2, UInt16), "32")));
    TChannel_IOLink a;
    Create_List_ProcessDataIn(a, *iodd, 0);
    ASSERT_EQ(a.ProcDataIn_List->size(), 2u);
    EXPECT_EQ((*a.ProcDataIn_List)[0].SubIndex, "1"); // elements count from 1 here
    EXPECT_EQ((*a.ProcDataIn_List)[1].SubIndex, "2");
    // The second element also reports the element's length and a BitOffset of 0, not 16.
    EXPECT_EQ((*a.ProcDataIn_List)[1].BitLength, "16");
    EXPECT_EQ((*a.ProcDataIn_List)[1].BitOffset, "0");
}

TEST(ProcessDataItems, ScalingComesFromTheFirstMenuEntryThatSaysAnything) {
    // Layout 0 is an array of two bytes, layout 1 a record of UInt16, Bool and Bool, layout 2 a
    // simple input with a one-element array as output; the menus then supply scaling for them.
    const std::string layouts =
        R"(<ProcessDataCollection>
      <ProcessData id="P0"><ProcessDataIn id="PI0" bitLength="16">)" +
        array(2, R"(<SimpleDatatype xsi:type="UIntegerT" bitLength="8"/>)") +
        R"(</ProcessDataIn></ProcessData>
      <ProcessData id="P1"><ProcessDataIn id="PI1" bitLength="24">)" +
        record({UInt16, Bool, Bool}) + R"(</ProcessDataIn></ProcessData>
      <ProcessData id="P2"><ProcessDataIn id="PI2" bitLength="16"><Datatype xsi:type="UIntegerT" bitLength="16"/></ProcessDataIn>
        <ProcessDataOut id="PO2" bitLength="16">)" +
        array(1, UInt16) + R"(</ProcessDataOut></ProcessData>
    </ProcessDataCollection>
    <UserInterface><MenuCollection>
      <Menu id="M1">
        <VariableRef variableId="V_ProcessDataInput"/>
        <VariableRef variableId="V_ProcessDataOutput" gradient="9"/>
        <RecordItemRef variableId="V_ProcessDataInput" subindex="1" unitCode="1001"/>
        <VariableRef variableId="V_ProcessDataInput" unitCode="1010"/>
      </Menu>
      <Menu id="M2">
        <VariableRef variableId="V_ProcessDataInput" gradient="0.5" offset="3" unitCode="1020"/>
        <RecordItemRef variableId="V_ProcessDataInput" subindex="1" offset="-2"/>
        <RecordItemRef variableId="V_ProcessDataInput" subindex="2" gradient="0.1" offset="5" unitCode="1030"/>
        <RecordItemRef variableId="V_ProcessDataInput" subindex="2" gradient="7"/>
      </Menu>
    </MenuCollection></UserInterface>)";
    const auto iodd = decode_device(device_xml(layouts));
    struct Expect {
        int layout;
        bool input;
        std::vector<std::array<const char*, 3>> scaling; // gradient, offset, unit code
    };
    // For layout 0, the bare VariableRef says nothing, gradient 9 belongs to the output variable
    // and the RecordItemRef is not taken for array elements, so unit 1010 applies. For layout 1,
    // subindex 1 skips M1's unit-only entry and takes M2's offset -2, subindex 2 ignores the later
    // gradient 7, and subindex 3 has no entry.
    const Expect cases[] = {
        // An entry with a unit only scales by 1 and 0; a later, fuller entry does not count.
        {0, true, {{"1", "0", "1010"}, {"1", "0", "1010"}}},
        // Record items need a gradient or an offset; the first such entry wins.
        {1, true, {{"1", "-2", ""}, {"0.1", "5", "1030"}, {"1", "0", ""}}},
        // A simple datum keeps its own defaults whatever the menus say.
        {2, true, {{"1", "0", "-1"}}},
        {2, false, {{"9", "0", ""}}},
    };
    for (const Expect& e : cases) {
        SCOPED_TRACE(testing::Message() << "layout " << e.layout << (e.input ? " in" : " out"));
        TChannel_IOLink c;
        // Selects which layout, by its position in the collection, the build reads.
        c.ProcDataCondition = e.layout;
        e.input ? Create_List_ProcessDataIn(c, *iodd, 0) : Create_List_ProcessDataOut(c, *iodd, 0);
        // PD_List picks the input or the output list by the flag; a null pointer would mean no
        // list was built.
        const auto* list = c.PD_List(e.input);
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->size(), e.scaling.size());
        for (std::size_t k = 0; k < list->size(); ++k) {
            EXPECT_EQ((*list)[k].gradient, e.scaling[k][0]) << k;
            EXPECT_EQ((*list)[k].offset, e.scaling[k][1]) << k;
            EXPECT_EQ((*list)[k].unitCode, e.scaling[k][2]) << k;
        }
    }
}

TEST(ProcessDataItems, NothingWithoutThePartOrTheLayout) {
    const auto iodd = decode_device(device_xml(input_layout(array(2, UInt16), "32")));
    // Only one layout exists, so -1, 1 and 99 all miss it; the build then returns its start byte
    // (3) untouched and leaves the list unset.
    for (int layout : {-1, 1, 99}) {
        TChannel_IOLink c;
        c.ProcDataCondition = layout;
        EXPECT_EQ(Create_List_ProcessDataIn(c, *iodd, 3), 3);
        EXPECT_FALSE(c.ProcDataIn_List.has_value());
    }
    TChannel_IOLink c;
    EXPECT_EQ(Create_List_ProcessDataOut(c, *iodd, 3), 3); // the layout has no output part
    EXPECT_FALSE(c.ProcDataOut_List.has_value());
    // A second build appends behind the first.
    EXPECT_EQ(Create_List_ProcessDataIn(c, *iodd, 0), 4);
    EXPECT_EQ(Create_List_ProcessDataIn(c, *iodd, 4), 8);
    EXPECT_EQ(places(*c.ProcDataIn_List), (std::vector<std::string>{"0.0", "2.0", "4.0", "6.0"}));
}

// The tables show the item names in the user's language; the names the saved file keeps
// stay in the primary language.
TEST(ProcessDataItems, NamesAreShownInTheUsersLanguageAndStoredInThePrimaryOne) {
    // The second argument supplies the primary-language texts, in which TN_PI reads "Level".
    std::string bytes = device_xml(
        R"(<ProcessDataCollection><ProcessData id="P"><ProcessDataIn id="PI" bitLength="64">)"
        R"(<Name textId="TN_PI"/>)" +
            record({UInt16, UInt16}) + "</ProcessDataIn></ProcessData></ProcessDataCollection>",
        R"(<Text id="TN_PI" value="Level"/>)");
    const std::string german =
        R"(<Language xml:lang="de"><Text id="TN_PI" value="Füllstand"/></Language>)";
    // Puts the German texts just before the end of the external text collection.
    bytes.insert(bytes.find("</ExternalTextCollection>"), german);
    // The record items are named after the record item names; give the first one a text.
    const std::size_t first = bytes.find("<RecordItem subindex=\"1\" bitOffset=\"0\">");
    ASSERT_NE(first, std::string::npos);
    // Inserts the Name right after the opening tag's closing bracket, as the item's first child.
    bytes.insert(bytes.find('>', first) + 1, R"(<Name textId="TN_PI"/>)");

    TIODD d;
    d.StandardDef_Path = test::StdDef;
    // Asks for German texts, while the primary ones stay available for the stored names.
    d.Text_Language = "de";
    ASSERT_TRUE(d.Decode_IODD_Bytes(bytes, false).ok());
    // Collects the Name of each input item for the chosen naming mode.
    const auto names = [&](ItemNames which) {
        std::vector<std::string> out;
        for (const auto& i : process_data_items(d, 0, true, 0, which).items)
            out.push_back(i.Name);
        return out;
    };
    // The second item has no Name, so it stays empty in every mode.
    EXPECT_EQ(names(ItemNames::Shown), (std::vector<std::string>{"Füllstand", ""}));
    EXPECT_EQ(names(ItemNames::Stored), (std::vector<std::string>{"Level", ""}));
    EXPECT_EQ(names(ItemNames::None), (std::vector<std::string>{"", ""}));
}

} // namespace
} // namespace kestrion
