/*
 * Checks the official EDE layout: build_ede_official and export_ede_official write a main file
 * plus three companion files for object types, units and state texts, using a chosen separator.
 * The tests read the output back with their own small reader, check the fixed header, column
 * titles and per-object rules, and hold the companions against the main file. Further tests
 * compare the objects with the own layout from build_ede and check fields holding the separator or
 * quotes, companion names, that a failing export writes nothing, every sample project, and state
 * texts from IO-Link devices.
 */
#include "bacnet/EdeOfficial.h"
#include "../iolink/IolinkFixtures.h"
#include "iolink/ChannelFile.h"
#include "iolink/ChannelPlacement.h"
#include "project/EdeExport.h"
#include "TempDir.h"
#include "texts/TextEncoding.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>

namespace kestrion {
namespace {

// A reader of the official layout written from its description, independent of the writer:
// lines end in CR LF, fields are split at the separator, a field in double quotes may hold
// the separator and doubled quotes.
std::vector<std::string> split_fields(const std::string& line, char separator) {
    // Starts with one empty field, so an empty line reads as one empty field and n separators give
    // n + 1 fields.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes, a doubled quote yields one quote and skips the second, a single quote
            // ends the quoting, and separators are kept as text; for example "say ""hi""" reads as
            // say "hi".
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"' && fields.back().empty()) {
            quoted = true;
        } else if (c == separator) {
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    // A line that ends while still quoted fails the test, but the fields read so far are still
    // returned.
    EXPECT_FALSE(quoted) << "unterminated quote in: " << line;
    return fields;
}

using Table = std::vector<std::vector<std::string>>;

Table read_table(const std::string& bytes, char separator) {
    Table table;
    std::size_t start = 0;
    // Each line must end in CR LF, the last one included. A missing ending fails the test and
    // stops reading, and a lone CR or LF inside a line fails it too.
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        if (end == std::string::npos) break;
        const std::string line = bytes.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a bare line break: " << line;
        table.push_back(split_fields(line, separator));
        // Skips the two bytes of CR LF.
        start = end + 2;
    }
    return table;
}

bool is_number(const std::string& s) {
    // Only non-empty strings of decimal digits count, so a sign or a blank makes a field fail.
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

// The sixteen column titles of the official layout, in order; every line of a main file has this
// many fields.
const std::vector<std::string> kTitles = {"# keyname",
                                          "device obj.-instance",
                                          "object-name",
                                          "object-type",
                                          "object-instance",
                                          "description",
                                          "present-value-default",
                                          "min-present-value",
                                          "max-present-value",
                                          "settable",
                                          "supports COV",
                                          "hi-limit",
                                          "low-limit",
                                          "state-text-reference",
                                          "unit-code",
                                          "vendor-specific-address"};

// Reads a main file and checks what the layout asks of every file; gives the object lines
// (the device object first).
Table read_official(const std::string& bytes, char separator) {
    const Table t = read_table(bytes, separator);
    EXPECT_GE(t.size(), 9U);
    if (t.size() < 9) return {};
    for (std::size_t i = 0; i < t.size(); ++i)
        EXPECT_EQ(t[i].size(), 16U) << "line " << i + 1;
    EXPECT_EQ(t[0][0], "#Engineering-Data-Exchange - B.I.G.-EU");
    const char* keys[] = {"PROJECT_NAME", "VERSION_OF_REFERENCEFILE", "TIMESTAMP_OF_LAST_CHANGE",
                          "AUTHOR_OF_LAST_CHANGE", "VERSION_OF_LAYOUT"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(t[i + 1][0], keys[i]);
    EXPECT_EQ(t[5][1], "2.2");
    for (std::size_t c = 0; c < 16; ++c) {
        std::string kind = c < 5 ? "mandatory" : "optional";
        if (c == 0) kind = "#" + kind;
        EXPECT_EQ(t[6][c], kind) << "column " << c;
        EXPECT_EQ(t[7][c], kTitles[c]) << "column " << c;
    }
    Table objects(t.begin() + 8, t.end());
    std::set<std::string> keynames;
    std::set<std::pair<std::string, std::string>> ids;
    // Each object needs a unique keyname, a unique pair of type and instance, and numbers in
    // device instance, type and instance. Columns 13 (state-text reference) and 14 (unit code)
    // must be empty or numeric, and every object shares the first object's device instance.
    for (const auto& o : objects) {
        EXPECT_TRUE(keynames.insert(o[0]).second) << "keyname repeats: " << o[0];
        EXPECT_TRUE(ids.insert({o[3], o[4]}).second) << "type and instance repeat: " << o[0];
        EXPECT_TRUE(is_number(o[1]) && is_number(o[3]) && is_number(o[4])) << o[0];
        for (int c : {13, 14})
            EXPECT_TRUE(o[c].empty() || is_number(o[c])) << o[0];
        EXPECT_TRUE(o[1] == objects[0][1]) << "one device per file";
    }
    EXPECT_EQ(objects[0][3], "8") << "the device object comes first";
    return objects;
}

// Reads a companion file: its title line, its column titles, then lines as wide as the
// titles; gives the lines after the titles.
Table read_companion(const std::string& bytes, char separator, const std::string& title,
                     const std::string& firstColumn) {
    // Every line is as wide as the column title line, and each data line starts with a unique
    // number.
    const Table t = read_table(bytes, separator);
    EXPECT_GE(t.size(), 2U);
    if (t.size() < 2) return {};
    EXPECT_EQ(t[0][0], title);
    EXPECT_EQ(t[1][0], firstColumn);
    for (std::size_t i = 0; i < t.size(); ++i)
        EXPECT_EQ(t[i].size(), t[1].size()) << title << " line " << i + 1;
    std::set<std::string> keys;
    Table lines(t.begin() + 2, t.end());
    for (const auto& line : lines) {
        EXPECT_TRUE(is_number(line[0])) << title << ": " << line[0];
        EXPECT_TRUE(keys.insert(line[0]).second) << title << " repeats " << line[0];
    }
    return lines;
}

// The four files of an export read back and held against each other: every type and unit
// the main file uses is explained once in its companion, every state-text reference has
// its line, numbered 1, 2, ... in the order of the objects.
void read_official_set(const std::string& main, const std::string& types, const std::string& units,
                       const std::string& states, char separator, const std::string& what) {
    SCOPED_TRACE(what);
    const Table objects = read_official(main, separator);
    const Table typeLines =
        read_companion(types, separator, "#Encoding of BACnet Object Types", "#Code");
    const Table unitLines =
        read_companion(units, separator, "#Encoding of BACnet Engineering Units", "#Code");
    const Table stateLines = read_companion(states, separator, "#State Texts", "#Reference Number");
    std::set<std::string> typeCodes, unitCodes;
    for (const auto& l : typeLines) {
        EXPECT_FALSE(l[1].empty()) << "type " << l[0] << " has a name";
        typeCodes.insert(l[0]);
    }
    for (const auto& l : unitLines)
        unitCodes.insert(l[0]);
    // Types and units must match both ways: each code the objects use appears in its companion,
    // and the companion lists no unused code. State-text references run 1, 2, ... in object order,
    // equal the number of state-text lines, and those lines are numbered the same way.
    std::set<std::string> usedTypes, usedUnits;
    std::size_t references = 0;
    for (const auto& o : objects) {
        usedTypes.insert(o[3]);
        // An empty unit is not counted, so an object without a numeric unit needs no line in the
        // units file.
        if (!o[14].empty()) usedUnits.insert(o[14]);
        if (!o[13].empty()) {
            EXPECT_EQ(o[13], std::to_string(++references)) << o[0];
        }
    }
    EXPECT_EQ(usedTypes, typeCodes);
    EXPECT_EQ(usedUnits, unitCodes);
    ASSERT_EQ(stateLines.size(), references);
    for (std::size_t i = 0; i < references; ++i)
        EXPECT_EQ(stateLines[i][0], std::to_string(i + 1));
}

// Position, bit and length default to 0, 0 and 1, and the swap flags are always N.
std::string row(const std::string& type, const std::string& unit, const std::string& mnemonic,
                const std::string& position = "0", const std::string& bit = "0",
                const std::string& length = "1") {
    return "<row Data_Type=\"" + type + "\" Eng_Unit=\"" + unit + "\" Position=\"" + position +
           "\" Bit=\"" + bit + "\" Length=\"" + length +
           "\" Swap=\"N\" SwapWord=\"N\" Mnemonic=\"" + mnemonic + "\"/>";
}

std::string objects(const std::string& read, const std::string& write) {
    return "<BACnet_to_Modbus><BACnet_in_Read>" + read + "</BACnet_in_Read><BACnet_in_Write>" +
           write + "</BACnet_in_Write></BACnet_to_Modbus>";
}

EdeSettings settings() {
    EdeSettings s;
    s.project_name = "Plant1";
    s.device_instance = "1001";
    s.device_name = "boiler";
    // A fixed time stamp keeps the header identical between runs.
    s.time = {9, 5, 3, 7, 4, 2024};
    return s;
}

// Five read rows and two write rows: two objects named "a" of different types, a type name with
// odd case and a trailing blank, a unit "x" that is not a number, two Multi State objects, and a
// write row with an empty bit.
const std::string kMixed =
    objects(row("Binary Input", "95", "Door contact", "12", "0", "2") +
                row("Analog Value", "62", "a") + row("Analog Input", "62", "a") +
                row("Multi State Value", "95", "mode") + row("analog value ", "x", "t"),
            row("Analog Value", "98", "w", "40", "", "4") + row("Multi State Output", "", "m"));

} // namespace

TEST(EdeOfficial, ReadsBackWithTheObjectsOfTheOtherLayout) {
    const TextTable texts;
    const EdeOfficialFiles files = build_ede_official(kMixed, settings(), texts);
    ASSERT_FALSE(files.failure);
    // Seven objects are counted, and the main file has eight object lines because the device
    // object is added first.
    EXPECT_EQ(files.objects, 7U);
    const Table o = read_official(files.main, ';');
    ASSERT_EQ(o.size(), 8U);
    // The device line uses the instance as keyname and instance, the device name as name and
    // description, and type 8.
    EXPECT_EQ(o[0], (std::vector<std::string>{"1001", "1001", "boiler", "8", "1001", "boiler", "",
                                              "", "", "", "", "", "", "", "", ""}));
    // A read object is not settable (N), and its vendor-specific address reads IN position.bit len
    // length.
    EXPECT_EQ(o[1], (std::vector<std::string>{"1001_Door contact_0", "1001", "Door contact", "3",
                                              "0", "Door contact", "", "", "", "N", "", "", "", "",
                                              "95", "IN 12.0 len 2"}));
    // The write row with an empty bit gives OUT 40 with no bit part, and it is settable.
    EXPECT_EQ(o[6][15], "OUT 40 len 4");
    EXPECT_EQ(o[6][9], "Y");
    EXPECT_EQ(o[5][14], "") << "a unit that is not a number is left out";
    EXPECT_EQ(o[4][13], "1") << "the first Multi State object";
    EXPECT_EQ(o[7][13], "2");
    EXPECT_EQ(o[2][0], "1001_a_0");
    // Both "a" objects get instance 0 in their own types, so both keynames would be 1001_a_0; the
    // second, an Analog Input, gets its type code 0 appended.
    EXPECT_EQ(o[3][0], "1001_a_0_0") << "a repeated keyname gets the type number";

    // Type, instance, name and unit of each object as the program's own layout gives them.
    const EdeBuild other = build_ede(kMixed, settings(), texts);
    ASSERT_FALSE(other.failure);
    const Table t = read_table(other.bytes, ';');
    // Seven header lines, then the seven objects, with no device line.
    ASSERT_EQ(t.size(), 7U + 7U);
    for (std::size_t i = 0; i < 7; ++i) {
        const auto& a = t[7 + i];
        const auto& b = o[1 + i];
        // Columns 1 to 5 (device instance, name, type, instance and description) must agree
        // between the layouts. The unit is compared only where the own layout has a number, since
        // the official one leaves other units out.
        EXPECT_EQ(std::vector<std::string>(a.begin() + 1, a.begin() + 6),
                  std::vector<std::string>(b.begin() + 1, b.begin() + 6))
            << "object " << i;
        if (is_number(a[6])) {
            EXPECT_EQ(a[6], b[14]) << "object " << i;
        }
    }

    // Only the types used, plus the device type 8, sorted by code, after a title line and a column
    // title line.
    const Table types = read_table(files.objTypes, ';');
    EXPECT_EQ(types, (Table{{"#Encoding of BACnet Object Types", ""},
                            {"#Code", "Object Type"},
                            {"0", "Analog Input"},
                            {"2", "Analog Value"},
                            {"3", "Binary Input"},
                            {"8", "Device"},
                            {"14", "Multi-state Output"},
                            {"19", "Multi-state Value"}}));
    // Units 62, 95 and 98 appear once each in code order, and x is absent.
    const Table units = read_table(files.units, ';');
    EXPECT_EQ(units, (Table{{"#Encoding of BACnet Engineering Units", ""},
                            {"#Code", "Unit Text"},
                            {"62", "degrees-celsius"},
                            {"95", "no-units"},
                            {"98", "percent"}}));
    const Table states = read_table(files.stateTexts, ';');
    // Two title lines, then one line per Multi State object; the column title line has the
    // reference plus Text 1 to Text 16, 17 fields in all.
    ASSERT_EQ(states.size(), 4U);
    EXPECT_EQ(states[1][0], "#Reference Number");
    EXPECT_EQ(states[1][16], "Text 16");
    for (int i = 1; i <= 2; ++i) {
        // the reference number, then the texts left empty to be filled in
        std::vector<std::string> expected(17);
        expected[0] = std::to_string(i);
        EXPECT_EQ(states[1 + i], expected);
    }
}

TEST(EdeOfficial, SeparatorsAndFieldsThatHoldThem) {
    struct Case {
        char separator;
        std::string mnemonic;
        std::string xml; // the same in the object file, where it differs
    };
    // Each mnemonic holds the separator, quotes or padding. Where xml is set, it is the escaped
    // form written into the object file; otherwise the mnemonic goes in as it stands.
    const Case cases[] = {{';', "x;y", ""},
                          {',', "a,b", ""},
                          {',', "say \"hi\"", "say &quot;hi&quot;"},
                          {';', " pad ", ""},
                          {',', "semi;colon", ""}};
    const TextTable texts;
    for (const Case& c : cases) {
        const EdeOfficialFiles files = build_ede_official(
            objects(row("Analog Input", "62", c.xml.empty() ? c.mnemonic : c.xml), ""), settings(),
            texts, c.separator);
        ASSERT_FALSE(files.failure);
        const Table o = read_official(files.main, c.separator);
        ASSERT_EQ(o.size(), 2U) << c.mnemonic;
        // The name and the keyname read back exactly, blanks and separators included, through the
        // reader's quote handling.
        EXPECT_EQ(o[1][2], c.mnemonic);
        EXPECT_EQ(o[1][0], "1001_" + c.mnemonic + "_0");
        // The companion files use the same separator.
        EXPECT_EQ(read_table(files.units, c.separator)[2],
                  (std::vector<std::string>{"62", "degrees-celsius"}));
    }
}

TEST(EdeOfficial, CompanionNames) {
    struct Case {
        std::string main, prefix;
    };
    // A trailing _EDE.csv is removed in any case, otherwise a trailing .csv in any case; .txt is
    // kept, and "_EDE.csv" alone loses only .csv.
    const Case cases[] = {{"Plant_EDE.csv", "Plant"},
                          {"plant_ede.CSV", "plant"},
                          {"points.csv", "points"},
                          {"points.txt", "points.txt"},
                          {"_EDE.csv", "_EDE"}};
    for (const Case& c : cases) {
        const EdeCompanionNames n = ede_companion_names(c.main);
        EXPECT_EQ(n.objTypes, c.prefix + "_ObjTypes.csv") << c.main;
        EXPECT_EQ(n.units, c.prefix + "_Units.csv") << c.main;
        EXPECT_EQ(n.stateTexts, c.prefix + "_StateTexts.csv") << c.main;
    }
}

TEST(EdeOfficial, ExportWritesTheSetOrNothing) {
    TempDir dir;
    const TextTable texts;
    const EdeTimeStamp stamp{9, 5, 3, 7, 4, 2024};
    // BACnet_Type 1 with no BACnet_DEV_IDE: the device takes instance 55 from BACnet_Ser_DEV_IDE
    // and its name from BACnet_Ser_NAME_STA.
    dir.write("Plant1/ParGen.xml", "<Par_Gen><BACnet_Type>1</BACnet_Type><BACnet_Ser_DEV_IDE>55"
                                   "</BACnet_Ser_DEV_IDE><BACnet_Ser_NAME_STA>mstp1"
                                   "</BACnet_Ser_NAME_STA></Par_Gen>");
    dir.write("Plant1/BACnet_Slave_SetAccess.xml", kMixed);
    const auto out = dir.path() / "out" / "Plant1_EDE.csv";
    std::filesystem::create_directories(out.parent_path());
    const EdeExport done =
        export_ede_official(dir.path() / "Plant1", "Plant1", out, texts, ',', stamp);
    ASSERT_FALSE(done.failure) << done.failure->message;
    EXPECT_EQ(done.objects, 7U);
    const Table o = read_official(dir.read("out/Plant1_EDE.csv"), ',');
    ASSERT_EQ(o.size(), 8U);
    EXPECT_EQ(o[0][2], "mstp1");
    EXPECT_EQ(o[1][1], "55");
    // Each companion has two title lines, then 3 units, 6 types including the device, and 2 state
    // references.
    EXPECT_EQ(read_table(dir.read("out/Plant1_Units.csv"), ',').size(), 5U);
    EXPECT_EQ(read_table(dir.read("out/Plant1_ObjTypes.csv"), ',').size(), 8U);
    EXPECT_EQ(read_table(dir.read("out/Plant1_StateTexts.csv"), ',').size(), 4U);

    // An incomplete row: none of the four files is written.
    dir.write("Plant1/BACnet_Slave_SetAccess.xml",
              objects("<row Data_Type=\"Analog Input\"/>", ""));
    const auto bad = dir.path() / "bad" / "x.csv";
    std::filesystem::create_directories(bad.parent_path());
    const EdeExport refused = export_ede_official(dir.path() / "Plant1", "Plant1", bad, texts);
    ASSERT_TRUE(refused.failure);
    EXPECT_EQ(refused.failure->text_number, 2165);
    // The bad folder stays empty: none of the four files is written, not even the main file.
    EXPECT_TRUE(std::filesystem::is_empty(bad.parent_path()));
}

namespace {

std::string file_bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

// Every sample project of the test data exported in both layouts: the official files read
// back whole by the reader above; the own layout byte for byte as the file beside the
// project holds it (made when the layout was settled; no export may change it).
TEST(EdeOfficial, EverySampleProjectReadsBack) {
    namespace fs = std::filesystem;
    // KESTRION_TEST_DATA is the test data folder given by the build. Every folder under it holding
    // ParGen.xml or BACnet_Slave_SetAccess.xml counts as a project, named after the folder.
    const fs::path data(KESTRION_TEST_DATA);
    const TextTable texts;
    const EdeTimeStamp stamp{9, 5, 3, 7, 4, 2024};
    std::vector<fs::path> projects;
    for (const auto& e : fs::recursive_directory_iterator(data))
        if (e.is_directory() && (fs::exists(e.path() / "ParGen.xml") ||
                                 fs::exists(e.path() / "BACnet_Slave_SetAccess.xml")))
            projects.push_back(e.path());
    ASSERT_GE(projects.size(), 6U);
    std::size_t written = 0;
    for (const fs::path& project : projects) {
        const std::string name = project.filename().string();
        for (const char separator : {';', ','}) {
            TempDir out;
            const EdeExport done = export_ede_official(project, name, out.path() / "P_EDE.csv",
                                                       texts, separator, stamp);
            // An export may refuse a sample project, but then its temporary folder must be empty.
            if (done.failure) {
                EXPECT_TRUE(fs::is_empty(out.path())) << name << ": nothing written on failure";
                continue;
            }
            ++written;
            read_official_set(out.read("P_EDE.csv"), out.read("P_ObjTypes.csv"),
                              out.read("P_Units.csv"), out.read("P_StateTexts.csv"), separator,
                              name + " " + separator);
        }
        // The expected own-layout file sits beside the project folder as <name>.own.csv; projects
        // without one are checked only in the official layout.
        const fs::path golden = project.parent_path() / (name + ".own.csv");
        if (!fs::exists(golden)) continue;
        TempDir out;
        const EdeExport done = export_ede(project, name, out.path() / "own.csv", texts, stamp);
        ASSERT_FALSE(done.failure) << name;
        EXPECT_EQ(out.read("own.csv"), file_bytes(golden)) << name;
    }
    // Across all projects and both separators, at least eight official exports must succeed.
    EXPECT_GE(written, 8U);
}

// The state texts of Multi State objects come from the IO-Link item under them.
TEST(EdeOfficial, StateTextsFromTheDeviceUnderTheObject) {
    // Builds a project whose channel 0 runs the test device in IO-Link mode, places its process
    // data items and saves the configuration. The export can then find the item under each
    // object's position and bit.
    TempDir project;
    const std::string device = file_bytes(test::IoddData / "device-state-texts.xml");
    project.write("IODD/dev.xml", device);
    IOLinkChannels set = make_channels(stored_channel_counts(project.path() / "ParGen.xml"));
    set.channels[0].IODD_File = "dev.xml";
    set.channels[0].Pin4Mode = "IO-Link";
    set.IODD_List[0] = test::decode_device(device);
    Place_Device_Items(set, 0);
    ASSERT_TRUE(Save_Configuration(set, project.path()).ok());
    const auto& in = *set.channels[0].ProcDataIn_List;
    const auto& out = *set.channels[0].ProcDataOut_List;
    ASSERT_EQ(in.size(), 3U);
    ASSERT_EQ(out.size(), 1U);
    // Positions of the three input items, and the bit of the second, which the boolean case needs.
    const std::string mode = in[0].position, door = in[1].position, count = in[2].position;
    const std::string door_bit = in[1].bit;
    ASSERT_NE(out[0].position, count) << "the output item lies elsewhere in its area";

    struct Case {
        const char* what;
        bool write;
        std::string type, position, bit;
        std::vector<std::string> texts; // empty: a line of empty texts
    };
    // Named single values of an item come in value order, with a nameless value shown as its
    // number. A boolean item is found by its start bit, false first. An item without values, or no
    // item at all, gives a line of empty texts. Write objects look only at output items.
    const Case cases[] = {
        {"single values by value, the range left out, a nameless value by its number",
         false,
         "Multi State Input",
         mode,
         "0",
         {"Off", "On", "Fault", "3"}},
        {"the Start Bit finds a boolean item: false before true",
         false,
         "Multi State Value",
         door,
         door_bit,
         {"Closed", "Open"}},
        {"an item without single values", false, "Multi State Input", count, "0", {}},
        {"no item at the place", false, "Multi State Input", "700", "0", {}},
        {"a write object over an output item, its type by reference",
         true,
         "Multi State Output",
         out[0].position,
         "0",
         {"Low", "High"}},
        {"write over the input item's place finds nothing",
         true,
         "Multi State Value",
         count,
         "0",
         {}},
    };
    std::string read, write;
    // Each case adds its Multi State row, named by the case text, to the read or write table, and
    // always an Analog Input "other" at the same place in the read table.
    for (const Case& c : cases) {
        (c.write ? write : read) += row(c.type, "95", c.what, c.position, c.bit, "1");
        // An object of another type over the same item takes no reference.
        read += row("Analog Input", "95", "other", c.position, "0", "1");
    }
    project.write("BACnet_Slave_SetAccess.xml", objects(read, write));
    project.write("ParGen.xml", "<Par_Gen><BACnet_DEV_IDE>5</BACnet_DEV_IDE></Par_Gen>");
    TempDir files;
    const EdeExport done =
        export_ede_official(project.path(), "P", files.path() / "P.csv", TextTable(), ';',
                            EdeTimeStamp{9, 5, 3, 7, 4, 2024}, test::StdDef);
    // Device instance 5 comes from ParGen.xml, and the whole set must also pass the cross-checks
    // of read_official_set.
    ASSERT_FALSE(done.failure) << done.failure->message;
    read_official_set(files.read("P.csv"), files.read("P_ObjTypes.csv"), files.read("P_Units.csv"),
                      files.read("P_StateTexts.csv"), ';', "states");
    const Table o = read_official(files.read("P.csv"), ';');
    const Table states = read_table(files.read("P_StateTexts.csv"), ';');
    // The references in the order of the objects: the read table, then the write table.
    std::map<std::string, std::string> referenceOf;
    // Maps each object name to its state-text reference; only Multi State objects have one, so the
    // "other" rows never appear.
    for (const auto& line : o)
        if (!line[13].empty()) referenceOf[line[2]] = line[13];
    for (const Case& c : cases) {
        // Object names are cut to 16 characters, so the case text is cut the same way to find its
        // object; the cut texts of all cases differ.
        const std::string name = utf8_prefix(c.what, 16);
        ASSERT_TRUE(referenceOf.count(name)) << c.what;
        const auto& line = states.at(1 + std::stoul(referenceOf[name]));
        std::vector<std::string> expected(17);
        expected[0] = referenceOf[name];
        // The expected line is the reference, followed by the case's texts and then empty fields
        // up to 16 texts.
        std::copy(c.texts.begin(), c.texts.end(), expected.begin() + 1);
        EXPECT_EQ(line, expected) << c.what;
    }
}

} // namespace kestrion
