#include "image/BankTwo.h"

#include "base/PathText.h"
#include "base/StringUtil.h"
#include "image/BankFile.h"
#include "image/ByteWriter.h"
#include "table/NumberText.h"
#include "xml/ProjectDocument.h"
#include "xml/XmlRows.h"

#include <algorithm>
#include <string>
#include <utility>

namespace kestrion {
namespace {

constexpr const char* kReadSection = "BACnet_in_Read";
constexpr const char* kWriteSection = "BACnet_in_Write";
constexpr std::size_t kNoType = Counted_Object_Types.size();

// The type's place among the counts, or kNoType for a row that compiles into no record.
std::size_t counted_type(std::string_view dataType) {
    const std::string upper = ascii_upper(dataType);
    const auto it = std::find(Counted_Object_Types.begin(), Counted_Object_Types.end(), upper);
    return static_cast<std::size_t>(it - Counted_Object_Types.begin());
}

// One object row as it goes into its record. Numbers keep the low bits of their field.
struct ObjectRecord {
    std::uint32_t position = 0;
    std::uint16_t unit = 0;
    std::uint8_t length = 0;
    std::uint8_t flags = 0;
    std::uint16_t number = 0;
    std::uint8_t start_bit = 0;
    std::string mnemonic;
};

// Objects grouped by counted type, each group read rows first, then write rows, in file order.
using ObjectsByType = std::array<std::vector<ObjectRecord>, Counted_Object_Types.size()>;

Result not_an_integer(const char* section, std::size_t row, const char* attribute,
                      const std::string& text) {
    return Result::unusable(std::string(attribute) + " \"" + text +
                                "\" is not an integer: the device image cannot be compiled",
                            Where{{}, std::string(section) + " row " + std::to_string(row), {}});
}

// Reads one section into `objects`; object numbers start after `numberBase`. `rowCount` gets
// the section's rows of every type, which number the write objects after the read ones.
Result read_section(pugi::xml_node root, const char* section, bool write, std::size_t numberBase,
                    ObjectsByType& objects, std::size_t& records, std::size_t& rowCount) {
    const std::vector<XmlRow> rows = read_rows(root.child(section));
    rowCount = rows.size();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const XmlRow& row = rows[i];
        const std::size_t type = counted_type(row.value("Data_Type"));
        if (type == kNoType) continue;
        // The three numbers a record cannot do without: a row lacking one stops the compile
        // rather than putting an object at a made-up place.
        std::array<std::uint32_t, 3> numbers{};
        const std::array<const char*, 3> required{"Eng_Unit", "Position", "Length"};
        for (std::size_t a = 0; a < required.size(); ++a) {
            const std::string text = row.value(required[a]);
            const auto value = parse_plain_integer(text);
            if (!value) return not_an_integer(section, i + 1, required[a], text);
            numbers[a] = static_cast<std::uint32_t>(*value);
        }
        ObjectRecord rec;
        rec.unit = static_cast<std::uint16_t>(numbers[0]);
        rec.position = numbers[1];
        rec.length = static_cast<std::uint8_t>(numbers[2]);
        rec.start_bit =
            static_cast<std::uint8_t>(parse_plain_integer(row.value("Bit")).value_or(0));
        rec.flags = static_cast<std::uint8_t>((write ? Write_Object_Flag : 0) |
                                              (row.value("Swap") == "Y" ? Swap_Flag : 0));
        rec.number = static_cast<std::uint16_t>(numberBase + i + 1);
        rec.mnemonic = row.value("Mnemonic");
        objects[type].push_back(std::move(rec));
        ++records;
    }
    return {};
}

Expected<ObjectArea> object_area_from(const ProjectDocument& document, bool longDescriptions) {
    if (!document.problem) return document.problem;
    ObjectArea area;
    if (document.missing) return area;

    const pugi::xml_node root = document.root();
    ObjectsByType objects;
    std::size_t records = 0;
    std::size_t readRows = 0;
    std::size_t writeRows = 0;
    if (Result r = read_section(root, kReadSection, false, 0, objects, records, readRows); !r)
        return r;
    if (Result r = read_section(root, kWriteSection, true, readRows, objects, records, writeRows);
        !r)
        return r;

    const ObjectLayout layout = object_layout(longDescriptions);
    if (records > layout.records)
        return Result::unusable(std::to_string(records) + " objects, more than the " +
                                    std::to_string(layout.records) +
                                    " the device image holds with descriptions of " +
                                    std::to_string(layout.description_chars) + " characters",
                                Where{{}, std::string(kReadSection) + ", " + kWriteSection, {}});

    ByteWriter w(area.bytes);
    const std::size_t descriptions = layout.description_offset();
    const std::uint32_t emptyDescription = bank2_device_address(descriptions);
    std::size_t k = 1; // byte 0 of the description area is the empty description
    std::size_t at = 0;
    for (const std::string_view typeName : Compile_Order_Object_Types) {
        const std::size_t type = counted_type(typeName);
        for (const ObjectRecord& rec : objects[type]) {
            namespace f = object_record;
            w.u32(at + f::Position, rec.position);
            w.u16(at + f::Unit, rec.unit);
            w.u8(at + f::Length, rec.length);
            w.u8(at + f::Flags, rec.flags);
            const std::size_t chars =
                w.text(descriptions + k, layout.description_chars + 1, rec.mnemonic);
            if (chars == 0) {
                w.u32(at + f::Description_Address, emptyDescription);
            } else {
                w.u32(at + f::Description_Address,
                      emptyDescription + static_cast<std::uint32_t>(k));
                k += chars + 1;
            }
            w.u16(at + f::Object_Number, rec.number);
            w.u8(at + f::Start_Bit, rec.start_bit);
            at += Object_Record_Size;
        }
        area.counts[type] = static_cast<std::uint32_t>(objects[type].size());
    }
    area.records = records;
    return area;
}

std::uint32_t address_number(std::string_view text) {
    std::array<std::uint8_t, 4> b{};
    if (IP_To_Bytes(text, b)) return 0; // true: not a valid address
    return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) |
           std::uint32_t{b[3]};
}

Expected<DistributionArea> distribution_area_from(const ProjectDocument& document) {
    if (!document.problem) return document.problem;
    DistributionArea area{};
    if (document.missing) return area;
    const std::vector<XmlRow> rows = read_rows(document.root());
    ByteWriter w(area);
    const std::size_t entries = std::min(rows.size(), Distribution_Entries);
    for (std::size_t n = 0; n < entries; ++n) {
        const XmlRow& row = rows[n];
        const std::size_t at = n * Distribution_Entry_Size;
        w.u8(at, ascii_upper(row.value("Enable")) == "Y" ? 1 : 0);
        w.u16(at + 2,
              static_cast<std::uint16_t>(parse_plain_integer(row.value("Port")).value_or(0)));
        w.u32(at + 4, address_number(row.value("IP_Address")));
        w.u32(at + 8, address_number(row.value("SubNet_Mask")));
    }
    return area;
}

} // namespace

ObjectLayout object_layout(bool longDescriptions) {
    return longDescriptions ? ObjectLayout{1023, 32} : ObjectLayout{2047, 16};
}

Expected<ObjectArea> read_object_area(const std::filesystem::path& file, bool longDescriptions) {
    ProjectDocument document;
    read_project_document(file, document);
    auto area = object_area_from(document, longDescriptions);
    if (!area) return Result(area.result()).in_file(path_text(file));
    return area;
}

Expected<ObjectArea> parse_object_area(std::string_view xml, bool longDescriptions) {
    ProjectDocument document;
    parse_project_document(xml, document);
    return object_area_from(document, longDescriptions);
}

Expected<ObjectArea> object_area_of(const ProjectDocument& document, bool longDescriptions) {
    return object_area_from(document, longDescriptions);
}

Expected<DistributionArea> read_distribution_area(const std::filesystem::path& file) {
    ProjectDocument document;
    read_project_document(file, document);
    auto area = distribution_area_from(document);
    if (!area) return Result(area.result()).in_file(path_text(file));
    return area;
}

Expected<DistributionArea> parse_distribution_area(std::string_view xml) {
    ProjectDocument document;
    parse_project_document(xml, document);
    return distribution_area_from(document);
}

BankTwoImage assemble_bank2(ObjectArea objects,
                            const std::optional<DistributionArea>& distribution) {
    BankTwoImage bank2;
    bank2.bytes = std::move(objects.bytes);
    bank2.summary.object_counts = objects.counts;
    if (distribution)
        bank2.bytes.insert(bank2.bytes.end(), distribution->begin(), distribution->end());
    bank2.iolink_area_offset = bank2.bytes.size();
    return bank2;
}

Expected<BankTwoImage> compile_bank2_bacnet(const ProjectFiles& files, const ParGenImage& parGen) {
    auto objects = read_object_area(files.File_BACnet_Slave_SetAccess, parGen.long_descriptions);
    if (!objects) return objects.result();
    std::optional<DistributionArea> distribution;
    if (bbmd_enabled(parGen.block)) {
        auto read = read_distribution_area(files.File_BACnet_BDT);
        if (!read) return read.result();
        distribution = *read;
    }
    return assemble_bank2(std::move(*objects), distribution);
}

std::span<std::uint8_t> extend_bank2(BankTwoImage& bank2, std::size_t length) {
    const std::size_t start = bank2.bytes.size();
    bank2.bytes.resize(start + length, 0);
    return std::span<std::uint8_t>(bank2.bytes).subspan(start, length);
}

Result write_bank2(const std::filesystem::path& binFolder, const BankTwoImage& bank2) {
    return write_bank_file(binFolder, "bank2.bin", bank2.bytes);
}

} // namespace kestrion
