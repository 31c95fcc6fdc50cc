#pragma once
#include "base/Result.h"
#include "image/BankTwo.h"
#include "iolink/ChannelFile.h"
#include "xml/ProjectDocument.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

namespace kestrion {

// The last area of bank 2 tells the device how to run its IO-Link ports: one 56-byte channel
// record per configured port, then each port's parameters, process data in and out, and
// events, as fixed-size records.
inline constexpr int IoLink_Ports = 8;
inline constexpr std::size_t Channel_Record_Size = 56;
inline constexpr std::size_t Parameter_Record_Size = 36;
inline constexpr std::size_t Process_Data_Record_Size = 24;
inline constexpr std::size_t Event_Record_Size = 12;
// The channel record counts parameters and process data in one byte each.
inline constexpr std::size_t Max_Counted_Entries = 255;

// Offsets inside one channel record.
namespace channel_record {
inline constexpr std::size_t Bit_Rate = 0;             // 1 byte: 2 for COM2
inline constexpr std::size_t Parameters = 1;           // 1 byte
inline constexpr std::size_t Process_In = 2;           // 1 byte
inline constexpr std::size_t Process_Out = 3;          // 1 byte
inline constexpr std::size_t Pin2_Input_Type = 4;      // 1 byte
inline constexpr std::size_t Time_Out = 14;            // 2 bytes
inline constexpr std::size_t Min_Cycle_Time = 16;      // 4 bytes
inline constexpr std::size_t Parameters_Address = 20;  // 4 bytes
inline constexpr std::size_t Process_In_Address = 24;  // 4 bytes
inline constexpr std::size_t Process_Out_Address = 28; // 4 bytes
inline constexpr std::size_t Port = 32;                // 4 bytes, 1 to 8
inline constexpr std::size_t Read_Pin2 = 36;           // 1 byte
inline constexpr std::size_t Pin4_Mode = 37;           // 1 byte
inline constexpr std::size_t Pin2_Position = 38;       // 2 bytes
inline constexpr std::size_t Pin4_Position = 40;       // 2 bytes
inline constexpr std::size_t Pin2_Bit = 42;            // 2 bytes
inline constexpr std::size_t Pin4_Bit = 44;            // 2 bytes
inline constexpr std::size_t Pin2_Inverted = 46;       // 1 byte
inline constexpr std::size_t Pin4_Inverted = 47;       // 1 byte
inline constexpr std::size_t Events = 48;              // 4 bytes
inline constexpr std::size_t Events_Address = 52;      // 4 bytes
} // namespace channel_record

// Offsets of the places inside the list records, for readers of a compiled area (the
// internal-array map reads the places the device is given from here).
namespace parameter_record {
inline constexpr std::size_t Read_Position = 8;   // 2 bytes, from ReadPos
inline constexpr std::size_t Read_Bit = 10;       // 1 byte, from ReadBit
inline constexpr std::size_t Write_Bit = 11;      // 1 byte, from Bit
inline constexpr std::size_t Write_Position = 12; // 2 bytes, from Position
inline constexpr std::size_t Bit_Length = 14;     // 2 bytes, from Length
} // namespace parameter_record
namespace process_data_record {
inline constexpr std::size_t Bit_Length = 16; // 4 bytes
inline constexpr std::size_t Position = 20;   // 2 bytes
inline constexpr std::size_t Bit = 22;        // 2 bytes
} // namespace process_data_record
namespace event_record {
inline constexpr std::size_t Position = 6; // 2 bytes
inline constexpr std::size_t Bit = 8;      // 1 byte
} // namespace event_record

// One configured port: its channel record (list addresses still 0 until the area is laid out)
// and its lists, each already encoded as consecutive records.
struct IoLinkPort {
    int port = 0; // 1 to 8
    std::array<std::uint8_t, Channel_Record_Size> record{};
    std::vector<std::uint8_t> parameters;  // Parameter_Record_Size each
    std::vector<std::uint8_t> process_in;  // Process_Data_Record_Size each
    std::vector<std::uint8_t> process_out; // Process_Data_Record_Size each
    std::vector<std::uint8_t> events;      // Event_Record_Size each

    std::size_t list_bytes() const {
        return parameters.size() + process_in.size() + process_out.size() + events.size();
    }
};

// Something the user should hear about a compile that went on all the same.
struct IoLinkNotice {
    enum class Kind {
        DeviceNotRead,   // copy missing or refused: the port is compiled without its lists
        DeviceNotUsable, // copy read but no usable device file: bit rate and cycle time 0
        ChannelsIgnored, // Channel elements after the eighth port
    };
    Kind kind = Kind::DeviceNotRead;
    int port = 0;       // 1 to 8; the number of ignored elements for ChannelsIgnored
    std::string file;   // the FileName as stored
    std::string reason; // why, in the system's or the reader's words
};

struct IoLinkArea {
    std::vector<IoLinkPort> ports; // the configured ports, in port order
    std::vector<IoLinkNotice> notices;

    // 56 bytes per configured port plus every list.
    std::size_t size() const;
};

// Reads IOLink_SetAccess.xml: the k-th Channel element of IO-Link_Channels is port k + 1, up
// to the eighth. A port is configured when its IODD_File element has a Pin4Mode of exactly
// "IO-Link", "DIn" or "DOut"; its pins are stored in every mode, its time-out and lists only
// in "IO-Link" mode, and only when its device copy is found through `open`: a copy that is
// missing or refused (a name leading out of the project's IODD folder) leaves the port without
// lists, a copy that exists but is no usable device file keeps the lists of the project file
// with bit rate and cycle time 0. Both are told in `notices`.
//
// Numbers are read as the IO-Link check reads them, an optional sign and decimal digits (the
// Position, ReadPos and ReadTime of a parameter trimmed first), as 64 bits, and stored in
// their field's width (low bits); an absent attribute leaves its field 0, a present one that is no
// number gives 0, except Time (1000), BitLength (1) and Gradient, read with `decimalSeparator` as
// the IO-Link check reads it (either mark; a text the check refuses gives 1.0).
//
// A missing file configures no port. A file that cannot be read or is not well-formed XML is
// an error naming the file, and so is a port with more than 255 enabled parameters, process
// data in or process data out: its record counts them in one byte, and a device told a
// different number than it is given would run the wrong list.
// The result's cell names the channel (page, from 0), the first entry beyond the 255 (row)
// and the IOLinkCheckField of its table (column).
Expected<IoLinkArea> read_iolink_area(const std::filesystem::path& file, const IoddOpener& open,
                                      char decimalSeparator);
Expected<IoLinkArea> parse_iolink_area(std::string_view xml, const IoddOpener& open,
                                       char decimalSeparator);
// The same from a document already read, for a caller that reads the file's elements too.
// `sources`, when given, gets where each port's records come from (one entry per port of the
// result, in the same order), pointing into `document`.
struct IoLinkSource {
    pugi::xml_node element;
    std::size_t row = 0; // its place among the elements of its name in its list, from 0
};
struct IoLinkPortSources {
    std::vector<IoLinkSource> parameters, process_in, process_out, events; // in record order
};
Expected<IoLinkArea> iolink_area_of(const ProjectDocument& document, const IoddOpener& open,
                                    char decimalSeparator,
                                    std::vector<IoLinkPortSources>* sources = nullptr);

// What a port's record counts in one byte each: its enabled parameters (and the place, among
// all its parameter rows, of the first beyond the 255), its process data in and out.
struct CountedLists {
    std::size_t parameters = 0;
    std::size_t first_uncounted_parameter = 0;
    std::size_t process_in = 0;
    std::size_t process_out = 0;
};
// The counts of a Channel element's lists (or of any node holding Variables and ProcessData).
CountedLists counted_lists(pugi::xml_node channel);
// The compile's refusal of more than 255 of any of them, for port `port` (1 to 8), with the
// channel, row and field of the editor as its cell; ok when they fit.
Result check_counted_lists(int port, const CountedLists& lists);

// Appends the area at the end of bank 2 and records the number of configured ports: the
// channel records first, then port by port its parameters, process data in, process data out
// and events, each record's four list addresses pointing at its lists (a port with an empty
// list gets the address where the next list begins).
void append_iolink_area(BankTwoImage& bank2, const IoLinkArea& area);

} // namespace kestrion
