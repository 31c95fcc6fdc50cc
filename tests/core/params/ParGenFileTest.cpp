/*
 * Tests reading and writing ParGen.xml. parse_ParGen turns bytes into a ParGenLoad that holds
 * where the values came from, the values, notices about anything replaced or shortened, and a
 * problem with a reason and a place; load_ParGen does the same from a path. ParGen_xml writes a
 * set in a fixed element order, save_ParGen puts it on disk, describe words a notice as a finding,
 * and Get_Type_BACnet reads only the BACnet type. Reading accepts odd values but no broken XML:
 * any XML error discards everything and gives the defaults.
 */
#include "params/ParGenFile.h"
#include "platform/FileRead.h"
#include "TempDir.h"
#ifndef _WIN32
#include "Unprivileged.h"
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrion {
namespace {

namespace fs = std::filesystem;

// Reads a file back for byte comparison; on failure it records a test failure with the reason and
// returns an empty string, so the caller's checks still run.
std::string read(const fs::path& file) {
    const auto bytes = read_file(file);
    EXPECT_TRUE(bytes.ok()) << bytes.result().message();
    return bytes.ok() ? *bytes : std::string();
}

// The file a new project gets when OK is pressed without a change, written out by hand.
const std::string kDefaultFile =
    "<Par_Gen>"
    "<Eth_Conn_Device_Name/>"
    "<Eth_Conn_DHCP_Cable>0</Eth_Conn_DHCP_Cable>"
    "<Eth_Conn_DHCP_WiFi>0</Eth_Conn_DHCP_WiFi>"
    "<Eth_Conn_Enable_DNS>0</Eth_Conn_Enable_DNS>"
    "<Eth_Conn_Primary_DNS1>8</Eth_Conn_Primary_DNS1>"
    "<Eth_Conn_Primary_DNS2>8</Eth_Conn_Primary_DNS2>"
    "<Eth_Conn_Primary_DNS3>8</Eth_Conn_Primary_DNS3>"
    "<Eth_Conn_Primary_DNS4>8</Eth_Conn_Primary_DNS4>"
    "<Eth_Conn_Secondary_DNS1>8</Eth_Conn_Secondary_DNS1>"
    "<Eth_Conn_Secondary_DNS2>8</Eth_Conn_Secondary_DNS2>"
    "<Eth_Conn_Secondary_DNS3>4</Eth_Conn_Secondary_DNS3>"
    "<Eth_Conn_Secondary_DNS4>4</Eth_Conn_Secondary_DNS4>"
    "<IOLink_SelectDevice>GX30412-A1-4A</IOLink_SelectDevice>"
    "<Ethernet_IP1>192</Ethernet_IP1><Ethernet_IP2>168</Ethernet_IP2>"
    "<Ethernet_IP3>0</Ethernet_IP3><Ethernet_IP4>10</Ethernet_IP4>"
    "<Ethernet_SM1>255</Ethernet_SM1><Ethernet_SM2>255</Ethernet_SM2>"
    "<Ethernet_SM3>255</Ethernet_SM3><Ethernet_SM4>0</Ethernet_SM4>"
    "<Ethernet_GAT1>192</Ethernet_GAT1><Ethernet_GAT2>168</Ethernet_GAT2>"
    "<Ethernet_GAT3>0</Ethernet_GAT3><Ethernet_GAT4>1</Ethernet_GAT4>"
    "<Ethernet_EN_GAT>0</Ethernet_EN_GAT>"
    "<Ethernet_DNS1>192</Ethernet_DNS1><Ethernet_DNS2>168</Ethernet_DNS2>"
    "<Ethernet_DNS3>0</Ethernet_DNS3><Ethernet_DNS4>5</Ethernet_DNS4>"
    "<Ethernet_EN_DNS>0</Ethernet_EN_DNS>"
    "<Ethernet_TCP_Port/><Ethernet_UDP_Port/>"
    "<BACnet_Type>0</BACnet_Type>"
    "<BACnet_IP1>192</BACnet_IP1><BACnet_IP2>168</BACnet_IP2>"
    "<BACnet_IP3>0</BACnet_IP3><BACnet_IP4>5</BACnet_IP4>"
    "<BACnet_SM1>255</BACnet_SM1><BACnet_SM2>255</BACnet_SM2>"
    "<BACnet_SM3>255</BACnet_SM3><BACnet_SM4>0</BACnet_SM4>"
    "<BACnet_GAT1>192</BACnet_GAT1><BACnet_GAT2>168</BACnet_GAT2>"
    "<BACnet_GAT3>0</BACnet_GAT3><BACnet_GAT4>1</BACnet_GAT4>"
    "<BACnet_EN_GAT>0</BACnet_EN_GAT>"
    "<BACnet_PORT>47808</BACnet_PORT>"
    "<BACnet_NAME_STA>devicename1</BACnet_NAME_STA>"
    "<BACnet_DEV_IDE>1</BACnet_DEV_IDE>"
    "<BACnet_Ser_Baudrate>3</BACnet_Ser_Baudrate>"
    "<BACnet_Ser_Parity>0</BACnet_Ser_Parity>"
    "<BACnet_Ser_ID>0</BACnet_Ser_ID>"
    "<BACnet_Ser_NAME_STA>devicename1</BACnet_Ser_NAME_STA>"
    "<BACnet_Ser_Max_Master>1</BACnet_Ser_Max_Master>"
    "<BACnet_Ser_Max_Info_Frames>1</BACnet_Ser_Max_Info_Frames>"
    "<BACnet_Ser_DEV_IDE>1</BACnet_Ser_DEV_IDE>"
    "<BACnet_Ser_Network>1</BACnet_Ser_Network>"
    "<BACnet_Desc_Chars_Limit>0</BACnet_Desc_Chars_Limit>"
    "<BACnet_EN_BBMD>0</BACnet_EN_BBMD>"
    "<BACnet_EN_FDR>0</BACnet_EN_FDR>"
    "<WebServer_Username/><WebServer_Password/>"
    "</Par_Gen>"
    "<!--SW_VERSION = 1.100-->";

// A set in which every value differs from its default, all within their fields' limits.
ParGen every_value_changed() {
    ParGen p;
    // The name mixes two-byte UTF-8 letters with &, < and >, so writing must escape markup and
    // keep the bytes as they are.
    p.Eth_Conn_Device_Name = "host-\xC3\xA9t\xC3\xA9 & <co>";
    // Eth_Conn_DHCP_WiFi stays false: the reader always clears it, so a set flag could not survive
    // the round trip.
    p.Eth_Conn_DHCP_Cable = true;
    p.Eth_Conn_Enable_DNS = true;
    p.Eth_Conn_Primary_DNS = {"1", "2", "3", "4"};
    // "x" and " 1" break the octet rules, but the file keeps texts as they stand, so they survive
    // a save and a load.
    p.Eth_Conn_Secondary_DNS = {"5", "6", "7", "x"};
    p.IOLink_SelectDevice = "GX30412-A1-6A";
    p.Ethernet_IP = {"10", "11", "12", "13"};
    p.Ethernet_SM = {"255", "255", "0", "0"};
    p.Ethernet_GAT = {"10", "11", "12", " 1"};
    p.Ethernet_EN_GAT = true;
    p.BACnet_Type = 1;
    p.BACnet_IP = {"172", "16", "1", "2"};
    p.BACnet_SM = {"255", "240", "0", "0"};
    p.BACnet_GAT = {"172", "16", "0", "254"};
    p.BACnet_EN_GAT = true;
    p.BACnet_PORT = "47809";
    p.BACnet_NAME_STA = "ipname";
    p.BACnet_DEV_IDE = "77";
    // Baud index 5 is the last one the reader accepts; 6 falls back to the default.
    p.BACnet_Ser_Baudrate = 5;
    p.BACnet_Ser_Parity = 2;
    p.BACnet_Ser_ID = "12";
    p.BACnet_Ser_NAME_STA = "mstpname";
    p.BACnet_Ser_Max_Master = "127";
    p.BACnet_Ser_Max_Info_Frames = "100";
    // The instance and network are at the upper limits that the MS/TP checks allow.
    p.BACnet_Ser_DEV_IDE = "4194303";
    p.BACnet_Ser_Network = "65534";
    p.BACnet_Desc_Chars_Limit = true;
    p.BACnet_EN_BBMD = true;
    p.BACnet_EN_FDR = true;
    p.WebServer_Username = "admin";
    p.WebServer_Password = "p\xC3\xA4ss";
    return p;
}

// Wraps child elements in a Par_Gen root, so each test lists only the elements it needs.
ParGenLoad parse_children(const std::string& children) {
    return parse_ParGen("<Par_Gen>" + children + "</Par_Gen>");
}

} // namespace

TEST(ParGenFile, MissingFileGivesEveryDefault) {
    TempDir dir;
    // The folder is empty, so the path names no file.
    const ParGenLoad load = load_ParGen(dir.path() / "ParGen.xml");
    EXPECT_EQ(load.source, ParGenSource::Missing);
    EXPECT_TRUE(load.notices.empty());
    const ParGen& p = load.values;
    EXPECT_EQ(p.Eth_Conn_Device_Name, "");
    EXPECT_FALSE(p.Eth_Conn_DHCP_Cable || p.Eth_Conn_DHCP_WiFi || p.Eth_Conn_Enable_DNS);
    EXPECT_EQ(p.Eth_Conn_Primary_DNS, (Octets{"8", "8", "8", "8"}));
    EXPECT_EQ(p.Eth_Conn_Secondary_DNS, (Octets{"8", "8", "4", "4"}));
    EXPECT_EQ(p.IOLink_SelectDevice, "GX30412-A1-4A");
    EXPECT_EQ(p.BACnet_Type, 0);
    EXPECT_EQ(p.BACnet_IP, (Octets{"192", "168", "0", "5"}));
    EXPECT_EQ(p.BACnet_SM, (Octets{"255", "255", "255", "0"}));
    EXPECT_EQ(p.BACnet_GAT, (Octets{"192", "168", "0", "1"}));
    EXPECT_FALSE(p.BACnet_EN_GAT);
    EXPECT_EQ(p.BACnet_PORT, "47808");
    EXPECT_EQ(p.BACnet_NAME_STA, "devicename1");
    EXPECT_EQ(p.BACnet_DEV_IDE, "1");
    // Indexes are read through their name tables: baud index 3 is "57600" and parity 0 is "NONE".
    EXPECT_EQ(Baudrate_Names[static_cast<size_t>(p.BACnet_Ser_Baudrate)], "57600");
    EXPECT_EQ(Parity_Names[static_cast<size_t>(p.BACnet_Ser_Parity)], "NONE");
    EXPECT_EQ(p.BACnet_Ser_ID, "0");
    EXPECT_EQ(p.BACnet_Ser_NAME_STA, "devicename1");
    EXPECT_EQ(p.BACnet_Ser_Max_Master, "1");
    EXPECT_EQ(p.BACnet_Ser_Max_Info_Frames, "1");
    EXPECT_EQ(p.BACnet_Ser_DEV_IDE, "1");
    EXPECT_EQ(p.BACnet_Ser_Network, "1");
    EXPECT_EQ(p.Ethernet_IP, (Octets{"192", "168", "0", "10"}));
    EXPECT_EQ(p.Ethernet_SM, (Octets{"255", "255", "255", "0"}));
    EXPECT_EQ(p.Ethernet_GAT, (Octets{"192", "168", "0", "1"}));
    EXPECT_FALSE(p.Ethernet_EN_GAT || p.BACnet_Desc_Chars_Limit || p.BACnet_EN_BBMD ||
                 p.BACnet_EN_FDR);
    EXPECT_EQ(p.WebServer_Username, "");
    EXPECT_EQ(p.WebServer_Password, "");
}

TEST(ParGenFile, DefaultsAreWrittenByteExact) {
    // The writer's output must match the hand-written defaults byte for byte.
    EXPECT_EQ(ParGen_xml(ParGen{}), kDefaultFile);
    // Reading the written file back gives the defaults again, without a notice.
    const ParGenLoad load = parse_ParGen(kDefaultFile);
    EXPECT_EQ(load.source, ParGenSource::Read);
    EXPECT_TRUE(load.notices.empty());
    EXPECT_EQ(load.values, ParGen{});
}

TEST(ParGenFile, RoundTripKeepsEveryValueAndTheBytes) {
    TempDir dir;
    const fs::path file = dir.path() / "ParGen.xml";
    const ParGen original = every_value_changed();
    ASSERT_TRUE(save_ParGen(file, original).ok());
    const std::string first = read(file);

    const ParGenLoad load = load_ParGen(file);
    EXPECT_EQ(load.source, ParGenSource::Read);
    EXPECT_TRUE(load.notices.empty());
    EXPECT_EQ(load.values, original);

    // Saving the loaded values again must give exactly the first file, so writing is stable.
    ASSERT_TRUE(save_ParGen(file, load.values).ok());
    EXPECT_EQ(read(file), first);
}

TEST(ParGenFile, ElementOrderDoesNotDependOnTheType) {
    ParGen mstp;
    mstp.BACnet_Type = 1;
    std::string expected = kDefaultFile;
    const std::string ip = "<BACnet_Type>0</BACnet_Type>";
    // Only the type's text changes; MS/TP neither reorders nor drops any element.
    expected.replace(expected.find(ip), ip.size(), "<BACnet_Type>1</BACnet_Type>");
    EXPECT_EQ(ParGen_xml(mstp), expected);
}

TEST(ParGenFile, ToleratesHandEditedValues) {
    struct Case {
        const char* what;
        std::string children;
        std::function<void(const ParGen&)> expect;
    };
    // Each case runs its checks on the values read, and none of these inputs may produce a notice.
    const Case cases[] = {
        {"flags: only exactly 1 sets",
         "<Eth_Conn_DHCP_Cable>true</Eth_Conn_DHCP_Cable><Eth_Conn_Enable_DNS> 1"
         "</Eth_Conn_Enable_DNS><BACnet_EN_GAT>1</BACnet_EN_GAT><BACnet_EN_FDR>01</BACnet_EN_FDR>",
         [](const ParGen& p) {
             // The texts "true", " 1" and "01" all read as false; only BACnet_EN_GAT's bare 1 sets
             // its flag.
             EXPECT_FALSE(p.Eth_Conn_DHCP_Cable);
             EXPECT_FALSE(p.Eth_Conn_Enable_DNS);
             EXPECT_TRUE(p.BACnet_EN_GAT);
             EXPECT_FALSE(p.BACnet_EN_FDR);
         }},
        {"Wi-Fi DHCP is always clear", "<Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi>",
         [](const ParGen& p) { EXPECT_FALSE(p.Eth_Conn_DHCP_WiFi); }},
        {"variant looked up in the MS/TP list",
         "<BACnet_Type>1</BACnet_Type><IOLink_SelectDevice>GX30412-A1-8A</IOLink_SelectDevice>",
         [](const ParGen& p) { EXPECT_EQ(p.IOLink_SelectDevice, "GX30412-A1-4A"); }},
        {"variant found without regard to case",
         "<IOLink_SelectDevice>gx30412-a1-4a-2b</IOLink_SelectDevice>",
         [](const ParGen& p) { EXPECT_EQ(p.IOLink_SelectDevice, "GX30412-A1-4A-2B"); }},
        {"an empty index takes its default",
         "<BACnet_Ser_Parity></BACnet_Ser_Parity><BACnet_Type> </BACnet_Type>",
         [](const ParGen& p) {
             // An empty or blank index takes its default silently, while a non-numeric one also
             // gives a notice.
             EXPECT_EQ(p.BACnet_Ser_Parity, 0);
             EXPECT_EQ(p.BACnet_Type, 0);
         }},
        {"valid indexes",
         "<BACnet_Type>1</BACnet_Type><BACnet_Ser_Baudrate>0</BACnet_Ser_Baudrate>"
         "<BACnet_Ser_Parity>2</BACnet_Ser_Parity>",
         [](const ParGen& p) {
             EXPECT_EQ(p.BACnet_Type, 1);
             EXPECT_EQ(p.BACnet_Ser_Baudrate, 0);
             EXPECT_EQ(p.BACnet_Ser_Parity, 2);
         }},
        {"texts taken as they stand, an empty element is empty",
         "<BACnet_PORT></BACnet_PORT><BACnet_DEV_IDE> 12 </BACnet_DEV_IDE>"
         "<BACnet_NAME_STA/><Ethernet_IP1>abc</Ethernet_IP1>",
         [](const ParGen& p) {
             // An empty text stays empty instead of taking 47808, and the blanks around 12 are
             // kept.
             EXPECT_EQ(p.BACnet_PORT, "");
             EXPECT_EQ(p.BACnet_DEV_IDE, " 12 ");
             EXPECT_EQ(p.BACnet_NAME_STA, "");
             EXPECT_EQ(p.Ethernet_IP[0], "abc");
             EXPECT_EQ(p.Ethernet_IP[1], "168"); // its neighbours keep their defaults
         }},
        {"an element holding elements reads as missing",
         "<BACnet_PORT><x>1</x></BACnet_PORT><BACnet_EN_BBMD><b>1</b></BACnet_EN_BBMD>",
         [](const ParGen& p) {
             // Content that is elements, not text, leaves the port at its default and BBMD clear.
             EXPECT_EQ(p.BACnet_PORT, "47808");
             EXPECT_FALSE(p.BACnet_EN_BBMD);
         }},
        {"the first of repeated elements counts",
         "<BACnet_DEV_IDE>5</BACnet_DEV_IDE><BACnet_DEV_IDE>6</BACnet_DEV_IDE>",
         [](const ParGen& p) { EXPECT_EQ(p.BACnet_DEV_IDE, "5"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const ParGenLoad load = parse_children(c.children);
        EXPECT_EQ(load.source, ParGenSource::Read);
        EXPECT_TRUE(load.notices.empty());
        c.expect(load.values);
    }
}

TEST(ParGenFile, RootNameAndOrderDoNotMatter) {
    // A comment before the root, a root named Anything, and BACnet_Type after BACnet_PORT are all
    // accepted.
    const ParGenLoad load = parse_ParGen(
        "<!-- note --><Anything><BACnet_PORT>1234</BACnet_PORT><BACnet_Type>1</BACnet_Type>"
        "</Anything>");
    EXPECT_EQ(load.values.BACnet_PORT, "1234");
    EXPECT_EQ(load.values.BACnet_Type, 1);
}

TEST(ParGenFile, NonNumericIndexTakesItsDefaultAndSaysSo) {
    const ParGenLoad load = parse_children(
        "<BACnet_Type>one</BACnet_Type><BACnet_Ser_Baudrate>2.0</BACnet_Ser_Baudrate>");
    EXPECT_EQ(load.values.BACnet_Type, 0);
    EXPECT_EQ(load.values.BACnet_Ser_Baudrate, 3);
    using K = ParGenNotice::Kind;
    // A notice holds its kind, the element, the text found and the name of the choice used
    // instead: BACnet/IP for type 0, 57600 for baud index 3.
    const std::vector<ParGenNotice> expected{
        {K::OutOfList, "BACnet_Type", "one", "BACnet/IP"},
        {K::OutOfList, "BACnet_Ser_Baudrate", "2.0", "57600"},
    };
    EXPECT_EQ(load.notices, expected);
}

TEST(ParGenFile, IndexOutsideItsListFallsBackAndSaysSo) {
    // Baud 6 is past the last valid index 5, and parity -1 is below 0.
    const ParGenLoad load =
        parse_children("<BACnet_Type>7</BACnet_Type><BACnet_Ser_Baudrate>6</BACnet_Ser_Baudrate>"
                       "<BACnet_Ser_Parity>-1</BACnet_Ser_Parity>"
                       "<IOLink_SelectDevice>GX30412-A1-8A</IOLink_SelectDevice>");
    EXPECT_EQ(load.values.BACnet_Type, 0);
    EXPECT_EQ(load.values.BACnet_Ser_Baudrate, 3);
    EXPECT_EQ(load.values.BACnet_Ser_Parity, 0);
    // Shown as BACnet/IP, the variant is looked up in that type's list.
    EXPECT_EQ(load.values.IOLink_SelectDevice, "GX30412-A1-8A");
    using K = ParGenNotice::Kind;
    const std::vector<ParGenNotice> expected{
        {K::OutOfList, "BACnet_Type", "7", "BACnet/IP"},
        {K::OutOfList, "BACnet_Ser_Baudrate", "6", "57600"},
        {K::OutOfList, "BACnet_Ser_Parity", "-1", "NONE"},
    };
    // The variant gives no notice, because 8A is in the BACnet/IP list that the fallback type
    // selects.
    EXPECT_EQ(load.notices, expected);
    // The fallback is what gets saved: the written file holds type 0, not 7.
    EXPECT_NE(ParGen_xml(load.values).find("<BACnet_Type>0</BACnet_Type>"), std::string::npos);
}

TEST(ParGenFile, OverLongNamesAreShortenedToTheirFieldsAndSaySo) {
    // 40 characters, nine more than the 31 that Eth_Conn_Device_Name keeps.
    const std::string host(40, 'h');
    const ParGenLoad load = parse_children(
        "<Eth_Conn_Device_Name>" + host + "</Eth_Conn_Device_Name>" +
        "<BACnet_NAME_STA>abcdefghijklmnop</BACnet_NAME_STA>" +
        "<BACnet_Ser_NAME_STA>abcdefghijklmno</BACnet_Ser_NAME_STA>" + // exactly 15: kept
        "<WebServer_Password>\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4"
        "</WebServer_Password>");
    // Texts are cut to their field sizes: 31 for the host name, 15 for both station names, 7 for
    // the password.
    EXPECT_EQ(load.values.Eth_Conn_Device_Name, std::string(31, 'h'));
    EXPECT_EQ(load.values.BACnet_NAME_STA, "abcdefghijklmno");
    EXPECT_EQ(load.values.BACnet_Ser_NAME_STA, "abcdefghijklmno");
    // Seven characters of two bytes each: cut between characters, never inside one.
    EXPECT_EQ(load.values.WebServer_Password,
              "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4");
    // The 15-character MS/TP name gives no notice, so three remain, each keeping the full text as
    // it was stored.
    ASSERT_EQ(load.notices.size(), 3u);
    EXPECT_EQ(load.notices[0].element, "Eth_Conn_Device_Name");
    EXPECT_EQ(load.notices[0].stored, host);
    EXPECT_EQ(load.notices[1].element, "BACnet_NAME_STA");
    EXPECT_EQ(load.notices[2].element, "WebServer_Password");
    EXPECT_EQ(load.notices[2].kind, ParGenNotice::Kind::TooLong);
}

TEST(ParGenFile, NamesAreMeasuredAsTheFieldsMeasureThem) {
    // Seven characters, the last beyond the Basic Multilingual Plane: eight units in a field.
    const ParGenLoad load =
        parse_children("<WebServer_Username>abcdef\xF0\x9F\x98\x80</WebServer_Username>");
    EXPECT_EQ(load.values.WebServer_Username, "abcdef");
    ASSERT_EQ(load.notices.size(), 1u);
}

TEST(ParGenFile, NotXmlGivesDefaultsAndANotice) {
    // Each input fails strict XML parsing: an unclosed root, no root, bare text, mismatched tags,
    // bytes that are not text, an undefined entity, and text after the root.
    for (const std::string& bytes :
         {std::string("<Par_Gen><BACnet_Type>1</BACnet_Type>"), std::string(""),
          std::string("plain text"), std::string("<a></b>"), std::string("\xFF\xFE\x00", 3),
          std::string("<Par_Gen><BACnet_NAME_STA>&name;</BACnet_NAME_STA></Par_Gen>"),
          std::string("<Par_Gen/>text")}) {
        const ParGenLoad load = parse_ParGen(bytes);
        EXPECT_EQ(load.source, ParGenSource::Malformed);
        // Nothing parsed before the error is kept; even the first input's BACnet_Type 1 is
        // dropped.
        EXPECT_EQ(load.values, ParGen{});
        ASSERT_EQ(load.notices.size(), 1u);
        EXPECT_EQ(load.notices[0].kind, ParGenNotice::Kind::NotXml);
    }
    // The strict reader's reason and place are kept.
    const ParGenLoad tail = parse_ParGen("<Par_Gen/>text");
    EXPECT_EQ(tail.problem.reason(), "not well-formed XML: text after the root element");
    // Offset 10 is the length of "<Par_Gen/>", where the stray text begins.
    EXPECT_EQ(tail.problem.where().offset, 10u);
}

#ifndef _WIN32
// Whatever stands where ParGen.xml should be: only a file that was read and is not XML
// is "not valid XML"; one that cannot be read says why in the system's words, and is
// never read past the size limit.
TEST(ParGenFile, EachKindOfFileIsToldApart_PosixOnly) {
    TempDir dir;
    const fs::path d = dir.path();
    // Each folder is a project whose ParGen.xml is a different kind of object.
    dir.write("regular/ParGen.xml", ParGen_xml(ParGen{}));
    dir.write("not-xml/ParGen.xml", "<Par_Gen>");
    // Here ParGen.xml is a directory, since it holds a file.
    dir.write("folder/ParGen.xml/inside", "x");
    fs::create_directory(d / "fifo");
    // Here ParGen.xml is a named pipe.
    ASSERT_EQ(::mkfifo((d / "fifo" / "ParGen.xml").c_str(), 0600), 0);
    dir.write("huge/ParGen.xml", "");
    // Grows the file to 3 << 30 bytes, 3 GiB, far past the 16 MB limit that the load reports.
    fs::resize_file(d / "huge" / "ParGen.xml", std::uintmax_t{3} << 30);
    fs::create_directory(d / "loop");
    // A symbolic link named ParGen.xml that points at itself, so resolving it loops.
    fs::create_symlink("ParGen.xml", d / "loop" / "ParGen.xml");
    // An empty project folder with no ParGen.xml at all.
    fs::create_directory(d / "missing");

    using K = ParGenNotice::Kind;
    struct Row {
        const char* project;
        ParGenSource source;
        std::vector<ParGenNotice> notices;
    };
    // For an unreadable file, the notice's third field carries the reason text.
    const Row rows[] = {
        {"regular", ParGenSource::Read, {}},
        {"missing", ParGenSource::Missing, {}},
        {"not-xml", ParGenSource::Malformed, {{K::NotXml, "", "", ""}}},
        {"folder", ParGenSource::Unreadable, {{K::Unreadable, "", "Is a directory", ""}}},
        {"fifo", ParGenSource::Unreadable, {{K::Unreadable, "", "not a regular file", ""}}},
        {"huge", ParGenSource::Unreadable, {{K::Unreadable, "", "larger than 16 MB", ""}}},
        {"loop",
         ParGenSource::Unreadable,
         {{K::Unreadable, "", "Too many levels of symbolic links", ""}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.project);
        const fs::path file = d / row.project / "ParGen.xml";
        const ParGenLoad load = load_ParGen(file);
        EXPECT_EQ(load.source, row.source);
        EXPECT_EQ(load.notices, row.notices);
        EXPECT_EQ(load.values, ParGen{});
        const bool gaveNoValues =
            row.source == ParGenSource::Unreadable || row.source == ParGenSource::Malformed;
        // The problem is set only for the two outcomes that gave no values, and then it names the
        // file; Read and Missing leave it ok.
        EXPECT_EQ(load.problem.ok(), !gaveNoValues);
        if (gaveNoValues) {
            EXPECT_EQ(load.problem.where().file, file.string());
        }
    }
}
#endif

#ifndef _WIN32
TEST(ParGenFile, FileWithoutReadPermissionIsUnreadable_PosixOnly) {
    TempDir dir;
    const fs::path file = dir.write("ParGen.xml", ParGen_xml(ParGen{}));
    // Removes every permission bit, so that reading the file is refused.
    fs::permissions(file, fs::perms::none);
    // The load runs inside unprivileged, and its outcome is folded into one string to compare
    // after it returns.
    const std::string got = unprivileged([&] {
        const ParGenLoad load = load_ParGen(file);
        return std::string(load.source == ParGenSource::Unreadable ? "Unreadable|" : "other|") +
               load.problem.reason();
    });
    EXPECT_EQ(got, "Unreadable|Permission denied");
}
#endif

#ifndef _WIN32
TEST(ParGenFile, SavingKeepsThePermissionBitsOfTheFileWithThePassword_PosixOnly) {
    TempDir dir;
    const fs::path file = dir.write("ParGen.xml", ParGen_xml(ParGen{}));
    // Owner read and write only, a mode suited to a file that holds a password.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    ParGen secret;
    secret.WebServer_Password = "s3cret";
    ASSERT_TRUE(save_ParGen(file, secret).ok());
    // The save must leave the mode exactly as it was.
    EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(load_ParGen(file).values, secret);
}
#endif

TEST(ParGenFile, SavingDropsUnknownElementsAndWritesFixedInactiveOnes) {
    // Extra is unknown; Ethernet_DNS1, Ethernet_EN_DNS, both port elements and Eth_Conn_DHCP_WiFi
    // are written at fixed values whatever was read.
    const ParGenLoad load = parse_children(
        "<Extra>keep me?</Extra><Ethernet_DNS1>10</Ethernet_DNS1><Ethernet_EN_DNS>1"
        "</Ethernet_EN_DNS><Ethernet_TCP_Port>502</Ethernet_TCP_Port>"
        "<Ethernet_UDP_Port>503</Ethernet_UDP_Port><Eth_Conn_DHCP_WiFi>1</Eth_Conn_DHCP_WiFi>");
    // So writing these values gives exactly the default file.
    EXPECT_EQ(ParGen_xml(load.values), kDefaultFile);
}

TEST(ParGenFile, FailedWriteIsReportedAndLeavesNoFile) {
    TempDir dir;
    // The parent folder does not exist, so the write must fail.
    const fs::path file = dir.path() / "no-such-folder" / "ParGen.xml";
    const Result result = save_ParGen(file, ParGen{});
    EXPECT_FALSE(result.ok());
    // The message names the file, and the reason is the system's own text.
    EXPECT_NE(result.message().find("ParGen.xml"), std::string::npos);
    EXPECT_EQ(result.reason(), "No such file or directory");
    // A failed save leaves nothing at the target path.
    EXPECT_FALSE(fs::exists(file));
}

TEST(ParGenFile, NoticesAreWordedFromTheTextTable) {
    TextTable texts;
    using K = ParGenNotice::Kind;
    const Finding notXml = describe({K::NotXml, "", "", ""}, texts);
    // NotXml becomes error 1130, the same number check_project reports for a broken file.
    EXPECT_EQ(notXml.text_number, 1130);
    EXPECT_TRUE(notXml.is_error());

    const Finding unreadable = describe({K::Unreadable, "", "Permission denied", ""}, texts);
    EXPECT_EQ(unreadable.text_number, 1135);
    EXPECT_TRUE(unreadable.is_error());
    // The reason from the notice is appended to the text of 1135.
    EXPECT_EQ(unreadable.message,
              "Error ParGen!! The file ParGen.xml could not be read: Permission denied");

    const Finding outOfList = describe({K::OutOfList, "BACnet_Type", "7", "BACnet/IP"}, texts);
    EXPECT_EQ(outOfList.text_number, 1131);
    EXPECT_EQ(outOfList.severity, Severity::Warning);
    // OutOfList places the element, the stored text and the choice used into text 1131, a warning.
    EXPECT_EQ(outOfList.message, "Warning ParGen!! BACnet_Type holds \"7\", which is not one of "
                                 "its choices: \"BACnet/IP\" is used in its place");

    // A translation that leaves a placeholder out still gets the others in order.
    texts.set(1132, "%s zu lang");
    const Finding tooLong =
        describe({K::TooLong, "WebServer_Username", "12345678", "1234567"}, texts);
    // Text 1132 with a single %s receives only the element; the stored and shortened texts are
    // dropped.
    EXPECT_EQ(tooLong.message, "WebServer_Username zu lang");
}

TEST(ParGenFile, BacnetTypeForTheUpdateFallsBackToIp) {
    struct Case {
        const char* content; // nullptr: no file
        int type;
    };
    // Only a well-formed file with a numeric BACnet_Type in range gives anything but 0; the root
    // name and a trailing comment do not matter, while a value too large, a missing element or a
    // truncated file all give 0.
    const Case cases[] = {
        {nullptr, 0},
        {"<Par_Gen><BACnet_Type>1</BACnet_Type></Par_Gen><!--SW_VERSION = 1-->", 1},
        {"<Other><BACnet_Type>1</BACnet_Type></Other>", 1},
        {"<Par_Gen><BACnet_Type>x</BACnet_Type></Par_Gen>", 0},
        {"<Par_Gen><BACnet_Type>99999999999</BACnet_Type></Par_Gen>", 0},
        {"<Par_Gen/>", 0},
        {"<Par_Gen><BACnet_Type>1</BACnet_Type>", 0},
    };
    for (const Case& c : cases) {
        TempDir dir;
        // A null content leaves the folder empty, which is the no-file case.
        if (c.content) dir.write("ParGen.xml", c.content);
        EXPECT_EQ(Get_Type_BACnet(dir.path() / "ParGen.xml"), c.type)
            << (c.content ? c.content : "no file");
    }
}

} // namespace kestrion
