/*
 * Checks that diff_projects compares two projects file by file and reports each difference as a
 * line in the words the windows use. The tests build in-memory ProjectSnapshots from maps of file
 * names to bytes, and small builders write the XML for the general parameters, the BACnet object
 * tables and the IO-Link channels. The cases cover captions, list names, addresses, hidden
 * passwords and window defaults, as well as table rows, channels, and other files compared only by
 * their bytes. Further tests cover files that cannot be read, and read_project_folder, which reads
 * a folder entry by entry and records a link as a problem instead of following it.
 */
#include "project/ProjectDiff.h"

#include "TempDir.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

using Files = std::map<std::string, std::string>;

// Sets only the bytes of each file and leaves its problem at the default, so no file built here is
// marked unreadable.
ProjectSnapshot snapshot(const Files& files) {
    ProjectSnapshot s;
    for (const auto& [name, bytes] : files)
        s.files[name].bytes = bytes;
    return s;
}

// Diffs the first project against the second and keeps only the text of each difference, so a case
// checks both the wording and the order in which diff_projects returns the lines.
std::vector<std::string> lines(const Files& a, const Files& b) {
    const TextTable texts;
    std::vector<std::string> out;
    for (const ProjectDifference& d : diff_projects(snapshot(a), snapshot(b), texts))
        out.push_back(d.line);
    return out;
}

// An empty argument gives a parameter file that sets nothing, so every value comes from the
// window's defaults.
std::string pargen(const std::string& children) {
    return "<Par_Gen>" + children + "</Par_Gen>";
}

// The write table is empty unless rows are given; in the object case the second project's write
// table has no rows, which turns the first project's write row into a removed row.
std::string objects(const std::string& readRows, const std::string& writeRows = {}) {
    return "<BACnet_to_Modbus><BACnet_in_Read>" + readRows + "</BACnet_in_Read><BACnet_in_Write>" +
           writeRows + "</BACnet_in_Write></BACnet_to_Modbus>";
}

// Only the type, position and mnemonic vary. Bit is always empty, and the expected added and
// removed lines leave Bit out while listing every other attribute.
std::string object_row(const std::string& type, const std::string& position,
                       const std::string& mnemonic) {
    return "<row Data_Type=\"" + type + "\" Eng_Unit=\"95\" Position=\"" + position +
           "\" Bit=\"\" Length=\"4\" Swap=\"N\" SwapWord=\"N\" Mnemonic=\"" + mnemonic + "\"/>";
}

std::string channels(const std::string& channel) {
    return "<IO-Link><IO-Link_Channels>" + channel + "</IO-Link_Channels></IO-Link>";
}

// Builds one channel with an IODD file name, a Pin4Mode, one variable (Index 16, named Vendor
// Name) holding the given value, and one process-data record. The cases change the file, the mode
// or the value.
std::string channel(const std::string& file, const std::string& pin4, const std::string& value) {
    return "<Channel><IODD_File FileName=\"" + file + "\" Pin4Mode=\"" + pin4 +
           "\" ReadPin2=\"N\"/><Variables><Variable Enable=\"True\" Index=\"16\" SubIndex=\"\" "
           "Value=\"" +
           value +
           "\" Name=\"Vendor Name\"/></Variables><ProcessData><processDataCondition>0"
           "</processDataCondition><ProcessDataIn><PD_Record VariableId=\"V_PdIn\" SubIndex=\"1\" "
           "Gradient=\"1\" Offset=\"0\" UnitCode=\"-1\" Position=\"0\" Bit=\"0\" "
           "Name=\"Level\"/></ProcessDataIn></ProcessData><Events/></Channel>";
}

// `what` names the case in SCOPED_TRACE. `expected` holds every line, in order, and is empty when
// the projects are equal.
struct DiffCase {
    const char* what;
    Files first;
    Files second;
    std::vector<std::string> expected;
};

TEST(ProjectDiff, SaysWhatDiffersInTheTermsOfTheWindows) {
    // Serves as the first project's channel in two cases: one where the same file's mode and value
    // change, and one where the file itself changes.
    const std::string dev = channel("dev.xml", "IO-Link", "Acme");
    const std::vector<DiffCase> cases = {
        {"equal projects", {{"ParGen.xml", pargen("")}}, {{"ParGen.xml", pargen("")}}, {}},
        {"a parameter by its caption",
         {{"ParGen.xml", pargen("<BACnet_DEV_IDE>1</BACnet_DEV_IDE>")}},
         {{"ParGen.xml", pargen("<BACnet_DEV_IDE>1200</BACnet_DEV_IDE>")}},
         {"ParGen.xml: BACnet Slave (BACnet/IP): Device Identifier: 1 -> 1200"}},
        {"list choices by name, check boxes, addresses and a hidden password",
         {{"ParGen.xml", pargen("<BACnet_Ser_Parity>0</BACnet_Ser_Parity>")}},
         {{"ParGen.xml",
           pargen(
               "<BACnet_Ser_Parity>2</BACnet_Ser_Parity><BACnet_EN_BBMD>1</BACnet_EN_BBMD>"
               "<Ethernet_IP1>10</Ethernet_IP1><Ethernet_IP2>0</Ethernet_IP2>"
               "<Ethernet_IP4>7</Ethernet_IP4><WebServer_Password>secret</WebServer_Password>")}},
         {"ParGen.xml: BACnet Slave: Enable BBMD: N -> Y",
          "ParGen.xml: BACnet Slave (BACnet MS/TP): Parity: NONE -> EVEN",
          "ParGen.xml: Ethernet: IP Address: 192.168.0.10 -> 10.0.0.7",
          "ParGen.xml: WebServer: Password: (not shown) -> (not shown)"}},
        {"a file only one project has, against the window's defaults",
         {},
         {{"ParGen.xml", pargen("<BACnet_PORT>47809</BACnet_PORT>")}},
         {"ParGen.xml: added", "ParGen.xml: BACnet Slave (BACnet/IP): Port: 47808 -> 47809"}},
        {"objects by table and row",
         {{"BACnet_Slave_SetAccess.xml",
           objects(object_row("Analog Input", "0", "Tank") + object_row("Analog Input", "4", ""),
                   object_row("Analog Out", "0", "Valve"))}},
         {{"BACnet_Slave_SetAccess.xml",
           objects(object_row("Analog Input", "0", "Tank") + object_row("Analog Input", "8", "") +
                   object_row("Binary Input", "12", " Pump "))}},
         {"BACnet_Slave_SetAccess.xml: BACnet in Read, row 2: Position: 4 -> 8",
          "BACnet_Slave_SetAccess.xml: BACnet in Read, row 3: added: Data Type = Binary Input, "
          "Eng. Unit = 95, Position = 12, Length = 4, Swap = N, Swap Word = N, Mnemonic = \" Pump "
          "\"",
          "BACnet_Slave_SetAccess.xml: BACnet in Write, row 1: removed: Data Type = Analog Out, "
          "Eng. Unit = 95, Position = 0, Length = 4, Swap = N, Swap Word = N, Mnemonic = Valve"}},
        {"distribution rows",
         {{"BACnet_BDT.xml",
           "<BACnet_BDT><row Enable=\"Y\" IP_Address=\"10.0.0.1\" "
           "SubNet_Mask=\"255.0.0.0\" Port=\"47808\" Mnemonic=\"\"/></BACnet_BDT>"}},
         {{"BACnet_BDT.xml", "<BACnet_BDT><row Enable=\"N\" IP_Address=\"10.0.0.1\" "
                             "SubNet_Mask=\"255.0.0.0\" Port=\"\" Mnemonic=\"\"/></BACnet_BDT>"}},
         {"BACnet_BDT.xml: Broadcast Distribution Table Access, row 1: Enable: Y -> N",
          "BACnet_BDT.xml: Broadcast Distribution Table Access, row 1: Port: 47808 -> \"\""}},
        {"channels by port, items by name and field",
         {{"IOLink_SetAccess.xml", channels(dev)}},
         {{"IOLink_SetAccess.xml", channels(channel("dev.xml", "DIn", "Other") +
                                            "<Channel><IODD_File FileName=\"\" TimeOut=\"5\"/>"
                                            "</Channel>")}},
         {"IOLink_SetAccess.xml: Channel #01: Pin 4 Mode: IO-Link -> DIn",
          "IOLink_SetAccess.xml: Channel #01, Device Function - Variables, Vendor Name (Index 16): "
          "Value: Acme -> Other",
          "IOLink_SetAccess.xml: Channel #02: TimeOut: \"\" -> 5"}},
        {"another device: its file, not its items",
         {{"IOLink_SetAccess.xml", channels(dev)}},
         {{"IOLink_SetAccess.xml", channels(channel("other.xml", "IO-Link", "Other"))}},
         {"IOLink_SetAccess.xml: Channel #01: FileName: dev.xml -> other.xml"}},
        {"other files by their bytes, after the project's own files",
         {{"IODD/dev.xml", "<IODevice/>"}, {"bin/bank1.bin", "1"}, {"ParGen.xml", pargen("")}},
         {{"IODD/new.xml", "<IODevice/>"}, {"bin/bank1.bin", "2"}, {"ParGen.xml", pargen("")}},
         {"IODD/dev.xml: removed", "IODD/new.xml: added", "bin/bank1.bin: the contents differ"}},
    };
    for (const DiffCase& c : cases) {
        // Labels any failure with the case's name, since all cases run in a single test.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(lines(c.first, c.second), c.expected);
    }
}

TEST(ProjectDiff, AFileThatCannotBeReadIsSaidSoAndComparedByItsBytes) {
    const TextTable texts;
    // The link file exists only in the first project, with readable bytes.
    ProjectSnapshot a = snapshot({{"BACnet_BDT.xml", "<BACnet_BDT/>"}, {"IODD/x.xml", "x"}});
    // This text has no closing bracket, so the second project's BDT file cannot be parsed as XML.
    ProjectSnapshot b = snapshot({{"BACnet_BDT.xml", "<BACnet_BDT"}});
    // Marks the file unreadable in the second project with a reason, while its bytes stay empty.
    b.files["IODD/x.xml"].problem = Result::refused("is a link", {"IODD/x.xml", {}, {}});
    const auto diff = diff_projects(a, b, texts);
    // The malformed BDT file gives two lines, the unreadable line and then a byte comparison,
    // while the file carrying a problem gives only its unreadable line.
    ASSERT_EQ(diff.size(), 3U);
    EXPECT_EQ(diff[0].kind, ProjectDifference::Kind::Unreadable);
    // Only the start of the line is checked, because the parser's own message follows it.
    EXPECT_TRUE(diff[0].line.starts_with("BACnet_BDT.xml: cannot be read in the second project: "))
        << diff[0].line;
    EXPECT_EQ(diff[1].line, "BACnet_BDT.xml: the contents differ");
    // The line joins the path given to Result::refused with its reason.
    EXPECT_EQ(diff[2].line, "IODD/x.xml: cannot be read in the second project: IODD/x.xml: is a "
                            "link");
}

// Symbolic links need privileges on Windows, and the Windows build's test run cannot make them.
#ifndef _WIN32
TEST(ProjectDiff, ReadsAProjectFolderFileByFileAndNeverFollowsALink_PosixOnly) {
    TempDir dir;
    dir.write("P/ParGen.xml", pargen(""));
    dir.write("P/IODD/dev.xml", "<IODevice/>");
    // An empty directory adds no entry, so the three files counted are ParGen.xml, dev.xml and the
    // link.
    std::filesystem::create_directories(dir.path() / "P/bin");
    // The link points outside the project folder, so reading its target would pull in a file that
    // is not part of the project.
    std::filesystem::create_symlink("/etc/passwd", dir.path() / "P/IODD/link.xml");
    const auto s = read_project_folder(dir.path() / "P");
    ASSERT_TRUE(s) << s.result().message();
    ASSERT_EQ(s->files.size(), 3U);
    EXPECT_EQ(s->files.at("IODD/dev.xml").bytes, "<IODevice/>");
    // The link is still listed as a file, with the reason "is a link" and no bytes.
    EXPECT_EQ(s->files.at("IODD/link.xml").problem.reason(), "is a link");
    EXPECT_TRUE(s->files.at("IODD/link.xml").bytes.empty());
    // A missing folder makes the whole read fail rather than return an empty project.
    EXPECT_FALSE(read_project_folder(dir.path() / "none"));
    ZipLimits few;
    few.MaxEntries = 2;
    // Three entries against a limit of two make the whole read fail, not just drop the extra
    // entry.
    EXPECT_FALSE(read_project_folder(dir.path() / "P", few));
}
#endif

} // namespace
} // namespace kestrion
