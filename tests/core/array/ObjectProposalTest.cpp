/*
 * Tests that turn the process-data items of IO-Link devices into proposed BACnet object rows. Each
 * test builds a project folder with the Project helper: add stores a device on a channel and lays
 * out its items, save writes the configuration, and read turns the saved folder into
 * ProjectDevices. propose_objects takes that and the current object tables, and returns proposed
 * rows plus items left out with a reason; row_text turns each row into one string for comparison.
 * Accepted rows go into the tables through append_objects, and later steps (state texts, array
 * findings, project checks, compile, EDE export) check the result.
 */
#include "array/ObjectProposal.h"
#include "../iolink/IolinkFixtures.h"
#include "array/ArrayFindings.h"
#include "array/ObjectStateTexts.h"
#include "bacnet/EdeFile.h"
#include "bacnet/ObjectTableCheck.h"
#include "image/Compile.h"
#include "iolink/ChannelFile.h"
#include "iolink/ChannelNames.h"
#include "iolink/ChannelPlacement.h"
#include "project/ProjectChecks.h"
#include "SharedFiles.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <clocale>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace kestrion {
namespace {

namespace fs = std::filesystem;
// Folder of sample device descriptions used by the last test; if it holds no .xml files, that test
// skips.
const fs::path SharedIodd = fs::path(KESTRION_SHARED_DIR) / "iodd";

// A project of `devices` (file name -> bytes), one per channel in order, each placed as the
// channel editor places a freshly inserted device, saved as the editor saves it.
struct Project {
    // Project folder; each test writes the device file under IODD/ itself before reading the
    // project back.
    TempDir dir;
    // Starts with no device on any channel; add fills channels one at a time.
    IOLinkChannels set = make_channels({});

    // The channel is a 0-based index into both channels and IODD_List, and a negative value wraps
    // when cast. The device must be in IODD_List before Place_Device_Items, which gets only the
    // set and the index. Any field set on the channel beforehand, such as ProcDataCondition, is
    // already in place when the items are laid out.
    void add(int channel, const std::string& file, std::unique_ptr<TIODD> device) {
        auto& c = set.channels[static_cast<std::size_t>(channel)];
        c.IODD_File = file;
        c.Pin4Mode = "IO-Link";
        set.IODD_List[static_cast<std::size_t>(channel)] = std::move(device);
        Place_Device_Items(set, channel);
    }
    // Names go into the configuration before it is saved. The ASSERT only leaves this helper on
    // failure, so the calling test goes on running.
    void save() {
        Add_Name_to_Configuration(set);
        ASSERT_TRUE(Save_Configuration(set, dir.path()).ok());
    }
    // Reads the saved folder, not the in-memory set, so anything save failed to write shows up
    // here; stddef is the standard definitions folder passed to the device reader.
    ProjectDevices read(const fs::path& stddef) const {
        return read_project_devices(project_files(dir.path()), dir.path(), stddef, TextTable());
    }
};

// Both sections get the same size argument; the room test builds smaller tables instead.
ObjectTables empty_tables() {
    return {make_object_table(ObjectSection::Read, 2000),
            make_object_table(ObjectSection::Write, 2000)};
}

// Example: a read object at row 2 whose cells are Binary Input, 95, 0, 0, 1, N, N, Switch 2 gives
// "R2|Binary Input|95|0|0|1|N|N|Switch 2". Rows are numbered from 1, so a table row set at index 0
// is R1.
std::string row_text(const ProposedObject& o) {
    std::string s = o.section == ObjectSection::Read ? "R" : "W";
    s += std::to_string(o.row);
    for (const std::string& c : o.cells)
        s += "|" + c;
    return s;
}

// A device whose input is a record of every kind of item and whose output a 16-bit number.
const std::string Device = test::device_xml(
    R"(<ProcessDataCollection><ProcessData id="P">)"
    R"(<ProcessDataIn id="PI" bitLength="200"><Datatype xsi:type="RecordT" bitLength="200">)"
    R"(<RecordItem subindex="1" bitOffset="199"><SimpleDatatype xsi:type="BooleanT"/><Name textId="T_Sw"/></RecordItem>)"
    R"(<RecordItem subindex="2" bitOffset="190"><SimpleDatatype xsi:type="UIntegerT" bitLength="8">)"
    R"(<SingleValue value="0"><Name textId="T_Off"/></SingleValue><SingleValue value="2"><Name textId="T_On"/></SingleValue>)"
    R"(<ValueRange lowerValue="3" upperValue="9"/></SimpleDatatype><Name textId="T_Mode"/></RecordItem>)"
    R"(<RecordItem subindex="3" bitOffset="170"><SimpleDatatype xsi:type="IntegerT" bitLength="16"/><Name textId="T_Raw"/></RecordItem>)"
    R"(<RecordItem subindex="4" bitOffset="150"><SimpleDatatype xsi:type="UIntegerT" bitLength="16"/><Name textId="T_Temp"/></RecordItem>)"
    R"(<RecordItem subindex="5" bitOffset="110"><SimpleDatatype xsi:type="Float32T"/><Name textId="T_Temp"/></RecordItem>)"
    R"(<RecordItem subindex="6" bitOffset="100"><SimpleDatatype xsi:type="UIntegerT" bitLength="4"/><Name textId="T_Q"/></RecordItem>)"
    R"(<RecordItem subindex="7" bitOffset="60"><SimpleDatatype xsi:type="StringT" fixedLength="4"/><Name textId="T_Tag"/></RecordItem>)"
    R"(<RecordItem subindex="8" bitOffset="0"><SimpleDatatype xsi:type="IntegerT" bitLength="64"/><Name textId="T_Count"/></RecordItem>)"
    R"(</Datatype><Name textId="T_In"/></ProcessDataIn>)"
    R"(<ProcessDataOut id="PO" bitLength="16"><Datatype xsi:type="UIntegerT" bitLength="16"/><Name textId="T_Set"/></ProcessDataOut>)"
    R"(</ProcessData></ProcessDataCollection>)"
    R"(<UserInterface><MenuCollection><Menu id="M">)"
    R"(<RecordItemRef variableId="V_ProcessDataInput" subindex="4" gradient="0.1" unitCode="1001"/>)"
    R"(<RecordItemRef variableId="V_ProcessDataInput" subindex="5" gradient="1" offset="0.5" unitCode="1000"/>)"
    R"(</Menu></MenuCollection></UserInterface>)",
    R"(<Text id="T_Sw" value="Switch"/><Text id="T_Mode" value="Operating mode of the sensor head"/>)"
    R"(<Text id="T_Raw" value="Raw"/><Text id="T_Temp" value="Temperature"/><Text id="T_Q" value="Quality"/>)"
    R"(<Text id="T_Tag" value="Tag"/><Text id="T_Count" value="Counter"/><Text id="T_In" value="In"/>)"
    R"(<Text id="T_Set" value="Setpoint"/><Text id="T_Off" value="off"/><Text id="T_On" value="on"/>)");

TEST(ObjectProposal, TypesPlacesUnitsSwapAndNamesFromTheDevice) {
    Project p;
    p.dir.write("IODD/dev.xml", Device);
    p.add(0, "dev.xml", test::decode_device(Device));
    p.save();
    const ProjectDevices project = p.read(test::StdDef);
    ASSERT_TRUE(project.problems.empty());
    // One object in each table: the proposal starts after them and keeps its names apart
    // from both, as BACnet names the objects of a device once.
    ObjectTables tables = empty_tables();
    // The names already taken are "Raw" in the read table and "switch" in the write table. The
    // expected "Switch 2" shows the clash check ignores case.
    tables.read.set_row(0, {"Analog Input", "95", "600", "", "2", "N", "N", "Raw"});
    tables.write.set_row(0, {"Analog Out", "95", "600", "", "2", "N", "N", "switch"});
    // The third argument false keeps names to 16 characters and true allows 32. The empty channel
    // list means every channel; channels are numbered from 1.
    const ObjectProposal proposal = propose_objects(project, tables, false, {}, TextTable());

    std::vector<std::string> rows;
    for (const ProposedObject& o : proposal.objects)
        rows.push_back(row_text(o));
    const std::vector<std::string> expected{
        "R2|Binary Input|95|0|0|1|N|N|Switch 2",              // "switch" is a write object's name
        "R3|Multi State Input|95|1|0|1|N|N|Operating mode o", // cut to 16 characters
        "R4|Integer Value|95|2|0|2|Y|N|Raw 2",                // "Raw" is taken
        "R5|Analog Input|62|4|0|2|Y|N|Temperature",           // scaled, unit from the menu
        "R6|Analog Input|63|6|0|4|Y|N|Temperature 2",         // kelvin: flagged below
        "R7|Large Analog Value|95|15|0|8|Y|N|Counter",
        "W2|Positive Integer Value|95|0|0|2|Y|N|Setpoint",
    };
    // Rows follow the items' subindex order, skipping items 6 and 7, and start at row 2 after the
    // existing row. Swap is Y for every object of 2, 4 or 8 bytes and N for the one-byte Binary
    // and Multi State objects.
    EXPECT_EQ(rows, expected);
    // The fifth object, the second Temperature with its menu unit, is marked doubtful, and its
    // note must contain "121"; the first Temperature is not marked.
    EXPECT_FALSE(proposal.objects[3].doubtful);
    EXPECT_TRUE(proposal.objects[4].doubtful);
    EXPECT_NE(proposal.objects[4].note.find("121"), std::string::npos) << proposal.objects[4].note;

    // Left-out items are keyed by the same item keys that proposed objects use.
    std::map<std::string, std::string> leftOut;
    for (const LeftOutItem& l : proposal.leftOut)
        leftOut[l.key] = l.reason;
    const std::map<std::string, std::string> expectedLeftOut{
        {"io:C1:in:PI:6", "4 bits do not fill whole bytes: the object would read bits that "
                          "nothing fills"},
        {"io:C1:in:PI:7", "its type StringT has no BACnet object type"},
    };
    EXPECT_EQ(leftOut, expectedLeftOut);

    // An object over an item covers it: asked again, that item is not proposed twice.
    append_objects(tables, proposal.objects);
    // All nine items, eight in the input record and one output, are now left out: seven because an
    // object covers them, and items 6 and 7 for their old reasons.
    const ObjectProposal again = propose_objects(project, tables, false, {}, TextTable());
    EXPECT_TRUE(again.objects.empty());
    EXPECT_EQ(again.leftOut.size(), 9U);
    // Row 2 holds item 1, so the first left-out entry names that object.
    EXPECT_EQ(again.leftOut.front().reason,
              "read object 2 (Binary Input) \"Switch 2\" already covers it");

    // Channels not chosen give nothing; 32-character names are cut later.
    EXPECT_TRUE(propose_objects(project, empty_tables(), false, {2}, TextTable()).objects.empty());
    // With 32-character names allowed, objects[1] is the mode item, and its 33-character text
    // loses only its last letter.
    EXPECT_EQ(
        propose_objects(project, empty_tables(), true, {1}, TextTable()).objects[1].cells.back(),
        "Operating mode of the sensor hea");
}

// Sensors name a few special codes of a measured value (32764 "no data") as single values:
// with a scaling or a unit the item is a measurement, read by an analog object with its unit;
// a state object has neither. Without them, single values make states. The stored scaling
// reads the same whatever the C library's locale (the windows run in the user's, where the
// decimal mark may be a comma).
TEST(ObjectProposal, ScaledItemsWithSingleValuesAreMeasurements) {
    // A range of 0..1000 plus one named value outside it; items 1 to 3 carry it and item 4 does
    // not.
    const std::string special = R"(<ValueRange lowerValue="0" upperValue="1000"/>)"
                                R"(<SingleValue value="32764"><Name textId="T_No"/></SingleValue>)";
    // Bit offsets count down from 64 in steps of 16: subindex 1 gets 48 and subindex 4 gets 0, so
    // the four 16-bit items fill the 64-bit record.
    const auto item = [](int subindex, const std::string& values, const char* name) {
        return R"(<RecordItem subindex=")" + std::to_string(subindex) + R"(" bitOffset=")" +
               std::to_string(64 - 16 * subindex) +
               R"("><SimpleDatatype xsi:type="IntegerT" bitLength="16">)" + values +
               R"(</SimpleDatatype><Name textId=")" + name + R"("/></RecordItem>)";
    };
    const std::string device = test::device_xml(
        R"(<ProcessDataCollection><ProcessData id="P">)"
        R"(<ProcessDataIn id="PI" bitLength="64"><Datatype xsi:type="RecordT" bitLength="64">)" +
            item(1, special, "T_A") + item(2, special, "T_B") + item(3, special, "T_C") +
            item(4, "", "T_D") +
            R"(</Datatype><Name textId="T_In"/></ProcessDataIn>)"
            R"(</ProcessData></ProcessDataCollection>)"
            R"(<UserInterface><MenuCollection><Menu id="M">)"
            R"(<RecordItemRef variableId="V_ProcessDataInput" subindex="1" gradient="0.1" unitCode="1001"/>)"
            R"(<RecordItemRef variableId="V_ProcessDataInput" subindex="2" gradient="1" unitCode="1342"/>)"
            R"(<RecordItemRef variableId="V_ProcessDataInput" subindex="4" gradient="0.5"/>)"
            R"(</Menu></MenuCollection></UserInterface>)",
        R"(<Text id="T_A" value="Temperature"/><Text id="T_B" value="Humidity"/>)"
        R"(<Text id="T_C" value="Code"/><Text id="T_D" value="Level"/>)"
        R"(<Text id="T_No" value="no data"/><Text id="T_In" value="In"/>)");
    Project p;
    p.dir.write("IODD/dev.xml", device);
    p.add(0, "dev.xml", test::decode_device(device));
    p.save();
    const ProjectDevices project = p.read(test::StdDef);
    ASSERT_TRUE(project.problems.empty());
    // Only item 3, with single values but neither scaling nor unit, becomes a state object. Item 4
    // is scaled only and still becomes Analog Input.
    const std::vector<std::string> expected{
        "R1|Analog Input|62|0|0|2|Y|N|Temperature", // scaled, with a unit
        "R2|Analog Input|98|2|0|2|Y|N|Humidity",    // a unit only
        "R3|Multi State Input|95|4|0|2|Y|N|Code",   // neither
        "R4|Analog Input|95|6|0|2|Y|N|Level",       // scaled only
    };
    // setlocale returns a pointer that a later call may overwrite, so the current name is copied
    // before the loop changes it.
    const std::string before = setlocale(LC_NUMERIC, nullptr);
    for (const char* locale : {"C", "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8"}) {
        // A locale the system cannot set is skipped; "C" is always available, so at least one pass
        // runs.
        if (!setlocale(LC_NUMERIC, locale)) continue; // not installed here
        SCOPED_TRACE(locale);
        std::vector<std::string> rows;
        for (const ProposedObject& o :
             propose_objects(project, empty_tables(), false, {}, TextTable()).objects)
            rows.push_back(row_text(o));
        EXPECT_EQ(rows, expected);
    }
    // Restores the numeric locale for the tests that follow.
    setlocale(LC_NUMERIC, before.c_str());
}

// Devices that give their process data's units and scaling in the user interface's
// process-data display rather than in menus: those count as the item's own.
TEST(ObjectProposal, UnitsAndScalingFromTheProcessDataDisplay) {
    // Same packing as above with three items: offsets 32, 16 and 0 in a 48-bit record.
    const auto item = [](int subindex, const char* name) {
        return R"(<RecordItem subindex=")" + std::to_string(subindex) + R"(" bitOffset=")" +
               std::to_string(48 - 16 * subindex) +
               R"("><SimpleDatatype xsi:type="IntegerT" bitLength="16"/><Name textId=")" + name +
               R"("/></RecordItem>)";
    };
    // Item 1 has a unit, item 2 a gradient, and item 3 only a display format, so it stays an
    // Integer Value. The output is a plain value, not a record, and takes its unit from
    // ProcessDataInfo.
    const std::string device = test::device_xml(
        R"(<ProcessDataCollection><ProcessData id="P">)"
        R"(<ProcessDataIn id="PI" bitLength="48"><Datatype xsi:type="RecordT" bitLength="48">)" +
            item(1, "T_A") + item(2, "T_B") + item(3, "T_C") +
            R"(</Datatype><Name textId="T_In"/></ProcessDataIn>)"
            R"(<ProcessDataOut id="PO" bitLength="16"><Datatype xsi:type="UIntegerT" bitLength="16"/>)"
            R"(<Name textId="T_Set"/></ProcessDataOut>)"
            R"(</ProcessData></ProcessDataCollection>)"
            R"(<UserInterface><ProcessDataRefCollection>)"
            R"(<ProcessDataRef processDataId="PI">)"
            R"(<ProcessDataRecordItemInfo subindex="1" unitCode="1001" displayFormat="Dec.1"/>)"
            R"(<ProcessDataRecordItemInfo subindex="2" gradient="0.01"/>)"
            R"(<ProcessDataRecordItemInfo subindex="3" displayFormat="Dec"/>)"
            R"(</ProcessDataRef>)"
            R"(<ProcessDataRef processDataId="PO"><ProcessDataInfo unitCode="1342"/></ProcessDataRef>)"
            R"(</ProcessDataRefCollection><MenuCollection><Menu id="M"/></MenuCollection></UserInterface>)",
        R"(<Text id="T_A" value="Temperature"/><Text id="T_B" value="Flow"/>)"
        R"(<Text id="T_C" value="Count"/><Text id="T_In" value="In"/><Text id="T_Set" value="Valve"/>)");
    Project p;
    p.dir.write("IODD/dev.xml", device);
    p.add(0, "dev.xml", test::decode_device(device));
    p.save();
    const ProjectDevices project = p.read(test::StdDef);
    ASSERT_TRUE(project.problems.empty());
    std::vector<std::string> rows;
    for (const ProposedObject& o :
         propose_objects(project, empty_tables(), false, {}, TextTable()).objects)
        rows.push_back(row_text(o));
    EXPECT_EQ(rows, (std::vector<std::string>{
                        "R1|Analog Input|62|0|0|2|Y|N|Temperature", // a unit
                        "R2|Analog Input|95|2|0|2|Y|N|Flow",        // scaled
                        "R3|Integer Value|95|4|0|2|Y|N|Count",      // neither
                        "W1|Analog Out|98|0|0|2|Y|N|Valve",         // a simple datum's unit
                    }));
}

// Room is counted across both tables together. The write table is empty, yet the output is still
// refused for lack of room.
TEST(ObjectProposal, NoRowBeyondTheTablesRoom) {
    Project p;
    p.dir.write("IODD/dev.xml", Device);
    p.add(0, "dev.xml", test::decode_device(Device));
    p.save();
    const ProjectDevices project = p.read(test::StdDef);
    // 1000 objects in all with 32-character descriptions: 997 rows used leave room for three.
    ObjectTables tables{make_object_table(ObjectSection::Read, 1000),
                        make_object_table(ObjectSection::Write, 1000)};
    // Each filler row has an empty description; the 32-character name limit (true below) is what
    // the header comment ties to the remaining room.
    for (int r = 0; r < 997; ++r)
        tables.read.set_row(r, {"Analog Value", "95", "1400", "", "1", "N", "N", ""});
    const ObjectProposal proposal = propose_objects(project, tables, true, {}, TextTable());
    // The three rows that fit are 998, 999 and 1000; the other three proposable inputs and the
    // output are refused.
    ASSERT_EQ(proposal.objects.size(), 3U);
    EXPECT_EQ(proposal.objects.back().row, 1000);
    int noRoom = 0;
    for (const LeftOutItem& l : proposal.leftOut)
        noRoom += l.reason.starts_with("no room");
    EXPECT_EQ(noRoom, 4); // three more inputs and the output
    // append_objects returns how many rows it added.
    EXPECT_EQ(append_objects(tables, proposal.objects), 3);
    // The filled tables must give nothing back from Controllo_dati.
    EXPECT_FALSE(Controllo_dati(tables.read, tables.write, true, TextTable()).has_value());
}

// Here the proposal goes to empty tables, so rows start at R1: Binary Input, then the Multi State
// Input for the mode item.
TEST(ObjectProposal, StateTextsOfTheItemUnderAnObject) {
    Project p;
    p.dir.write("IODD/dev.xml", Device);
    p.add(0, "dev.xml", test::decode_device(Device));
    p.save();
    ObjectTables tables = empty_tables();
    append_objects(tables,
                   propose_objects(p.read(test::StdDef), tables, false, {}, TextTable()).objects);
    ASSERT_TRUE(
        save_object_tables(p.dir.path() / "BACnet_Slave_SetAccess.xml", tables.read, tables.write)
            .ok());
    // Keyed by table and row from 0, as the EDE export walks the object file.
    const ObjectStateTexts states = object_state_texts(p.dir.path(), test::StdDef, TextTable());
    // Key {false, 1} is the second read row, the mode item, whose single values 0 and 2 give "off"
    // and "on" in value order.
    EXPECT_EQ(states.at({false, 1}), (std::vector<std::string>{"off", "on"}));
    // Row index 2 is the Integer Value of the raw item, which has no single values.
    EXPECT_EQ(states.count({false, 2}), 0u); // no single values
    EXPECT_EQ(states.size(), 1u);
}

// Every layout of every sample device: each of its process-data items is proposed or left
// out with a reason; accepted, the objects raise no finding of their own, and the project
// passes its checks, compiles and exports its EDE file.
TEST(ObjectProposal, EverySampleDeviceAcceptedWhole) {
    std::vector<fs::path> files;
    std::error_code ec;
    // The error_code form keeps a missing folder from throwing: the list stays empty and the test
    // skips.
    for (const auto& e : fs::directory_iterator(SharedIodd, ec))
        if (e.path().extension() == ".xml") files.push_back(e.path());
    // Sorted so the ports, and the groups of eight below, come in the same order on every run.
    std::sort(files.begin(), files.end());
    SKIP_WITHOUT_SHARED_FILES(files.empty(), "no sample IODDs in " << SharedIodd);
    const fs::path stddef = SharedIodd / "stddef";

    // Eight channels at a time, each device with each of its layouts.
    struct Port {
        fs::path file;
        int condition;
    };
    std::vector<Port> ports;
    for (const fs::path& f : files) {
        // A probe decode only counts layouts; a file that fails to decode is skipped here, before
        // any project uses it.
        TIODD probe;
        probe.StandardDef_Path = stddef;
        // A language file beside a device (…-DE.xml) is no device description.
        if (!probe.Decode_IODD(f, false).ok()) continue;
        const auto layouts =
            probe.ProfileBody.DeviceFunction.ProcessDataCollection.ProcessData_List.size();
        // A device with no ProcessData entries still gets one port, with condition 0.
        for (std::size_t c = 0; c < std::max<std::size_t>(layouts, 1); ++c)
            ports.push_back({f, static_cast<int>(c)});
    }
    // Each project holds up to eight ports, one per channel from 0.
    for (std::size_t first = 0; first < ports.size(); first += 8) {
        Project p;
        for (std::size_t k = first; k < ports.size() && k < first + 8; ++k) {
            const Port& port = ports[k];
            fs::create_directories(p.dir.path() / "IODD");
            // The same file can come once per layout within one group, so a copy that already
            // exists is overwritten.
            fs::copy_file(port.file, p.dir.path() / "IODD" / port.file.filename(),
                          fs::copy_options::overwrite_existing);
            auto device = std::make_unique<TIODD>();
            device->StandardDef_Path = stddef;
            ASSERT_TRUE(device->Decode_IODD(port.file, false).ok());
            const int channel = static_cast<int>(k - first);
            // The layout is chosen before add, so the items are placed for that layout.
            p.set.channels[static_cast<std::size_t>(channel)].ProcDataCondition = port.condition;
            p.add(channel, port.file.filename().string(), std::move(device));
        }
        p.save();
        const ProjectDevices project = p.read(stddef);
        ASSERT_TRUE(project.problems.empty());
        ObjectTables tables = empty_tables();
        const ObjectProposal proposal = propose_objects(project, tables, false, {}, TextTable());

        // Each item key must appear once: never twice among the proposals, and never both proposed
        // and left out.
        std::set<std::string> seen;
        for (const ProposedObject& o : proposal.objects)
            EXPECT_TRUE(seen.insert(o.key).second) << o.key;
        for (const LeftOutItem& l : proposal.leftOut) {
            EXPECT_FALSE(l.reason.empty()) << l.key;
            EXPECT_TRUE(seen.insert(l.key).second) << l.key;
        }
        // Every process-data user in the model must have been either proposed or left out.
        for (const ArrayUser& u : project.model.users) {
            if (u.kind == ArrayUserKind::ProcessIn || u.kind == ArrayUserKind::ProcessOut) {
                EXPECT_TRUE(seen.count(u.key)) << u.key << " neither proposed nor left out";
            }
        }

        append_objects(tables, proposal.objects);
        ASSERT_TRUE(save_object_tables(p.dir.path() / "BACnet_Slave_SetAccess.xml", tables.read,
                                       tables.write)
                        .ok());
        // The model is rebuilt from the saved files, so the new object file is included.
        const ArrayModel model =
            build_array_model(project_files(p.dir.path()), p.dir.path(), TextTable());
        // Only Unfed, Unused and Width findings are checked, and none may name an object; other
        // findings kinds are ignored.
        for (const ArrayFinding& f : find_array_findings(model)) {
            if (f.kind != ArrayFindingKind::Unfed && f.kind != ArrayFindingKind::Unused &&
                f.kind != ArrayFindingKind::Width)
                continue;
            for (const std::size_t i : f.users)
                EXPECT_FALSE(model.users[i].is_object())
                    << kind_name(f.kind) << " " << model.users[i].words;
        }
        // Project checks may give warnings but no errors.
        for (const Finding& f : check_project(p.dir.path(), stddef, TextTable()))
            EXPECT_FALSE(f.is_error()) << f.message;
        const auto image = Compile_Configuration(project_files(p.dir.path()), p.dir.path(), stddef);
        EXPECT_TRUE(image.ok()) << image.result().message();
        const EdeBuild ede =
            Build_EDE_File(p.dir.path() / "BACnet_Slave_SetAccess.xml", {}, TextTable());
        EXPECT_FALSE(ede.failure.has_value());
        // The EDE export must list exactly as many objects as were proposed, since the tables
        // started empty.
        EXPECT_EQ(ede.objects, proposal.objects.size());
    }
}

} // namespace
} // namespace kestrion
