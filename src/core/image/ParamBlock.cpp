/*
 * Builds bank 1's parameter record from ParGen.xml. A default record is overlaid element by
 * element through Elements, whose lookups each fall back to their own default, and BACnet_Type
 * then picks the BACnet/IP group or the MS/TP group. Both read_ParGen_image and parse_ParGen_image
 * go through image_from. complete_param_block has to run last: it rewrites the bank addresses and
 * counts and then sums every byte before the checksum, so any write after it leaves the checksum
 * stale.
 */
#include "image/ParamBlock.h"

#include "base/ProgramVersion.h"
#include "base/StringUtil.h"
#include "image/BankFile.h"
#include "image/ByteWriter.h"
#include "xml/ProjectDocument.h"
#include "xml/XmlText.h"

#include <string>

namespace kestrion {
namespace {

namespace off = param_offset;

using Quad = std::array<std::uint8_t, 4>;

// The elements of ParGen.xml as the compiler reads them, each with its own fallback.
class Elements {
public:
    explicit Elements(pugi::xml_node root) : root_(root) {}

    // An absent element and a text that parse_integer refuses both give the fallback, so
    // "<BACnet_PORT>abc</BACnet_PORT>" reads as 47808.
    long long number(const char* name, long long fallback) const {
        const auto text = child_text(root_, name);
        if (!text) return fallback;
        return parse_integer(*text).value_or(fallback); // as the parameter check reads it
    }
    bool flag(const char* name) const { return child_flag(root_, name); }
    std::string text(const char* name, std::string_view fallback) const {
        return child_text(root_, name).value_or(std::string(fallback));
    }
    // Four octet elements `prefix`1 to `prefix`4, each the low 8 bits of its number.
    Quad octets(const std::string& prefix, const Quad& fallback) const {
        Quad out{};
        // Names run prefix1 to prefix4, e.g. Ethernet_IP1 to Ethernet_IP4, and each falls back by
        // itself, so a file holding only Ethernet_IP1 keeps three default octets. A value of 300
        // is stored as its low byte, 44.
        for (std::size_t i = 0; i < 4; ++i)
            out[i] = static_cast<std::uint8_t>(
                number((prefix + std::to_string(i + 1)).c_str(), fallback[i]));
        return out;
    }

private:
    pugi::xml_node root_;
};

// Writes the bytes at `at` to `at`+3 in dotted order, the leftmost number lowest.
void write_quad(ByteWriter& w, std::size_t at, const Quad& q) {
    for (std::size_t i = 0; i < 4; ++i)
        w.u8(at + i, q[i]);
}

// Written in place of the gateway whenever the gateway's enable flag is off. The octets read for
// the gateway are then discarded.
constexpr Quad No_Gateway{255, 255, 255, 255};

// Position in the baud-rate list to bit/s; a position outside the list gives 9600.
std::uint32_t baud_rate(long long index) {
    constexpr std::array<std::uint32_t, 6> rates{9600, 19200, 38400, 57600, 76800, 115200};
    // The MS/TP default index 5 gives 115200; an index of -1 or 6 gives 9600.
    return index >= 0 && index < static_cast<long long>(rates.size())
               ? rates[static_cast<std::size_t>(index)]
               : 9600;
}

// The parity list is NONE, ODD, EVEN; the device takes code 2 for ODD. EVEN stays 2 as well,
// so both give the same code, and any other number keeps its low bits.
std::uint8_t parity_code(long long index) {
    return static_cast<std::uint8_t>(index == 1 ? 2 : index);
}

void read_ip_group(const Elements& e, ByteWriter& w, std::uint32_t& ipFlags) {
    write_quad(w, off::Ip_Address, e.octets("BACnet_IP", {192, 168, 0, 5}));
    write_quad(w, off::Subnet_Mask, e.octets("BACnet_SM", {255, 255, 255, 0}));
    const Quad gateway = e.octets("BACnet_GAT", {192, 168, 0, 1});
    write_quad(w, off::Gateway, e.flag("BACnet_EN_GAT") ? gateway : No_Gateway);
    // A port above 65535 keeps its low 16 bits, so 65537 is stored as 1.
    w.u16(off::BACnet_Ip_Port, static_cast<std::uint16_t>(e.number("BACnet_PORT", 47808)));
    // The MS/TP group writes the same name field, so only the chosen group's name is kept.
    w.text(off::BACnet_Device_Name, BACnet_Device_Name_Field,
           e.text("BACnet_NAME_STA", "devicename1"));
    w.u32(off::Ip_Device_Instance, static_cast<std::uint32_t>(e.number("BACnet_DEV_IDE", 1)));
    if (e.flag("BACnet_EN_BBMD")) ipFlags |= BBMD_Flag;
    if (e.flag("BACnet_EN_FDR")) ipFlags |= FDR_Flag;
}

void read_mstp_group(const Elements& e, ByteWriter& w) {
    w.u32(off::Mstp_Baud_Rate, baud_rate(e.number("BACnet_Ser_Baudrate", 5)));
    w.u8(off::Mstp_Parity, parity_code(e.number("BACnet_Ser_Parity", 0)));
    w.u8(off::Mstp_Mac, static_cast<std::uint8_t>(e.number("BACnet_Ser_ID", 0)));
    w.u8(off::Mstp_Max_Master, static_cast<std::uint8_t>(e.number("BACnet_Ser_Max_Master", 1)));
    w.u8(off::Mstp_Max_Info_Frames,
         static_cast<std::uint8_t>(e.number("BACnet_Ser_Max_Info_Frames", 1)));
    w.u32(off::Mstp_Device_Instance, static_cast<std::uint32_t>(e.number("BACnet_Ser_DEV_IDE", 0)));
    w.u16(off::Mstp_Network, static_cast<std::uint16_t>(e.number("BACnet_Ser_Network", 1)));
    w.text(off::BACnet_Device_Name, BACnet_Device_Name_Field,
           e.text("BACnet_Ser_NAME_STA", "devicename1"));
}

ParGenImage image_from(pugi::xml_node root) {
    ParGenImage out;
    out.file_found = true;
    ByteWriter w(out.block);
    const Elements e(root);

    // The version is only reached when the file exists; a missing file returns before image_from
    // and leaves this field 0.
    w.text(off::Software_Version, Software_Version_Field, Program_Version);

    w.text(off::Host_Name, Host_Name_Field, e.text("Eth_Conn_Device_Name", ""));
    std::uint16_t dhcp = 0;
    // Bit 0 is the cable DHCP flag and bit 1 the Wi-Fi flag. Both clear gives 0.
    if (e.flag("Eth_Conn_DHCP_Cable")) dhcp |= 1U << 0;
    if (e.flag("Eth_Conn_DHCP_WiFi")) dhcp |= 1U << 1;
    w.u16(off::Dhcp_Flags, dhcp);
    // With DNS disabled, both DNS fields keep the zeros of the default record.
    if (e.flag("Eth_Conn_Enable_DNS")) {
        write_quad(w, off::Primary_Dns, e.octets("Eth_Conn_Primary_DNS", {8, 8, 8, 8}));
        write_quad(w, off::Secondary_Dns, e.octets("Eth_Conn_Secondary_DNS", {8, 8, 4, 4}));
    }

    // These offsets are the same ones the IP group writes, so this step must come first. With
    // BACnet_Type 0, the BACnet_IP values replace these; with any other type these values stay.
    write_quad(w, off::Ip_Address, e.octets("Ethernet_IP", {192, 168, 0, 10}));
    write_quad(w, off::Subnet_Mask, e.octets("Ethernet_SM", {255, 255, 255, 0}));
    const Quad gateway = e.octets("Ethernet_GAT", {192, 168, 0, 1});
    write_quad(w, off::Gateway, e.flag("Ethernet_EN_GAT") ? gateway : No_Gateway);

    const long long type = e.number("BACnet_Type", 0);
    // Read whatever BACnet_Type holds, including types that fill neither group.
    out.long_descriptions = e.flag("BACnet_Desc_Chars_Limit");
    std::uint32_t ipFlags = 0;
    if (type == 0)
        read_ip_group(e, w, ipFlags);
    else if (type == 1)
        read_mstp_group(e, w);
    // Any other type fills neither group: the Ethernet address stays in force.
    w.u32(off::BACnet_Ip_Flags, ipFlags);

    w.text(off::Web_User, Web_Text_Field, e.text("WebServer_Username", ""));
    w.text(off::Web_Password, Web_Text_Field, e.text("WebServer_Password", ""));
    return out;
}

Expected<ParGenImage> image_from(const ProjectDocument& document) {
    // A file that could not be read or parsed returns its recorded problem as the error. A missing
    // file returns the defaults with file_found false.
    if (!document.problem) return document.problem;
    if (document.missing) return ParGenImage{};
    return image_from(document.root());
}

} // namespace

// IoLink_Area_Address starts equal to the distribution address. complete_param_block moves it past
// the distribution table when BBMD is on.
ParamBlock default_param_block() {
    ParamBlock block{};
    ByteWriter w(block);
    w.u32(0, 250000);
    w.u32(4, 250000);
    w.u32(8, 0);
    w.u32(12, 9600);
    write_quad(w, off::Ip_Address, {192, 168, 2, 205});
    write_quad(w, off::Subnet_Mask, {255, 255, 255, 0});
    write_quad(w, off::Gateway, No_Gateway);
    w.u16(52, 10000);
    w.u16(54, 10001);
    w.u16(56, 10001);
    w.fill(436, 8, 8);
    w.u32(off::Object_Records_Address, Object_Records_Device_Address);
    w.u32(off::Distribution_Address, Distribution_Device_Address);
    w.u32(off::IoLink_Area_Address, Distribution_Device_Address);
    w.u32(off::Web_Files_Address, Web_Files_Device_Address);
    return block;
}

Expected<ParGenImage> read_ParGen_image(const std::filesystem::path& file) {
    ProjectDocument document;
    read_project_document(file, document);
    return image_from(document);
}

Expected<ParGenImage> parse_ParGen_image(std::string_view bytes) {
    ProjectDocument document;
    parse_project_document(bytes, document);
    return image_from(document);
}

bool bbmd_enabled(const ParamBlock& block) {
    return (block[off::BACnet_Ip_Flags] & BBMD_Flag) != 0;
}

// Only offsets 0 to 2043 are summed, so the checksum field never counts itself.
std::uint32_t param_block_checksum(const ParamBlock& block) {
    return byte_sum(std::span<const std::uint8_t>(block.data(), off::Checksum));
}

void complete_param_block(ParamBlock& block, const BankTwoSummary& bank2) {
    ByteWriter w(block);
    w.u32(off::Object_Records_Address, Object_Records_Device_Address);
    w.u32(off::Web_Files_Address, Web_Files_Device_Address);
    w.u32(off::Distribution_Address, Distribution_Device_Address);
    // This reads the BBMD bit that image_from set earlier. The block must therefore already hold
    // the file's flags when this runs.
    w.u32(off::IoLink_Area_Address,
          bbmd_enabled(block) ? IoLink_Area_After_Distribution : Distribution_Device_Address);
    // One 4-byte count per entry, in Counted_Object_Types order. The 18 types fill offsets 312 to
    // 383.
    for (std::size_t i = 0; i < bank2.object_counts.size(); ++i)
        w.u32(off::Object_Counts + 4 * i, bank2.object_counts[i]);
    w.u32(off::Channel_Count, bank2.channel_count);
    // Computed after every other write above, so the sum covers the final addresses and counts.
    w.u32(off::Checksum, param_block_checksum(block));
}

Result write_bank1(const std::filesystem::path& binFolder, const ParamBlock& block) {
    return write_bank_file(binFolder, "bank1.bin", block);
}

} // namespace kestrion
