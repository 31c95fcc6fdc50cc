// The project check and the compile agree: every project the check passes compiles, and every
// project the compile refuses is refused by the check first, at the same table, row and column.
// One-field changes of a project both accept, run through both.
#include "../iolink/IolinkFixtures.h"
#include "bacnet/ObjectTable.h"
#include "image/Compile.h"
#include "image/CompileCheck.h"
#include "iolink/ChannelCheck.h"
#include "iolink/ChannelFile.h"
#include "iolink/ChannelPlacement.h"
#include "project/ProjectChecks.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kestrion {
namespace {

using Row = std::map<std::string, std::string>;

// Read objects of several kinds (a ranged type, a binary one, one without a Length range) and
// write objects, all valid.
std::vector<Row> base_read() {
    return {
        {{"Data_Type", "Analog Input"},
         {"Eng_Unit", "62"},
         {"Position", "10"},
         {"Bit", ""},
         {"Length", "4"},
         {"Mnemonic", "Temp"}},
        {{"Data_Type", "Binary Input"},
         {"Eng_Unit", "95"},
         {"Position", "20"},
         {"Bit", "3"},
         {"Length", "1"},
         {"Mnemonic", "Door"}},
        {{"Data_Type", "Integer Value"},
         {"Eng_Unit", "0"},
         {"Position", "30"},
         {"Bit", ""},
         {"Length", "2"},
         {"Mnemonic", ""}},
    };
}
std::vector<Row> base_write() {
    return {
        {{"Data_Type", "Analog Out"},
         {"Eng_Unit", "62"},
         {"Position", "0"},
         {"Bit", ""},
         {"Length", "4"},
         {"Mnemonic", "Set"}},
        {{"Data_Type", "Binary Value"},
         {"Eng_Unit", "95"},
         {"Position", "8"},
         {"Bit", "0"},
         {"Length", "1"},
         {"Mnemonic", ""}},
    };
}

std::string rows_xml(const std::vector<Row>& rows) {
    std::string xml;
    for (const Row& r : rows) {
        xml += "<row";
        for (const char* a : {"Data_Type", "Eng_Unit", "Position", "Bit", "Length"})
            xml += std::string(" ") + a + "=\"" + r.at(a) + "\"";
        xml += " Swap=\"N\" SwapWord=\"N\" Mnemonic=\"" + r.at("Mnemonic") + "\"/>";
    }
    return xml;
}

std::string objects_xml(const std::vector<Row>& read, const std::vector<Row>& write) {
    return "<BACnet_to_Modbus><BACnet_in_Read>" + rows_xml(read) +
           "</BACnet_in_Read><BACnet_in_Write>" + rows_xml(write) +
           "</BACnet_in_Write></BACnet_to_Modbus>";
}

std::string par_gen(bool longDescriptions) {
    return std::string("<Par_Gen><BACnet_Desc_Chars_Limit>") + (longDescriptions ? "1" : "0") +
           "</BACnet_Desc_Chars_Limit></Par_Gen>";
}

struct Outcome {
    std::vector<Finding> errors; // of the check
    Result compiled;             // ok, or why the compile refused
};

Outcome run_both(const TempDir& project) {
    const TextTable texts;
    Outcome out;
    for (Finding& f : check_project(project.path(), test::StdDef, texts))
        if (f.is_error()) out.errors.push_back(std::move(f));
    const auto image = Compile_Configuration(project_files(project.path()), project.path(),
                                             test::StdDef, texts, '.');
    if (!image) out.compiled = image.result();
    return out;
}

// Agreement: both accept, or both refuse with the first error of the check at the cell the
// compile names.
void expect_agreement(const Outcome& o, std::optional<TableCell> cell, const std::string& what) {
    ASSERT_EQ(o.errors.empty(), o.compiled.ok())
        << what << ": check " << (o.errors.empty() ? "ok" : o.errors.front().message)
        << ", compile " << (o.compiled.ok() ? "ok" : o.compiled.message());
    if (o.errors.empty()) return;
    const Finding& f = o.errors.front();
    if (!cell) {
        EXPECT_FALSE(f.row) << what;
        return;
    }
    EXPECT_EQ(f.page, cell->page) << what << ": " << f.message;
    EXPECT_EQ(f.row, cell->row) << what << ": " << f.message;
    EXPECT_EQ(f.column, cell->column) << what << ": " << f.message;
    EXPECT_EQ(o.compiled.cell(), cell) << what << ": " << o.compiled.message();
}

TEST(CheckCompileAgree, OneFieldOfAnObjectChanged) {
    struct Case {
        int page; // 0 read, 1 write
        int row;
        const char* attribute;
        const char* text;
        std::optional<int> refusedAt; // the column named, when both refuse
    };
    const Case cases[] = {
        // Numbers are read one way: a sign and leading zeros are fine, blanks are not.
        {0, 0, "Eng_Unit", "+7", {}},
        {0, 0, "Eng_Unit", "07", {}},
        {0, 0, "Eng_Unit", " 7", Col_Eng_Unit},
        {0, 0, "Eng_Unit", "7 ", Col_Eng_Unit},
        {0, 0, "Eng_Unit", "+-7", Col_Eng_Unit},
        {0, 0, "Eng_Unit", "", Col_Eng_Unit},
        {0, 0, "Eng_Unit", "-1", Col_Eng_Unit},
        {0, 0, "Eng_Unit", "65535", {}},
        {0, 0, "Eng_Unit", "65536", Col_Eng_Unit},
        {0, 0, "Eng_Unit", "4294967296", Col_Eng_Unit},
        {0, 0, "Position", "+7", {}},
        {0, 0, "Position", "007", {}},
        {0, 0, "Position", " 7", Col_Position},
        {0, 0, "Position", "-1", Col_Position},
        {0, 0, "Position", "4294967296", Col_Position},
        {0, 0, "Position", "1436", {}},
        {0, 0, "Position", "1437", Col_Length}, // its last byte is past the array
        {0, 0, "Length", "+4", {}},
        {0, 0, "Length", " 4", Col_Length},
        {0, 0, "Length", "-1", Col_Length},
        {0, 0, "Length", "5", Col_Length},
        // A binary object: the check does not look at its Length, the compile needs one.
        {0, 1, "Length", "", Col_Length},
        {0, 1, "Length", "x", Col_Length},
        {0, 1, "Length", "-1", Col_Length},
        {0, 1, "Length", "256", Col_Length},
        {0, 1, "Length", "7", {}},
        {0, 1, "Bit", "", Col_Bit},
        {0, 1, "Bit", "x", {}},
        // An Integer Value has no Length range in the read table, but its field is one byte.
        {0, 2, "Length", "0", {}},
        {0, 2, "Length", "255", {}},
        {0, 2, "Length", "256", Col_Length},
        {0, 2, "Length", "-1", Col_Length},
        {0, 2, "Length", "", Col_Length}, // 0 to the check; no number to place
        // A type that compiles into no record is still checked.
        {0, 0, "Data_Type", "Other", {}},
        {1, 1, "Bit", "", Col_Bit},
        {1, 1, "Length", "", Col_Length},
        {1, 0, "Eng_Unit", "-1", Col_Eng_Unit},
        {1, 0, "Position", "1440", Col_Position},
    };
    for (const Case& c : cases) {
        std::vector<Row> read = base_read();
        std::vector<Row> write = base_write();
        (c.page == 0 ? read : write)[static_cast<std::size_t>(c.row)][c.attribute] = c.text;
        TempDir project;
        project.write("BACnet_Slave_SetAccess.xml", objects_xml(read, write));
        const std::string what = std::string(c.page == 0 ? "read" : "write") + " row " +
                                 std::to_string(c.row + 1) + " " + c.attribute + " \"" + c.text +
                                 "\"";
        std::optional<TableCell> cell;
        if (c.refusedAt) cell = TableCell{c.page, c.row, *c.refusedAt};
        expect_agreement(run_both(project), cell, what);
    }
}

// The number of objects: both tables together, at most 2000, or 1000 with 32-character
// descriptions; rows after the 2000 a table holds are left out by both.
TEST(CheckCompileAgree, NumberOfObjects) {
    struct Case {
        bool longDescriptions;
        std::size_t read;
        std::size_t write;
        bool refused;
    };
    const Row object = base_read()[0];
    for (const Case c :
         {Case{false, 2000, 0, false}, Case{false, 1001, 1000, true}, Case{false, 2001, 0, false},
          Case{false, 2047, 0, false}, Case{true, 1000, 0, false}, Case{true, 1023, 0, true},
          Case{true, 1000, 1, true}}) {
        TempDir project;
        project.write("ParGen.xml", par_gen(c.longDescriptions));
        project.write("BACnet_Slave_SetAccess.xml",
                      objects_xml(std::vector<Row>(c.read, object),
                                  std::vector<Row>(c.write, base_write()[0])));
        const std::string what = std::to_string(c.read) + " + " + std::to_string(c.write);
        const Outcome o = run_both(project);
        expect_agreement(o, std::nullopt, what);
        EXPECT_EQ(!o.errors.empty(), c.refused) << what;
        if (c.refused) {
            EXPECT_EQ(o.errors.front().text_number, 2159) << what;
        }
    }
}

// The parameters: what their check refuses never compiles, and numbers read one way.
TEST(CheckCompileAgree, OneParameterChanged) {
    struct Case {
        const char* element;
        const char* text;
        bool refused;
    };
    const Case cases[] = {
        {"BACnet_IP1", "+10", false},     {"BACnet_IP1", "010", false},
        {"BACnet_IP1", " 10", true},      {"BACnet_IP1", "300", true},
        {"BACnet_IP1", "-1", true},       {"BACnet_PORT", "10000", true},
        {"BACnet_PORT", "+47809", false}, {"Ethernet_SM4", "256", true},
    };
    for (const Case& c : cases) {
        TempDir project;
        project.write("ParGen.xml", std::string("<Par_Gen><BACnet_Type>0</BACnet_Type><") +
                                        c.element + ">" + c.text + "</" + c.element +
                                        "></Par_Gen>");
        const std::string what = std::string(c.element) + " \"" + c.text + "\"";
        const Outcome o = run_both(project);
        expect_agreement(o, std::nullopt, what);
        EXPECT_EQ(!o.errors.empty(), c.refused) << what;
    }
    // A value the check passed is the value compiled.
    TempDir project;
    project.write("ParGen.xml", "<Par_Gen><BACnet_Type>0</BACnet_Type><BACnet_IP1>+10</BACnet_IP1>"
                                "<BACnet_PORT>+47809</BACnet_PORT></Par_Gen>");
    const auto image =
        Compile_Configuration(project_files(project.path()), project.path(), test::StdDef);
    ASSERT_TRUE(image.ok()) << image.result().message();
    EXPECT_EQ(image->bank1[40], 10);
    EXPECT_EQ(image->bank1[58] | image->bank1[59] << 8, 47809);
}

// A device of `variables` read-only parameters.
std::string device_with(int variables) {
    std::string collection = "<VariableCollection>";
    for (int i = 0; i < variables; ++i)
        collection +=
            R"(<Variable id="V_)" + std::to_string(i) + R"(" index=")" + std::to_string(64 + i) +
            R"(" accessRights="ro"><Datatype xsi:type="UIntegerT" bitLength="8"/></Variable>)";
    return test::device_xml(collection + "</VariableCollection>");
}

// A port counts its enabled parameters in one byte of its record.
TEST(CheckCompileAgree, EnabledParametersOfAPort) {
    for (const int enabled : {255, 276}) {
        TempDir project;
        const std::string device = device_with(280);
        project.write("IODD/dev.xml", device);
        IOLinkChannels set = make_channels(stored_channel_counts(project.path() / "ParGen.xml"));
        set.channels[0].IODD_File = "dev.xml";
        set.channels[0].Pin4Mode = "IO-Link";
        set.IODD_List[0] = test::decode_device(device);
        Place_Device_Items(set, 0);
        ASSERT_GE(set.channels[0].Var_List.size(), 280U);
        for (int k = 0; k < enabled; ++k)
            set.channels[0].Var_List[static_cast<std::size_t>(k)].Enable = true;
        ASSERT_TRUE(Save_Configuration(set, project.path()).ok());
        const Outcome o = run_both(project);
        std::optional<TableCell> cell;
        if (enabled > 255) cell = TableCell{0, 255, IOLink_Field_Var_Enable};
        expect_agreement(o, cell, std::to_string(enabled) + " enabled parameters");
        // The channel editor counts its rows as the compile counts the file it writes.
        const auto fromEditor = Check_IOLink_Compile(set, TextTable());
        ASSERT_EQ(fromEditor.has_value(), enabled > 255);
        if (enabled > 255) {
            EXPECT_EQ(*fromEditor, o.errors.front());
            EXPECT_EQ(o.errors.front().text_number, 2332);
            EXPECT_EQ(o.errors.front().message,
                      "Error in Channel #01!! 276 enabled parameters, more than the 255 a port of "
                      "the device takes: the device image cannot be compiled");
        }
    }
}

} // namespace
} // namespace kestrion
