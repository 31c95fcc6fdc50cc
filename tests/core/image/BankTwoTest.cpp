/*
 * Exercises the compile of bank 2. parse_object_area turns the BACnet object XML into an
 * ObjectArea of 16-byte records, a packed description area and per-type counts.
 * parse_distribution_area turns BDT rows into 12-byte entries. compile_bank2_bacnet reads both
 * project files under the ParGen switches and lays them out; extend_bank2 then appends the IO-Link
 * area and write_bank2 saves the bank. The helpers build the XML from Obj rows and read record
 * fields back little-endian, so each test checks exact byte layouts and the errors that bad rows
 * give.
 */
#include "image/BankTwo.h"
#include "bacnet/ObjectTable.h"
#include "platform/FileRead.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kestrion {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One row of the object file; attributes not given are written as the defaults show.
struct Obj {
    // Only the type is required; the defaults give a row that every number check accepts: unit,
    // position and bit 0, length 1, no swap and an empty description.
    Obj(std::string type_, std::string unit_ = "0", std::string position_ = "0",
        std::string bit_ = "0", std::string length_ = "1", std::string swap_ = "N",
        std::string mnemonic_ = "")
        : type(std::move(type_)), unit(std::move(unit_)), position(std::move(position_)),
          bit(std::move(bit_)), length(std::move(length_)), swap(std::move(swap_)),
          mnemonic(std::move(mnemonic_)) {}
    std::string type, unit, position, bit, length, swap, mnemonic;
};

// Every attribute is written even when empty, so an empty string tests an empty value rather than
// a missing attribute; SwapWord is always N.
std::string row_xml(const Obj& o) {
    return "<row Data_Type=\"" + o.type + "\" Eng_Unit=\"" + o.unit + "\" Position=\"" +
           o.position + "\" Bit=\"" + o.bit + "\" Length=\"" + o.length + "\" Swap=\"" + o.swap +
           "\" SwapWord=\"N\" Mnemonic=\"" + o.mnemonic + "\"/>";
}

// Read rows go in BACnet_in_Read and write rows in BACnet_in_Write; both sections are always
// present, even when empty.
std::string objects_xml(const std::vector<Obj>& read, const std::vector<Obj>& write = {}) {
    std::string xml = "<BACnet_to_Modbus><BACnet_in_Read>";
    for (const Obj& o : read)
        xml += row_xml(o);
    xml += "</BACnet_in_Read><BACnet_in_Write>";
    for (const Obj& o : write)
        xml += row_xml(o);
    return xml + "</BACnet_in_Write></BACnet_to_Modbus>";
}

// Copies the n bytes starting at offset at; the whole range must lie inside bytes.
Bytes slice(const std::vector<std::uint8_t>& bytes, std::size_t at, std::size_t n) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                 bytes.begin() + static_cast<std::ptrdiff_t>(at + n));
}

// Record i sits i * Object_Record_Size bytes from the start of the area, ahead of the description
// area.
Bytes record(const ObjectArea& area, std::size_t i) {
    return slice(area.bytes, i * Object_Record_Size, Object_Record_Size);
}

// The object number is the little-endian 16-bit field in bytes 12 and 13 of a record, e.g. 0x09,
// 0x00 reads as 9.
std::uint16_t object_number(const ObjectArea& area, std::size_t i) {
    const Bytes r = record(area, i);
    return static_cast<std::uint16_t>(r[12] | (r[13] << 8));
}

// Counts are kept per index of Counted_Object_Types, so the name must match an entry as spelled
// there, e.g. ANALOG INPUT; an unknown name fails the test and yields 0.
std::size_t count_of(const ObjectArea& area, std::string_view type) {
    for (std::size_t i = 0; i < Counted_Object_Types.size(); ++i)
        if (Counted_Object_Types[i] == type) return area.counts[i];
    ADD_FAILURE() << "no count for " << type;
    return 0;
}

// Checks the half-open range [from, to).
bool all_zero(const std::vector<std::uint8_t>& bytes, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i)
        if (bytes[i] != 0) return false;
    return true;
}

// A failed parse is reported and an empty ObjectArea returned, so the test goes on and its later
// checks fail instead of dereferencing a failed result.
ObjectArea compiled(const std::string& xml, bool longDescriptions = false) {
    auto area = parse_object_area(xml, longDescriptions);
    EXPECT_TRUE(area.ok()) << area.result().message();
    return area.ok() ? *area : ObjectArea{};
}

// Position 10, Eng_Unit 62, length 4, Swap Y and an empty Bit, which falls back to 0; its
// description Temp fits either description length.
const Obj kTemp{"Analog Input", "62", "10", "", "4", "Y", "Temp"};

// Records fill the bytes before the descriptions: 2047 * 16 = 32752 and 1023 * 16 = 16368.
TEST(BankTwoObjects, LayoutDependsOnTheDescriptionLength) {
    EXPECT_EQ(object_layout(false).records, 2047U);
    EXPECT_EQ(object_layout(false).description_chars, 16U);
    EXPECT_EQ(object_layout(false).description_offset(), 32752U);
    EXPECT_EQ(object_layout(true).records, 1023U);
    EXPECT_EQ(object_layout(true).description_chars, 32U);
    EXPECT_EQ(object_layout(true).description_offset(), 16368U);
}

TEST(BankTwoObjects, NoObjectsGiveAZeroArea) {
    // An object file with empty sections and one with no sections at all compile alike.
    for (const std::string& xml : {objects_xml({}), std::string("<BACnet_to_Modbus/>")}) {
        const ObjectArea area = compiled(xml);
        // The area keeps its full size even with no records.
        EXPECT_EQ(area.bytes.size(), Object_Area_Size);
        EXPECT_TRUE(all_zero(area.bytes, 0, Object_Area_Size));
        EXPECT_EQ(area.records, 0U);
        for (const auto c : area.counts)
            EXPECT_EQ(c, 0U);
    }
}

// One read object, byte for byte, with both description lengths.
TEST(BankTwoObjects, RecordAndDescriptionBytes) {
    const ObjectArea shortDesc = compiled(objects_xml({kTemp}));
    // Bytes 0-3 position 10, 4-5 unit 62, 6 length 4, 7 flags 0x02 for Swap Y, 8-11 description
    // address 0x87FF1 (0x80000 + 32752 + 1), 12-13 object number 1, 14-15 bit 0.
    EXPECT_EQ(record(shortDesc, 0), (Bytes{0x0A, 0x00, 0x00, 0x00, 0x3E, 0x00, 0x04, 0x02, 0xF1,
                                           0x7F, 0x08, 0x00, 0x01, 0x00, 0x00, 0x00}));
    // The description area starts with a zero byte, which empty descriptions point at; Temp
    // follows it with its terminator.
    EXPECT_EQ(slice(shortDesc.bytes, 32752, 6), (Bytes{0x00, 0x54, 0x65, 0x6D, 0x70, 0x00}));
    // Unused record slots stay zero.
    EXPECT_TRUE(all_zero(shortDesc.bytes, 16, 32752));
    EXPECT_TRUE(all_zero(shortDesc.bytes, 32758, Object_Area_Size));
    EXPECT_EQ(count_of(shortDesc, "ANALOG INPUT"), 1U);

    const ObjectArea longDesc = compiled(objects_xml({kTemp}), true);
    EXPECT_EQ(slice(longDesc.bytes, 8, 4), (Bytes{0xF1, 0x3F, 0x08, 0x00})); // 0x83FF0 + 1
    EXPECT_EQ(slice(longDesc.bytes, 16368, 6), (Bytes{0x00, 0x54, 0x65, 0x6D, 0x70, 0x00}));
    EXPECT_TRUE(all_zero(longDesc.bytes, 16374, Object_Area_Size));
}

TEST(BankTwoObjects, RecordsFollowTheCompileOrderOfTypes) {
    // Data_Type matches without regard to case, and a row of unknown type makes no record but
    // still takes its number, here 4.
    const ObjectArea area = compiled(objects_xml({{"Binary Value"},
                                                  {"Binary Value"},
                                                  {"Analog Input"},
                                                  {"NOT A TYPE"},
                                                  {"binary out"},
                                                  {"Analog Value"},
                                                  {"multi state value"}},
                                                 {{"Analog Out"}, {"ANALOG INPUT"}}));
    // Analog Input: read row 3, then write row 2 (7 read rows + 2); Analog Out: write row 1;
    // Binary Out: read row 5; Multi State Value: read row 7; Analog Value: read row 6;
    // Binary Value: read rows 1 and 2.
    const std::vector<std::uint16_t> numbers{3, 9, 8, 5, 7, 6, 1, 2};
    // Bit 0 of byte 7 marks objects from BACnet_in_Write.
    const std::vector<std::uint8_t> flags{0, 1, 1, 0, 0, 0, 0, 0};
    ASSERT_EQ(area.records, numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(object_number(area, i), numbers[i]) << "record " << i;
        EXPECT_EQ(record(area, i)[7], flags[i]) << "record " << i;
    }
    // Eight records end at byte 128; every description is empty, so nothing else is written before
    // the description area.
    EXPECT_TRUE(all_zero(area.bytes, numbers.size() * 16, 32752));
    // Counts include write objects, and types without objects count 0.
    EXPECT_EQ(count_of(area, "ANALOG INPUT"), 2U);
    EXPECT_EQ(count_of(area, "ANALOG OUT"), 1U);
    EXPECT_EQ(count_of(area, "BINARY OUT"), 1U);
    EXPECT_EQ(count_of(area, "BINARY VALUE"), 2U);
    EXPECT_EQ(count_of(area, "ANALOG VALUE"), 1U);
    EXPECT_EQ(count_of(area, "MULTI STATE VALUE"), 1U);
    EXPECT_EQ(count_of(area, "BINARY INPUT"), 0U);
}

// Only `row` elements are objects: other elements neither compile nor shift the numbers.
TEST(BankTwoObjects, OnlyRowElementsCount) {
    // The capitalised Row is not a row element, so the read section holds just one object,
    // numbered 1.
    const std::string xml = "<BACnet_to_Modbus><BACnet_in_Read><Row Data_Type=\"Analog Input\"/>"
                            "<!-- note -->" +
                            row_xml({"Analog Value"}) + "</BACnet_in_Read><BACnet_in_Write>" +
                            row_xml({"Binary Value"}) + "</BACnet_in_Write></BACnet_to_Modbus>";
    const ObjectArea area = compiled(xml);
    ASSERT_EQ(area.records, 2U);
    EXPECT_EQ(object_number(area, 0), 1); // ANALOG VALUE comes before BINARY VALUE
    EXPECT_EQ(object_number(area, 1), 2);
}

// Numbers read as the object check reads them; the start bit keeps its low bits and falls
// back to 0; Swap counts only as "Y".
TEST(BankTwoObjects, NumbersReadAsTheCheckReadsThemAndTheStartBitFallsBackToZero) {
    // In table order: row 1 is a Binary Input with unit, position and length at their largest
    // accepted values and bit 300; row 2 an Analog Input with an unreadable bit; row 3 one with
    // signed and zero-padded numbers and an empty Swap.
    const ObjectArea area = compiled(objects_xml({
        {"Binary Input", "65535", "1439", "300", "255", "y", ""},
        {"Analog Input", "0", "0", "x", "1", "N", ""},
        {"Analog Input", "+1", "07", "", "+3", "", ""},
    }));
    // Analog Input (rows 2 and 3) before Binary Input (row 1); an empty description points at
    // the area's first byte.
    EXPECT_EQ(record(area, 0), (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0xF0, 0x7F,
                                      0x08, 0x00, 0x02, 0x00, 0x00, 0x00}));
    // Row 3: +1 reads as unit 1, 07 as position 7 and +3 as length 3; the empty bit is 0 and an
    // empty Swap sets no flag.
    EXPECT_EQ(record(area, 1), (Bytes{0x07, 0x00, 0x00, 0x00, 0x01, 0x00, 0x03, 0x00, 0xF0, 0x7F,
                                      0x08, 0x00, 0x03, 0x00, 0x00, 0x00}));
    // Row 1: position 1439 is 0x059F, unit and length fill their fields, the lowercase y sets no
    // swap flag, and bit 300 keeps its low byte, 300 - 256 = 44 = 0x2C.
    EXPECT_EQ(record(area, 2), (Bytes{0x9F, 0x05, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0xF0, 0x7F,
                                      0x08, 0x00, 0x01, 0x00, 0x2C, 0x00}));
    // With every description empty, nothing follows the three records or the area's leading zero
    // byte.
    EXPECT_TRUE(all_zero(area.bytes, 48, 32752));
    EXPECT_TRUE(all_zero(area.bytes, 32752, Object_Area_Size));
}

// Descriptions are cut to their length and packed one after the other, one byte per character.
TEST(BankTwoObjects, DescriptionsArePackedAndCut) {
    struct Case {
        bool longDescriptions;
        std::size_t base;
        std::size_t chars;
    };
    // Each description length is paired with its description area base and the number of
    // characters kept.
    for (const Case c : {Case{false, 32752, 16}, Case{true, 16368, 32}}) {
        // Forty characters overflow both the 16- and the 32-character limit.
        const std::string longName(40, 'A');
        const ObjectArea area =
            compiled(objects_xml({{"Analog Input", "0", "0", "", "1", "N", longName},
                                  {"Analog Input", "0", "0", "", "1", "N", ""},
                                  {"Analog Input", "0", "0", "", "1", "N", "\xC3\xA9t\xC3\xA9"}}),
                     c.longDescriptions);
        // Description addresses count from device address 0x80000, where the area starts.
        const std::uint32_t areaAddress = 0x80000 + static_cast<std::uint32_t>(c.base);
        const auto address = [&](std::size_t i) {
            const Bytes r = record(area, i);
            return static_cast<std::uint32_t>(r[8] | (r[9] << 8) | (r[10] << 16) | (r[11] << 24));
        };
        // The first non-empty description goes just after the shared zero byte at the base.
        EXPECT_EQ(address(0), areaAddress + 1);
        EXPECT_EQ(address(1), areaAddress);
        // The cut first description takes chars + 1 bytes with its terminator, e.g. 32752 + 1 + 16
        // + 1 = 32770 for short descriptions.
        EXPECT_EQ(address(2), areaAddress + 1 + c.chars + 1);
        EXPECT_EQ(area.bytes[c.base], 0);
        EXPECT_EQ(slice(area.bytes, c.base + 1, c.chars + 1), [&] {
            Bytes b(c.chars, 'A');
            b.push_back(0);
            return b;
        }());
        // The third description is stored one byte per character, so each two-byte UTF-8 sequence
        // becomes 0xE9.
        EXPECT_EQ(slice(area.bytes, c.base + c.chars + 2, 4), (Bytes{0xE9, 't', 0xE9, 0x00}));
        EXPECT_TRUE(all_zero(area.bytes, c.base + c.chars + 6, Object_Area_Size));
    }
}

// Faults in the object file stop the compile with the section, row and attribute named, and
// the cell of the object window: numbers that do not read or do not fit their field, then
// whatever the object check refuses, with the check's own message.
TEST(BankTwoObjects, RowsWithoutTheirNumbersStopTheCompile) {
    // where names the section and counts rows from 1, while cell gives the table (0 read, 1 write)
    // and counts rows from 0; e.g. the second read row is row 2 in where and {0, 1, Col_Length} in
    // cell.
    struct Case {
        std::string xml;
        std::string where; // empty: the check's message names the row
        std::string reason;
        TableCell cell;
    };
    // Range faults follow the record's field widths: Eng_Unit 16 bits, Position 32 bits, Length 8
    // bits. A row of unknown type still goes through the check, so its Eng_Unit 70000 is refused
    // even though such a row makes no record.
    const std::vector<Case> cases{
        {objects_xml({{"Analog Input"}, {"Binary Input", "0", "0", "0", ""}}),
         "BACnet_in_Read row 2",
         "Length \"\" is not an integer",
         {0, 1, Col_Length}},
        {objects_xml({}, {{"Analog Out", "0", " 10"}}),
         "BACnet_in_Write row 1",
         "Position",
         {1, 0, Col_Position}},
        {objects_xml({{"Analog Input", " 62"}}),
         "BACnet_in_Read row 1",
         "Eng_Unit",
         {0, 0, Col_Eng_Unit}},
        {objects_xml({{"Analog Input", "1.5"}}),
         "BACnet_in_Read row 1",
         "Eng_Unit",
         {0, 0, Col_Eng_Unit}},
        {"<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"1\" "
         "Position=\"1\"/></BACnet_in_Read></BACnet_to_Modbus>",
         "BACnet_in_Read row 1",
         "Length",
         {0, 0, Col_Length}},
        // The first fault in table order, not in compile order.
        {objects_xml({{"Binary Value", "0", "x"}, {"Analog Input", "x"}}),
         "BACnet_in_Read row 1",
         "Position",
         {0, 0, Col_Position}},
        // Numbers the record's field cannot hold.
        {objects_xml({{"Analog Input", "-1"}}),
         "BACnet_in_Read row 1",
         "Eng_Unit \"-1\" is outside 0 to 65535",
         {0, 0, Col_Eng_Unit}},
        {objects_xml({{"Analog Input", "0", "4294967296"}}),
         "BACnet_in_Read row 1",
         "Position \"4294967296\" is outside",
         {0, 0, Col_Position}},
        {objects_xml({}, {{"Binary Out", "0", "0", "0", "256"}}),
         "BACnet_in_Write row 1",
         "Length \"256\" is outside 0 to 255",
         {1, 0, Col_Length}},
        // What the object check refuses.
        {objects_xml({{"Analog Input", "0", "1440"}}),
         "",
         "Error row 1!! [BACnet in Read] Position must be between 0 and 1439",
         {0, 0, Col_Position}},
        {objects_xml({{"Analog Input"}, {"Binary Value", "0", "0", ""}}),
         "",
         "Error row 2!! [BACnet in Read] Bit must be between 0 and 7",
         {0, 1, Col_Bit}},
        {objects_xml({{"Other", "70000"}}),
         "",
         "Error row 1!! [BACnet in Read] Eng. Unit must be between 0 and 65535",
         {0, 0, Col_Eng_Unit}},
    };
    // Every fault has kind Unusable; reason is matched as a substring, so a short reason such as
    // Position accepts any wording after the attribute name.
    for (const Case& c : cases) {
        const auto area = parse_object_area(c.xml, false);
        ASSERT_FALSE(area.ok()) << c.xml;
        EXPECT_EQ(area.result().kind(), Result::Kind::Unusable);
        EXPECT_EQ(area.result().where().element, c.where);
        EXPECT_NE(area.result().reason().find(c.reason), std::string::npos)
            << area.result().reason();
        EXPECT_EQ(area.result().cell(), c.cell) << c.xml;
    }
    // A row of no known type makes no record; an empty Data Type before rows that hold data
    // is refused, as the check refuses it.
    EXPECT_TRUE(parse_object_area(objects_xml({{"Other", "0", "0", "", "x"}}), false).ok());
    EXPECT_FALSE(
        parse_object_area(objects_xml({{"", "", "", "", ""}, {"Other", "x"}}), false).ok());
}

// The object check's limit on the number of objects is the compile's: 2000, or 1000 with
// 32-character descriptions. Rows after the 2000 a table holds are left out, as the check
// warns, and number nothing.
TEST(BankTwoObjects, MoreObjectsThanTheCheckAllowsStopTheCompile) {
    struct Case {
        bool longDescriptions;
        std::size_t read;
        std::size_t write;
        std::size_t records; // 0: refused
    };
    // Short descriptions: 2000 read rows fit, 1001 + 1000 is over the limit, and 2047 rows compile
    // as their first 2000. Long descriptions: 1000 fit, while 1000 + 23 and 1023 read rows are
    // over 1000.
    for (const Case c :
         {Case{false, 2000, 0, 2000}, Case{false, 1001, 1000, 0}, Case{false, 2047, 0, 2000},
          Case{true, 1000, 0, 1000}, Case{true, 1000, 23, 0}, Case{true, 1023, 0, 0}}) {
        // Every read row carries a full 16-character description.
        std::vector<Obj> read(c.read,
                              Obj{"Analog Value", "0", "0", "", "4", "N", "0123456789abcdef"});
        std::vector<Obj> write(c.write, Obj{"Binary Value"});
        const auto area = parse_object_area(objects_xml(read, write), c.longDescriptions);
        ASSERT_EQ(area.ok(), c.records > 0) << c.read << " + " << c.write;
        if (area.ok()) {
            EXPECT_EQ(area->records, c.records);
        } else {
            // The refusal names the limit for the chosen description length.
            EXPECT_EQ(area.result().reason(),
                      std::string("Error!! Too many Requests. Max requests ") +
                          (c.longDescriptions ? "1000" : "2000"));
        }
    }
    // The write objects are numbered after the read rows the table holds.
    std::vector<Obj> read(2001, Obj{"Analog Value"});
    const auto area = parse_object_area(objects_xml(read, {Obj{"Analog Out"}}), false);
    ASSERT_FALSE(area.ok()); // 2000 + 1
    // With 1999 read rows left, the write object takes number 1999 + 1 = 2000.
    read.erase(read.begin() + 1999, read.end());
    const auto fits = parse_object_area(objects_xml(read, {Obj{"Analog Out"}}), false);
    ASSERT_TRUE(fits.ok()) << fits.result().message();
    EXPECT_EQ(object_number(*fits, 0), 2000); // Analog Out comes first in compile order
}

TEST(BankTwoObjects, FileProblemsNameTheFile) {
    TempDir dir;
    // A missing object file is not an error: it compiles to an empty area.
    const auto missing = read_object_area(dir.path() / "BACnet_Slave_SetAccess.xml", false);
    ASSERT_TRUE(missing.ok());
    EXPECT_EQ(missing->records, 0U);

    // Unclosed XML is Malformed, and the message names the file.
    const auto broken = read_object_area(
        dir.write("BACnet_Slave_SetAccess.xml", "<BACnet_to_Modbus><BACnet_in_Read>"), false);
    ASSERT_FALSE(broken.ok());
    EXPECT_EQ(broken.result().kind(), Result::Kind::Malformed);
    EXPECT_NE(broken.result().message().find("BACnet_Slave_SetAccess.xml"), std::string::npos);

    // A row fault keeps its section and row in the message and also gains the file name.
    const auto bad = read_object_area(
        dir.write("BACnet_Slave_SetAccess.xml", objects_xml({{"Analog Input", "u"}})), false);
    ASSERT_FALSE(bad.ok());
    EXPECT_NE(bad.result().message().find("BACnet_Slave_SetAccess.xml"), std::string::npos);
    EXPECT_NE(bad.result().message().find("BACnet_in_Read row 1"), std::string::npos);
}

// Builds a BDT row from raw attribute text, so attributes can be left out.
std::string bdt_row(const std::string& attributes) {
    return "<row " + attributes + "/>";
}

TEST(BankTwoDistribution, EntriesFollowTheRows) {
    // The second element is a capitalised Row and is skipped, so the three row elements give
    // entries 1 to 3.
    const std::string xml =
        "<BACnet_BDT>" +
        bdt_row("Enable=\"y\" IP_Address=\"192.168.1.125\" SubNet_Mask=\"255.255.255.0\" "
                "Port=\"47808\" Mnemonic=\"x\"") +
        "<!-- c --><Row Enable=\"Y\" Port=\"1\"/>" +
        bdt_row("Enable=\"N\" IP_Address=\"192.168.1\" SubNet_Mask=\"255.255.255.256\" "
                "Port=\"+5\"") +
        bdt_row("IP_Address=\"10.0.0.1\" Port=\"70000\"") + "</BACnet_BDT>";
    const auto area = parse_distribution_area(xml);
    ASSERT_TRUE(area.ok()) << area.result().message();
    const std::vector<std::uint8_t> bytes(area->begin(), area->end());
    EXPECT_EQ(slice(bytes, 0, 12),
              (Bytes{0x01, 0x00, 0xC0, 0xBA, 0x7D, 0x01, 0xA8, 0xC0, 0x00, 0xFF, 0xFF, 0xFF}));
    // Not valid addresses: 0; a port with a sign reads as the check reads it.
    EXPECT_EQ(slice(bytes, 12, 12), (Bytes{0, 0, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // No Enable attribute: not enabled; the port keeps its low 16 bits (70000 - 65536).
    EXPECT_EQ(slice(bytes, 24, 12),
              (Bytes{0x00, 0x00, 0x70, 0x11, 0x01, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_TRUE(all_zero(bytes, 36, Distribution_Area_Size));
}

TEST(BankTwoDistribution, RowsAfterTheTenthAreIgnored) {
    std::string xml = "<BACnet_BDT>";
    // Twelve rows, each with its index as the last address octet and as the port.
    for (int i = 1; i <= 12; ++i)
        xml += bdt_row("Enable=\"Y\" IP_Address=\"10.0.0." + std::to_string(i) +
                       "\" SubNet_Mask=\"255.0.0.0\" Port=\"" + std::to_string(i) + "\"");
    const auto area = parse_distribution_area(xml + "</BACnet_BDT>");
    ASSERT_TRUE(area.ok());
    // Byte 2 is the port's low byte and byte 4 the address's last octet, so entry n holds n + 1 in
    // both.
    for (std::size_t n = 0; n < 10; ++n) {
        EXPECT_EQ((*area)[n * 12 + 2], n + 1);
        EXPECT_EQ((*area)[n * 12 + 4], n + 1);
    }
    const std::vector<std::uint8_t> bytes(area->begin(), area->end());
    // Ten entries end at byte 120; rows 11 and 12 leave no trace.
    EXPECT_TRUE(all_zero(bytes, 120, Distribution_Area_Size));
}

// Fixture with a fresh project directory; files is declared after dir because it is built from
// dir's path, and members are initialised in declaration order.
class BankTwoCompile : public ::testing::Test {
protected:
    // Builds a ParGen image holding only the BBMD switch and the description length switch, each
    // written as 1 or 0.
    ParGenImage par_gen(bool bbmd, bool longDescriptions = false) {
        auto image = parse_ParGen_image(
            std::string("<ParGen><BACnet_EN_BBMD>") + (bbmd ? "1" : "0") +
            "</BACnet_EN_BBMD><BACnet_Desc_Chars_Limit>" + (longDescriptions ? "1" : "0") +
            "</BACnet_Desc_Chars_Limit></ParGen>");
        EXPECT_TRUE(image.ok());
        return *image;
    }
    TempDir dir;
    ProjectFiles files = project_files(dir.path());
};

TEST_F(BankTwoCompile, EmptyProjectGivesTheZeroObjectArea) {
    for (const bool bbmd : {false, true}) {
        const auto bank2 = compile_bank2_bacnet(files, par_gen(bbmd));
        ASSERT_TRUE(bank2.ok()) << bank2.result().message();
        // With BBMD the bank grows by 256 bytes for the distribution area, which follows the
        // 67584-byte object area.
        const std::size_t size = bbmd ? 67840 : 67584;
        EXPECT_EQ(bank2->bytes, std::vector<std::uint8_t>(size, 0));
        // The IO-Link area starts at the bank's end, and its device address is 0x80000 plus that
        // offset, e.g. 0x80000 + 67584 = 0x90800.
        EXPECT_EQ(bank2->iolink_area_offset, size);
        EXPECT_EQ(bank2->iolink_area_device_address(), bbmd ? 0x90900U : 0x90800U);
    }
}

TEST_F(BankTwoCompile, DistributionAreaOnlyWithBbmd) {
    // One read object and one write object, with a single enabled BDT row.
    dir.write("BACnet_Slave_SetAccess.xml", objects_xml({kTemp}, {{"Analog Out"}}));
    dir.write("BACnet_BDT.xml", "<BACnet_BDT>" +
                                    bdt_row("Enable=\"Y\" IP_Address=\"192.168.1.125\" "
                                            "SubNet_Mask=\"255.255.255.0\" Port=\"47808\"") +
                                    "</BACnet_BDT>");
    // Long descriptions put Temp at 16368, and the BBMD entry lands at 67584, the first byte after
    // the object area.
    const auto on = compile_bank2_bacnet(files, par_gen(true, true));
    ASSERT_TRUE(on.ok()) << on.result().message();
    ASSERT_EQ(on->bytes.size(), 67840U);
    EXPECT_EQ(slice(on->bytes, 67584, 12),
              (Bytes{0x01, 0x00, 0xC0, 0xBA, 0x7D, 0x01, 0xA8, 0xC0, 0x00, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(slice(on->bytes, 16368, 6), (Bytes{0x00, 0x54, 0x65, 0x6D, 0x70, 0x00}));
    EXPECT_EQ(on->summary.object_counts[0], 1U); // ANALOG INPUT
    EXPECT_EQ(on->summary.object_counts[1], 1U); // ANALOG OUT
    EXPECT_EQ(on->summary.channel_count, 0U);

    // With BBMD off the distribution file is not read, not even when it is broken.
    dir.write("BACnet_BDT.xml", "<BACnet_BDT>");
    const auto off = compile_bank2_bacnet(files, par_gen(false));
    ASSERT_TRUE(off.ok()) << off.result().message();
    EXPECT_EQ(off->bytes.size(), 67584U);
    EXPECT_EQ(slice(off->bytes, 32752, 6), (Bytes{0x00, 0x54, 0x65, 0x6D, 0x70, 0x00}));

    // The same broken file is read with BBMD on and fails as Malformed, naming the file.
    const auto broken = compile_bank2_bacnet(files, par_gen(true));
    ASSERT_FALSE(broken.ok());
    EXPECT_EQ(broken.result().kind(), Result::Kind::Malformed);
    EXPECT_NE(broken.result().message().find("BACnet_BDT.xml"), std::string::npos);
}

// The IO-Link area goes where the parameter block points.
TEST_F(BankTwoCompile, IoLinkAreaStartsWhereTheParameterBlockSays) {
    // Both bank sizes are tried, since the IO-Link address moves by 256 bytes with BBMD.
    for (const bool bbmd : {false, true}) {
        const ParGenImage parGen = par_gen(bbmd);
        auto bank2 = compile_bank2_bacnet(files, parGen);
        ASSERT_TRUE(bank2.ok());
        // A copy of the ParGen block is completed from the summary, after which bytes 1528 to 1531
        // hold the IO-Link address little-endian.
        ParamBlock block = parGen.block;
        complete_param_block(block, bank2->summary);
        const std::uint32_t pointed = static_cast<std::uint32_t>(
            block[1528] | (block[1529] << 8) | (block[1530] << 16) | (block[1531] << 24));
        EXPECT_EQ(pointed, bank2->iolink_area_device_address());

        const std::size_t before = bank2->bytes.size();
        // extend_bank2 grows the bank by 56 bytes and returns a view of just the new tail,
        // starting at the old end.
        const auto area = extend_bank2(*bank2, 56);
        EXPECT_EQ(area.size(), 56U);
        EXPECT_EQ(area.data(), bank2->bytes.data() + before);
        EXPECT_EQ(bank2->bytes.size(), before + 56);
    }
}

TEST_F(BankTwoCompile, Bank2IsWrittenWhole) {
    dir.write("BACnet_Slave_SetAccess.xml", objects_xml({kTemp}));
    auto bank2 = compile_bank2_bacnet(files, par_gen(true));
    ASSERT_TRUE(bank2.ok());
    // The third byte of a three-byte extension is set, so the written file must include the
    // extension: 67840 + 3 = 67843 bytes.
    extend_bank2(*bank2, 3)[2] = 0x5A;
    const auto bin = project_bin_folder(dir.path());
    ASSERT_TRUE(write_bank2(bin, *bank2).ok()); // the bin folder is made when missing
    const auto bytes = read_file(bin / "bank2.bin");
    ASSERT_TRUE(bytes.ok());
    EXPECT_EQ(Bytes(bytes->begin(), bytes->end()), bank2->bytes);
    EXPECT_EQ(bytes->size(), 67843U);

    // A file named bin where the folder should go makes the write fail with WriteFailed.
    dir.write("blocked/bin", "x");
    const Result blocked = write_bank2(dir.path() / "blocked" / "bin", *bank2);
    EXPECT_EQ(blocked.kind(), Result::Kind::WriteFailed);
}

} // namespace
} // namespace kestrion
