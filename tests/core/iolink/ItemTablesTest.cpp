// The grids of the channel editor built from a channel and its device, and edits applied
// back to the channel.
#include "iolink/ChannelItems.h"
#include "iolink/ChannelNames.h"
#include "iolink/EventTable.h"
#include "iolink/ParameterTable.h"
#include "iolink/ProcessDataItems.h"
#include "iolink/ProcessDataTable.h"
#include "IolinkFixtures.h"
#include "SharedFiles.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <functional>

namespace kestrion {
namespace {

namespace fs = std::filesystem;
using test::decode_device;
using test::device_xml;

// Two standard references, then the device's own variables: a read-only array of three 8-bit
// elements with subindex access, a 24-bit record whose items sit at bit offsets 16 and 0 with a
// default of 300 on item 2, and a Float32 with a default of 1.5.
const std::string Variables = R"(
<VariableCollection>
  <StdVariableRef id="V_DeviceAccessLocks"/>
  <StdVariableRef id="V_VendorName" defaultValue="Acme"/>
  <Variable id="V_Arr" index="64" accessRights="ro">
    <Datatype xsi:type="ArrayT" count="3" subindexAccessSupported="true">
      <SimpleDatatype xsi:type="UIntegerT" bitLength="8"/>
    </Datatype>
    <Name textId="TN_Arr"/><Description textId="TD_Arr"/>
  </Variable>
  <Variable id="V_Rec" index="65" accessRights="rw">
    <Datatype xsi:type="RecordT" bitLength="24">
      <RecordItem subindex="1" bitOffset="16"><SimpleDatatype xsi:type="BooleanT"/><Name textId="TN_On"/></RecordItem>
      <RecordItem subindex="2" bitOffset="0"><SimpleDatatype xsi:type="UIntegerT" bitLength="16"/><Name textId="TN_Hi"/></RecordItem>
    </Datatype>
    <RecordItemInfo subindex="2" defaultValue="300"/>
    <Name textId="TN_Rec"/>
  </Variable>
  <Variable id="V_Num" index="66" defaultValue="1.5"><Datatype xsi:type="Float32T"/></Variable>
</VariableCollection>)";

// A single layout: the input part is an array of three 8-bit elements (24 bits), and the output
// part is one 8-bit unsigned value.
const std::string ProcessData = R"(
<ProcessDataCollection><ProcessData id="P">
  <ProcessDataIn id="PI" bitLength="24"><Datatype xsi:type="ArrayT" count="3">
    <SimpleDatatype xsi:type="UIntegerT" bitLength="8"/></Datatype><Name textId="TN_In"/></ProcessDataIn>
  <ProcessDataOut id="PO" bitLength="8"><Datatype xsi:type="UIntegerT" bitLength="8"/></ProcessDataOut>
</ProcessData></ProcessDataCollection>)";

// A standard event referenced by code, which the standard definitions name "Temperature fault" in
// the tests below, followed by the device's own error event with code 7.
const std::string Events = R"(
<EventCollection><StdEventRef code="16912"/><Event code="7" type="Error"><Name textId="TN_E"/></Event></EventCollection>)";

// Primary-language texts for the name and description ids above; V_Num and V_DeviceAccessLocks get
// no text here, so their name cells stay empty.
const std::string Texts =
    R"(<Text id="TN_Arr" value="Levels"/><Text id="TD_Arr" value="Fill levels"/>
<Text id="TN_On" value="On"/><Text id="TN_Hi" value="High"/><Text id="TN_Rec" value="Limits"/>
<Text id="TN_In" value="Inputs"/><Text id="TN_E" value="Broken"/>)";

// A channel with every list built from its device.
TChannel_IOLink channel_of(const TIODD& iodd) {
    // Builds the lists in the order the editor needs: variables, then the input list, whose result
    // is passed on to the output list so it must be built first, then the events.
    TChannel_IOLink c;
    Create_List_Variables(c, iodd);
    Create_List_ProcessDataOut(c, iodd, Create_List_ProcessDataIn(c, iodd, 0));
    // The 10 given here shows up as the sixth cell of each event row in the event tests.
    Create_List_Event(c, iodd, 10);
    return c;
}

// Gathers one column's cells from the top row down, so whole columns can be compared at once.
std::vector<std::string> column(const ItemTable& t, int c) {
    std::vector<std::string> out;
    for (int r = 0; r < t.row_count(); ++r)
        out.push_back(t.table.cell(r, c));
    return out;
}

// Checks every cell of the parameter grid: standard variables come before the device's own, each
// by index, and each record or array row is followed by its sub rows.
TEST(ItemTables, ParameterRowsDescribeStandardThenOwnVariablesWithTheirSubRows) {
    const auto iodd = decode_device(device_xml(Variables + ProcessData + Events, Texts));
    const TChannel_IOLink c = channel_of(*iodd);
    const ItemTable t = parameter_table(&c, iodd.get());
    // Each row below spells out all Parameter_Columns cells, so the width has to match before the
    // rows are compared.
    ASSERT_EQ(t.table.column_count(), Parameter_Columns);
    // Only the cells that change from row to row; pair is the shading expected for the row.
    struct Row {
        const char *index, *sub, *id, *name, *type, *access, *length, *sind, *total, *offset,
            *defaultValue, *description;
        int pair;
    };
    // Shading alternates per variable, and sub rows share their parent's value: 12 is 0, 16 is 1,
    // 64 is 0, 65 is 1, 66 is 0. Array sub rows are numbered from 0, record sub rows by their
    // subindex.
    const Row expected[] = {
        {"12", "", "V_DeviceAccessLocks", "", "RecordT", "Read Write", "16", "True", "16", "0", "",
         "", 0},
        {"12", "1", "", "", "BooleanT", "Read Write", "1", "True", "16", "0", "", "", 0},
        // The device's reference gives the standard variable another default.
        {"16", "", "V_VendorName", "Vendor Name", "StringT", "Read Only", "512", "False", "512",
         "0", "Acme", "", 1},
        {"64", "", "V_Arr", "Levels", "ArrayT", "Read Only", "", "True", "", "0", "", "Fill levels",
         0},
        {"64", "0", "", "Levels", "UIntegerT", "Read Only", "8", "True", "", "0", "", "Fill levels",
         0},
        {"64", "1", "", "Levels", "UIntegerT", "Read Only", "8", "True", "", "0", "", "Fill levels",
         0},
        {"64", "2", "", "Levels", "UIntegerT", "Read Only", "8", "True", "", "0", "", "Fill levels",
         0},
        {"65", "", "V_Rec", "Limits", "RecordT", "Read Write", "24", "False", "24", "0", "", "", 1},
        {"65", "1", "", "On", "BooleanT", "Read Write", "1", "False", "24", "16", "", "", 1},
        {"65", "2", "", "High", "UIntegerT", "Read Write", "16", "False", "24", "0", "300", "", 1},
        {"66", "", "V_Num", "", "Float32T", "Read Write", "32", "False", "32", "0", "1.5", "", 0},
    };
    // Eleven rows: 12 with one sub row, 16, 64 with three, 65 with two, and 66.
    ASSERT_EQ(t.row_count(), static_cast<int>(std::size(expected)));
    for (int r = 0; r < t.row_count(); ++r) {
        SCOPED_TRACE(r);
        const Row& e = expected[r];
        // Twenty-three cells: enable box, ten described cells, default, Value/Position/Bit, three
        // trigger boxes, Time/ReadPos/ReadBit/ReadTime, then the description. An unset box reads
        // "N".
        const std::vector<std::string> want = {
            "N",      e.index,  e.sub,  e.id,    e.name,       e.type,
            e.access, e.length, e.sind, e.total, e.offset,     e.defaultValue,
            "",       "",       "",     "N",     "N",          "N",
            "",       "",       "",     "",      e.description};
        EXPECT_EQ(t.table.row(r), want);
        // The shade vector has one entry per grid row, indexed the same way as the table.
        EXPECT_EQ(t.shade[static_cast<std::size_t>(r)], e.pair);
        // Built from the same device, grid row r shows the channel's row r.
        EXPECT_EQ(t.items[static_cast<std::size_t>(r)], r);
    }
}

// Sets channel values on one array element and checks that the grid reads them from the channel,
// not from the device.
TEST(ItemTables, ParameterRowsShowTheChannelsSettings) {
    const auto iodd = decode_device(device_xml(Variables, Texts));
    TChannel_IOLink c = channel_of(*iodd);
    // Get_Index turns an index and subindex into a position in Var_List; that position is what the
    // grid's items refer to.
    TVarObjValue& element = c.Var_List[static_cast<std::size_t>(c.Get_Index("64", "1"))];
    element.Enable = element.On_Timer = true;
    element.Value = "12";
    element.Position = "600";
    element.Bit = "3";
    element.Time = "10";
    element.ReadPos = "700";
    element.ReadBit = "1";
    element.ReadTime = "50";
    // A stored file may enable a record as a whole; the grid never shows it so.
    c.Var_List[static_cast<std::size_t>(c.Get_Index("65", ""))].Enable = true;
    c.Var_List[static_cast<std::size_t>(c.Get_Index("66", ""))].Enable = true;
    // Rows a newer device no longer has are left out; rows the channel lacks show nothing.
    c.Var_List.erase(c.Var_List.begin()); // 12 whole
    // An index the device does not describe; it adds no grid row, so the grid keeps its 11 rows.
    TVarObjValue& stale = c.Var_List.emplace_back();
    stale.Enable = true;
    stale.Index = "99";

    const ItemTable t = parameter_table(&c, iodd.get());
    // Row 5 counts as 12, 12/1, 16, 64, 64/0, 64/1.
    const int row = 5; // 64 / 1
    EXPECT_EQ(t.table.cell(row, Par_SubIndex), "1");
    // Takes the ten cells from Par_Value up to, but not including, Par_Description: Value,
    // Position, Bit, the three boxes with On_Timer last, then Time, ReadPos, ReadBit, ReadTime.
    const std::vector<std::string> settings(t.table.row(row).begin() + Par_Value,
                                            t.table.row(row).begin() + Par_Description);
    EXPECT_EQ(settings,
              (std::vector<std::string>{"12", "600", "3", "N", "N", "Y", "10", "700", "1", "50"}));
    // Only 64/1 (row 5) and 66 (row 10) read "Y"; the record at row 7 stays "N" even though it is
    // stored as enabled.
    EXPECT_EQ(column(t, Par_Enable),
              (std::vector<std::string>{"N", "N", "N", "N", "N", "Y", "N", "N", "N", "N", "Y"}));
    EXPECT_EQ(t.items[0], -1);
    EXPECT_EQ(t.items[1], 0);
    // grid_row goes the other way from items, from list position to grid row; a list row with no
    // grid row gives -1.
    EXPECT_EQ(t.grid_row(c.Get_Index("64", "1")), row);
    EXPECT_EQ(t.grid_row(c.Get_Index("99", "")), -1);
}

// An array without an element type and a record without items have no sub rows, so unlike 64 and
// 65 they are enabled through their own row.
TEST(ItemTables, AStructuredVariableWithoutSubRowsIsEnabledAsAWholeAndShowsIt) {
    // No element type and no record items: no rows to enable it through.
    const std::string variables = R"(
<VariableCollection>
  <Variable id="V_Bare" index="70"><Datatype xsi:type="ArrayT" count="2"/></Variable>
  <Variable id="V_Empty" index="71"><Datatype xsi:type="RecordT" bitLength="8"/></Variable>
</VariableCollection>)";
    const auto iodd = decode_device(device_xml(variables, ""));
    TChannel_IOLink c = channel_of(*iodd);
    for (const char* index : {"70", "71"}) {
        SCOPED_TRACE(index);
        // The empty subindex addresses the whole variable; the edit must be stored, and the
        // rebuilt grid must show it.
        EXPECT_EQ(apply_parameter_edit(c, index, "", Par_Enable, "Y"), ItemEdit::Stored);
        const ItemTable t = parameter_table(&c, iodd.get());
        const int row = t.grid_row(c.Get_Index(index, ""));
        ASSERT_GE(row, 0);
        EXPECT_EQ(t.table.cell(row, Par_Enable), "Y");
    }
}

// Covers the grids that have no own variables to show.
TEST(ItemTables, ParameterGridWithoutVariablesHasOneEmptyRow) {
    const auto standardOnly = decode_device(device_xml(
        R"(<VariableCollection><StdVariableRef id="V_VendorName"/></VariableCollection>)"));
    const auto none = decode_device(device_xml(""));
    // The channel is built from the device that has only the standard reference, so its Var_List
    // holds the one row for index 16.
    const TChannel_IOLink c = channel_of(*standardOnly);
    // Standard variables stay shown, and editable, when the device has none of its own.
    const ItemTable standard = parameter_table(&c, standardOnly.get());
    ASSERT_EQ(standard.row_count(), 1);
    EXPECT_EQ(standard.table.cell(0, Par_Index), "16");
    EXPECT_EQ(standard.items[0], 0);

    // No own or standard variables, no device, and no channel all produce one row of empty cells
    // (even the enable box is empty) that maps to no list row.
    for (const ItemTable& empty : {parameter_table(&c, none.get()), parameter_table(&c, nullptr),
                                   parameter_table(nullptr, standardOnly.get())}) {
        ASSERT_EQ(empty.row_count(), 1);
        EXPECT_EQ(empty.table.row(0), std::vector<std::string>(Parameter_Columns));
        EXPECT_EQ(empty.items[0], -1);
    }
}

// Each case starts from a fresh channel and checks the returned outcome, the stored field, and
// that no other row's Value or Enable changed.
TEST(ItemTables, ParameterEditsGoToTheRowOfTheirIndexAndSubIndex) {
    const auto iodd = decode_device(device_xml(Variables, Texts));
    struct Case {
        const char *index, *sub;
        int column;
        const char* text;
        ItemEdit outcome;
        // Reads the edited field back as text; member pointers serve for string fields, and
        // lambdas serve for the boolean boxes.
        std::function<std::string(const TVarObjValue&)> field;
        const char* stored;
    };
    // check_text turns a flag into the "Y"/"N" text used in the grid.
    const auto enable = [](const TVarObjValue& r) { return std::string(check_text(r.Enable)); };
    const Case cases[] = {
        // Out of range for a UIntegerT of 8 bits: stored all the same, tested on OK.
        {"64", "2", Par_Value, "4711", ItemEdit::Stored, &TVarObjValue::Value, "4711"},
        {"64", "2", Par_Value, " x ", ItemEdit::Stored, &TVarObjValue::Value, " x "},
        {"66", "", Par_Position, "-1", ItemEdit::Stored, &TVarObjValue::Position, "-1"},
        {"66", "", Par_Bit, "9", ItemEdit::Stored, &TVarObjValue::Bit, "9"},
        {"66", "", Par_Time, "5", ItemEdit::Stored, &TVarObjValue::Time, "5"},
        {"66", "", Par_ReadPos, "800", ItemEdit::Stored, &TVarObjValue::ReadPos, "800"},
        {"66", "", Par_ReadBit, "2", ItemEdit::Stored, &TVarObjValue::ReadBit, "2"},
        {"66", "", Par_ReadTime, "70000", ItemEdit::Stored, &TVarObjValue::ReadTime, "70000"},
        {"66", "", Par_Enable, "Y", ItemEdit::Stored, enable, "Y"},
        {"66", "", Par_On_CMD, "Y", ItemEdit::Stored,
         [](const TVarObjValue& r) { return std::string(check_text(r.On_CMD)); }, "Y"},
        {"66", "", Par_On_Change, "Y", ItemEdit::Stored,
         [](const TVarObjValue& r) { return std::string(check_text(r.On_Change)); }, "Y"},
        {"66", "", Par_On_Timer, "Y", ItemEdit::Stored,
         [](const TVarObjValue& r) { return std::string(check_text(r.On_Timer)); }, "Y"},
        // A record or array is enabled item by item, never as a whole.
        {"65", "", Par_Enable, "Y", ItemEdit::Refused, enable, "N"},
        {"64", "", Par_Enable, "Y", ItemEdit::Refused, enable, "N"},
        {"65", "2", Par_Enable, "Y", ItemEdit::Stored, enable, "Y"},
        {"12", "", Par_Enable, "Y", ItemEdit::Refused, enable, "N"},
        // Described columns are not the channel's.
        {"66", "", Par_Default, "3", ItemEdit::Ignored, &TVarObjValue::Value, ""},
    };
    // The cases share the device but not the channel, so one case's edit cannot affect the next.
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.index) + "/" + k.sub + " column " + std::to_string(k.column));
        TChannel_IOLink c = channel_of(*iodd);
        // A copy taken before the edit, so that every other row can be compared with its earlier
        // state.
        const TChannel_IOLink before = c;
        EXPECT_EQ(apply_parameter_edit(c, k.index, k.sub, k.column, k.text), k.outcome);
        const int at = c.Get_Index(k.index, k.sub);
        EXPECT_EQ(k.field(c.Var_List[static_cast<std::size_t>(at)]), k.stored);
        // Nothing else changed.
        for (std::size_t r = 0; r < c.Var_List.size(); ++r) {
            if (static_cast<int>(r) == at) continue;
            EXPECT_EQ(c.Var_List[r].Value, before.Var_List[r].Value);
            EXPECT_EQ(c.Var_List[r].Enable, before.Var_List[r].Enable);
        }
    }
    TChannel_IOLink c = channel_of(*iodd);
    // Array 64 has sub rows 0 to 2, so subindex 3 matches no row; an empty index matches none
    // either. Both edits are ignored and nothing is stored.
    EXPECT_EQ(apply_parameter_edit(c, "64", "3", Par_Value, "1"), ItemEdit::Ignored);
    EXPECT_EQ(apply_parameter_edit(c, "", "", Par_Enable, "Y"), ItemEdit::Ignored);
}

// The channel's input items are changed and one is removed before the grid is built, so that the
// grid is shown to follow the device's layout while reading its values from the channel.
TEST(ItemTables, ProcessDataRowsFollowTheLayoutAndShowTheChannelsItems) {
    const auto iodd = decode_device(device_xml(ProcessData + Events, Texts));
    TChannel_IOLink c = channel_of(*iodd);
    (*c.ProcDataIn_List)[1].gradient = "0,5";
    (*c.ProcDataIn_List)[1].position = "40";
    // Position 2 of the input list is the element with subindex 3, because process data elements
    // are numbered from 1.
    c.ProcDataIn_List->erase(c.ProcDataIn_List->begin() + 2); // the element of subindex 3

    const ProcessDataTable in = process_data_table(&c, iodd.get(), true);
    EXPECT_TRUE(in.hasPart);
    ASSERT_EQ(in.row_count(), 3);
    using Cells = std::vector<std::string>;
    // Cells are id, subindex, name, type, bit length, gradient, offset, position and bit.
    EXPECT_EQ(in.table.row(0), (Cells{"PI", "1", "Inputs", "UIntegerT", "8", "1", "0", "0", "0"}));
    // The gradient keeps the text exactly as stored, decimal comma included.
    EXPECT_EQ(in.table.row(1),
              (Cells{"PI", "2", "Inputs", "UIntegerT", "8", "0,5", "0", "40", "0"}));
    // No item: the scaling it would have by default, no place.
    EXPECT_EQ(in.table.row(2), (Cells{"PI", "3", "Inputs", "UIntegerT", "8", "1", "0", "", ""}));
    // Grid row 2 maps to -1 because its item was removed from the channel.
    EXPECT_EQ(in.items, (std::vector<int>{0, 1, -1}));

    const ProcessDataTable out = process_data_table(&c, iodd.get(), false);
    ASSERT_EQ(out.row_count(), 1);
    // A plain output value has no subindex and, with no text for it, no name.
    EXPECT_EQ(out.table.row(0), (Cells{"PO", "", "", "UIntegerT", "8", "1", "0", "3", "0"}));
    // The choice list of the Bit column holds eight entries here.
    EXPECT_EQ(out.table.column(PD_Bit).choices.size(), 8u);

    const auto inputOnly = decode_device(
        device_xml(test::input_layout(R"(<Datatype xsi:type="UIntegerT" bitLength="8"/>)")));
    TChannel_IOLink one = channel_of(*inputOnly);
    // A layout with only an input part gives the output grid no part and no rows.
    EXPECT_FALSE(process_data_table(&one, inputOnly.get(), false).hasPart);
    EXPECT_EQ(process_data_table(&one, inputOnly.get(), false).row_count(), 0);
    // ProcDataCondition chooses the layout by position; 3 is beyond the device's one layout.
    one.ProcDataCondition = 3; // a layout the device does not have
    EXPECT_FALSE(process_data_table(&one, inputOnly.get(), true).hasPart);
    // Unlike the parameter and event grids, a process data grid without a channel has zero rows
    // rather than one empty row.
    EXPECT_EQ(process_data_table(nullptr, inputOnly.get(), true).row_count(), 0);
}

// Edits address an item by direction, id and subindex; text is stored unchecked, as in "abc" and
// "99999".
TEST(ItemTables, ProcessDataEditsGoToTheItemOfTheirIdAndSubIndex) {
    const auto iodd = decode_device(device_xml(ProcessData, Texts));
    TChannel_IOLink c = channel_of(*iodd);
    struct Case {
        bool input;
        const char *id, *sub;
        int column;
        const char* text;
        ItemEdit outcome;
    };
    const Case cases[] = {
        {true, "PI", "2", PD_Gradient, "abc", ItemEdit::Stored},
        {true, "PI", "2", PD_Offset, "99999", ItemEdit::Stored},
        {true, "PI", "3", PD_Position, "2000", ItemEdit::Stored},
        {false, "PO", "", PD_Bit, "7", ItemEdit::Stored},
        {false, "PI", "2", PD_Gradient, "2", ItemEdit::Ignored}, // not in the output list
        {true, "PI", "4", PD_Gradient, "2", ItemEdit::Ignored},
        {true, "PI", "1", PD_Name, "x", ItemEdit::Ignored},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.id) + "/" + k.sub);
        EXPECT_EQ(apply_process_data_edit(c, k.input, k.id, k.sub, k.column, k.text), k.outcome);
    }
    EXPECT_EQ(c.PD_Get_Gradient(true, "PI", "2"), "abc");
    EXPECT_EQ(c.PD_Get_Offset(true, "PI", "2"), "99999");
    EXPECT_EQ(c.PD_Get_Position(true, "PI", "3"), "2000");
    EXPECT_EQ(c.PD_Get_Bit(false, "PO", ""), "7");
    // The untouched element keeps its default gradient of "1".
    EXPECT_EQ(c.PD_Get_Gradient(true, "PI", "1"), "1");
    // A default channel has no process data lists, so no item can match.
    TChannel_IOLink none;
    EXPECT_EQ(apply_process_data_edit(none, true, "PI", "1", PD_Gradient, "2"), ItemEdit::Ignored);
}

TEST(ItemTables, EventRowsAndTheirEdits) {
    const auto iodd = decode_device(device_xml(Events, Texts));
    // Standard events come first, so row 0 is code 16912 and row 1 is code 7.
    TChannel_IOLink c = channel_of(*iodd); // the standard event, then the device's
    c.Event_List[1].Mnemonic = "FAULT";
    const ItemTable t = event_table(&c);
    ASSERT_EQ(t.row_count(), 2);
    using Cells = std::vector<std::string>;
    EXPECT_EQ(t.table.row(0),
              (Cells{"N", "16912", "Temperature fault", "Warning", "0", "10", "0", ""}));
    // The mnemonic set on the list appears in the last cell.
    EXPECT_EQ(t.table.row(1), (Cells{"N", "7", "Broken", "Error", "0", "10", "1", "FAULT"}));

    EXPECT_EQ(apply_event_edit(c, 1, Ev_Enable, "Y"), ItemEdit::Stored);
    EXPECT_EQ(apply_event_edit(c, 1, Ev_TimeOut, "-5"), ItemEdit::Stored);
    EXPECT_EQ(apply_event_edit(c, 0, Ev_Position, "1500"), ItemEdit::Stored);
    EXPECT_EQ(apply_event_edit(c, 0, Ev_Bit, "8"), ItemEdit::Stored);
    EXPECT_EQ(apply_event_edit(c, 0, Ev_Mnemonic, "HOT"), ItemEdit::Stored);
    // The name column is described by the device and is not the channel's, so the edit is ignored
    // and row 0 keeps its name (checked below).
    EXPECT_EQ(apply_event_edit(c, 0, Ev_Name, "x"), ItemEdit::Ignored);
    // Only rows 0 and 1 exist, so row 2 is out of range.
    EXPECT_EQ(apply_event_edit(c, 2, Ev_TimeOut, "1"), ItemEdit::Ignored);
    EXPECT_TRUE(c.Event_List[1].Enable);
    EXPECT_EQ(c.Event_List[1].TimeOut, "-5");
    EXPECT_EQ(c.Event_List[0].Position, "1500");
    EXPECT_EQ(c.Event_List[0].Bit, "8");
    EXPECT_EQ(c.Event_List[0].Mnemonic, "HOT");
    EXPECT_EQ(c.Event_List[0].Name, "Temperature fault");

    // Without events: one row with the box cleared, standing for nothing, ignoring edits.
    TChannel_IOLink none;
    // The empty event row differs from the empty parameter row: its first cell reads "N".
    for (const ItemTable& empty : {event_table(&none), event_table(nullptr)}) {
        ASSERT_EQ(empty.row_count(), 1);
        EXPECT_EQ(empty.table.row(0), (Cells{"N", "", "", "", "", "", "", ""}));
        EXPECT_EQ(empty.items[0], -1);
    }
    EXPECT_EQ(apply_event_edit(none, 0, Ev_Enable, "Y"), ItemEdit::Ignored);
}

// The device's own events are named in the user's language; the standard event keeps its
// name, and the list (what the saved file stores) keeps the primary names.
TEST(ItemTables, EventNamesAreShownInTheUsersLanguage) {
    std::string bytes = device_xml(Events, Texts);
    // Adds a German language block before the closing tag, so that the file also carries a
    // translation of TN_E.
    bytes.insert(bytes.find("</ExternalTextCollection>"),
                 R"(<Language xml:lang="de"><Text id="TN_E" value="Defekt"/></Language>)");
    TIODD d;
    d.StandardDef_Path = test::StdDef;
    // The language is set before decoding, so that the decode picks up the German texts.
    d.Text_Language = "de";
    ASSERT_TRUE(d.Decode_IODD_Bytes(bytes, false).ok());
    TChannel_IOLink c = channel_of(d);
    // With the device given, the device's own event is named in German; without it, the grid falls
    // back to the list's primary name.
    EXPECT_EQ(column(event_table(&c, &d), Ev_Name),
              (std::vector<std::string>{"Temperature fault", "Defekt"}));
    EXPECT_EQ(column(event_table(&c), Ev_Name),
              (std::vector<std::string>{"Temperature fault", "Broken"}));
    EXPECT_EQ(c.Event_List[1].Name, "Broken");
    // An event the device no longer has keeps the name the channel file gave it.
    c.Event_List[1].RealCode = 99;
    EXPECT_EQ(column(event_table(&c, &d), Ev_Name)[1], "Broken");

    // The standard event in German from the standard definitions' language file beside
    // them; a language file that cannot serve leaves the primary texts.
    TempDir stddef;
    // The standard definitions are copied into a temporary directory, so that a German language
    // file can be placed beside them without touching the test data.
    fs::copy(test::StdDef, stddef.path());
    const auto read_with = [&](const std::string& languageFile) {
        // Each call overwrites the same language file before a new device reads it.
        stddef.write("IODD-StandardDefinitions1.1-de.xml", languageFile);
        TIODD german;
        german.StandardDef_Path = stddef.path();
        german.Text_Language = "de";
        EXPECT_TRUE(german.Decode_IODD_Bytes(bytes, false).ok());
        TChannel_IOLink channel = channel_of(german);
        return column(event_table(&channel, &german), Ev_Name);
    };
    EXPECT_EQ(read_with(R"(<ExternalTextDocument><Language xml:lang="de">)"
                        R"(<Text id="STD_TN_Temperature" value="Temperaturfehler"/>)"
                        R"(</Language></ExternalTextDocument>)"),
              (std::vector<std::string>{"Temperaturfehler", "Defekt"}));
    // A cut-off language file still lets the device decode (the lambda checks this), but the
    // standard event keeps its primary name.
    EXPECT_EQ(read_with("<ExternalTextDocument><Language xml:lang=\"de\"><Text"),
              (std::vector<std::string>{"Temperature fault", "Defekt"}));
}

// Over every sample device and each of its layouts: the grids show exactly the channel's
// items, in their order, with the names and types the saved file gives them.
TEST(ItemTables, RealDevicesShowEveryItemOfTheirChannel) {
    const auto shared = std::filesystem::path(KESTRION_SHARED_DIR) / "iodd";
    // The test is skipped when the shared sample devices are not present.
    SKIP_WITHOUT_SHARED_FILES(!std::filesystem::is_directory(shared), "no " << shared);
    int devices = 0;
    for (const auto& entry : std::filesystem::directory_iterator(shared)) {
        if (entry.path().extension() != ".xml") continue;
        SCOPED_TRACE(entry.path().filename().string());
        IOLinkChannels set = make_channels({1, 0});
        auto device = std::make_unique<TIODD>();
        device->StandardDef_Path = shared / "stddef";
        // A language file beside a device is no device description.
        if (!device->Decode_IODD(entry.path(), false)) continue;
        // Ownership of the device moves into slot 0 of the set, and the reference stays usable for
        // the rest of the loop.
        const TIODD& iodd = *(set.IODD_List[0] = std::move(device));
        TChannel_IOLink& c = set.channels[0];
        c = channel_of(iodd);
        c.IODD_File = "device.xml";
        const auto layouts = static_cast<int>(
            iodd.ProfileBody.DeviceFunction.ProcessDataCollection.ProcessData_List.size());
        // The loop runs at least once, so that a device without layouts is still checked.
        for (int layout = 0; layout < std::max(layouts, 1); ++layout) {
            SCOPED_TRACE(layout);
            c.ProcDataCondition = layout;
            // Empties the process data lists so they are rebuilt for the layout chosen on the line
            // above.
            c.ProcessData_Erase();
            Create_List_ProcessDataOut(c, iodd, Create_List_ProcessDataIn(c, iodd, 0));
            Add_Name_to_Configuration(set);

            const ItemTable parameters = parameter_table(&c, &iodd);
            // An empty Var_List gives the one empty row that maps to nothing.
            if (c.Var_List.empty()) {
                EXPECT_EQ(parameters.items, std::vector<int>{-1});
            } else {
                // Otherwise every grid row must map to a list row, with the same index, subindex,
                // type and name.
                ASSERT_EQ(parameters.row_count(), static_cast<int>(c.Var_List.size()));
                for (int r = 0; r < parameters.row_count(); ++r) {
                    const int item = parameters.items[static_cast<std::size_t>(r)];
                    ASSERT_GE(item, 0) << r;
                    const TVarObjValue& row = c.Var_List[static_cast<std::size_t>(item)];
                    EXPECT_EQ(parameters.table.cell(r, Par_Index), row.Index) << r;
                    EXPECT_EQ(parameters.table.cell(r, Par_SubIndex), row.SubIndex) << r;
                    EXPECT_EQ(parameters.table.cell(r, Par_Type), row.VarType) << r;
                    EXPECT_EQ(parameters.table.cell(r, Par_Name), row.Name) << r;
                }
            }
            for (const bool input : {true, false}) {
                const ProcessDataTable pd = process_data_table(&c, &iodd, input);
                const ProcDataList* items = c.PD_List(input);
                // A part is shown exactly when the channel has a list for that direction, and it
                // has one row per item, in list order.
                EXPECT_EQ(pd.hasPart, items != nullptr);
                ASSERT_EQ(pd.row_count(), items ? static_cast<int>(items->size()) : 0);
                for (int r = 0; r < pd.row_count(); ++r) {
                    EXPECT_EQ(pd.items[static_cast<std::size_t>(r)], r);
                    EXPECT_EQ(pd.table.cell(r, PD_Name),
                              (*items)[static_cast<std::size_t>(r)].Name);
                }
            }
            // The event grid keeps at least one row, even when the list is empty.
            EXPECT_EQ(event_table(&c).row_count(),
                      std::max<int>(1, static_cast<int>(c.Event_List.size())));
        }
        ++devices;
    }
    // At least ten files must have decoded as devices, so that an empty or unreadable set of
    // samples cannot pass unnoticed.
    EXPECT_GE(devices, 10);
}

} // namespace
} // namespace kestrion
