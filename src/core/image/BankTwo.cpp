#include "image/BankTwo.h"

#include "bacnet/ObjectTableCheck.h"
#include "bacnet/ObjectTableFile.h"
#include "base/PathText.h"
#include "base/StringUtil.h"
#include "image/BankFile.h"
#include "image/ByteWriter.h"
#include "table/NumberText.h"
#include "xml/ProjectDocument.h"
#include "xml/XmlAttributes.h"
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
    // `dataType` in capitals (ASCII letters only) compared without making the copy.
    const auto is = [dataType](std::string_view upper) {
        if (dataType.size() != upper.size()) return false;
        for (std::size_t i = 0; i < upper.size(); ++i) {
            const char c = dataType[i];
            if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != upper[i])
                return false;
        }
        return true;
    };
    const auto it = std::find_if(Counted_Object_Types.begin(), Counted_Object_Types.end(), is);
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
    std::string_view mnemonic; // in the table or document read, which outlive the records
};

// Objects grouped by counted type, each group read rows first, then write rows, in file order.
using ObjectsByType = std::array<std::vector<ObjectRecord>, Counted_Object_Types.size()>;

// A refusal of the object file, with the row and attribute named for the message and the
// cell of the object window for the user.
Result row_refusal(const char* section, int page, int row, ObjectColumn column,
                   std::string reason) {
    return Result::unusable(std::move(reason),
                            Where{{}, std::string(section) + " row " + std::to_string(row + 1), {}})
        .at_cell({page, row, column});
}

// The three numbers a record cannot do without, and the largest value each field holds.
struct RecordNumber {
    ObjectColumn column;
    const char* attribute;
    long long max;
};
constexpr RecordNumber kRecordNumbers[] = {
    {Col_Eng_Unit, "Eng_Unit", 0xFFFF},
    {Col_Position, "Position", 0xFFFFFFFF},
    {Col_Length, "Length", 0xFF},
};

// The rows of one table of the object file read where they stand in its document, cell by
// cell as the object tables take them: at most the rows a table holds, a column's value from
// the first attribute of its name, a missing Swap as "N", any other missing one as "". Only
// the rows down to the first empty Data Type are kept, the ones a compile reads.
class SectionRows {
public:
    SectionRows(pugi::xml_node section, ObjectSection kind) {
        static const auto names = [] {
            std::array<std::array<std::string, Object_Columns>, 2> out;
            for (const ObjectSection k : {ObjectSection::Read, ObjectSection::Write}) {
                const std::vector<Column> columns = object_columns(k);
                for (std::size_t c = 0; c < Object_Columns; ++c)
                    out[k == ObjectSection::Read ? 0 : 1][c] = columns[c].attribute;
            }
            return out;
        }();
        std::array<std::string_view, Object_Columns> wanted;
        const auto& own = names[kind == ObjectSection::Read ? 0 : 1];
        std::copy(own.begin(), own.end(), wanted.begin());
        const auto held = static_cast<std::size_t>(object_rows(false));
        for (pugi::xml_node e = section.child("row"); e && rows_.size() < held;
             e = e.next_sibling("row")) {
            const auto values = attribute_values(e, wanted);
            if (trim(text(values, Col_Data_Type)).empty()) break;
            rows_.push_back(values);
        }
    }
    int count() const { return static_cast<int>(rows_.size()); }
    std::string_view cell(int row, int column) const {
        return text(rows_[static_cast<std::size_t>(row)], column);
    }

private:
    static std::string_view text(const std::array<const char*, Object_Columns>& values,
                                 int column) {
        const char* value = values[static_cast<std::size_t>(column)];
        return value ? value : (column == Col_Swap ? "N" : "");
    }
    std::vector<std::array<const char*, Object_Columns>> rows_;
};

// The rows a table gives the compile: down to its first empty Data Type.
int compiled_rows(const RuleTable& table) {
    return object_count(table);
}
int compiled_rows(const SectionRows& table) {
    return table.count();
}

// Reads one table into `objects`: its rows down to the first empty Data Type, as the check
// and the window take them. Object numbers start after `numberBase`; `rowCount` gets the
// rows of every type, which number the write objects after the read ones.
template <class Table>
Result read_section(const Table& table, const char* section, int page, bool write,
                    std::size_t numberBase, ObjectsByType& objects, std::size_t& records,
                    std::size_t& rowCount) {
    const int rows = compiled_rows(table);
    rowCount = static_cast<std::size_t>(rows);
    for (int i = 0; i < rows; ++i) {
        const std::size_t type = counted_type(table.cell(i, Col_Data_Type));
        if (type == kNoType) continue;
        // A row lacking one of its numbers, or holding one its field cannot keep, stops the
        // compile rather than putting an object at a made-up place. Numbers read as the check
        // reads them.
        std::array<std::uint32_t, 3> numbers{};
        for (std::size_t a = 0; a < std::size(kRecordNumbers); ++a) {
            const RecordNumber& field = kRecordNumbers[a];
            const std::string_view text = table.cell(i, field.column);
            const auto value = parse_integer(text);
            if (!value)
                return row_refusal(section, page, i, field.column,
                                   std::string(field.attribute) + " \"" + std::string(text) +
                                       "\" is not an integer");
            if (*value < 0 || *value > field.max)
                return row_refusal(section, page, i, field.column,
                                   std::string(field.attribute) + " \"" + std::string(text) +
                                       "\" is outside 0 to " + std::to_string(field.max) +
                                       ", the values its field in the device image holds");
            numbers[a] = static_cast<std::uint32_t>(*value);
        }
        ObjectRecord rec;
        rec.unit = static_cast<std::uint16_t>(numbers[0]);
        rec.position = numbers[1];
        rec.length = static_cast<std::uint8_t>(numbers[2]);
        rec.start_bit =
            static_cast<std::uint8_t>(parse_integer(table.cell(i, Col_Bit)).value_or(0));
        rec.flags = static_cast<std::uint8_t>((write ? Write_Object_Flag : 0) |
                                              (table.cell(i, Col_Swap) == "Y" ? Swap_Flag : 0));
        rec.number = static_cast<std::uint16_t>(numberBase + static_cast<std::size_t>(i) + 1);
        rec.mnemonic = table.cell(i, Col_Mnemonic);
        objects[type].push_back(std::move(rec));
        ++records;
    }
    return {};
}

// Both tables into `objects`, the write objects numbered after the read rows.
template <class Table>
Result read_sections(const Table& read, const Table& write, ObjectsByType& objects,
                     std::size_t& records) {
    std::size_t readRows = 0;
    std::size_t writeRows = 0;
    if (Result r = read_section(read, kReadSection, 0, false, 0, objects, records, readRows); !r)
        return r;
    return read_section(write, kWriteSection, 1, true, readRows, objects, records, writeRows);
}

Expected<ObjectArea> lay_out(const ObjectsByType& objects, std::size_t records,
                             bool longDescriptions, bool descriptions = true);

// `texts`: the object check runs first with these texts; none leaves it out (the array map
// shows where objects sit even when the check refuses them).
Expected<ObjectArea> object_area_from(const RuleTable& read, const RuleTable& write,
                                      bool longDescriptions, const TextTable* texts) {
    ObjectsByType objects;
    std::size_t records = 0;
    if (Result r = read_sections(read, write, objects, records); !r) return r;
    // What the check refuses the device must never be given: the same rules, the same texts.
    if (const auto failure =
            texts ? Controllo_dati(read, write, longDescriptions, *texts) : std::nullopt) {
        Result refused = Result::unusable(failure->message);
        if (failure->page && failure->row)
            refused = std::move(refused).at_cell(
                {*failure->page, *failure->row, failure->column.value_or(Col_Data_Type)});
        return refused;
    }
    return lay_out(objects, records, longDescriptions);
}

// The records of `objects`, type by type in the compile's order, and their descriptions
// unless `descriptions` is false (every record then points at the empty description).
Expected<ObjectArea> lay_out(const ObjectsByType& objects, std::size_t records,
                             bool longDescriptions, bool descriptions) {
    ObjectArea area;
    const ObjectLayout layout = object_layout(longDescriptions);
    if (records > layout.records)
        return Result::unusable(std::to_string(records) + " objects, more than the " +
                                    std::to_string(layout.records) +
                                    " the device image holds with descriptions of " +
                                    std::to_string(layout.description_chars) + " characters",
                                Where{{}, std::string(kReadSection) + ", " + kWriteSection, {}});

    ByteWriter w(area.bytes);
    const std::size_t descriptionArea = layout.description_offset();
    const std::uint32_t emptyDescription = bank2_device_address(descriptionArea);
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
                descriptions
                    ? w.text(descriptionArea + k, layout.description_chars + 1, rec.mnemonic)
                    : 0;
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

// The tables as the check loads them: every row a table holds, whatever the description
// setting, so that the count of objects is what decides.
Expected<ObjectArea> object_area_from(const ObjectTablesLoad& load, bool longDescriptions,
                                      const TextTable* texts) {
    if (!load.problem) return load.problem;
    return object_area_from(load.tables.read, load.tables.write, longDescriptions, texts);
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
        w.u16(at + 2, static_cast<std::uint16_t>(parse_integer(row.value("Port")).value_or(0)));
        w.u32(at + 4, address_number(row.value("IP_Address")));
        w.u32(at + 8, address_number(row.value("SubNet_Mask")));
    }
    return area;
}

} // namespace

ObjectLayout object_layout(bool longDescriptions) {
    return longDescriptions ? ObjectLayout{1023, 32} : ObjectLayout{2047, 16};
}

const TextTable& built_in_texts() {
    static const TextTable texts;
    return texts;
}

Expected<ObjectArea> compile_object_tables(const RuleTable& read, const RuleTable& write,
                                           bool longDescriptions, const TextTable& texts) {
    return object_area_from(read, write, longDescriptions, &texts);
}

Expected<ObjectArea> read_object_area(const std::filesystem::path& file, bool longDescriptions,
                                      const TextTable& texts) {
    auto area = object_area_from(load_object_tables(file, false), longDescriptions, &texts);
    if (!area) return Result(area.result()).in_file(path_text(file));
    return area;
}

Expected<ObjectArea> parse_object_area(std::string_view xml, bool longDescriptions,
                                       const TextTable& texts) {
    return object_area_from(parse_object_tables(xml, false), longDescriptions, &texts);
}

Expected<ObjectArea> object_area_of(const ProjectDocument& document, bool longDescriptions,
                                    std::vector<ObjectAreaRow>* rows) {
    // As from the tables of a full load of the file, read where the rows stand.
    if (!document.problem) return document.problem;
    const pugi::xml_node root = document.root();
    const SectionRows read(root.child(kReadSection), ObjectSection::Read);
    const SectionRows write(root.child(kWriteSection), ObjectSection::Write);
    ObjectsByType objects;
    std::size_t records = 0;
    if (Result r = read_sections(read, write, objects, records); !r) return r;
    auto area = lay_out(objects, records, longDescriptions, false);
    if (!area || !rows) return area;
    // Each record's row from its object number, which counts the read rows first; the records
    // come in the order lay_out gave them theirs.
    const auto readRows = static_cast<std::size_t>(read.count());
    std::vector<ObjectAreaRow> byRow(readRows + static_cast<std::size_t>(write.count()));
    std::size_t record = 0;
    for (const std::string_view typeName : Compile_Order_Object_Types) {
        const std::size_t type = counted_type(typeName);
        for (const ObjectRecord& rec : objects[type]) {
            const std::size_t at = rec.number - std::size_t{1};
            const std::size_t k = record++;
            if (at >= byRow.size()) continue;
            ObjectAreaRow& row = byRow[at];
            row.write = at >= readRows;
            row.row = row.write ? at - readRows + 1 : at + 1;
            row.type = type;
            row.record = k;
            row.data_type =
                (row.write ? write : read).cell(static_cast<int>(row.row - 1), Col_Data_Type);
            row.mnemonic = rec.mnemonic;
        }
    }
    rows->clear();
    for (const ObjectAreaRow& row : byRow)
        if (row.row != 0) rows->push_back(row);
    return area;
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

Expected<BankTwoImage> compile_bank2_bacnet(const ProjectFiles& files, const ParGenImage& parGen,
                                            const TextTable& texts) {
    auto objects =
        read_object_area(files.File_BACnet_Slave_SetAccess, parGen.long_descriptions, texts);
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
