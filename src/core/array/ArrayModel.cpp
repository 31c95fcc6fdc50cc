#include "array/ArrayModel.h"

#include "array/ArrayWords.h"
#include "bacnet/ObjectTable.h"
#include "base/PathText.h"
#include "base/StringUtil.h"
#include "image/BankTwo.h"
#include "image/IoLinkArea.h"
#include "image/ParamBlock.h"
#include "params/DeviceVariants.h"
#include "xml/ProjectDocument.h"
#include "xml/XmlText.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <span>
#include <tuple>
#include <utility>

namespace kestrion {
namespace {

// Little-endian fields of a compiled record.
std::uint64_t field(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t width) {
    std::uint64_t v = 0;
    for (std::size_t i = width; i-- > 0;)
        v = (v << 8) | bytes[at + i];
    return v;
}

std::span<const std::uint8_t> record(const std::vector<std::uint8_t>& list, std::size_t size,
                                     std::size_t k) {
    return std::span<const std::uint8_t>(list).subspan(k * size, size);
}

std::int64_t bit_at(std::uint64_t position, std::uint64_t bit) {
    return static_cast<std::int64_t>(8 * position + bit);
}

// The values of the attributes `names` of an element (nullptr for a missing one). The strict
// load refuses a document with an attribute given twice in one element, so each name is looked
// up from the attribute after the one found last: pugixml skips the others inside one call,
// where a walk over every attribute would cost a few calls each.
template <std::size_t N>
std::array<const char*, N> values_of(pugi::xml_node element,
                                     const std::array<const char*, N>& names) {
    std::array<const char*, N> values{};
    pugi::xml_attribute hint = element.first_attribute();
    for (std::size_t k = 0; k < N; ++k)
        if (const pugi::xml_attribute a = element.attribute(names[k], hint)) values[k] = a.value();
    return values;
}

// An attribute's value as pugixml gives a missing one: "".
std::string_view text(const char* value) {
    return value ? value : "";
}

class Builder {
public:
    Builder(ArrayModel& model, const ArrayWords& words) : model_(model), words_(words) {}

    // The pins and lists of every port the compile configures, as its reader encodes them for
    // the device; the file's elements, walked in the order the reader took them, give each
    // place its key and words.
    void add_ports(const ProjectDocument& document, const std::string& file, const IoddOpener& open,
                   const ChannelCounts& counts) {
        // The decimal mark only decides how gradients read; no place depends on it.
        std::vector<IoLinkPortSources> sources;
        const auto area = iolink_area_of(document, open, '.', &sources);
        if (!area) {
            model_.problems.push_back(Result(area.result()).in_file(file));
            return;
        }
        std::vector<pugi::xml_node> elements;
        for (pugi::xml_node c = document.root().child("IO-Link_Channels").child("Channel"); c;
             c = c.next_sibling("Channel"))
            elements.push_back(c);
        std::size_t users = model_.users.size();
        for (const IoLinkPort& port : area->ports)
            users += 2 + (port.process_in.size() / Process_Data_Record_Size) +
                     (port.process_out.size() / Process_Data_Record_Size) +
                     2 * (port.parameters.size() / Parameter_Record_Size) +
                     port.events.size() / Event_Record_Size;
        model_.users.reserve(users);
        for (std::size_t p = 0; p < area->ports.size(); ++p) {
            const IoLinkPort& port = area->ports[p];
            // A variant with fewer ports has no connector for the rest: what the file keeps for
            // them reaches no device port, and the channel editor does not show them.
            if (port.port > counts.total()) continue;
            const auto k = static_cast<std::size_t>(port.port - 1);
            if (k >= elements.size()) continue;
            add_port(port, elements[k], port.port - 1 >= counts.NChannelsB, sources.at(p));
        }
    }

    // Every object that compiles into a record, at the place its record gives.
    void add_objects(const ProjectDocument& document, const std::string& file,
                     bool longDescriptions) {
        // The records follow the compile's order (type by type, the type's read rows, then its
        // write rows); users are shown by table and row, as the user knows them, in the order
        // object_area_of gives the rows.
        std::vector<ObjectAreaRow> rows;
        const auto area = object_area_of(document, longDescriptions, &rows);
        if (!area) {
            model_.problems.push_back(Result(area.result()).in_file(file));
            return;
        }
        model_.users.reserve(model_.users.size() + rows.size());
        for (const ObjectAreaRow& row : rows)
            if (row.record < area->records)
                add_object(row.data_type, row.mnemonic, row.write, row.row,
                           record(area->bytes, Object_Record_Size, row.record),
                           Counted_Object_Types[row.type]);
    }

private:
    ArrayUser& add(ArrayUserKind kind, ArrayArea area, bool writes, std::int64_t first,
                   std::int64_t bits) {
        ArrayUser& u = model_.users.emplace_back();
        u.kind = kind;
        u.area = area;
        u.writes = writes;
        u.first_bit = first;
        u.bits = bits;
        return u;
    }

    void add_port(const IoLinkPort& port, pugi::xml_node channel, bool classA,
                  const IoLinkPortSources& sources) {
        namespace ch = channel_record;
        const std::span<const std::uint8_t> rec(port.record);
        const int c = port.port;
        const pugi::xml_node pins = channel.child("IODD_File");

        // Pin 2 is read as a digital input into the input area. A class-B port carries its
        // second supply on pin 2: the editor offers no pin 2 input there and the IO-Link
        // check never looks at its place, so only class-A ports map it.
        if (classA && rec[ch::Read_Pin2] == 1) {
            ArrayUser& u =
                add(ArrayUserKind::Pin2, ArrayArea::Input, true,
                    bit_at(field(rec, ch::Pin2_Position, 2), field(rec, ch::Pin2_Bit, 2)), 1);
            u.channel = c;
            u.key = io_key(c, {"pin2"});
            u.words = words_.pin(c, 2, pins.attribute("Pin2Mne").value());
        }
        // Pin 4 in mode DIn is read like pin 2 (input area); in mode DOut the device sets the
        // pin from its bit, which it takes from the output area. In IO-Link mode pin 4 is the
        // communication line and has no bit.
        const int mode = rec[ch::Pin4_Mode];
        if (mode == 1 || mode == 2) {
            const bool out = mode == 2;
            ArrayUser& u =
                add(ArrayUserKind::Pin4, out ? ArrayArea::Output : ArrayArea::Input, !out,
                    bit_at(field(rec, ch::Pin4_Position, 2), field(rec, ch::Pin4_Bit, 2)), 1);
            u.channel = c;
            u.key = io_key(c, {"pin4"});
            u.words = words_.pin(c, 4, pins.attribute("Pin4Mne").value());
        }
        add_process_data(port, sources);
        add_parameters(port, sources.parameters);
        add_events(port, sources.events);
    }

    // Process data in: what the device reads from the IO-Link device, put into the input area.
    // Process data out: taken from the output area and sent to the device. Every PD_Record is
    // compiled, enabled or not, `BitLength` bits at Position/Bit.
    void add_process_data(const IoLinkPort& port, const IoLinkPortSources& sources) {
        namespace pd = process_data_record;
        for (const bool out : {false, true}) {
            const std::vector<std::uint8_t>& list = out ? port.process_out : port.process_in;
            const std::vector<IoLinkSource>& elements =
                out ? sources.process_out : sources.process_in;
            const std::size_t count =
                std::min(list.size() / Process_Data_Record_Size, elements.size());
            for (std::size_t k = 0; k < count; ++k) {
                const pugi::xml_node e = elements[k].element;
                const auto r = record(list, Process_Data_Record_Size, k);
                ArrayUser& u = add(out ? ArrayUserKind::ProcessOut : ArrayUserKind::ProcessIn,
                                   out ? ArrayArea::Output : ArrayArea::Input, !out,
                                   bit_at(field(r, pd::Position, 2), field(r, pd::Bit, 2)),
                                   static_cast<std::int64_t>(field(r, pd::Bit_Length, 4)));
                u.channel = port.port;
                u.row = elements[k].row;
                static constexpr std::array<const char*, 3> kNames = {"VariableId", "SubIndex",
                                                                      "Name"};
                const auto [id, sub, name] = values_of(e, kNames);
                u.key = io_key(port.port, {out ? "out:" : "in:", text(id), ":", text(sub)});
                u.words = words_.process_data(port.port, out, text(name));
            }
        }
    }

    // An enabled parameter reads its value from the output area at Position/Bit when it writes
    // it to the device, and puts what it reads from the device into the input area at
    // ReadPos/ReadBit; each place counts when the row gives it (the IO-Link check tests them
    // only then). Width: the row's Length in bits.
    void add_parameters(const IoLinkPort& port, const std::vector<IoLinkSource>& elements) {
        namespace pr = parameter_record;
        const std::size_t count =
            std::min(port.parameters.size() / Parameter_Record_Size, elements.size());
        for (std::size_t k = 0; k < count; ++k) {
            const pugi::xml_node e = elements[k].element;
            const auto r = record(port.parameters, Parameter_Record_Size, k);
            const auto bits = static_cast<std::int64_t>(field(r, pr::Bit_Length, 2));
            static constexpr std::array<const char*, 5> kNames = {"Index", "SubIndex", "Position",
                                                                  "ReadPos", "Name"};
            const auto [indexText, subText, position, readPos, nameText] = values_of(e, kNames);
            const std::string_view index = text(indexText), sub = text(subText),
                                   name = text(nameText);
            // The write place is taken from the output area, the read place filled in the input.
            for (const bool read : {false, true}) {
                if (trim(text(read ? readPos : position)).empty()) continue;
                const std::int64_t place =
                    read ? bit_at(field(r, pr::Read_Position, 2), field(r, pr::Read_Bit, 1))
                         : bit_at(field(r, pr::Write_Position, 2), field(r, pr::Write_Bit, 1));
                ArrayUser& u =
                    add(read ? ArrayUserKind::ParameterRead : ArrayUserKind::ParameterWrite,
                        read ? ArrayArea::Input : ArrayArea::Output, read, place, bits);
                u.channel = port.port;
                u.row = elements[k].row;
                u.key = io_key(port.port, {"par:", index, ":", sub, read ? ":read" : ":write"});
                u.words = words_.parameter(port.port, read, index, sub, name);
            }
        }
    }

    // An enabled event sets its bit in the input area while the device reports it.
    void add_events(const IoLinkPort& port, const std::vector<IoLinkSource>& elements) {
        namespace ev = event_record;
        const std::size_t count = std::min(port.events.size() / Event_Record_Size, elements.size());
        for (std::size_t k = 0; k < count; ++k) {
            const pugi::xml_node e = elements[k].element;
            const auto r = record(port.events, Event_Record_Size, k);
            ArrayUser& u = add(ArrayUserKind::Event, ArrayArea::Input, true,
                               bit_at(field(r, ev::Position, 2), field(r, ev::Bit, 1)), 1);
            u.channel = port.port;
            u.row = elements[k].row;
            static constexpr std::array<const char*, 2> kNames = {"Code", "Name"};
            const auto [code, name] = values_of(e, kNames);
            u.key = io_key(port.port, {"event:", text(code)});
            u.words = words_.event(port.port, text(code), text(name));
        }
    }

    // A read object gives BACnet clients the value it takes from the input area; a write
    // object puts what a client writes into the output area. A binary object covers the bit
    // at Position/Start Bit; every other type Length bytes from Position (the start bit is
    // compiled but not used).
    void add_object(std::string_view type, std::string_view mnemonic, bool write,
                    std::size_t number, std::span<const std::uint8_t> rec,
                    std::string_view upperType) {
        namespace f = object_record;
        const std::uint64_t position = field(rec, f::Position, 4);
        const bool binary = upperType.starts_with("BINARY ");
        ArrayUser& u = add(write ? ArrayUserKind::WriteObject : ArrayUserKind::ReadObject,
                           write ? ArrayArea::Output : ArrayArea::Input, write,
                           bit_at(position, binary ? field(rec, f::Start_Bit, 1) : 0),
                           binary ? 1 : 8 * static_cast<std::int64_t>(field(rec, f::Length, 1)));
        u.row = number;
        u.key = write ? "bn:write:" : "bn:read:";
        u.key += std::to_string(number);
        u.words = words_.object(write, number, type, mnemonic);
    }

    // "io:C<channel>:" and the pieces of the rest.
    static std::string io_key(int channel, std::initializer_list<std::string_view> rest) {
        const std::string number = std::to_string(channel);
        std::size_t size = 5 + number.size();
        for (const std::string_view piece : rest)
            size += piece.size();
        std::string key;
        key.reserve(size);
        key += "io:C";
        key += number;
        key += ':';
        for (const std::string_view piece : rest)
            key += piece;
        return key;
    }

    ArrayModel& model_;
    const ArrayWords& words_;
};

ArrayModel build(const ArrayDocuments& d, const IoddOpener& open, const TextTable& texts) {
    ArrayModel model;
    // The variant decides the ports; a file that is missing or names no variant gives eight
    // class-A ports, as in the channel editor.
    ChannelCounts counts;
    bool longDescriptions = false;
    if (!d.parGen.problem) {
        model.problems.push_back(Result(d.parGen.problem).in_file(d.parGenFile));
    } else if (!d.parGen.missing) {
        const pugi::xml_node root = d.parGen.root();
        if (const auto variant = child_text(root, "IOLink_SelectDevice"))
            counts = Channels_Of_Device(*variant);
        // As the compile reads the description setting, which decides how many objects the
        // device image holds.
        longDescriptions = child_flag(root, "BACnet_Desc_Chars_Limit");
    }
    model.channels = counts.total();
    const ArrayWords words(texts);
    Builder builder(model, words);
    builder.add_ports(d.channels, d.channelsFile, open, counts);
    builder.add_objects(d.objects, d.objectsFile, longDescriptions);
    return model;
}

void parse_part(const std::optional<std::string_view>& bytes, ProjectDocument& out) {
    if (bytes)
        parse_project_document(*bytes, out);
    else
        out.missing = true;
}

} // namespace

void read_array_documents(const ProjectFiles& files, ArrayDocuments& d) {
    d.parGenFile = path_text(files.File_ParGen);
    d.objectsFile = path_text(files.File_BACnet_Slave_SetAccess);
    d.channelsFile = path_text(files.File_IOLink_SetAccess);
    read_project_document(files.File_ParGen, d.parGen);
    read_project_document(files.File_BACnet_Slave_SetAccess, d.objects);
    read_project_document(files.File_IOLink_SetAccess, d.channels, Max_Channel_File_Size);
}

void parse_array_documents(const ArrayProjectBytes& bytes, ArrayDocuments& d) {
    parse_part(bytes.parGen, d.parGen);
    parse_part(bytes.objects, d.objects);
    parse_part(bytes.channels, d.channels);
}

ArrayModel build_array_model(const ProjectFiles& files, const std::filesystem::path& projectDir,
                             const TextTable& texts) {
    ArrayDocuments d;
    read_array_documents(files, d);
    // Only whether each copy is found decides whether the compile keeps a port's lists; the
    // device's own data give no place.
    return build(d, project_iodd_presence_opener(projectDir), texts);
}

ArrayModel build_array_model(const ArrayProjectBytes& bytes, const IoddOpener& open,
                             const TextTable& texts) {
    ArrayDocuments d;
    parse_array_documents(bytes, d);
    return build(d, open, texts);
}

ArrayModel build_array_model(const ArrayDocuments& documents, const IoddOpener& open,
                             const TextTable& texts) {
    return build(documents, open, texts);
}

} // namespace kestrion
