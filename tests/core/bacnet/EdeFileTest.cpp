/*
 * Checks the program's own EDE layout. export_ede reads ParGen.xml and BACnet_Slave_SetAccess.xml
 * from a project folder and writes a semicolon-separated file with CR LF line ends: a fixed
 * seven-line header, then one line per object, read table before write table. build_ede makes the
 * same bytes from strings. The Project fixture writes the inputs into a temporary folder and keeps
 * the object count of the last export; Object_Type_Code and ede_file_name are checked on their
 * own.
 */
#include "bacnet/EdeFile.h"
#include "project/EdeExport.h"
#include "TempDir.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

// A fixed time stamp, so the header's time line is the same on every run.
const EdeTimeStamp kStamp{9, 5, 3, 7, 4, 2024};

// Every header line is padded with separators to the width of the object lines and ends in CR LF.
const std::string kHeader =
    "PROJECT_NAME; Tavrin--Plant1;;;;;;\r\n"
    "VERSION_OF_REFERENCEFILE;1.0;;;;;;\r\n"
    "TIMESTAMP_OF_LAST_CHANGE;09:05:03 07/04/2024;;;;;;\r\n"
    "AUTHOR_OF_LAST_CHANGE;Tavrin;;;;;;\r\n"
    "VERSION_OF_LAYOUT;2;;;;;;\r\n"
    "# mandatory;mandatory;mandatory;mandatory;mandatory;optional;optional;\r\n"
    "# keyname;device "
    "obj.-instance;object-name;object-type;object-instance;description;unit-code;\r\n";

std::string row(const std::string& type, const std::string& unit, const std::string& mnemonic) {
    return "<row Data_Type=\"" + type + "\" Eng_Unit=\"" + unit +
           "\" Position=\"0\" Bit=\"0\" "
           "Length=\"1\" Swap=\"N\" SwapWord=\"N\" Mnemonic=\"" +
           mnemonic + "\"/>";
}

std::string objects(const std::string& read, const std::string& write) {
    return "<BACnet_to_Modbus><BACnet_in_Read>" + read + "</BACnet_in_Read><BACnet_in_Write>" +
           write + "</BACnet_in_Write></BACnet_to_Modbus>";
}

struct Project {
    TempDir dir;
    TextTable texts;
    std::filesystem::path out() const { return dir.path() / "out.csv"; }
    std::size_t objects = 0; // what the last export counted
    // An empty string leaves that file out, so a test can export without ParGen.xml or without an
    // object file; the folder is made either way, so the export always finds it.
    std::optional<Finding> exportWith(const std::string& parGen, const std::string& objectFile) {
        if (!parGen.empty()) dir.write("Plant1/ParGen.xml", parGen);
        if (!objectFile.empty()) dir.write("Plant1/BACnet_Slave_SetAccess.xml", objectFile);
        std::filesystem::create_directories(dir.path() / "Plant1");
        EdeExport done = export_ede(dir.path() / "Plant1", "Plant1", out(), texts, kStamp);
        objects = done.objects;
        return std::move(done.failure);
    }
};

} // namespace

TEST(EdeFile, LinesInstancesAndNames) {
    Project p;
    const std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    // The keyname joins device instance, full mnemonic and object instance with "_". Instances
    // count per type in file order: Analog Value gets 0, 1 and 2 in the read table and 3 for the
    // write row, with "analog value " matched despite case and trailing blank. "Unknown Thing"
    // takes type code 0 and the next Analog Input instance, 1. Name and description are cut to 16
    // characters, while the keyname keeps all 40.
    const auto failure = p.exportWith(
        "<Par_Gen><BACnet_DEV_IDE>1001</BACnet_DEV_IDE></Par_Gen>",
        objects(row("Binary Input", "95", "Door contact") + row("Analog Value", "62", "a") +
                    row("Analog Input", "62", "b") + row("Analog Value", "62", forty) +
                    row("Multi State Value", "95", "") + row("analog value ", "1", "x;y"),
                row("Analog Value", "98", "w") + row("Unknown Thing", "", "u")));
    ASSERT_FALSE(failure) << failure->message;
    EXPECT_EQ(p.objects, 8U); // read rows and write rows
    EXPECT_EQ(p.dir.read("out.csv"),
              kHeader +
                  "1001_Door contact_0;1001;Door contact;3;0;Door contact;95;\r\n"
                  "1001_a_0;1001;a;2;0;a;62;\r\n"
                  "1001_b_0;1001;b;0;0;b;62;\r\n"
                  "1001_" +
                  forty +
                  "_1;1001;abcdefghijklmnop;2;1;abcdefghijklmnop;62;\r\n"
                  "1001__0;1001;;19;0;;95;\r\n"
                  "1001_x;y_2;1001;x;y;2;2;x;y;1;\r\n"
                  "1001_w_3;1001;w;2;3;w;98;\r\n"
                  "1001_u_1;1001;u;0;1;u;;\r\n");
}

TEST(EdeFile, ParametersDecideInstanceAndNameLength) {
    const std::string forty = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
    struct Case {
        const char* what;
        std::string parGen;
        std::string line;
    };
    // Without ParGen.xml or an instance element, the instance is 1 and names are cut to 16. With
    // BACnet_Type 1, the instance comes from BACnet_Ser_DEV_IDE (55, not the 7 of BACnet_DEV_IDE),
    // and BACnet_Desc_Chars_Limit 1 allows 32 characters.
    const Case cases[] = {
        {"no ParGen.xml: the parameter set's default instance", "",
         "1_" + forty + "_0;1;abcdefghijklmnop;0;0;abcdefghijklmnop;5;\r\n"},
        {"32 characters, MS/TP instance",
         "<Par_Gen><BACnet_Type>1</BACnet_Type><BACnet_DEV_IDE>7</BACnet_DEV_IDE>"
         "<BACnet_Ser_DEV_IDE>55</BACnet_Ser_DEV_IDE><BACnet_Desc_Chars_Limit>1"
         "</BACnet_Desc_Chars_Limit></Par_Gen>",
         "55_" + forty + "_0;55;" + forty.substr(0, 32) + ";0;0;" + forty.substr(0, 32) +
             ";5;\r\n"},
        {"no instance element", "<Par_Gen><BACnet_Type>0</BACnet_Type></Par_Gen>",
         "1_" + forty + "_0;1;abcdefghijklmnop;0;0;abcdefghijklmnop;5;\r\n"},
    };
    for (const auto& c : cases) {
        Project p;
        // One Analog Input with unit 5 and a 40-character mnemonic, so only the ParGen settings
        // change the line.
        ASSERT_FALSE(p.exportWith(c.parGen, objects(row("Analog Input", "5", forty), "")));
        EXPECT_EQ(p.dir.read("out.csv"), kHeader + c.line) << c.what;
    }
}

TEST(EdeFile, TextsInTheEightBitCodePage) {
    Project p;
    ASSERT_FALSE(p.exportWith(
        "",
        objects(row("Analog Input", "5", "\xC3\xA9\xE2\x82\xAC\xE4\xB8\xAD\xF0\x9D\x84\x9E"), "")));
    // é and € have their bytes, a character the code page lacks becomes "?" (one per
    // character, counted as one of the sixteen).
    EXPECT_EQ(p.dir.read("out.csv"), kHeader + "1_\xE9\x80??_0;1;\xE9\x80??;0;0;\xE9\x80??;5;\r\n");
}

TEST(EdeFile, EveryFieldStaysOnItsLine) {
    // Line breaks written as character references in a hand-edited file, and in the values
    // from outside, become spaces; a control character the code page has no byte for is "?".
    // The project's name, a folder name, has every control character as "?" (an escape
    // sequence included), so the first line is printable.
    const TextTable texts;
    EdeSettings settings;
    settings.project_name = "Plant\n\x1b[2J\xC2\x9B"
                            "1";
    settings.device_instance = "10\r\n01";
    settings.time = kStamp;
    const EdeBuild built =
        build_ede(objects(row("Analog Input", "1&#13;&#10;2", "a&#10;b&#13;c&#x81;&#x9D;"), ""),
                  settings, texts);
    ASSERT_FALSE(built.failure);
    std::string header = kHeader;
    // kHeader's project name is swapped for the cleaned name the export must write.
    header.replace(header.find("Plant1"), 6, "Plant??[2J?1");
    // The CR LF inside the device instance and inside the unit become two spaces each. The line
    // feed and carriage return in the mnemonic become one space each, and the two control
    // characters at its end a "?" each.
    EXPECT_EQ(built.bytes, header + "10  01_a b c??_0;10  01;a b c??;0;0;a b c??;1  2;\r\n");
}

TEST(EdeFile, NothingIsWrittenFromAnIncompleteOrBrokenObjectFile) {
    struct Case {
        const char* what;
        std::string objectFile;
        int text;
        std::string message;
    };
    // Each refusal names the table and one-based row of the first incomplete row, or the
    // unreadable file: here the write row lacks Mnemonic and the second read row lacks Eng_Unit.
    const Case cases[] = {
        {"row without Mnemonic",
         objects(row("Analog Input", "1", "a"), "<row Data_Type=\"Analog Out\" Eng_Unit=\"1\"/>"),
         2165,
         "Error EDE!! Row 1 of [BACnet in Write] in BACnet_Slave_SetAccess.xml has no Mnemonic: "
         "the EDE file is not written"},
        {"row without Eng_Unit",
         objects(row("Analog Input", "1", "a") + "<row Data_Type=\"x\" Mnemonic=\"\"/>", ""), 2165,
         "Error EDE!! Row 2 of [BACnet in Read] in BACnet_Slave_SetAccess.xml has no Eng_Unit: "
         "the EDE file is not written"},
        {"not XML", "<BACnet_to_Modbus>", 2168,
         "Error EDE!! The file BACnet_Slave_SetAccess.xml could not be read (it is not a valid XML "
         "file): the EDE file is not written"},
    };
    for (const auto& c : cases) {
        Project p;
        const auto failure = p.exportWith("", c.objectFile);
        ASSERT_TRUE(failure) << c.what;
        EXPECT_EQ(failure->text_number, c.text) << c.what;
        if (!c.message.empty()) {
            EXPECT_EQ(failure->message, c.message);
        }
        // A refused export leaves no output file and reports zero objects.
        EXPECT_FALSE(std::filesystem::exists(p.out())) << c.what;
        EXPECT_EQ(p.objects, 0U) << c.what;
    }

    Project empty; // no object file: the header alone
    ASSERT_FALSE(empty.exportWith("", ""));
    EXPECT_EQ(empty.dir.read("out.csv"), kHeader);
    EXPECT_EQ(empty.objects, 0U);
}

TEST(EdeFile, TypeCodesAndFileNames) {
    // Type names are matched with surrounding blanks removed and without regard to case.
    EXPECT_EQ(Object_Type_Code(" positive integer value "), 48);
    EXPECT_EQ(Object_Type_Code("OCTET STRING"), 47);
    EXPECT_EQ(Object_Type_Code("Analog Output"), 0);
    // ede_file_name adds .csv unless the name already ends in .csv in any case; another extension
    // is kept and .csv is appended after it.
    EXPECT_EQ(ede_file_name("points"), std::filesystem::path("points.csv"));
    EXPECT_EQ(ede_file_name("points.CSV"), std::filesystem::path("points.CSV"));
    EXPECT_EQ(ede_file_name("points.txt"), std::filesystem::path("points.txt.csv"));
}

} // namespace kestrion
