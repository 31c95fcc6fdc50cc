#pragma once
#include "base/Result.h"
#include "image/ParamBlock.h"
#include "table/RuleTable.h"
#include "texts/TextTable.h"
#include "workspace/WorkspacePaths.h"
#include "xml/ProjectDocument.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace kestrion {

// Bank 2 of the device image is loaded at Object_Records_Device_Address: file offset n lands
// at device address 0x80000 + n, and every address stored in either bank is such an address.
// In order it holds the BACnet object area, the broadcast distribution area (only with BBMD
// on) and the IO-Link area.
inline constexpr std::size_t Object_Area_Size = 67584;
inline constexpr std::size_t Object_Record_Size = 16;
inline constexpr std::size_t Description_Area_Size = 34816;
inline constexpr std::size_t Distribution_Area_Size = 256;
inline constexpr std::size_t Distribution_Entry_Size = 12;
inline constexpr std::size_t Distribution_Entries = 10;

// Offsets inside one 16-byte object record.
namespace object_record {
inline constexpr std::size_t Position = 0;            // 4 bytes
inline constexpr std::size_t Unit = 4;                // 2 bytes
inline constexpr std::size_t Length = 6;              // 1 byte
inline constexpr std::size_t Flags = 7;               // 1 byte
inline constexpr std::size_t Description_Address = 8; // 4 bytes
inline constexpr std::size_t Object_Number = 12;      // 2 bytes
inline constexpr std::size_t Start_Bit = 14;          // 1 byte
} // namespace object_record

inline constexpr std::uint8_t Write_Object_Flag = 1U << 0;
inline constexpr std::uint8_t Swap_Flag = 1U << 1;

inline constexpr std::uint32_t bank2_device_address(std::size_t offset) {
    return Object_Records_Device_Address + static_cast<std::uint32_t>(offset);
}

// How the object area is divided: the records come first and the descriptions right after
// them, so longer descriptions leave room for fewer records.
struct ObjectLayout {
    std::size_t records;           // records the device reads: 2047, or 1023 with long descriptions
    std::size_t description_chars; // longest description: 16, or 32
    std::size_t description_offset() const { return Object_Record_Size * records; }
};
ObjectLayout object_layout(bool longDescriptions);

// The order in which the device expects its objects: type by type, each type's read objects
// before its write objects. It differs from the order of the counts (Counted_Object_Types).
inline constexpr std::array<std::string_view, 18> Compile_Order_Object_Types{
    "ANALOG INPUT",       "ANALOG OUT",        "BINARY INPUT",           "BINARY OUT",
    "LARGE ANALOG VALUE", "DATETIME VALUE",    "POSITIVE INTEGER VALUE", "CHARACTERSTRING VALUE",
    "INTEGER VALUE",      "MULTI STATE INPUT", "MULTI STATE OUTPUT",     "MULTI STATE VALUE",
    "ANALOG VALUE",       "BINARY VALUE",      "LIFE SAFETY POINT",      "LIFE SAFETY ZONE",
    "ACCESS DOOR",        "ACCUMULATOR"};

// The object area compiled from BACnet_Slave_SetAccess.xml.
struct ObjectArea {
    std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(Object_Area_Size, 0);
    std::array<std::uint32_t, Counted_Object_Types.size()> counts{}; // Counted_Object_Types order
    std::size_t records = 0;
};

// The object tables as the object window and its check take them: each table's rows down to
// the first empty Data Type, at most the 2000 a table holds (later rows are left out, as the
// check warns). Every row whose upper-cased Data_Type is one of the eighteen types becomes a
// record; rows of any other type are passed over. A read object is numbered by its row (1
// for the first row of the table), a write object by the number of read rows plus its row.
// Descriptions are the Mnemonic cut to the layout's length.
//
// The compile stops before anything is laid out, with the section, row and attribute named
// and the cell in the result (page 0 read, 1 write, the row, the ObjectColumn): a record
// whose Eng_Unit, Position or Length is no integer as the check reads it (an optional sign
// and decimal digits) or lies outside what its field holds (first such row in table order);
// then the first failure of the object check, whose message it carries, so that a table the
// check refuses never compiles; and more records than the layout holds. A missing file gives
// an empty area; one that cannot be read or is not well-formed XML is an error naming the
// file. Messages of the check come from `texts`.
const TextTable& built_in_texts();
Expected<ObjectArea> compile_object_tables(const RuleTable& read, const RuleTable& write,
                                           bool longDescriptions, const TextTable& texts);
Expected<ObjectArea> read_object_area(const std::filesystem::path& file, bool longDescriptions,
                                      const TextTable& texts = built_in_texts());
Expected<ObjectArea> parse_object_area(std::string_view xml, bool longDescriptions,
                                       const TextTable& texts = built_in_texts());
// The records from a document already read, for a caller that reads the rows too: numbers
// are read and limits kept as above, but the object check is left out, so that objects the
// check refuses (a place past the area) still show where they sit, and so are the
// descriptions (every record points at the empty one).
//
// `rows`, when given, gets every row that became a record, the read table's rows first, each
// table's in row order, so that the caller need not walk the tables again.
struct ObjectAreaRow {
    bool write = false;                   // a row of the write table
    std::size_t row = 0;                  // from 1, in its table
    std::size_t type = 0;                 // in Counted_Object_Types
    std::size_t record = 0;               // in the area, counted from 0
    std::string_view data_type, mnemonic; // as written, inside the document
};
Expected<ObjectArea> object_area_of(const ProjectDocument& document, bool longDescriptions,
                                    std::vector<ObjectAreaRow>* rows = nullptr);

using DistributionArea = std::array<std::uint8_t, Distribution_Area_Size>;

// The broadcast distribution area from the first ten `row` elements of BACnet_BDT.xml's root
// (later rows are ignored): enable byte 1 when Enable upper-cased is "Y", the port, and the
// address and mask as 32-bit numbers (a.b.c.d is a x 2^24 + ... + d, little-endian) or 0 when
// the text is not a valid address. A missing attribute leaves its field 0. A missing file
// gives 256 zero bytes; one that cannot be read or is not well-formed XML is an error.
Expected<DistributionArea> read_distribution_area(const std::filesystem::path& file);
Expected<DistributionArea> parse_distribution_area(std::string_view xml);

// Bank 2 as far as the BACnet side goes: the object area, then the distribution area when
// BBMD is on. The IO-Link area is appended at iolink_area_offset by the IO-Link compile step
// (through extend_bank2), which also sets summary.channel_count.
struct BankTwoImage {
    std::vector<std::uint8_t> bytes;
    BankTwoSummary summary;
    std::size_t iolink_area_offset = Object_Area_Size;

    // Where the parameter block says the IO-Link area is: it must match this offset.
    std::uint32_t iolink_area_device_address() const {
        return bank2_device_address(iolink_area_offset);
    }
};

BankTwoImage assemble_bank2(ObjectArea objects,
                            const std::optional<DistributionArea>& distribution);

// Compiles the BACnet side of bank 2 from the project's object and distribution files, with
// the description length and BBMD setting that ParGen.xml gave. The distribution file is read
// only with BBMD on. Nothing is written to disk.
Expected<BankTwoImage> compile_bank2_bacnet(const ProjectFiles& files, const ParGenImage& parGen,
                                            const TextTable& texts = built_in_texts());

// The seam for the IO-Link area: appends `length` zero bytes to the bank and returns them, to
// be filled with the ByteWriter; their first byte is at device address
// bank2_device_address(offset before the call).
std::span<std::uint8_t> extend_bank2(BankTwoImage& bank2, std::size_t length);

// Writes the bank as `bank2.bin` in `binFolder` (created when missing) atomically; failures
// carry the system's reason and the path. Only a bank whose IO-Link area is in place belongs
// on disk.
Result write_bank2(const std::filesystem::path& binFolder, const BankTwoImage& bank2);

} // namespace kestrion
