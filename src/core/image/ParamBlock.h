#pragma once
#include "base/Result.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace kestrion {

// Bank 1 of the device image: the converter's fixed 2048-byte parameter record. The record
// is shared by the whole gateway family, so it has fields this model never fills; they keep
// their defaults and are part of the format all the same.
inline constexpr std::size_t Param_Block_Size = 2048;
using ParamBlock = std::array<std::uint8_t, Param_Block_Size>;

// Where each field lives in the record. Numbers are little-endian; an IPv4 address is four
// bytes in dotted order (the leftmost number at the lowest offset); texts end at the first
// zero byte of their field.
namespace param_offset {
inline constexpr std::size_t Ip_Address = 40;
inline constexpr std::size_t Subnet_Mask = 44;
inline constexpr std::size_t Gateway = 48;
inline constexpr std::size_t BACnet_Ip_Port = 58;          // 2 bytes
inline constexpr std::size_t BACnet_Device_Name = 80;      // 16 bytes
inline constexpr std::size_t Object_Records_Address = 248; // 4 bytes
inline constexpr std::size_t Mstp_Mac = 256;               // 1 byte
inline constexpr std::size_t Mstp_Max_Master = 257;        // 1 byte
inline constexpr std::size_t Mstp_Max_Info_Frames = 258;   // 1 byte
inline constexpr std::size_t Mstp_Network = 270;           // 2 bytes
inline constexpr std::size_t Mstp_Device_Instance = 300;   // 4 bytes
inline constexpr std::size_t Ip_Device_Instance = 308;     // 4 bytes
inline constexpr std::size_t Object_Counts = 312;          // 18 x 4 bytes
inline constexpr std::size_t Mstp_Baud_Rate = 400;         // 4 bytes, bit/s
inline constexpr std::size_t Mstp_Parity = 424;            // 1 byte
inline constexpr std::size_t Dhcp_Flags = 1256;            // 2 bytes: bit 0 cable, bit 1 Wi-Fi
inline constexpr std::size_t Host_Name = 1300;             // 32 bytes
inline constexpr std::size_t Secondary_Dns = 1340;
inline constexpr std::size_t BACnet_Ip_Flags = 1380;      // 4 bytes: bit 0 BBMD, bit 1 FDR
inline constexpr std::size_t Distribution_Address = 1384; // 4 bytes
inline constexpr std::size_t Primary_Dns = 1420;
inline constexpr std::size_t Channel_Count = 1524;       // 4 bytes
inline constexpr std::size_t IoLink_Area_Address = 1528; // 4 bytes
inline constexpr std::size_t Software_Version = 1644;    // 8 bytes
inline constexpr std::size_t Web_Files_Address = 1804;   // 4 bytes
inline constexpr std::size_t Web_User = 1828;            // 8 bytes
inline constexpr std::size_t Web_Password = 1836;        // 8 bytes
inline constexpr std::size_t Checksum = 2044;            // 4 bytes
} // namespace param_offset

// Widths of the text fields; each holds one character less, for the closing zero.
inline constexpr std::size_t BACnet_Device_Name_Field = 16;
inline constexpr std::size_t Host_Name_Field = 32;
inline constexpr std::size_t Software_Version_Field = 8;
inline constexpr std::size_t Web_Text_Field = 8;

inline constexpr std::uint32_t BBMD_Flag = 1U << 0;
inline constexpr std::uint32_t FDR_Flag = 1U << 1;

// Device addresses of what bank 2 and the web-files image hold.
inline constexpr std::uint32_t Object_Records_Device_Address = 0x80000;
inline constexpr std::uint32_t Distribution_Device_Address = 0x90800;
inline constexpr std::uint32_t IoLink_Area_After_Distribution = 0x90900;
inline constexpr std::uint32_t Web_Files_Device_Address = 0xC0000;

// The BACnet object types counted at Object_Counts, one 4-byte count each, in record order,
// as the object table names them in upper case.
inline constexpr std::array<std::string_view, 18> Counted_Object_Types{
    "ANALOG INPUT",          "ANALOG OUT",        "ANALOG VALUE",
    "BINARY INPUT",          "BINARY OUT",        "BINARY VALUE",
    "LARGE ANALOG VALUE",    "DATETIME VALUE",    "POSITIVE INTEGER VALUE",
    "CHARACTERSTRING VALUE", "INTEGER VALUE",     "MULTI STATE INPUT",
    "MULTI STATE OUTPUT",    "MULTI STATE VALUE", "LIFE SAFETY POINT",
    "LIFE SAFETY ZONE",      "ACCESS DOOR",       "ACCUMULATOR"};

// The record as every compile starts it: the family's fixed values, IP 192.168.2.205,
// mask 255.255.255.0, no gateway, the bank addresses, every other byte 0.
ParamBlock default_param_block();

// What the compiler takes from ParGen.xml.
struct ParGenImage {
    ParamBlock block = default_param_block(); // defaults overlaid with the file's values
    bool long_descriptions = false;           // object descriptions of 32 characters
    bool file_found = false;                  // ParGen.xml existed (the version is written)
};

// Reads ParGen.xml into a fresh record. Every element is read by itself: a missing element,
// one that holds elements instead of text, or a number that is not an optional "-" and
// decimal digits takes its own fallback, and the rest goes on; numbers keep the low bits
// that fit their field, texts are cut to their field. A missing file gives the defaults
// with no version and short descriptions. A file that exists but cannot be read or is not
// well-formed XML is an error naming the file: compiling the defaults in its place would
// put a device on the wrong address without a word.
Expected<ParGenImage> read_ParGen_image(const std::filesystem::path& file);
Expected<ParGenImage> parse_ParGen_image(std::string_view bytes);

// What bank 2 tells the record: objects per type (in Counted_Object_Types order) and the
// number of configured IO-Link channels.
struct BankTwoSummary {
    std::array<std::uint32_t, Counted_Object_Types.size()> object_counts{};
    std::uint32_t channel_count = 0;
};

// The last step of a compile, after every project file is read: the bank addresses (the
// IO-Link area follows the distribution table when BBMD is on), the counts, and the checksum
// over everything before it.
void complete_param_block(ParamBlock& block, const BankTwoSummary& bank2);

bool bbmd_enabled(const ParamBlock& block);

// The sum of the bytes before the checksum field, as stored in it.
std::uint32_t param_block_checksum(const ParamBlock& block);

// Writes the record as `bank1.bin` in `binFolder` (created when missing) atomically, so the
// updater never finds half a bank. Failures carry the system's reason and the path.
Result write_bank1(const std::filesystem::path& binFolder, const ParamBlock& block);

} // namespace kestrion
