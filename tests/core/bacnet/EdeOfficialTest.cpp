#include "bacnet/EdeOfficial.h"
#include "TempDir.h"
#include "project/EdeExport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kestrion {
namespace {

// A reader of the official layout written from its description, independent of the writer:
// lines end in CR LF, fields are split at the separator, a field in double quotes may hold
// the separator and doubled quotes.
std::vector<std::string> split_fields(const std::string& line, char separator) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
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
    EXPECT_FALSE(quoted) << "unterminated quote in: " << line;
    return fields;
}

using Table = std::vector<std::vector<std::string>>;

Table read_table(const std::string& bytes, char separator) {
    Table table;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        EXPECT_NE(end, std::string::npos) << "every line ends with CR LF";
        if (end == std::string::npos) break;
        const std::string line = bytes.substr(start, end - start);
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << "a bare line break: " << line;
        table.push_back(split_fields(line, separator));
        start = end + 2;
    }
    return table;
}

bool is_number(const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos;
}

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
    s.time = {9, 5, 3, 7, 4, 2024};
    return s;
}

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
    EXPECT_EQ(files.objects, 7U);
    const Table o = read_official(files.main, ';');
    ASSERT_EQ(o.size(), 8U);
    EXPECT_EQ(o[0], (std::vector<std::string>{"1001", "1001", "boiler", "8", "1001", "boiler", "",
                                              "", "", "", "", "", "", "", "", ""}));
    EXPECT_EQ(o[1], (std::vector<std::string>{"1001_Door contact_0", "1001", "Door contact", "3",
                                              "0", "Door contact", "", "", "", "N", "", "", "", "",
                                              "95", "IN 12.0 len 2"}));
    EXPECT_EQ(o[6][15], "OUT 40 len 4");
    EXPECT_EQ(o[6][9], "Y");
    EXPECT_EQ(o[5][14], "") << "a unit that is not a number is left out";
    EXPECT_EQ(o[4][13], "1") << "the first Multi State object";
    EXPECT_EQ(o[7][13], "2");
    EXPECT_EQ(o[2][0], "1001_a_0");
    EXPECT_EQ(o[3][0], "1001_a_0_0") << "a repeated keyname gets the type number";

    // Type, instance, name and unit of each object as the program's own layout gives them.
    const EdeBuild other = build_ede(kMixed, settings(), texts);
    ASSERT_FALSE(other.failure);
    const Table t = read_table(other.bytes, ';');
    ASSERT_EQ(t.size(), 7U + 7U);
    for (std::size_t i = 0; i < 7; ++i) {
        const auto& a = t[7 + i];
        const auto& b = o[1 + i];
        EXPECT_EQ(std::vector<std::string>(a.begin() + 1, a.begin() + 6),
                  std::vector<std::string>(b.begin() + 1, b.begin() + 6))
            << "object " << i;
        if (is_number(a[6])) {
            EXPECT_EQ(a[6], b[14]) << "object " << i;
        }
    }

    const Table types = read_table(files.objTypes, ';');
    EXPECT_EQ(types, (Table{{"#Encoding of BACnet Object Types", ""},
                            {"#Code", "Object Type"},
                            {"0", "Analog Input"},
                            {"2", "Analog Value"},
                            {"3", "Binary Input"},
                            {"8", "Device"},
                            {"14", "Multi-state Output"},
                            {"19", "Multi-state Value"}}));
    const Table units = read_table(files.units, ';');
    EXPECT_EQ(units, (Table{{"#Encoding of BACnet Engineering Units", ""},
                            {"#Code", "Unit Text"},
                            {"62", "degrees-celsius"},
                            {"95", "no-units"},
                            {"98", "percent"}}));
    const Table states = read_table(files.stateTexts, ';');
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
        EXPECT_EQ(o[1][2], c.mnemonic);
        EXPECT_EQ(o[1][0], "1001_" + c.mnemonic + "_0");
        EXPECT_EQ(read_table(files.units, c.separator)[2],
                  (std::vector<std::string>{"62", "degrees-celsius"}));
    }
}

TEST(EdeOfficial, CompanionNames) {
    struct Case {
        std::string main, prefix;
    };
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
    EXPECT_TRUE(std::filesystem::is_empty(bad.parent_path()));
}

} // namespace kestrion
