/*
 * Builds the IO-Link area of bank 2 from the channel file. area_from walks the Channel elements
 * and encodes each configured port's fixed record (pins, time-out, device timing) and, for IO-Link
 * ports, its parameter, process-data and event lists as little-endian records through ByteWriter.
 * The device copy is opened only for its bit rate and minimum cycle time; a missing or unusable
 * copy becomes a notice. counted_lists and check_counted_lists give the compile and the editor's
 * check the same per-port limit. append_iolink_area then lays out all port records first and all
 * lists after them, setting each record's list addresses.
 */
#include "image/IoLinkArea.h"

#include "base/PathText.h"
#include "base/StringUtil.h"
#include "image/ByteWriter.h"
#include "iolink/ChannelCheck.h"
#include "iolink/ChannelFile.h"
#include "table/NumberText.h"
#include "xml/ProjectDocument.h"
#include "xml/XmlAttributes.h"

#include <array>
#include <memory>
#include <string>
#include <utility>

namespace kestrion {
namespace {

namespace ch = channel_record;

// An attribute as a number for a field of any width; the caller keeps the low bits. Absent
// gives 0, like text that is no number unless the field has a fallback of its own.
// Numbers read as the IO-Link check reads them: an optional sign and decimal digits.
std::uint64_t number(const char* value, std::uint64_t notANumber = 0) {
    // An absent attribute gives 0 even where a fallback is given; the fallback is only for text
    // that is present but is no number. The u8/u16/u32 helpers keep the low bits, so 70000 in a
    // 16-bit field becomes 4464.
    if (!value) return 0;
    const auto n = parse_integer(value);
    return n ? static_cast<std::uint64_t>(*n) : notANumber;
}
std::uint64_t number(pugi::xml_node e, const char* name, std::uint64_t notANumber = 0) {
    const pugi::xml_attribute a = e.attribute(name);
    return number(a ? a.value() : nullptr, notANumber);
}

// The same for the places and read time of a parameter, which the check takes trimmed.
std::uint64_t trimmed_number(const char* value) {
    if (!value) return 0;
    // Blanks around the value are trimmed before parsing, and any unreadable value gives 0, with
    // no fallback.
    const auto n = parse_integer(trim(value));
    return n ? static_cast<std::uint64_t>(*n) : 0;
}

bool is_text(const char* value, std::string_view text) {
    // A null value, as for an absent attribute, never equals any text.
    return value && text == value;
}

std::uint8_t u8(std::uint64_t v) {
    return static_cast<std::uint8_t>(v);
}
std::uint16_t u16(std::uint64_t v) {
    return static_cast<std::uint16_t>(v);
}
std::uint32_t u32(std::uint64_t v) {
    return static_cast<std::uint32_t>(v);
}

bool is_text(pugi::xml_node e, const char* name, std::string_view text) {
    const pugi::xml_attribute a = e.attribute(name);
    return a && text == a.value();
}

// The attributes of a Variable element that its record takes, in the order the program
// writes them.
enum VariableAttribute : std::size_t {
    V_Index,
    V_SubIndex,
    V_Value,
    V_Position,
    V_Bit,
    V_Time,
    V_On_CMD,
    V_On_Change,
    V_On_Timer,
    V_Length,
    V_Access,
    V_ReadTime,
    V_ReadPos,
    V_ReadBit,
    V_Total_bit_length,
    V_SubindexAccessSupported,
    V_Bit_offset,
    V_Count
};
// The names must follow the order of VariableAttribute, since the values are looked up by those
// indices.
constexpr std::array<std::string_view, V_Count> kVariableAttributes = {"Index",
                                                                       "SubIndex",
                                                                       "Value",
                                                                       "Position",
                                                                       "Bit",
                                                                       "Time",
                                                                       "On_CMD",
                                                                       "On_Change",
                                                                       "On_Timer",
                                                                       "Length",
                                                                       "Access",
                                                                       "ReadTime",
                                                                       "ReadPos",
                                                                       "ReadBit",
                                                                       "Total_bit_length",
                                                                       "SubindexAccessSupported",
                                                                       "Bit_offset"};

// The elements named `name` among the children of `list`, in order, each with its place
// among them.
std::vector<IoLinkSource> children(pugi::xml_node list, const char* name,
                                   bool enabledOnly = false) {
    std::vector<IoLinkSource> out;
    std::size_t row = 0;
    // row counts every element named `name`, enabled or not, so a kept source still points at its
    // place in the full list.
    for (pugi::xml_node e = list.child(name); e; e = e.next_sibling(name), ++row)
        if (!enabledOnly || is_text(e, "Enable", "True")) out.push_back({e, row});
    return out;
}

std::vector<std::uint8_t> parameter_records(const std::vector<IoLinkSource>& variables) {
    // The buffer starts zeroed, so the bytes that no write covers, 20 to 23 and 29, stay 0.
    std::vector<std::uint8_t> bytes(variables.size() * Parameter_Record_Size, 0);
    ByteWriter w(bytes);
    std::size_t at = 0;
    for (const IoLinkSource& source : variables) {
        const auto v = attribute_values(source.element, kVariableAttributes);
        // Access is compared trimmed and upper-cased, so " read write " counts as writable.
        const std::string access = v[V_Access] ? ascii_upper(trim(v[V_Access])) : std::string();
        std::uint8_t options = 0;
        if (is_text(v[V_On_Change], "True")) options |= 1U << 0;
        if (is_text(v[V_On_CMD], "True")) options |= 1U << 1;
        if (is_text(v[V_On_Timer], "True")) options |= 1U << 2;
        // Example: On_CMD True with access Read Write gives options 0b1010, that is 10; a missing
        // or other access leaves bit 3 clear.
        if (access == "READ WRITE" || access == "WRITE ONLY") options |= 1U << 3;
        w.u16(at + 0, u16(number(v[V_Index])));
        w.u8(at + 2, u8(number(v[V_SubIndex])));
        w.u8(at + 3, options);
        w.u32(at + 4, u32(number(v[V_Value])));
        w.u16(at + 8, u16(trimmed_number(v[V_ReadPos])));
        w.u8(at + 10, u8(number(v[V_ReadBit])));
        w.u8(at + 11, u8(number(v[V_Bit])));
        w.u16(at + 12, u16(trimmed_number(v[V_Position])));
        w.u16(at + 14, u16(number(v[V_Length])));
        // An absent Time gives 0, but a Time that is no number gives 1000.
        w.u32(at + 16, u32(number(v[V_Time], 1000)));
        // 20: the device's own counter, starting at 0
        w.u32(at + 24, u32(number(v[V_Total_bit_length])));
        w.u8(at + 28, u8(number(v[V_SubindexAccessSupported])));
        w.u16(at + 30, u16(trimmed_number(v[V_ReadTime])));
        w.u32(at + 32, u32(number(v[V_Bit_offset])));
        at += Parameter_Record_Size;
    }
    return bytes;
}

// The gradient as the IO-Link check reads it, so that what passed the check compiles to the
// value the user typed whichever decimal mark the system uses.
float gradient(const char* value, char separator) {
    // An absent gradient is 0, not Text_To_Float's fallback.
    if (!value) return 0.0F;
    return Text_To_Float(value, separator).value; // 1.0 when it does not read
}

std::vector<std::uint8_t> process_data_records(const std::vector<IoLinkSource>& records,
                                               char separator) {
    static constexpr std::array<std::string_view, 7> kNames = {
        "BitLength", "Gradient", "Offset", "UnitCode", "Position", "Bit", "BitOffset"};
    std::vector<std::uint8_t> bytes(records.size() * Process_Data_Record_Size, 0);
    ByteWriter w(bytes);
    std::size_t at = 0;
    for (const IoLinkSource& source : records) {
        const auto [bitLength, gradientText, offset, unitCode, position, bit, bitOffset] =
            attribute_values(source.element, kNames);
        w.f32(at + 0, gradient(gradientText, separator));
        w.u16(at + 4, u16(number(unitCode)));
        // 6: options, 0
        w.u32(at + 8, u32(number(bitOffset)));
        w.u32(at + 12, u32(number(offset))); // a negative offset in two's complement
        // A BitLength that does not read becomes 1; an absent one becomes 0.
        w.u32(at + 16, u32(number(bitLength, 1)));
        w.u16(at + 20, u16(number(position)));
        w.u16(at + 22, u16(number(bit)));
        at += Process_Data_Record_Size;
    }
    return bytes;
}

// Events are encoded in the order given, and the record holds TimeOut before Code, not in the
// attribute order.
std::vector<std::uint8_t> event_records(const std::vector<IoLinkSource>& events) {
    std::vector<std::uint8_t> bytes(events.size() * Event_Record_Size, 0);
    ByteWriter w(bytes);
    std::size_t at = 0;
    static constexpr std::array<std::string_view, 4> kNames = {"Code", "TimeOut", "Position",
                                                               "Bit"};
    for (const IoLinkSource& source : events) {
        const auto [code, timeOut, position, bit] = attribute_values(source.element, kNames);
        w.u32(at + 0, u32(number(timeOut)));
        w.u16(at + 4, u16(number(code)));
        w.u16(at + 6, u16(number(position)));
        w.u8(at + 8, u8(number(bit)));
        at += Event_Record_Size;
    }
    return bytes;
}

// How many elements `children` would give.
std::size_t count_children(pugi::xml_node list, const char* name, bool enabledOnly = false) {
    std::size_t count = 0;
    for (pugi::xml_node e = list.child(name); e; e = e.next_sibling(name))
        if (!enabledOnly || is_text(e, "Enable", "True")) ++count;
    return count;
}

// Where the editor lists the first enabled variable beyond the 255 a record counts: its place
// among all the Variable elements.
std::size_t first_uncounted_variable(pugi::xml_node variables) {
    std::size_t row = 0;
    std::size_t enabled = 0;
    for (pugi::xml_node e = variables.child("Variable"); e; e = e.next_sibling("Variable"), ++row)
        if (is_text(e, "Enable", "True") && ++enabled > Max_Counted_Entries) return row;
    return row;
}

} // namespace

Result check_counted_lists(int port, const CountedLists& lists) {
    // `row` is the first entry beyond the 255, in the list the channel editor shows, and
    // `field` the column of the editor's table that holds it.
    const auto too_many = [port](std::size_t count, const char* what, std::size_t row,
                                 IOLinkCheckField field) {
        // The finding's cell is page port - 1 with the given row and field, so port 3 points at
        // page 2.
        return Result::unusable(std::to_string(count) + " " + what +
                                    ", more than the 255 a port of the device takes",
                                Where{{}, "Channel #" + std::to_string(port), {}})
            .at_cell({port - 1, static_cast<int>(row), field});
    };
    // Parameters are checked first, then process data in and out; only the first list over the
    // limit is reported.
    if (lists.parameters > Max_Counted_Entries)
        return too_many(lists.parameters, "enabled parameters", lists.first_uncounted_parameter,
                        IOLink_Field_Var_Enable);
    if (lists.process_in > Max_Counted_Entries)
        return too_many(lists.process_in, "process data in", Max_Counted_Entries,
                        IOLink_Field_PdIn_Position);
    if (lists.process_out > Max_Counted_Entries)
        return too_many(lists.process_out, "process data out", Max_Counted_Entries,
                        IOLink_Field_PdOut_Position);
    return {};
}

CountedLists counted_lists(pugi::xml_node channel) {
    CountedLists lists;
    const pugi::xml_node variables = channel.child("Variables");
    // Only enabled variables count, but every PD_Record does, as in read_lists.
    lists.parameters = count_children(variables, "Variable", true);
    if (lists.parameters > Max_Counted_Entries)
        lists.first_uncounted_parameter = first_uncounted_variable(variables);
    const pugi::xml_node processData = channel.child("ProcessData");
    lists.process_in = count_children(processData.child("ProcessDataIn"), "PD_Record");
    lists.process_out = count_children(processData.child("ProcessDataOut"), "PD_Record");
    return lists;
}

namespace {

// The port's lists from the project file; the device file itself adds only its timing.
Result read_lists(pugi::xml_node channel, char separator, IoLinkPort& port,
                  IoLinkPortSources* sources) {
    ByteWriter w(port.record);
    // The lists are gathered once and counted from what was gathered (what counted_lists
    // counts), before anything is encoded.
    const pugi::xml_node variableList = channel.child("Variables");
    auto variables = children(variableList, "Variable", true);
    const pugi::xml_node processData = channel.child("ProcessData");
    const struct {
        pugi::xml_node list;
        std::size_t count_at;
        std::vector<std::uint8_t>& into;
    } sides[] = {{processData.child("ProcessDataIn"), ch::Process_In, port.process_in},
                 {processData.child("ProcessDataOut"), ch::Process_Out, port.process_out}};
    std::array<std::vector<IoLinkSource>, 2> records = {children(sides[0].list, "PD_Record"),
                                                        children(sides[1].list, "PD_Record")};
    CountedLists lists;
    // Only enabled variables were gathered, so their number is the count the check compares.
    lists.parameters = variables.size();
    if (lists.parameters > Max_Counted_Entries)
        lists.first_uncounted_parameter = first_uncounted_variable(variableList);
    lists.process_in = records[0].size();
    lists.process_out = records[1].size();
    // A refusal here returns before any list is encoded, so nothing of the lists reaches the port.
    if (Result r = check_counted_lists(port.port, lists); !r) return r;

    port.parameters = parameter_records(variables);
    // Each count field keeps only the low 8 bits of the count.
    w.u8(ch::Parameters, u8(variables.size()));
    for (std::size_t k = 0; k < 2; ++k) {
        // A missing ProcessDataIn or ProcessDataOut leaves that list and its count field
        // unwritten.
        if (!sides[k].list) continue;
        sides[k].into = process_data_records(records[k], separator);
        w.u8(sides[k].count_at, u8(records[k].size()));
    }

    auto events = children(channel.child("Events"), "Event", true);
    port.events = event_records(events);
    // The event count is a 32-bit field, unlike the 8-bit counts of the other lists, and the check
    // does not limit events.
    w.u32(ch::Events, u32(events.size()));
    // When asked for, the sources get the same elements in the same order as the encoded records,
    // so record k comes from sources entry k.
    if (sources) {
        sources->parameters = std::move(variables);
        if (sides[0].list) sources->process_in = std::move(records[0]);
        if (sides[1].list) sources->process_out = std::move(records[1]);
        sources->events = std::move(events);
    }
    return {};
}

// Pin 4's mode code, or -1 for a port that is not configured.
int pin4_mode_code(std::string_view mode) {
    if (mode == "IO-Link") return 0;
    if (mode == "DIn") return 1;
    if (mode == "DOut") return 2;
    // Any other mode, an absent Pin4Mode included, marks the port as not configured.
    return -1;
}

std::uint8_t pin2_input_type(std::string_view type) {
    if (type == "PNP (Pull Down)") return 1;
    if (type == "NPN (Pull UP)") return 2;
    // Any other text, or none, gives 0.
    return 0;
}

void read_pins(pugi::xml_node file, int mode, IoLinkPort& port) {
    ByteWriter w(port.record);
    // Pins are written for every configured port, whatever its mode; only mode 0, IO-Link, reads
    // more.
    w.u32(ch::Port, static_cast<std::uint32_t>(port.port));
    w.u8(ch::Pin4_Mode, static_cast<std::uint8_t>(mode));
    w.u16(ch::Pin4_Position, u16(number(file, "Pin4Pos")));
    w.u16(ch::Pin4_Bit, u16(number(file, "Pin4Bit")));
    // Only the exact text Y sets a flag; y or Yes give 0.
    w.u8(ch::Pin4_Inverted, is_text(file, "Pin4Inv", "Y") ? 1 : 0);
    w.u8(ch::Read_Pin2, is_text(file, "ReadPin2", "Y") ? 1 : 0);
    w.u16(ch::Pin2_Position, u16(number(file, "Pin2Pos")));
    w.u16(ch::Pin2_Bit, u16(number(file, "Pin2Bit")));
    w.u8(ch::Pin2_Inverted, is_text(file, "Pin2Inv", "Y") ? 1 : 0);
    w.u8(ch::Pin2_Input_Type, pin2_input_type(file.attribute("Pin2InType").value()));
}

// An IO-Link port: its time-out, the device's timing and the lists, as far as the copy of
// the device file allows.
Result read_io_link_port(pugi::xml_node channel, pugi::xml_node file, const IoddOpener& open,
                         char separator, IoLinkPort& port, std::vector<IoLinkNotice>& notices,
                         IoLinkPortSources* sources) {
    ByteWriter w(port.record);
    // The time-out is written before the file name is looked at, so a port with no device file
    // named still has it, with no lists and no notice.
    w.u16(ch::Time_Out, u16(number(file, "TimeOut")));
    const std::string name = file.attribute("FileName").value();
    if (name.empty()) return {};

    Result why;
    const std::unique_ptr<TIODD> device = open(name, why);
    if (device) {
        w.u8(ch::Bit_Rate, u8(static_cast<unsigned>(device->PhysicalLayer.Get_BitRate())));
        w.u32(ch::Min_Cycle_Time,
              static_cast<std::uint32_t>(device->PhysicalLayer.Get_MinCycleTime()));
    } else if (why.kind() == Result::Kind::Missing || why.kind() == Result::Kind::Refused ||
               why.ok()) {
        // No copy in the project's IODD folder: nothing says which device the lists are for.
        notices.push_back({IoLinkNotice::Kind::DeviceNotRead, port.port, name,
                           why.ok() ? std::string("no device") : why.reason()});
        return {};
    } else {
        // A copy is there but describes no usable device: the lists the user set still stand.
        notices.push_back({IoLinkNotice::Kind::DeviceNotUsable, port.port, name, why.reason()});
    }
    // Reached both with a readable device and with an unusable copy.
    return read_lists(channel, separator, port, sources);
}

Expected<IoLinkArea> area_from(const ProjectDocument& document, const IoddOpener& open,
                               char separator, std::vector<IoLinkPortSources>* sources = nullptr) {
    // A document that failed to read stops the area with its problem; a missing file gives an
    // empty area, with no ports and no notices.
    if (!document.problem) return document.problem;
    IoLinkArea area;
    if (document.missing) return area;
    int k = 0;
    int ignored = 0;
    for (pugi::xml_node channel = document.root().child("IO-Link_Channels").child("Channel");
         channel; channel = channel.next_sibling("Channel"), ++k) {
        // Channels beyond IoLink_Ports are only counted, and together they give one
        // ChannelsIgnored notice with that count.
        if (k >= IoLink_Ports) {
            ++ignored;
            continue;
        }
        const pugi::xml_node file = channel.child("IODD_File");
        // k still advances for a channel without IODD_File, so port numbers follow the element's
        // place: the third Channel is port 3 even when the first two are skipped.
        if (!file) continue;
        const int mode = pin4_mode_code(file.attribute("Pin4Mode").value());
        if (mode < 0) continue; // not configured; the next element is still the next port
        IoLinkPort port;
        port.port = k + 1;
        read_pins(file, mode, port);
        IoLinkPortSources from;
        // A failing IO-Link port stops the whole area; DIn and DOut ports have their pin fields
        // only.
        if (mode == 0)
            if (Result r = read_io_link_port(channel, file, open, separator, port, area.notices,
                                             sources ? &from : nullptr);
                !r)
                return r;
        area.ports.push_back(std::move(port));
        // from is pushed for every port kept, empty for ports that are not IO-Link, so sources
        // stays parallel to area.ports.
        if (sources) sources->push_back(std::move(from));
    }
    if (ignored > 0) area.notices.push_back({IoLinkNotice::Kind::ChannelsIgnored, ignored, {}, {}});
    return area;
}

} // namespace

std::size_t IoLinkArea::size() const {
    std::size_t size = 0;
    for (const IoLinkPort& p : ports)
        size += Channel_Record_Size + p.list_bytes();
    return size;
}

Expected<IoLinkArea> read_iolink_area(const std::filesystem::path& file, const IoddOpener& open,
                                      char decimalSeparator) {
    ProjectDocument document;
    read_project_document(file, document, Max_Channel_File_Size);
    auto area = area_from(document, open, decimalSeparator);
    // Only the file form adds the file's path to the failure; parse_iolink_area returns the
    // failure as it is.
    if (!area) return Result(area.result()).in_file(path_text(file));
    return area;
}

Expected<IoLinkArea> parse_iolink_area(std::string_view xml, const IoddOpener& open,
                                       char decimalSeparator) {
    ProjectDocument document;
    parse_project_document(xml, document);
    return area_from(document, open, decimalSeparator);
}

Expected<IoLinkArea> iolink_area_of(const ProjectDocument& document, const IoddOpener& open,
                                    char decimalSeparator,
                                    std::vector<IoLinkPortSources>* sources) {
    // Cleared first, so sources holds only the ports of this read.
    if (sources) sources->clear();
    return area_from(document, open, decimalSeparator, sources);
}

void append_iolink_area(BankTwoImage& bank2, const IoLinkArea& area) {
    // start is the device address of the area's first byte, taken before the bank grows by
    // area.size().
    const std::uint32_t start = bank2_device_address(bank2.bytes.size());
    const std::span<std::uint8_t> bytes = extend_bank2(bank2, area.size());
    ByteWriter w(bytes);
    // All channel records come first, then the lists; with two ports, port 1's parameter list
    // begins at start + 2 * Channel_Record_Size.
    std::size_t lists = Channel_Record_Size * area.ports.size(); // offset in the area
    std::size_t at = 0;
    for (const IoLinkPort& p : area.ports) {
        std::copy(p.record.begin(), p.record.end(),
                  bytes.begin() + static_cast<std::ptrdiff_t>(at));
        const struct {
            std::size_t address_at;
            const std::vector<std::uint8_t>& list;
        } order[] = {{ch::Parameters_Address, p.parameters},
                     {ch::Process_In_Address, p.process_in},
                     {ch::Process_Out_Address, p.process_out},
                     {ch::Events_Address, p.events}};
        for (const auto& l : order) {
            // Each list address points at where that list's bytes go, even for an empty list,
            // which then shares its address with the next list.
            w.u32(at + l.address_at, start + static_cast<std::uint32_t>(lists));
            std::copy(l.list.begin(), l.list.end(),
                      bytes.begin() + static_cast<std::ptrdiff_t>(lists));
            lists += l.list.size();
        }
        at += Channel_Record_Size;
    }
    // The channel count includes every port appended, DIn and DOut ports among them.
    bank2.summary.channel_count = static_cast<std::uint32_t>(area.ports.size());
}

} // namespace kestrion
