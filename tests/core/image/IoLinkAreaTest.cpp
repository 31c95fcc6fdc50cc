/*
 * Tests how the IO-Link channel file becomes the IO-Link area of bank 2. parse_iolink_area reads
 * the XML, through a device opener and with a decimal separator, into ports and notices; laid_out
 * appends that area behind an empty object area, so each test checks 56-byte channel records, then
 * the 36-byte parameter, 24-byte process data and 12-byte event records they point at. A second
 * fixture reads device copies from a project's IODD folder through the compile's opener to check
 * which copies give timing, lists, or only a notice.
 */
#include "image/IoLinkArea.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <string>
#include <vector>

namespace kestrion {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t A = 0x90800; // the area's address without a distribution area

// A device whose copy is always found, with the timing of a COM2 device.
IoddOpener found_device(const char* bitRate = "COM2", const char* cycle = "2300") {
    // The opener ignores the file name and never sets the Result, so every port that names a file
    // gets this timing.
    return [=](const std::string&, Result&) {
        auto d = std::make_unique<TIODD>();
        d->PhysicalLayer.fBitRate = bitRate;
        d->PhysicalLayer.fMinCycleTime = cycle;
        return d;
    };
}

// One Channel element: the IODD_File attributes and what follows it.
std::string channel(const std::string& fileAttributes, const std::string& lists = "") {
    return "<Channel><IODD_File " + fileAttributes + "/>" + lists + "</Channel>";
}

// An IO-Link mode channel naming dev.xml; more adds attributes to its IODD_File element.
std::string io_link(const std::string& lists = "", const std::string& more = "") {
    return channel(R"(FileName="dev.xml" Pin4Mode="IO-Link" )" + more, lists);
}

// Wraps the channels in the root and channel list elements the parser expects.
std::string file_xml(const std::vector<std::string>& channels) {
    std::string xml = "<IO-Link><IO-Link_Channels>";
    for (const std::string& c : channels)
        xml += c;
    return xml + "</IO-Link_Channels></IO-Link>";
}

// A failed parse is recorded as a test failure and yields an empty area, so the test's byte checks
// fail instead of dereferencing.
IoLinkArea area_of(const std::vector<std::string>& channels,
                   const IoddOpener& open = found_device(), char separator = '.') {
    auto area = parse_iolink_area(file_xml(channels), open, separator);
    EXPECT_TRUE(area.ok()) << area.result().message();
    return area.ok() ? *area : IoLinkArea{};
}

// The area laid out after an object area without distribution area.
Bytes laid_out(const IoLinkArea& area, std::uint32_t* channels = nullptr) {
    // No distribution area, so the IO-Link area starts at A; only the bytes after the object area
    // are returned, making offset 0 the first channel record.
    BankTwoImage bank2 = assemble_bank2(ObjectArea{}, std::nullopt);
    append_iolink_area(bank2, area);
    // channels, when given, receives the channel count from bank 2's summary.
    if (channels) *channels = bank2.summary.channel_count;
    return Bytes(bank2.bytes.begin() + Object_Area_Size, bank2.bytes.end());
}

Bytes slice(const Bytes& b, std::size_t at, std::size_t n) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at),
                 b.begin() + static_cast<std::ptrdiff_t>(at + n));
}

// Little-endian read; the top byte is widened to 32 bits before the 24-bit shift, as shifting the
// int-promoted byte would overflow int for values of 0x80 and above.
std::uint32_t u32_at(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

void put(Bytes& into, std::size_t at, const Bytes& bytes) {
    std::copy(bytes.begin(), bytes.end(), into.begin() + static_cast<std::ptrdiff_t>(at));
}

// Reinterprets the four bytes as a float, the form in which gradients are stored.
float f32_at(const Bytes& b, std::size_t at) {
    return std::bit_cast<float>(u32_at(b, at));
}

TEST(IoLinkArea, PortsTwoAndFiveOnlyFollowEachOtherAndKeepTheirOrder) {
    // Port 1 is disabled, port 3 has no device element, port 4's mode is not spelled exactly;
    // none of them shifts the numbering of the ports after it.
    const IoLinkArea area = area_of({
        channel(R"(FileName="" Pin4Mode="Disable")"),
        io_link(R"(<Events><Event Enable="True" Code="16" TimeOut="7"/></Events>)"),
        "<Channel/>",
        channel(R"(FileName="dev.xml" Pin4Mode="io-link")"),
        io_link(R"(<Events><Event Enable="True" Code="17" TimeOut="9"/></Events>)"),
    });
    std::uint32_t count = 0;
    const Bytes b = laid_out(area, &count);
    // Only ports 2 and 5 get records, each carrying its own port number at offset 32.
    EXPECT_EQ(count, 2U);
    ASSERT_EQ(b.size(), 2 * 56 + 2 * 12U);
    EXPECT_EQ(u32_at(b, 32), 2U);
    EXPECT_EQ(u32_at(b, 56 + 32), 5U);
    // Port 2's event comes first, then port 5's.
    EXPECT_EQ(u32_at(b, 52), A + 112);
    EXPECT_EQ(u32_at(b, 56 + 52), A + 124);
    // Each event record is its time-out as 32 bits, then its code: 7 and 16 for port 2, 9 and 17
    // for port 5.
    EXPECT_EQ(slice(b, 112, 12), (Bytes{7, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(slice(b, 124, 12), (Bytes{9, 0, 0, 0, 17, 0, 0, 0, 0, 0, 0, 0}));
}

// The second port is a digital input: its variable, its time-out 500 and the opener's COM2 timing
// all leave no trace in its record.
TEST(IoLinkArea, DigitalPortHasItsPinsAndEveryAddressAtTheRunningAddress) {
    const IoLinkArea area = area_of({
        io_link(R"(<Variables><Variable Enable="True" Index="1"/></Variables>)"),
        channel(
            R"(FileName="dev.xml" Pin4Mode="DIn" Pin4Pos="12" Pin4Bit="3" Pin4Inv="Y" )"
            R"~(ReadPin2="Y" Pin2Pos="300" Pin2Bit="5" Pin2Inv="N" Pin2InType="NPN (Pull UP)" )~"
            R"(TimeOut="500")",
            R"(<Variables><Variable Enable="True" Index="2"/></Variables>)"),
    });
    const Bytes b = laid_out(area);
    ASSERT_EQ(b.size(), 2 * 56 + 36U);
    // After two channel records and port 1's parameter. A digital port has no lists, no
    // device timing and no time-out, whatever the file holds for it; its addresses all point
    // at the running address.
    const std::uint32_t running = A + 112 + 36;
    Bytes expected(56, 0);
    put(expected, 4, {2});                 // pin 2 input type NPN
    put(expected, 32, {2, 0, 0, 0, 1, 1}); // port 2, read pin 2, mode DIn
    // Pin 2 position 300 (0x012C) and pin 4 position 12, then pin 2 bit 5 and pin 4 bit 3, each as
    // 16 bits.
    put(expected, 38, {0x2C, 0x01, 0x0C, 0x00, 0x05, 0x00, 0x03, 0x00}); // positions, bits
    put(expected, 46, {0, 1});                                           // pin 2 and 4 inverted
    Bytes record = slice(b, 56, 56);
    // Checks the four addresses (parameters, process data in and out, events), then zeroes them so
    // the rest of the record can be compared whole.
    for (const std::size_t at : {20U, 24U, 28U, 52U}) {
        EXPECT_EQ(u32_at(record, at), running) << at;
        std::memset(record.data() + at, 0, 4);
    }
    EXPECT_EQ(record, expected);
}

// A variable with Enable="False" and one with no Enable attribute are both skipped.
TEST(IoLinkArea, ParameterRecordTakesEachAttributeAtItsPlace) {
    const IoLinkArea area = area_of({io_link(
        R"(<Variables>)"
        R"(<Variable Enable="False" Index="9"/><Variable Index="9"/>)"
        R"(<Variable Enable="True" Index="258" SubIndex="3" Value="4294967295" Position="513" )"
        R"(Bit="6" Time="abc" On_CMD="True" On_Change="True" On_Timer="False" Length="16" )"
        R"(Access=" read write " ReadTime="70000" ReadPos="600" ReadBit="7" )"
        R"(Total_bit_length="48" SubindexAccessSupported="1" Bit_offset="-1"/>)"
        R"(<Variable Enable="True" Index="+5" Value=" 1" Access="Read Only" Position=" 600 " )"
        R"(ReadTime="+-1" ReadPos="x"/>)"
        R"(</Variables>)")});
    const Bytes b = laid_out(area);
    ASSERT_EQ(b.size(), 56 + 2 * 36U);
    EXPECT_EQ(b[1], 2); // the two enabled variables only
    // Index 258 = 0x0102, position 513 = 0x0201 and read position 600 = 0x0258; 4294967295 fills
    // all four value bytes, and 70000 = 0x11170 keeps only 0x1170.
    EXPECT_EQ(slice(b, 56, 36),
              (Bytes{0x02, 0x01, 3,    0b1011,       // index, subindex, options
                     0xFF, 0xFF, 0xFF, 0xFF,         // the value's low 32 bits
                     0x58, 0x02, 7,    6,            // read position, read bit, bit
                     0x01, 0x02, 16,   0,            // position, length
                     0xE8, 0x03, 0,    0,            // time "abc": 1000
                     0,    0,    0,    0,            // counter
                     48,   0,    0,    0,      1, 0, // total bits, subindex access, spare
                     0x70, 0x11,                     // read time 70000, low 16 bits
                     0xFF, 0xFF, 0xFF, 0xFF}));      // bit offset -1
    // Numbers read as the check reads them: "+5" is 5, " 1" no integer; a parameter's places
    // and read time are trimmed first. Every absent attribute, the time too, leaves 0.
    Bytes second(36, 0);
    // ReadTime "+-1" and ReadPos "x" are not read and leave 0 too.
    second[0] = 5;
    second[12] = 0x58; // position " 600 "
    second[13] = 0x02;
    EXPECT_EQ(slice(b, 92, 36), second);
}

TEST(IoLinkArea, ProcessDataAndEventRecordsWithTheirFallbacks) {
    const IoLinkArea area = area_of({io_link(
        R"(<ProcessData><ProcessDataIn>)"
        R"(<PD_Record Gradient="0,5" UnitCode="1001" BitOffset="8" Offset="-40" BitLength="x" )"
        R"(Position="20" Bit="1"/><PD_Record/></ProcessDataIn>)"
        R"(<ProcessDataOut><PD_Record Gradient="2" BitLength="16"/></ProcessDataOut></ProcessData>)"
        R"(<Events><Event Enable="True" TimeOut="100000" Code="36000" Position="30" Bit="2"/>)"
        R"(<Event Enable="true" Code="1"/></Events>)")});
    const Bytes b = laid_out(area);
    ASSERT_EQ(b.size(), 56 + 3 * 24 + 12U);
    EXPECT_EQ(slice(b, 0, 4), (Bytes{2, 0, 2, 1})); // COM2, no parameters, 2 in, 1 out
    EXPECT_EQ(u32_at(b, 48), 1U);                   // "true" is not "True"
    // With no parameters the parameter address equals the process data in address, A + 56; out
    // follows two 24-byte in records at A + 104, and events follow the one out record at A + 128.
    EXPECT_EQ(u32_at(b, 20), A + 56);
    EXPECT_EQ(u32_at(b, 24), A + 56);
    EXPECT_EQ(u32_at(b, 28), A + 104);
    EXPECT_EQ(u32_at(b, 52), A + 128);
    // UnitCode 1001 = 0x03E9, offset −40 in two's complement 0xFFFFFFD8, and position 20 and bit 1
    // at offsets 20 and 22.
    EXPECT_EQ(slice(b, 56, 24), (Bytes{0,    0,    0,    0x3F, // 0.5
                                       0xE9, 0x03, 0,    0,    // unit 1001, options
                                       8,    0,    0,    0,    // bit offset
                                       0xD8, 0xFF, 0xFF, 0xFF, // offset -40
                                       1,    0,    0,    0,    // bit length "x": 1
                                       20,   0,    1,    0}));
    // Unlike the unreadable "x" above, which gives a bit length of 1, an absent one gives 0.
    EXPECT_EQ(slice(b, 80, 24), Bytes(24, 0)); // no gradient, no bit length: 0 both
    EXPECT_FLOAT_EQ(f32_at(b, 104), 2.0F);
    EXPECT_EQ(u32_at(b, 104 + 16), 16U);
    // Time-out 100000 = 0x0186A0, code 36000 = 0x8CA0, then position 30 and bit 2.
    EXPECT_EQ(slice(b, 128, 12), (Bytes{0xA0, 0x86, 1, 0, 0xA0, 0x8C, 30, 0, 2, 0, 0, 0}));
}

TEST(IoLinkArea, GradientReadsAsTheCheckReadsItWithEitherSeparator) {
    const struct {
        const char* text;
        float point, comma; // with "." and with "," as the system's separator
    } cases[] = {
        {"0,5", 0.5F, 0.5F},     {"0.5", 0.5F, 0.5F},  {"-12.25", -12.25F, -12.25F},
        {"1.000,5", 1.0F, 1.0F}, {" 0.5", 1.0F, 1.0F}, {"1e40", 1.0F, 1.0F},
        {"", 1.0F, 1.0F},        {"abc", 1.0F, 1.0F},
    };
    // Each text is read with '.' and with ',' as the system separator and gives the same float
    // both ways: either separator is accepted in the text, while "1.000,5", " 0.5", the
    // out-of-range "1e40", empty and "abc" all fall back to 1.
    for (const auto& c : cases) {
        const std::string lists =
            std::string(R"(<ProcessData><ProcessDataIn><PD_Record Gradient=")") + c.text +
            R"("/></ProcessDataIn></ProcessData>)";
        for (const auto& [separator, expected] :
             {std::pair{'.', c.point}, std::pair{',', c.comma}}) {
            const Bytes b = laid_out(area_of({io_link(lists)}, found_device(), separator));
            ASSERT_EQ(b.size(), 56 + 24U);
            EXPECT_EQ(f32_at(b, 56), expected) << '"' << c.text << "\" with " << separator;
        }
    }
}

// Ten channels give eight ports; the one ChannelsIgnored notice carries in its port field the 10 −
// 8 = 2 channels left out.
TEST(IoLinkArea, ChannelsAfterTheEighthAreIgnoredAndTold) {
    std::vector<std::string> channels(10, channel(R"(FileName="" Pin4Mode="DOut")"));
    const IoLinkArea area = area_of(channels);
    ASSERT_EQ(area.ports.size(), 8U);
    EXPECT_EQ(area.ports.back().port, 8);
    ASSERT_EQ(area.notices.size(), 1U);
    EXPECT_EQ(area.notices[0].kind, IoLinkNotice::Kind::ChannelsIgnored);
    EXPECT_EQ(area.notices[0].port, 2);
}

// Parameter and process data counts live in one byte each, so 256 or more of any stops the parse
// with an error placed at the channel.
TEST(IoLinkArea, ListsTheRecordCannotCountStopTheCompile) {
    const auto many = [](int n, const char* element, const char* attributes) {
        std::string xml;
        for (int i = 0; i < n; ++i)
            xml += std::string("<") + element + " " + attributes + "/>";
        return xml;
    };
    // The first channel is digital, so the lists belong to channel #2, which the error must name.
    const auto parse = [](const std::string& lists) {
        return parse_iolink_area(file_xml({channel(R"(Pin4Mode="DIn")"), io_link(lists)}),
                                 found_device(), '.');
    };
    const struct {
        std::string lists;
        const char* what;
    } tooMany[] = {
        {"<Variables>" + many(256, "Variable", R"(Enable="True")") + "</Variables>",
         "256 enabled parameters"},
        {"<ProcessData><ProcessDataIn>" + many(256, "PD_Record", "") +
             "</ProcessDataIn></ProcessData>",
         "256 process data in"},
        {"<ProcessData><ProcessDataOut>" + many(300, "PD_Record", "") +
             "</ProcessDataOut></ProcessData>",
         "300 process data out"},
    };
    for (const auto& c : tooMany) {
        const auto area = parse(c.lists);
        ASSERT_FALSE(area.ok()) << c.what;
        EXPECT_EQ(area.result().where().element, "Channel #2");
        EXPECT_NE(area.result().reason().find(c.what), std::string::npos) << area.result().reason();
    }
    // 255 still fit their byte; disabled variables do not count; events have four bytes.
    const auto fits = parse("<Variables>" + many(255, "Variable", R"(Enable="True")") +
                            many(10, "Variable", R"(Enable="False")") + "</Variables><Events>" +
                            many(300, "Event", R"(Enable="True")") + "</Events>");
    ASSERT_TRUE(fits.ok()) << fits.result().message();
    const Bytes b = laid_out(*fits);
    EXPECT_EQ(b[56 + 1], 255);
    EXPECT_EQ(u32_at(b, 56 + 48), 300U);
    // Two records, 255 parameters and 300 events: the ten disabled variables add no bytes, and the
    // event count of 300 fits its four-byte field at offset 48.
    EXPECT_EQ(b.size(), 2 * 56 + 255 * 36 + 300 * 12U);
}

// A missing file is no error and yields no ports and no bytes, while a file that is not
// well-formed XML fails as Malformed with the file's name in the message.
TEST(IoLinkArea, MissingFileConfiguresNoPortAndBrokenFileIsNamed) {
    TempDir dir;
    auto missing = read_iolink_area(dir.path() / "IOLink_SetAccess.xml", found_device(), '.');
    ASSERT_TRUE(missing.ok());
    EXPECT_TRUE(missing->ports.empty());
    EXPECT_EQ(laid_out(*missing).size(), 0U);

    const fs::path broken = dir.write("IOLink_SetAccess.xml", "<IO-Link><IO-Link_Channels>");
    auto r = read_iolink_area(broken, found_device(), '.');
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.result().kind(), Result::Kind::Malformed);
    EXPECT_NE(r.result().message().find("IOLink_SetAccess.xml"), std::string::npos);
}

// A project with the device copies of the IODD folder, read through the compile's opener.
class IoLinkAreaCopies : public ::testing::Test {
protected:
    // Builds a minimal device description around the given physical layer element; the xsi
    // namespace is declared for the typed record items one test adds.
    static std::string device(const char* physicalLayer) {
        return std::string(R"(<IODevice xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
                           R"(<ProfileHeader><ProfileRevision>1.1</ProfileRevision>)"
                           R"(</ProfileHeader><ProfileBody><DeviceIdentity vendorName="V"/>)"
                           R"(</ProfileBody><CommNetworkProfile><TransportLayers>)") +
               physicalLayer + "</TransportLayers></CommNetworkProfile></IODevice>";
    }

    // Parses one IO-Link channel with one variable and one process data in record through the
    // opener on the project folder, keeps the parse's notices in the fixture and returns the port,
    // or a default port when parsing fails or gives other than one port.
    IoLinkPort compiled_port(const std::string& fileName) {
        const std::string lists =
            R"(<Variables><Variable Enable="True" Index="1"/></Variables>)"
            R"(<ProcessData><ProcessDataIn><PD_Record/></ProcessDataIn></ProcessData>)";
        auto area = parse_iolink_area(
            file_xml({channel(R"(FileName=")" + fileName + R"(" Pin4Mode="IO-Link" TimeOut="9")",
                              lists)}),
            project_iodd_timing_opener(project.path()), '.');
        EXPECT_TRUE(area.ok());
        if (!area.ok() || area->ports.size() != 1) return {};
        notices = area->notices;
        return area->ports[0];
    }

    TempDir project;
    TempDir elsewhere;
    std::vector<IoLinkNotice> notices;
};

TEST_F(IoLinkAreaCopies, UsableCopyGivesTimingAndLists) {
    // Only the header and the physical layer are read: a device function that a full read
    // refuses (a record of more items than a subindex can address) does not change the
    // device's timing.
    std::string items;
    for (int i = 1; i <= 256; ++i)
        items += "<RecordItem subindex=\"" + std::to_string(i) +
                 "\" bitOffset=\"0\">"
                 "<SimpleDatatype xsi:type=\"BooleanT\"/></RecordItem>";
    std::string big = device(R"(<PhysicalLayer bitrate="COM3" minCycleTime="800"/>)");
    // Inserts the device function just before the end of the profile body, so big.xml differs from
    // dev.xml only by it.
    big.replace(big.find("</ProfileBody>"), 0,
                R"(<DeviceFunction><VariableCollection><Variable id="V" index="64">)"
                R"(<Datatype xsi:type="RecordT" bitLength="256">)" +
                    items + "</Datatype></Variable></VariableCollection></DeviceFunction>");
    project.write("IODD/dev.xml", device(R"(<PhysicalLayer bitrate="COM3" minCycleTime="800"/>)"));
    project.write("IODD/big.xml", big);
    for (const char* name : {"dev.xml", "big.xml"}) {
        const IoLinkPort p = compiled_port(name);
        // COM3 as 3, one parameter and one process data in; 800 = 0x0320 at offset 16.
        EXPECT_EQ(slice(Bytes(p.record.begin(), p.record.end()), 0, 3), (Bytes{3, 1, 1})) << name;
        EXPECT_EQ(p.record[16], 0x20) << name; // 800
        EXPECT_EQ(p.record[17], 0x03) << name;
        EXPECT_TRUE(notices.empty()) << name;
    }
}

#ifndef _WIN32
// Only a file directly in the project's IODD folder is read: a missing name, a link, a path
// through .., an absolute path, a subfolder and ".." itself are each passed over.
TEST_F(IoLinkAreaCopies, CopyNotInTheProjectFolderIsNeverReadAndTheUserIsTold_PosixOnly) {
    const std::string outside =
        elsewhere.write("dev.xml", device(R"(<PhysicalLayer bitrate="COM3"/>)")).string();
    project.write("IODD/placeholder", "");
    fs::create_symlink(outside, project.path() / "IODD" / "link.xml");
    fs::create_directories(project.path() / "IODD" / "sub");
    project.write("IODD/sub/dev.xml", device(R"(<PhysicalLayer bitrate="COM3"/>)"));
    // The relative path from IODD to the outside file, starting with "../" so it leaves the
    // project.
    const std::string parent = "../" + fs::relative(outside, project.path() / "IODD").string();
    for (const std::string& name : {std::string("missing.xml"), std::string("link.xml"), parent,
                                    outside, std::string("sub/dev.xml"), std::string("..")}) {
        const IoLinkPort p = compiled_port(name);
        // Configured, with its time-out, but nothing from a device file.
        EXPECT_EQ(p.port, 1) << name;
        // The time-out 9 stays at offset 14, while bit rate and list counts, bytes 0 to 3, are
        // zero and no list bytes are written, though the channel names a variable and process
        // data.
        EXPECT_EQ(p.record[14], 9) << name;
        EXPECT_EQ(slice(Bytes(p.record.begin(), p.record.end()), 0, 4), Bytes(4, 0)) << name;
        EXPECT_EQ(p.list_bytes(), 0U) << name;
        ASSERT_EQ(notices.size(), 1U) << name;
        EXPECT_EQ(notices[0].kind, IoLinkNotice::Kind::DeviceNotRead) << name;
        // The notice names the file exactly as the channel gave it.
        EXPECT_EQ(notices[0].file, name);
    }
}
#endif

// A language file, a device without a physical layer and cut-off XML give no timing, so bit rate
// and cycle time stay 0, yet the lists remain, one 36-byte parameter here, and each gives a
// DeviceNotUsable notice.
TEST_F(IoLinkAreaCopies, CopyThatIsNoUsableDeviceKeepsTheListsWithoutTiming) {
    project.write("IODD/lang.xml", "<ExternalTextDocument/>");
    project.write("IODD/nolayer.xml", device(""));
    project.write("IODD/broken.xml", "<IODevice>");
    for (const char* name : {"lang.xml", "nolayer.xml", "broken.xml"}) {
        const IoLinkPort p = compiled_port(name);
        EXPECT_EQ(slice(Bytes(p.record.begin(), p.record.end()), 0, 3), (Bytes{0, 1, 1})) << name;
        EXPECT_EQ(u32_at(Bytes(p.record.begin(), p.record.end()), 16), 0U) << name;
        EXPECT_EQ(p.parameters.size(), 36U) << name;
        ASSERT_EQ(notices.size(), 1U) << name;
        EXPECT_EQ(notices[0].kind, IoLinkNotice::Kind::DeviceNotUsable) << name;
    }
}

} // namespace
} // namespace kestrion
