/*
 * Tests for building Ethernet_Update.xml, the updater's job file, from an UpdateRequest holding
 * the device address, update option, read-back flag, BACnet type, and master and project folders.
 * Option 0 lists firmware, web image, bank1 and bank2; option 1 lists firmware and web image;
 * option 2 lists the two banks. Each file is one Operation whose bank type, read-back, CSS and
 * go-to-app values depend on its place. Paths are joined with the separator passed in.
 * missing_update_file reports the first file the option needs that is not a regular file, and
 * write_update_parameter_file writes the job file into a given folder.
 */
#include "image/UpdateFile.h"
#include "base/PathText.h"
#include "TempDir.h"
#include "xml/XmlText.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

namespace kestrion {
namespace {

namespace fs = std::filesystem;

// Arguments in order: device address, option, read-back, BACnet type, master folder, project
// folder.
UpdateRequest windows_request(int option, bool readBack, int bacnetType) {
    return {"192.168.2.10",
            option,
            readBack,
            bacnetType,
            "C:\\Kestrion\\MASTER",
            "C:\\Kestrion\\PROJECTS\\Plant"};
}

// Builds one Operation exactly as emitted, with 20 child elements; only file name, start address,
// bank type, read-back, CSS and go-to-app vary.
std::string operation(const char* fileName, const char* start, const char* bank,
                      const char* readBack, const char* css, const char* goToApp) {
    return std::string("<Operation><Ope_Protection_Enabled/><Ope_GoToBoot_Before>0</"
                       "Ope_GoToBoot_Before><Ope_GoToApp_Before>0</Ope_GoToApp_Before>"
                       "<Ope_IP_Address/><Ope_Port>2008</Ope_Port><Ope_Port_Sec>2007</"
                       "Ope_Port_Sec><Ope_Erase_Memory>0</Ope_Erase_Memory><Ope_FileName>") +
           fileName + "</Ope_FileName><Ope_Start_Address>" + start +
           "</Ope_Start_Address><Ope_Memory_Type>0</Ope_Memory_Type><Ope_Bank_Type>" + bank +
           "</Ope_Bank_Type><Ope_Read_Back>" + readBack + "</Ope_Read_Back><Ope_Write_CSS>" + css +
           "</Ope_Write_CSS><Ope_Address_CSS>0x07A00</Ope_Address_CSS><Ope_Command_CSS>0x02</"
           "Ope_Command_CSS><Ope_Write_Internal_Data>0</Ope_Write_Internal_Data><Ope_WID_Address>"
           "0x07810</Ope_WID_Address><Ope_WID_Command>0x02</Ope_WID_Command><Ope_WID_Data>0x00, "
           "0x00, 0x00, 0x01</Ope_WID_Data><Ope_GoToApp_After>" +
           goToApp + "</Ope_GoToApp_After></Operation>";
}

// Compares the whole text, so element order and spelling are fixed as well as the values. Option 2
// without read-back gives bank1 then bank2, and only the last sets Ope_GoToApp_After.
TEST(UpdateFile, ConfigurationWithoutReadBackIsWrittenElementByElement) {
    const std::string expected =
        "<Ethernet_Update><Version>1000</Version><Title>Tavrin - CX30412 Ethernet Update</Title>"
        "<IP_Address_Dev>192.168.2.10</IP_Address_Dev><Application_Port>10000</Application_Port>"
        "<Boot_Port>2008</Boot_Port><Boot_Port_Sec>2007</Boot_Port_Sec>"
        "<Address_Protection>0x07800</Address_Protection>"
        "<Protections><Protection>0x1ED</Protection></Protections><Operations>" +
        operation("C:\\Kestrion\\PROJECTS\\Plant\\bin\\bank1.bin", "0x07000", "2", "0", "0", "0") +
        operation("C:\\Kestrion\\PROJECTS\\Plant\\bin\\bank2.bin", "0x80000", "2", "0", "0", "1") +
        "</Operations></Ethernet_Update>";
    EXPECT_EQ(Compile_XML_Parameter_New_Boot(windows_request(2, false, 0), '\\'), expected);
}

// One operation as the updater reads it.
struct Op {
    std::string file;
    std::string start, bank, readBack, css, goToApp;
    bool operator==(const Op&) const = default;
};

// Parses the job file, returns the Protection text through protection, and checks that each
// Operation has all 20 children.
std::vector<Op> operations_in(const std::string& xml, std::string& protection) {
    pugi::xml_document doc;
    EXPECT_TRUE(load_xml(doc, xml).ok());
    const pugi::xml_node root = first_element(doc);
    protection = root.child("Protections").child_value("Protection");
    std::vector<Op> ops;
    for (const auto o : root.child("Operations").children("Operation")) {
        EXPECT_EQ(std::distance(o.children().begin(), o.children().end()), 20);
        ops.push_back({o.child_value("Ope_FileName"), o.child_value("Ope_Start_Address"),
                       o.child_value("Ope_Bank_Type"), o.child_value("Ope_Read_Back"),
                       o.child_value("Ope_Write_CSS"), o.child_value("Ope_GoToApp_After")});
    }
    return ops;
}

TEST(UpdateFile, EachOptionAndTypeNamesItsFilesInOrder) {
    const std::string fw = "C:\\Kestrion\\MASTER\\Sim30412.sim";
    const std::string web = "C:\\Kestrion\\MASTER\\web_files_io_link.bin";
    const std::string b1 = "C:\\Kestrion\\PROJECTS\\Plant\\bin\\bank1.bin";
    const std::string b2 = "C:\\Kestrion\\PROJECTS\\Plant\\bin\\bank2.bin";
    struct Case {
        int option;
        bool readBack;
        int bacnetType;
        const char* protection;
        std::vector<Op> ops;
    };
    // In every case only the last operation sets go-to-app, only the firmware sets Write_CSS,
    // MASTER files use bank type 1 and project banks use type 2. Type 1 gives protection 0x424,
    // and every other type gives 0x1ED.
    const std::vector<Case> cases = {
        {0,
         true,
         0,
         "0x1ED",
         {{fw, "0x8000", "1", "1", "1", "0"},
          {web, "0xC0000", "1", "1", "0", "0"},
          {b1, "0x07000", "2", "1", "0", "0"},
          {b2, "0x80000", "2", "1", "0", "1"}}},
        {1,
         true,
         1,
         "0x424",
         {{fw, "0x8000", "1", "1", "1", "0"}, {web, "0xC0000", "1", "1", "0", "1"}}},
        {1,
         false,
         0,
         "0x1ED",
         {{fw, "0x8000", "1", "0", "1", "0"}, {web, "0xC0000", "1", "0", "0", "1"}}},
        {2,
         true,
         1,
         "0x424",
         {{b1, "0x07000", "2", "1", "0", "0"}, {b2, "0x80000", "2", "1", "0", "1"}}},
        // A type the project file does not know is BACnet/IP's.
        {2,
         true,
         7,
         "0x1ED",
         {{b1, "0x07000", "2", "1", "0", "0"}, {b2, "0x80000", "2", "1", "0", "1"}}},
    };
    // The trace labels a failure with the case's option and type.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "option " << c.option << " type " << c.bacnetType);
        std::string protection;
        EXPECT_EQ(operations_in(Compile_XML_Parameter_New_Boot(
                                    windows_request(c.option, c.readBack, c.bacnetType), '\\'),
                                protection),
                  c.ops);
        EXPECT_EQ(protection, c.protection);
    }
}

TEST(UpdateFile, PathsUseTheSeparatorGiven) {
    // text_path builds the project folder from UTF-8 text, so the é must come back unchanged in
    // the emitted file names.
    const UpdateRequest request{
        "10.0.0.7", 0, true, 0, "/srv/k/MASTER", text_path("/srv/k/PROJECTS/Anlage é")};
    std::string protection;
    const auto ops = operations_in(Compile_XML_Parameter_New_Boot(request, '/'), protection);
    ASSERT_EQ(ops.size(), 4U);
    EXPECT_EQ(ops[0].file, "/srv/k/MASTER/Sim30412.sim");
    EXPECT_EQ(ops[1].file, "/srv/k/MASTER/web_files_io_link.bin");
    EXPECT_EQ(ops[2].file, "/srv/k/PROJECTS/Anlage é/bin/bank1.bin");
    EXPECT_EQ(ops[3].file, "/srv/k/PROJECTS/Anlage é/bin/bank2.bin");

    // Folders may come with "/" from the toolkit on Windows too; the updater there is given
    // "\" throughout.
    const UpdateRequest mixed{
        "10.0.0.7", 0, true, 0, "C:/Kestrion\\MASTER", "C:/Kestrion\\PROJECTS/Plant"};
    // Both '/' and '\' in the folders are rewritten to the separator given.
    const auto windowsOps = operations_in(Compile_XML_Parameter_New_Boot(mixed, '\\'), protection);
    ASSERT_EQ(windowsOps.size(), 4U);
    EXPECT_EQ(windowsOps[0].file, "C:\\Kestrion\\MASTER\\Sim30412.sim");
    EXPECT_EQ(windowsOps[1].file, "C:\\Kestrion\\MASTER\\web_files_io_link.bin");
    EXPECT_EQ(windowsOps[2].file, "C:\\Kestrion\\PROJECTS\\Plant\\bin\\bank1.bin");
    EXPECT_EQ(windowsOps[3].file, "C:\\Kestrion\\PROJECTS\\Plant\\bin\\bank2.bin");
}

TEST(UpdateFile, TheAddressIsWrittenAsTyped) {
    UpdateRequest request = windows_request(2, true, 0);
    // The address is copied as text, so leading zeros stay rather than being read as numbers.
    request.ip_address = "192.168.002.010";
    pugi::xml_document doc;
    ASSERT_TRUE(load_xml(doc, Compile_XML_Parameter_New_Boot(request)).ok());
    EXPECT_STREQ(first_element(doc).child_value("IP_Address_Dev"), "192.168.002.010");
}

// Files are checked in order firmware, web image, bank1, bank2, and only those the option uses
// count.
TEST(UpdateFile, AFileTheOptionNamesMustBeThere) {
    TempDir dir;
    UpdateRequest request{
        "192.168.2.10", 0, true, 0, dir.path() / "MASTER", dir.path() / "PROJECTS" / "Plant"};
    const fs::path fw = request.path_master / "Sim30412.sim";
    const fs::path web = request.path_master / "web_files_io_link.bin";
    const fs::path b1 = request.path_proj / "bin" / "bank1.bin";
    const fs::path b2 = request.path_proj / "bin" / "bank2.bin";

    EXPECT_EQ(missing_update_file(request), fw);
    dir.write("MASTER/Sim30412.sim", "fw");
    EXPECT_EQ(missing_update_file(request), web);
    // A folder of that name is no image.
    fs::create_directories(web);
    // The path exists but is a directory, so the web image is still reported.
    EXPECT_EQ(missing_update_file(request), web);
    fs::remove(web);
    dir.write("MASTER/web_files_io_link.bin", "web");
    EXPECT_EQ(missing_update_file(request), b1);
    request.option = 1;
    // Option 1 needs no banks, so their absence no longer matters.
    EXPECT_EQ(missing_update_file(request), std::nullopt);

    request.option = 2;
    dir.write("PROJECTS/Plant/bin/bank1.bin", "1");
    EXPECT_EQ(missing_update_file(request), b2);
    dir.write("PROJECTS/Plant/bin/bank2.bin", "2");
    fs::remove(fw);
    // Option 2 ignores the deleted firmware; option 0 needs it again.
    EXPECT_EQ(missing_update_file(request), std::nullopt); // configuration only
    request.option = 0;
    EXPECT_EQ(missing_update_file(request), fw);
}

TEST(UpdateFile, WrittenBesideTheProgramReplacingTheOldOne) {
    TempDir dir;
    dir.write("Ethernet_Update.xml", "an earlier update");
    const UpdateRequest request = windows_request(1, true, 1);
    // An existing Ethernet_Update.xml is replaced by the full compiled text.
    ASSERT_TRUE(write_update_parameter_file(dir.path(), request, '\\').ok());
    EXPECT_EQ(dir.read("Ethernet_Update.xml"), Compile_XML_Parameter_New_Boot(request, '\\'));
    EXPECT_EQ(update_parameter_file(dir.path()), dir.path() / "Ethernet_Update.xml");

    // The folder does not exist, so writing fails with WriteFailed and a non-empty reason.
    const Result failed = write_update_parameter_file(dir.path() / "missing", request);
    EXPECT_EQ(failed.kind(), Result::Kind::WriteFailed);
    EXPECT_FALSE(failed.reason().empty());
}

} // namespace
} // namespace kestrion
