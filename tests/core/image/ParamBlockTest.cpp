/*
 * Tests for turning a ParGen XML parameter file into the fixed-size parameter record, finishing it
 * with the bank-two summary and checksum, and writing it as bank1.bin. Each compile goes through
 * parse_ParGen_image or read_ParGen_image, then complete_param_block, which fills the address
 * fields and the checksum. Expected records are built from groups of (offset, bytes) fields over a
 * zeroed record. Records are compared byte by byte, so any byte not listed must be zero.
 * Multi-byte numbers are little-endian; for example, port 47808 appears as C0 BA at offset 58.
 */
#include "image/ParamBlock.h"
#include "params/ParGenFile.h"
#include "platform/FileRead.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace kestrion {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Bytes at one offset of an expected record.
struct Field {
    // Offset of the first byte; the bytes go to at, at+1, and so on.
    std::size_t at;
    Bytes bytes;
};
using Fields = std::vector<Field>;

// Copies the characters with no terminator; any NUL after a name in the record comes from the
// zeroed background of block_of.
Bytes ascii(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

// A record holding exactly `fields`; every other byte 0.
ParamBlock block_of(std::initializer_list<Fields> groups) {
    ParamBlock b{};
    // Groups and fields are applied in order, so a later field at the same offset overwrites an
    // earlier one.
    for (const Fields& fields : groups)
        for (const Field& f : fields)
            for (std::size_t i = 0; i < f.bytes.size(); ++i)
                b.at(f.at + i) = f.bytes[i];
    return b;
}

// Names each differing offset, so a wrong field shows where it is.
void expect_block(const ParamBlock& actual, const ParamBlock& expected) {
    // Lists at most 20 differing offsets, so the message stays short when a whole area is shifted.
    // Both records have the same type, so expected can be indexed wherever actual can.
    std::ostringstream diff;
    int shown = 0;
    for (std::size_t i = 0; i < actual.size() && shown < 20; ++i)
        if (actual[i] != expected[i]) {
            diff << "  offset " << i << ": " << int(actual[i]) << ", expected " << int(expected[i])
                 << "\n";
            ++shown;
        }
    // Asserting on the count rather than the records puts the offset list into the failure
    // message.
    EXPECT_EQ(shown, 0) << diff.str();
}

// The family's fixed values, the same in every record.
const Fields kFixed{
    {0, {0x90, 0xD0, 0x03, 0x00}},
    {4, {0x90, 0xD0, 0x03, 0x00}},
    {12, {0x80, 0x25, 0x00, 0x00}},
    {52, {0x10, 0x27}},
    {54, {0x11, 0x27}},
    {56, {0x11, 0x27}},
    {436, {8, 8, 8, 8, 8, 8, 8, 8}},
};
// Bank addresses with the IO-Link area right after the object area (no BBMD).
const Fields kAddresses{
    {248, {0x00, 0x00, 0x08, 0x00}},
    {1384, {0x00, 0x08, 0x09, 0x00}},
    {1528, {0x00, 0x08, 0x09, 0x00}},
    {1804, {0x00, 0x00, 0x0C, 0x00}},
};
// The version appears in every record that was parsed from XML, even "<Par_Gen/>", but not when no
// ParGen file exists.
const Fields kVersion{{1644, ascii("1.100")}};

// Element text is inserted without escaping, so callers can pass entities such as "&amp;" or even
// nested elements. The version comment follows the root element.
std::string par_gen(std::initializer_list<std::pair<const char*, const char*>> elements) {
    std::string xml = "<Par_Gen>";
    for (const auto& [name, text] : elements)
        xml += std::string("<") + name + ">" + text + "</" + name + ">";
    return xml + "</Par_Gen><!--SW_VERSION = 1.100-->";
}

// A parse failure is recorded and an empty image is returned, so the test goes on and also reports
// the differing bytes.
ParGenImage parsed(const std::string& xml) {
    auto image = parse_ParGen_image(xml);
    EXPECT_TRUE(image.ok()) << image.result().message();
    return image.ok() ? *image : ParGenImage{};
}

// Parses, then completes with the given bank-two summary. The default summary contributes no
// object counts.
ParamBlock compiled(const std::string& xml, const BankTwoSummary& bank2 = {}) {
    ParamBlock block = parsed(xml).block;
    complete_param_block(block, bank2);
    return block;
}

TEST(ParamBlock, ACompileWithoutParGenGivesTheDefaultsAndChecksum3512) {
    TempDir dir;
    const auto image = read_ParGen_image(dir.path() / "ParGen.xml");
    ASSERT_TRUE(image.ok()) << image.result().message();
    EXPECT_FALSE(image->file_found);
    EXPECT_FALSE(image->long_descriptions);
    ParamBlock block = image->block;
    complete_param_block(block, {});
    expect_block(block, block_of({kFixed,
                                  kAddresses,
                                  {{40, {192, 168, 2, 205}},
                                   {44, {255, 255, 255, 0}},
                                   {48, {255, 255, 255, 255}},
                                   {2044, {0xB8, 0x0D, 0x00, 0x00}}}}));
    EXPECT_EQ(param_block_checksum(block), 3512U);
}

// The file the parameter dialog writes for a new project, BACnet/IP.
TEST(ParamBlock, TheDialogsDefaultFile) {
    // ParGen_xml(ParGen{}) gives the dialog's XML for a new project. Its checksum, 9B 13, is
    // 0x139B.
    const ParamBlock block = compiled(ParGen_xml(ParGen{}));
    expect_block(block, block_of({kFixed,
                                  kAddresses,
                                  kVersion,
                                  {{40, {192, 168, 0, 5}},
                                   {44, {255, 255, 255, 0}},
                                   {48, {255, 255, 255, 255}},
                                   {58, {0xC0, 0xBA}},
                                   {80, ascii("devicename1")},
                                   {308, {1, 0, 0, 0}},
                                   {2044, {0x9B, 0x13, 0x00, 0x00}}}}));
}

TEST(ParamBlock, EveryFieldSetForBACnetIp) {
    // Every IP-side field is set. Port 47809 becomes C1 BA at 58, and instance 4194303 = 0x3FFFFF
    // becomes FF FF 3F 00 at 308.
    const std::string xml = par_gen({
        {"Eth_Conn_Device_Name", "gateway-hall-3"},
        {"Eth_Conn_DHCP_Cable", "1"},
        {"Eth_Conn_DHCP_WiFi", "1"},
        {"Eth_Conn_Enable_DNS", "1"},
        {"Eth_Conn_Primary_DNS1", "1"},
        {"Eth_Conn_Primary_DNS2", "0"},
        {"Eth_Conn_Primary_DNS3", "0"},
        {"Eth_Conn_Primary_DNS4", "1"},
        {"Eth_Conn_Secondary_DNS1", "9"},
        {"Eth_Conn_Secondary_DNS2", "9"},
        {"Eth_Conn_Secondary_DNS3", "9"},
        {"Eth_Conn_Secondary_DNS4", "9"},
        {"IOLink_SelectDevice", "GX30412-A1-8A"},
        {"Ethernet_IP1", "10"},
        {"Ethernet_IP2", "1"},
        {"Ethernet_IP3", "1"},
        {"Ethernet_IP4", "1"},
        {"Ethernet_SM1", "255"},
        {"Ethernet_SM2", "0"},
        {"Ethernet_SM3", "0"},
        {"Ethernet_SM4", "0"},
        {"Ethernet_GAT1", "10"},
        {"Ethernet_GAT2", "1"},
        {"Ethernet_GAT3", "1"},
        {"Ethernet_GAT4", "254"},
        {"Ethernet_EN_GAT", "1"},
        {"BACnet_Type", "0"},
        {"BACnet_IP1", "10"},
        {"BACnet_IP2", "0"},
        {"BACnet_IP3", "0"},
        {"BACnet_IP4", "7"},
        {"BACnet_SM1", "255"},
        {"BACnet_SM2", "255"},
        {"BACnet_SM3", "0"},
        {"BACnet_SM4", "0"},
        {"BACnet_GAT1", "10"},
        {"BACnet_GAT2", "0"},
        {"BACnet_GAT3", "0"},
        {"BACnet_GAT4", "1"},
        {"BACnet_EN_GAT", "1"},
        {"BACnet_PORT", "47809"},
        {"BACnet_NAME_STA", "ahu1"},
        {"BACnet_DEV_IDE", "4194303"},
        // The MS/TP group is in the file but not in force.
        {"BACnet_Ser_Baudrate", "2"},
        {"BACnet_Ser_Parity", "1"},
        {"BACnet_Ser_ID", "5"},
        {"BACnet_Ser_NAME_STA", "mstp"},
        {"BACnet_Ser_Max_Master", "9"},
        {"BACnet_Ser_Max_Info_Frames", "9"},
        {"BACnet_Ser_DEV_IDE", "9"},
        {"BACnet_Ser_Network", "7"},
        {"BACnet_Desc_Chars_Limit", "1"},
        {"BACnet_EN_BBMD", "1"},
        {"BACnet_EN_FDR", "1"},
        {"WebServer_Username", "admin"},
        {"WebServer_Password", "secret1"},
    });
    // long_descriptions follows BACnet_Desc_Chars_Limit being exactly "1".
    const ParGenImage image = parsed(xml);
    EXPECT_TRUE(image.file_found);
    EXPECT_TRUE(image.long_descriptions);
    // The counts land as four-byte words from 312: index 0 at 312, index 10 at 352 (0x102 as 02 01
    // 00 00), and the last at 380.
    BankTwoSummary bank2;
    bank2.object_counts.front() = 3; // ANALOG INPUT
    bank2.object_counts[10] = 0x102; // INTEGER VALUE
    bank2.object_counts.back() = 2;  // ACCUMULATOR
    bank2.channel_count = 4;
    ParamBlock block = image.block;
    complete_param_block(block, bank2);
    // kAddresses is spelled out here because 1528 moves from 00 08 09 00 to 00 09 09 00, 0x100
    // further, when BBMD is on. None of the MS/TP fields (256, 270, 400, 424) are written.
    expect_block(block, block_of({kFixed,
                                  kVersion,
                                  {{40, {10, 0, 0, 7}},
                                   {44, {255, 255, 0, 0}},
                                   {48, {10, 0, 0, 1}},
                                   {58, {0xC1, 0xBA}},
                                   {80, ascii("ahu1")},
                                   {248, {0x00, 0x00, 0x08, 0x00}},
                                   {308, {0xFF, 0xFF, 0x3F, 0x00}},
                                   {312, {3, 0, 0, 0}},
                                   {352, {0x02, 0x01, 0, 0}},
                                   {380, {2, 0, 0, 0}},
                                   {1256, {0x03, 0x00}},
                                   {1300, ascii("gateway-hall-3")},
                                   {1340, {9, 9, 9, 9}},
                                   {1380, {0x03, 0, 0, 0}},
                                   {1384, {0x00, 0x08, 0x09, 0x00}},
                                   {1420, {1, 0, 0, 1}},
                                   {1524, {4, 0, 0, 0}},
                                   {1528, {0x00, 0x09, 0x09, 0x00}}, // after the distribution table
                                   {1804, {0x00, 0x00, 0x0C, 0x00}},
                                   {1828, ascii("admin")},
                                   {1836, ascii("secret1")},
                                   {2044, {0xD2, 0x16, 0x00, 0x00}}}}));
}

TEST(ParamBlock, EveryFieldSetForMstp) {
    // With type 1, the Ethernet address, mask and gateway go to 40/44/48, and the MS/TP station
    // name goes to 80 instead of the BACnet/IP name.
    const std::string xml = par_gen({
        {"Eth_Conn_Device_Name", ""},
        {"Eth_Conn_DHCP_Cable", "0"},
        {"Eth_Conn_DHCP_WiFi", "0"},
        {"Eth_Conn_Enable_DNS", "0"}, // the servers below stay 0
        {"Eth_Conn_Primary_DNS1", "1"},
        {"Eth_Conn_Primary_DNS2", "1"},
        {"Eth_Conn_Primary_DNS3", "1"},
        {"Eth_Conn_Primary_DNS4", "1"},
        {"Eth_Conn_Secondary_DNS1", "2"},
        {"Eth_Conn_Secondary_DNS2", "2"},
        {"Eth_Conn_Secondary_DNS3", "2"},
        {"Eth_Conn_Secondary_DNS4", "2"},
        {"Ethernet_IP1", "10"},
        {"Ethernet_IP2", "1"},
        {"Ethernet_IP3", "2"},
        {"Ethernet_IP4", "3"},
        {"Ethernet_SM1", "255"},
        {"Ethernet_SM2", "255"},
        {"Ethernet_SM3", "255"},
        {"Ethernet_SM4", "128"},
        {"Ethernet_GAT1", "10"},
        {"Ethernet_GAT2", "1"},
        {"Ethernet_GAT3", "2"},
        {"Ethernet_GAT4", "254"},
        {"Ethernet_EN_GAT", "1"},
        {"BACnet_Type", "1"},
        // The BACnet/IP group is in the file but not in force.
        {"BACnet_IP1", "10"},
        {"BACnet_IP2", "0"},
        {"BACnet_IP3", "0"},
        {"BACnet_IP4", "7"},
        {"BACnet_EN_GAT", "1"},
        {"BACnet_PORT", "47809"},
        {"BACnet_NAME_STA", "ahu1"},
        {"BACnet_DEV_IDE", "77"},
        {"BACnet_EN_BBMD", "1"},
        {"BACnet_EN_FDR", "1"},
        {"BACnet_Ser_Baudrate", "2"},
        {"BACnet_Ser_Parity", "1"},
        {"BACnet_Ser_ID", "127"},
        {"BACnet_Ser_NAME_STA", "mstp7"},
        {"BACnet_Ser_Max_Master", "127"},
        {"BACnet_Ser_Max_Info_Frames", "100"},
        {"BACnet_Ser_DEV_IDE", "4194302"},
        {"BACnet_Ser_Network", "65534"},
        {"BACnet_Desc_Chars_Limit", "0"},
        {"WebServer_Username", ""},
        {"WebServer_Password", ""},
    });
    const ParGenImage image = parsed(xml);
    EXPECT_FALSE(image.long_descriptions);
    ParamBlock block = image.block;
    complete_param_block(block, {});
    // 256 takes ID, Max_Master and Max_Info_Frames as single bytes. Network 65534 becomes FE FF at
    // 270, instance 4194302 = 0x3FFFFE goes to 300, baud code 2 gives 38400 = 0x9600 at 400, and
    // parity 1 gives code 2 at 424. Port 58 and instance 308 stay zero.
    expect_block(block, block_of({kFixed,
                                  kAddresses,
                                  kVersion,
                                  {{40, {10, 1, 2, 3}},
                                   {44, {255, 255, 255, 128}},
                                   {48, {10, 1, 2, 254}},
                                   {80, ascii("mstp7")},
                                   {256, {127, 127, 100}},
                                   {270, {0xFE, 0xFF}},
                                   {300, {0xFE, 0xFF, 0x3F, 0x00}},
                                   {400, {0x00, 0x96, 0x00, 0x00}},
                                   {424, {2}},
                                   {2044, {0x3E, 0x12, 0x00, 0x00}}}}));
}

// An element that is missing, holds elements, or is no plain integer takes the fallback
// of the compiler, which is not always the dialog's default (baud rate, MS/TP instance).
TEST(ParamBlock, FallbacksOfAnEmptyParGen) {
    // An empty root gives the same record as the dialog's default file, checksum included.
    expect_block(compiled("<Par_Gen/>"), block_of({kFixed,
                                                   kAddresses,
                                                   kVersion,
                                                   {{40, {192, 168, 0, 5}},
                                                    {44, {255, 255, 255, 0}},
                                                    {48, {255, 255, 255, 255}},
                                                    {58, {0xC0, 0xBA}},
                                                    {80, ascii("devicename1")},
                                                    {308, {1, 0, 0, 0}},
                                                    {2044, {0x9B, 0x13, 0x00, 0x00}}}}));

    // The MS/TP fallbacks differ from the BACnet/IP ones: the address ends in .10, 256 holds
    // 0,1,1, network 1 is at 270, and the baud rate is 115200 = 0x01C200 with no instance.
    const ParamBlock mstp = compiled(par_gen({{"BACnet_Type", "1"}}));
    expect_block(mstp, block_of({kFixed,
                                 kAddresses,
                                 kVersion,
                                 {{40, {192, 168, 0, 10}},
                                  {44, {255, 255, 255, 0}},
                                  {48, {255, 255, 255, 255}},
                                  {80, ascii("devicename1")},
                                  {256, {0, 1, 1}},
                                  {270, {1, 0}},
                                  {400, {0x00, 0xC2, 0x01, 0x00}}, // 115200
                                  {2044, {0xEB, 0x12, 0x00, 0x00}}}}));

    // Primary and secondary servers of their own when DNS is on and they are missing.
    const ParamBlock dns = compiled(par_gen({{"Eth_Conn_Enable_DNS", "1"}}));
    EXPECT_EQ(Bytes(dns.begin() + 1420, dns.begin() + 1424), (Bytes{8, 8, 8, 8}));
    EXPECT_EQ(Bytes(dns.begin() + 1340, dns.begin() + 1344), (Bytes{8, 8, 4, 4}));
}

std::uint32_t u32_at(const ParamBlock& b, std::size_t at) {
    // The top byte is widened first because a byte of 0x80 or more shifted left by 24 as an int
    // would overflow. The lower shifts fit an int.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | std::uint32_t(b[at + 3]) << 24;
}
// Two little-endian bytes; C1 BA gives 0xBAC1 = 47809.
std::uint32_t u16_at(const ParamBlock& b, std::size_t at) {
    return b[at] | b[at + 1] << 8;
}

// Numbers read as the parameter check reads them (an optional sign, decimal digits), so a
// value the check passed is the value compiled.
TEST(ParamBlock, NumbersAreIntegersAsTheCheckReadsThemKeptInTheFieldsWidth) {
    struct Case {
        const char* text;
        std::uint32_t port;
    };
    // A value too wide for the 16-bit field keeps its low bits (65537 becomes 1, -1 becomes
    // 0xFFFF). Text that is not a whole integer falls back to 47808.
    const Case cases[] = {
        {"47809", 47809},
        {"0", 0},
        {"65536", 0}, // the low 16 bits
        {"65537", 1},
        {"-1", 0xFFFF},
        {"+47809", 47809},
        {"+-47809", 47808}, // no integer: the fallback
        {" 47809", 47808},
        {"47809 ", 47808},
        {"", 47808},
        {"4.7e4", 47808},
        {"0x10", 47808},
        {"99999999999999999999", 47808}, // beyond 64 bits
        {"<n>47809</n>", 47808},         // holds an element instead of text
        {"4<!--c-->7", 47},              // a comment inside the text is passed over
    };
    for (const Case& c : cases) {
        // Only BACnet_PORT is given, so every other field takes its fallback.
        const ParamBlock b = compiled(par_gen({{"BACnet_PORT", c.text}}));
        EXPECT_EQ(u16_at(b, 58), c.port) << c.text;
    }

    // Each field keeps its own width: -1 fills all 32 bits at 308; octets keep the low byte (256
    // gives 0, 511 = 0x1FF gives 255); "x" keeps the fallback fourth octet 5 of 192.168.0.5.
    const ParamBlock wide = compiled(par_gen({{"BACnet_DEV_IDE", "-1"},
                                              {"BACnet_IP1", "256"},
                                              {"BACnet_IP2", "-1"},
                                              {"BACnet_IP3", "511"},
                                              {"BACnet_IP4", "x"}}));
    EXPECT_EQ(u32_at(wide, 308), 0xFFFFFFFFU);
    EXPECT_EQ(Bytes(wide.begin() + 40, wide.begin() + 44), (Bytes{0, 255, 255, 5}));
    // 4294967297 is 2^32 + 1, so the 32-bit field keeps 1.
    EXPECT_EQ(u32_at(compiled(par_gen({{"BACnet_DEV_IDE", "4294967297"}})), 308), 1U);
}

TEST(ParamBlock, BaudRateAndParityCodes) {
    // Whole integers outside codes 0 to 5 (6, -1) give 9600, while text that is not an integer
    // takes the 115200 fallback.
    const std::pair<const char*, std::uint32_t> rates[] = {
        {"0", 9600},   {"1", 19200}, {"2", 38400}, {"3", 57600},  {"4", 76800},
        {"5", 115200}, {"6", 9600},  {"-1", 9600}, {"x", 115200}, {"", 115200},
    };
    for (const auto& [text, rate] : rates) {
        const auto b = compiled(par_gen({{"BACnet_Type", "1"}, {"BACnet_Ser_Baudrate", text}}));
        EXPECT_EQ(u32_at(b, 400), rate) << text;
    }
    // ODD and EVEN give the same code; other numbers keep their low bits.
    const std::pair<const char*, int> parities[] = {
        {"0", 0}, {"1", 2}, {"2", 2}, {"3", 3}, {"257", 1}, {"odd", 0},
    };
    // 257 is 0x101, so its low byte 1 is kept. "odd" is not an integer and gives 0.
    for (const auto& [text, code] : parities) {
        const auto b = compiled(par_gen({{"BACnet_Type", "1"}, {"BACnet_Ser_Parity", text}}));
        EXPECT_EQ(b[424], code) << text;
    }
}

TEST(ParamBlock, FlagsAreSetOnlyByExactlyOne) {
    // Any text other than exactly "1", including "+1" and "01", which read as the integer 1
    // elsewhere, leaves a flag off.
    for (const char* text : {"0", "true", " 1", "1 ", "01", "+1", ""}) {
        const ParGenImage image = parsed(par_gen({{"Eth_Conn_DHCP_Cable", text},
                                                  {"BACnet_EN_BBMD", text},
                                                  {"BACnet_EN_GAT", text},
                                                  {"BACnet_GAT1", "10"},
                                                  {"BACnet_Desc_Chars_Limit", text}}));
        EXPECT_EQ(image.block[1256], 0) << text;
        EXPECT_FALSE(bbmd_enabled(image.block)) << text;
        // The gateway address is given, but with the gateway flag off the field keeps all ones.
        EXPECT_EQ(u32_at(image.block, 48), 0xFFFFFFFFU) << text; // no gateway
        EXPECT_FALSE(image.long_descriptions) << text;
    }
}

TEST(ParamBlock, OnlyTypesZeroAndOneFillABACnetGroup) {
    // The record is only parsed, not completed. "7" and "-1" are integers but neither type, "+1"
    // reads as 1, and "x" falls back to type 0.
    for (const char* type : {"7", "-1", "+1", "x"}) {
        const ParGenImage image = parsed(par_gen({{"BACnet_Type", type},
                                                  {"BACnet_IP1", "10"},
                                                  {"BACnet_EN_BBMD", "1"},
                                                  {"BACnet_Ser_ID", "9"}}));
        const std::string_view t = type;
        const bool readAsIp = t == "x"; // no integer: type 0
        const bool readAsMstp = t == "+1";
        // Every type gets an Ethernet-side address of the form 192...10, but only a real BACnet/IP
        // type (here "x") writes the BACnet IP address, port, BBMD flag and name. Types 7 and -1
        // leave the name at 80 empty.
        EXPECT_EQ(image.block[40], readAsIp ? 10 : 192) << type;
        EXPECT_EQ(image.block[43], readAsIp ? 5 : 10) << type;
        EXPECT_EQ(bbmd_enabled(image.block), readAsIp) << type;
        EXPECT_EQ(u16_at(image.block, 58), readAsIp ? 47808U : 0U) << type;
        EXPECT_EQ(image.block[80], readAsIp || readAsMstp ? 'd' : 0) << type;
        EXPECT_EQ(image.block[256], readAsMstp ? 9 : 0) << type;
        EXPECT_EQ(u32_at(image.block, 400), readAsMstp ? 115200U : 0U) << type;
    }
}

TEST(ParamBlock, NamesAreCutToTheirFieldsOneBytePerCharacter) {
    // Each field keeps one byte per character and ends with a NUL, so a 32-byte name keeps 31
    // characters and an 8-byte one keeps 7.
    const ParamBlock b = compiled(par_gen({
        {"Eth_Conn_Device_Name", "abcdefghijklmnopqrstuvwxyz0123456789"},
        {"BACnet_NAME_STA", "\xC3\xA9t\xC3\xA9-building-floor-2"},
        {"WebServer_Username", "administrator"},
        {"WebServer_Password", "p&amp;ssw\xE2\x82\xAC"
                               "rd!"},
    }));
    EXPECT_EQ(Bytes(b.begin() + 1300, b.begin() + 1332),
              ascii(std::string("abcdefghijklmnopqrstuvwxyz01234") + '\0'));
    // UTF-8 é (C3 A9) is stored as the single byte 0xE9. The 16-byte station name keeps 15
    // characters.
    EXPECT_EQ(
        Bytes(b.begin() + 80, b.begin() + 96),
        (Bytes{0xE9, 't', 0xE9, '-', 'b', 'u', 'i', 'l', 'd', 'i', 'n', 'g', '-', 'f', 'l', 0}));
    EXPECT_EQ(Bytes(b.begin() + 1828, b.begin() + 1836), ascii(std::string("adminis") + '\0'));
    // "&amp;" is read as '&', and € (U+20AC) keeps only its low byte 0xAC.
    EXPECT_EQ(Bytes(b.begin() + 1836, b.begin() + 1844),
              (Bytes{'p', '&', 's', 's', 'w', 0xAC, 'r', 0}));
    // An empty element is an empty name, not the fallback.
    EXPECT_EQ(compiled(par_gen({{"BACnet_NAME_STA", ""}}))[80], 0);
}

TEST(ParamBlock, ParGenThatCannotBeUsedStopsTheCompileNamingTheFile) {
    TempDir dir;
    // The BACnet_Type element is never closed, so parsing fails as Malformed, and the message
    // names the file.
    const fs::path notXml = dir.write("a/ParGen.xml", "<Par_Gen><BACnet_Type>1</Par_Gen>");
    const auto malformed = read_ParGen_image(notXml);
    ASSERT_FALSE(malformed.ok());
    EXPECT_EQ(malformed.result().kind(), Result::Kind::Malformed);
    EXPECT_NE(malformed.result().message().find("ParGen.xml"), std::string::npos)
        << malformed.result().message();

    const fs::path empty = dir.write("b/ParGen.xml", "");
    EXPECT_FALSE(read_ParGen_image(empty).ok());

    // A folder at the file's path is reported as Unreadable rather than as missing.
    fs::create_directories(dir.path() / "c" / "ParGen.xml");
    const auto folder = read_ParGen_image(dir.path() / "c" / "ParGen.xml");
    ASSERT_FALSE(folder.ok());
    EXPECT_EQ(folder.result().kind(), Result::Kind::Unreadable);

    // The root's name is not checked: the children of the first element count.
    const auto renamed = parse_ParGen_image("<Other><BACnet_PORT>1</BACnet_PORT></Other>");
    ASSERT_TRUE(renamed.ok());
    EXPECT_EQ(u16_at(renamed->block, 58), 1U);
}

TEST(ParamBlock, ChecksumCoversEveryByteBeforeIt) {
    ParamBlock block = compiled(ParGen_xml(ParGen{}));
    const std::uint32_t before = u32_at(block, 2044);
    // Offsets 0 and 2043 are the first and last bytes before the checksum at 2044. Raising any
    // byte by 3 raises the sum by exactly 3, so the checksum is a plain sum of those bytes.
    for (const std::size_t at : {std::size_t{0}, std::size_t{1027}, std::size_t{2043}}) {
        ParamBlock raised = block;
        raised[at] = static_cast<std::uint8_t>(raised[at] + 3); // these bytes hold at most 0xC0
        complete_param_block(raised, {});
        EXPECT_EQ(u32_at(raised, 2044), before + 3) << at;
    }
    // The checksum is not summed into itself: completing twice gives the same record.
    ParamBlock twice = block;
    // The checksum is recomputed from bytes 0 to 2043 only, so completing an already completed
    // record leaves it unchanged.
    complete_param_block(twice, {});
    EXPECT_EQ(twice, block);
}

TEST(ParamBlock, Bank1IsWrittenWhole) {
    TempDir dir;
    const ParamBlock block = compiled(ParGen_xml(ParGen{}));
    const fs::path bin = dir.path() / "project" / "bin";
    // The written file must hold exactly Param_Block_Size bytes, identical to the record.
    ASSERT_TRUE(write_bank1(bin, block).ok()); // the bin folder is made when missing
    const auto bytes = read_file(bin / "bank1.bin");
    ASSERT_TRUE(bytes.ok());
    ASSERT_EQ(bytes->size(), Param_Block_Size);
    EXPECT_EQ(Bytes(bytes->begin(), bytes->end()), Bytes(block.begin(), block.end()));

    // A later compile replaces the file.
    ParamBlock other = block;
    // Byte 100 is zero in the default record, so setting it to 1 shows whether the second write
    // took effect.
    other[100] = 1;
    ASSERT_TRUE(write_bank1(bin, other).ok());
    EXPECT_EQ(static_cast<std::uint8_t>(read_file(bin / "bank1.bin")->at(100)), 1);

    // A file where the folder should be: reported, with the path.
    dir.write("blocked/bin", "x");
    // A plain file named bin blocks creating the folder; this gives WriteFailed with a message
    // naming the path.
    const Result blocked = write_bank1(dir.path() / "blocked" / "bin", block);
    EXPECT_EQ(blocked.kind(), Result::Kind::WriteFailed);
    EXPECT_NE(blocked.message().find("bin"), std::string::npos) << blocked.message();
}

} // namespace
} // namespace kestrion
