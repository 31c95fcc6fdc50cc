/*
 * Proposes BACnet objects for the IO-Link process-data items of a project and adds them to the
 * read and write object tables. read_channels pairs each process user of the array model with its
 * PD_Record in the channel file, and opens each channel's device description once per file name.
 * process_item_facts then takes the item's name, type, units and scaling from that description.
 * propose_objects walks the items channel by channel, leaves out with a reason those it cannot
 * place, and otherwise picks a type, unit, unique mnemonic and next free row. append_objects later
 * writes those rows in the same order.
 */
#include "array/ObjectProposal.h"

#include "array/ArrayWords.h"
#include "bacnet/EngineeringUnits.h"
#include "bacnet/IoLinkUnits.h"
#include "base/PathText.h"
#include "base/StringUtil.h"
#include "base/Utf8.h"
#include "iolink/ChannelFile.h"
#include "iolink/ProcessDataItems.h"
#include "table/NumberText.h"
#include "texts/MessageFormat.h"
#include "xml/ProjectDocument.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_set>
#include <utility>

namespace kestrion {
namespace {

// Null when the condition has no layout or the layout has no part for that direction.
const TProcessDataInOut* process_part(const TIODD& iodd, int condition, bool input) {
    const TProcessData* layout = process_data_layout(iodd, condition);
    if (!layout) return nullptr;
    const auto& part = input ? layout->ProcessDataIn : layout->ProcessDataOut;
    return part ? &*part : nullptr;
}

// The simple type's name as the device description spells it, shown in reasons; empty for a null
// type or asdtNONE.
std::string type_name_of(const TSimpleDataType* type) {
    if (!type) return {};
    switch (type->ActualSimpleDataType) {
    case asdtBooleanT:
        return "BooleanT";
    case asdtUIntegerT:
        return "UIntegerT";
    case asdtIntegerT:
        return "IntegerT";
    case asdtFloat32T:
        return "Float32T";
    case asdtStringT:
        return "StringT";
    case asdtOctetStringT:
        return "OctetStringT";
    case asdtTimeT:
        return "TimeT";
    case asdtTimeSpanT:
        return "TimeSpanT";
    case asdtNONE:
        break;
    }
    return {};
}

// A stored number as the device image reads it; `fallback` for text that is no number. The
// decimal mark may be either, as the project may come from a system with the other one; the
// C library's locale (the user's, in the windows) plays no part.
double stored_number(std::string_view text, double fallback) {
    // Blank text gives `fallback` rather than zero, so a missing Gradient reads as 1 and a missing
    // Offset as 0.
    const std::string_view t = trim(text);
    if (t.empty()) return fallback;
    const FloatText number = Text_To_Float(t, '.');
    return number.ok ? number.value : fallback;
}

// `text` cut to `chars` characters (UTF-8 code points; a byte that starts no sequence is one).
std::string cut_chars(std::string_view text, std::size_t chars) {
    // `at` moves by the decoded length, or one byte when nothing decodes, so the loop ends after
    // `chars` steps or at the end; "Größe" cut to 3 keeps "Grö", four bytes.
    std::size_t at = 0;
    for (std::size_t n = 0; n < chars && at < text.size(); ++n) {
        const Utf8Char c = decode_utf8(text, at);
        at += c.length == 0 ? 1 : c.length;
    }
    return std::string(text.substr(0, at));
}

std::string folded(std::string_view text) {
    // Mnemonics compare without surrounding spaces and with ASCII letters upper-cased, so "Temp "
    // and "TEMP" clash.
    return ascii_upper(trim(text));
}

// The bits an object row covers as the device image reads it; nothing for a row without a
// numeric Position.
struct Run {
    // `first` is a bit address (8 x byte + bit); `bits` is a count.
    std::int64_t first = 0, bits = 0;
};
std::optional<Run> object_run(const RuleTable& table, int r) {
    const auto position = parse_plain_integer(trim(table.cell(r, Col_Position)));
    // A negative or non-numeric Position gives no run, so such a row covers nothing.
    if (!position || *position < 0) return std::nullopt;
    const std::string type = ascii_upper(trim(table.cell(r, Col_Data_Type)));
    if (type.starts_with("BINARY ")) {
        const auto bit = parse_plain_integer(trim(table.cell(r, Col_Bit)));
        // A binary row covers one bit; a missing Bit cell counts as 0, so Position 3, Bit 5 gives
        // first 29, one bit.
        return Run{8 * *position + (bit ? *bit & 0xff : 0), 1};
    }
    const auto length = parse_plain_integer(trim(table.cell(r, Col_Length)));
    // Other types cover whole bytes from bit 0 of Position; Position 4, Length 2 gives first 32
    // and 16 bits; a missing Length covers no bits.
    return Run{8 * *position, 8 * ((length ? *length : 0) & 0xff)};
}

// Single values (not ranges) of a type: an enumeration when there are any.
std::size_t single_value_count(const TSimpleDataType& type) {
    // Counts integer entries with ValueType 1 and every boolean entry; other integer entries are
    // not counted.
    return static_cast<std::size_t>(std::count_if(
        type.SingleValueRange.begin(), type.SingleValueRange.end(), [](const TSingleValue& v) {
            if (const auto* i = std::get_if<TIntegerValueRangeT>(&v)) return i->ValueType == 1;
            return std::holds_alternative<TBooleanValueT>(v);
        }));
}

// The object type for an item, or why it gets none.
struct TypeChoice {
    std::string type; // empty: none, see `reason`
    int length = 0;   // bytes
    std::string reason;
};

// The checks go in order: a boolean must be one bit; only integers and Float32T go on; more than
// 64 bits, or bits that are not whole bytes, are refused; a float must be 32 bits; an integer over
// 32 bits is Large Analog Value. A UIntegerT of 16 bits, unscaled, without unit or single values
// gives "Positive Integer Value", 2 bytes.
TypeChoice choose_type(const ProcessItemFacts& f, std::int64_t bits, bool scaled, bool unit,
                       bool write, const TextTable& texts) {
    TypeChoice c;
    const std::string shown = f.typeName.empty() ? std::string("?") : f.typeName;
    // Fills the reason and returns the choice with an empty type, the sign that the item gets no
    // object.
    const auto none = [&](int text, const std::vector<MessageArg>& args) {
        c.reason = format_message(texts[text], args);
        return c;
    };
    // An unresolved type counts as asdtNONE and is refused with 2220, shown as "?" because its
    // name is empty.
    const auto asdt = f.type ? f.type->ActualSimpleDataType : asdtNONE;
    if (asdt == asdtBooleanT) {
        if (bits != 1) return none(2222, {static_cast<long long>(bits)});
        c.type = write ? "Binary Out" : "Binary Input";
        c.length = 1;
        return c;
    }
    const bool integer = asdt == asdtUIntegerT || asdt == asdtIntegerT;
    if (!integer && asdt != asdtFloat32T) return none(2220, {shown});
    if (bits > 64) return none(2228, {static_cast<long long>(bits)});
    // An object reads whole bytes; bits of the last byte that no item fills would be read
    // from nothing.
    if (bits <= 0 || bits % 8 != 0) return none(2222, {static_cast<long long>(bits)});
    c.length = static_cast<int>(bits / 8);
    if (asdt == asdtFloat32T) {
        if (bits != 32) return none(2220, {shown});
        c.type = write ? "Analog Out" : "Analog Input";
    } else if (bits > 32) {
        c.type = "Large Analog Value";
    } else if (scaled || unit) {
        // A measurement, even when its type names a few special codes ("no data") as single
        // values: a state object would lose the scaling and the unit.
        c.type = write ? "Analog Out" : "Analog Input";
    } else if (single_value_count(*f.type)) {
        // f.type is not null here, since asdt came from it.
        c.type = write ? "Multi State Output" : "Multi State Input";
    } else {
        c.type = asdt == asdtUIntegerT ? "Positive Integer Value" : "Integer Value";
    }
    return c;
}

// The unit of an item for its object, and what the user should hear about it.
struct UnitChoice {
    int code = No_Units;
    std::string note;
    bool doubtful = false;
};

// Without an IO-Link unit the object gets No_Units and no note. A Choice match marks the unit
// doubtful, and its note names the code, the IO-Link name and the BACnet unit chosen; Conductivity
// and None share text 2260.
UnitChoice choose_unit(std::optional<long long> iolink, const TextTable& texts) {
    UnitChoice u;
    if (!iolink) return u;
    const IoLinkUnit m = bacnet_unit_for(*iolink);
    u.code = m.bacnet;
    const std::string mapped = std::string(Desc_Unit(m.bacnet));
    const std::string name(m.iolinkName);
    switch (m.match) {
    case UnitMatch::Same:
        break;
    case UnitMatch::None:
        u.note = format_message(texts[2229], {*iolink});
        break;
    case UnitMatch::Choice:
        u.doubtful = true;
        switch (m.doubt) {
        case UnitDoubt::TemperatureOrDifference:
            u.note = format_message(texts[2257], {*iolink, name, mapped, m.alternative});
            break;
        case UnitDoubt::GaugeOrAbsolute:
            u.note = format_message(texts[2258], {*iolink, name, mapped});
            break;
        case UnitDoubt::NormalOrActualVolume:
            u.note = format_message(texts[2259], {*iolink, name, mapped});
            break;
        case UnitDoubt::Conductivity:
        case UnitDoubt::None:
            u.note = format_message(texts[2260], {*iolink, name, mapped, m.alternative});
            break;
        }
        break;
    }
    return u;
}

std::shared_ptr<const TIODD> open_device(const IoddOpener& open, const std::string& file,
                                         std::map<std::string, std::shared_ptr<const TIODD>>& read,
                                         int channel, std::vector<Result>& problems) {
    // A failed open is cached as null too, so a file used by several channels is opened and
    // reported once, under the first channel that asked.
    if (const auto at = read.find(file); at != read.end()) return at->second;
    Result why;
    std::shared_ptr<const TIODD> device = open(file, why);
    if (!device)
        problems.push_back(
            Result(why).in_file("IODD/" + file + " (channel " + std::to_string(channel) + ")"));
    read.emplace(file, device);
    return device;
}

// Devices and stored attributes from the channel file, matched to the model's users.
void read_channels(ProjectDevices& out, const ProjectDocument& channels, const IoddOpener& open) {
    const int count = out.model.channels;
    // Every channel starts with no device and condition 0; only channels with a file name and
    // Pin4Mode "IO-Link" get one.
    out.devices.assign(static_cast<std::size_t>(count), nullptr);
    out.conditions.assign(static_cast<std::size_t>(count), 0);
    std::vector<pugi::xml_node> elements;
    for (pugi::xml_node c = channels.root().child("IO-Link_Channels").child("Channel"); c;
         c = c.next_sibling("Channel"))
        elements.push_back(c);
    std::map<std::string, std::shared_ptr<const TIODD>> read;
    // Bound by both the model's channel count and the Channel elements present.
    for (int k = 0; k < count && k < static_cast<int>(elements.size()); ++k) {
        const pugi::xml_node file = elements[static_cast<std::size_t>(k)].child("IODD_File");
        const std::string name = file.attribute("FileName").value();
        if (name.empty() || std::string_view(file.attribute("Pin4Mode").value()) != "IO-Link")
            continue;
        const pugi::xml_node condition = elements[static_cast<std::size_t>(k)]
                                             .child("ProcessData")
                                             .child("processDataCondition");
        // A condition that is no number reads as 0.
        out.conditions[static_cast<std::size_t>(k)] =
            static_cast<int>(parse_integer(condition.text().get()).value_or(0));
        out.devices[static_cast<std::size_t>(k)] =
            open_device(open, name, read, k + 1, out.problems);
    }
    // The k-th PD_Record of a part is the model's user with row k of that channel and part;
    // the users of one part come in row order, so each part is walked once.
    struct Cursor {
        pugi::xml_node record;
        std::size_t row = 0;
    };
    // One cursor per channel and direction.
    std::map<std::pair<int, bool>, Cursor> cursors;
    for (std::size_t i = 0; i < out.model.users.size(); ++i) {
        const ArrayUser& u = out.model.users[i];
        if (u.kind != ArrayUserKind::ProcessIn && u.kind != ArrayUserKind::ProcessOut) continue;
        // A user whose channel has no Channel element gets no item; one whose channel has no
        // device still gets one, and its facts come out empty later.
        if (u.channel < 1 || u.channel > static_cast<int>(elements.size())) continue;
        const bool in = u.kind == ArrayUserKind::ProcessIn;
        auto [at, fresh] = cursors.try_emplace({u.channel, in});
        Cursor& cursor = at->second;
        // Rewinds to the first record when a row comes lower than the last one, so users out of
        // row order still find their record, at the cost of a new walk.
        if (fresh || cursor.row > u.row) {
            cursor.record = elements[static_cast<std::size_t>(u.channel - 1)]
                                .child("ProcessData")
                                .child(in ? "ProcessDataIn" : "ProcessDataOut")
                                .child("PD_Record");
            cursor.row = 0;
        }
        // With fewer records than the row, the record ends null: every attribute reads empty,
        // Gradient "1" and Offset "0".
        for (; cursor.row < u.row && cursor.record; ++cursor.row)
            cursor.record = cursor.record.next_sibling("PD_Record");
        const pugi::xml_node record = cursor.record;
        ProjectItem item;
        item.user = i;
        item.variableId = record.attribute("VariableId").value();
        item.subIndex = record.attribute("SubIndex").value();
        item.gradient = record.attribute("Gradient").as_string("1");
        item.offset = record.attribute("Offset").as_string("0");
        item.unitCode = record.attribute("UnitCode").value();
        out.items.push_back(std::move(item));
    }
}

} // namespace

// Empty when the part is missing or has another Id, its type does not resolve, a simple type comes
// with a subindex, the subindex is no number, an array index lies outside 1 to Count, no record
// item has that SubIndex, or the type is neither simple nor complex.
std::optional<ProcessItemFacts> process_item_facts(const TIODD& iodd, int condition, bool input,
                                                   std::string_view variableId,
                                                   std::string_view subIndex) {
    const TProcessDataInOut* part = process_part(iodd, condition, input);
    if (!part || part->Id != variableId) return std::nullopt;
    const TDataType* type = part->DataType.resolve(iodd, false);
    if (!type) return std::nullopt;
    ProcessItemFacts f;
    const std::string partName = iodd.Shown_Text(false, part->Name);
    const bool simple = type->SimpleDataType.has_value();
    f.menuUnit = part->Get_UnitCode(iodd, simple, input, subIndex);
    // The display entry is looked up by subindex only for complex types; a simple type has one
    // entry under the part's Id.
    if (const TProcessDataItemInfo* shown =
            iodd.ProfileBody.DeviceFunction.UserInterface.process_data_info(
                part->Id, simple ? std::string_view() : subIndex)) {
        f.shownUnit = shown->UnitCode;
        // Scaled when the display's gradient is not 1 or its offset not 0; missing texts take
        // those neutral values.
        f.shownScaled =
            stored_number(shown->Gradient, 1.0) != 1.0 || stored_number(shown->Offset, 0.0) != 0.0;
    }
    if (simple) {
        if (!subIndex.empty()) return std::nullopt;
        f.name = partName;
        f.type = type->SimpleDataType->resolve(iodd, false);
    } else if (type->ComplexDataType) {
        const TComplexDataType& complex = *type->ComplexDataType;
        const auto k = parse_plain_integer(subIndex);
        if (!k) return std::nullopt;
        if (complex.ActualComplexDataType == acdtArrayT) {
            const TSimpleDataType* element = complex.array_element();
            if (!element || *k < 1 || *k > complex.Count) return std::nullopt;
            // An array element is named by the part and its index, as in "Values 3", since the
            // elements have no names of their own.
            f.name = partName + " " + std::string(subIndex);
            f.type = element->resolve(iodd, false);
        } else {
            const auto item = std::find_if(complex.Arr_RecItem.begin(), complex.Arr_RecItem.end(),
                                           [&](const TRecordItem& r) { return r.SubIndex == *k; });
            if (item == complex.Arr_RecItem.end()) return std::nullopt;
            f.name = iodd.Shown_Text(false, item->Name);
            f.type = item->SimpleTD.resolve(iodd, false);
        }
    } else {
        return std::nullopt;
    }
    // Empty when the item's type does not resolve.
    f.typeName = type_name_of(f.type);
    return f;
}

// States in the order the type lists them; a boolean true gives 1, false 0, and integer entries
// whose ValueType is not 1 are skipped.
std::vector<StateText> single_value_texts(const TIODD& iodd, const TSimpleDataType& type) {
    std::vector<StateText> out;
    for (const TSingleValue& v : type.SingleValueRange) {
        if (const auto* i = std::get_if<TIntegerValueRangeT>(&v)) {
            if (i->ValueType == 1) out.push_back({i->Value, iodd.Shown_Text(false, i->Name)});
        } else if (const auto* b = std::get_if<TBooleanValueT>(&v)) {
            out.push_back({b->Value ? 1 : 0, iodd.Shown_Text(false, b->Name)});
        }
    }
    return out;
}

// Channels count from 1; one out of range has no device.
const TIODD* ProjectDevices::device(int channel) const {
    if (channel < 1 || channel > static_cast<int>(devices.size())) return nullptr;
    return devices[static_cast<std::size_t>(channel - 1)].get();
}

// Condition 0 for a channel out of range.
int ProjectDevices::condition(int channel) const {
    if (channel < 1 || channel > static_cast<int>(conditions.size())) return 0;
    return conditions[static_cast<std::size_t>(channel - 1)];
}

// The direction comes from the user's kind: ProcessIn reads the input part, any other kind the
// output part.
std::optional<ProcessItemFacts> ProjectDevices::facts(const ProjectItem& item) const {
    const ArrayUser& u = model.users[item.user];
    const TIODD* iodd = device(u.channel);
    if (!iodd) return std::nullopt;
    return process_item_facts(*iodd, condition(u.channel), u.kind == ArrayUserKind::ProcessIn,
                              item.variableId, item.subIndex);
}

// Reads from the project folder, opening device descriptions from the folder and the standard
// definitions in `textLanguage`.
ProjectDevices read_project_devices(const ProjectFiles& files,
                                    const std::filesystem::path& projectDir,
                                    const std::filesystem::path& standardDefDir,
                                    const TextTable& texts, const std::string& textLanguage) {
    ProjectDevices out;
    out.model = build_array_model(files, projectDir, texts);
    ProjectDocument channels;
    read_project_document(files.File_IOLink_SetAccess, channels, Max_Channel_File_Size);
    read_channels(out, channels, project_iodd_opener(projectDir, standardDefDir, textLanguage));
    return out;
}

ProjectDevices read_project_devices(const ArrayProjectBytes& bytes, const IoddOpener& open,
                                    const TextTable& texts) {
    ProjectDevices out;
    out.model = build_array_model(bytes, open, texts);
    ProjectDocument channels;
    // Without channel bytes the document stays empty: no Channel elements, so no devices and no
    // items.
    if (bytes.channels) parse_project_document(*bytes.channels, channels);
    read_channels(out, channels, open);
    return out;
}

// One past the last row with any non-blank cell; 0 for a blank table. Rows filled at 0 and 3 give
// 4, so the blank rows between count as used.
int first_free_row(const RuleTable& table) {
    // Nothing was ever written below written_end(): the walk up starts there.
    for (int r = table.written_end(); r > 0; --r)
        for (const std::string& cell : table.row(r - 1))
            if (!trim(cell).empty()) return r;
    return 0;
}

ObjectProposal propose_objects(const ProjectDevices& project, const RuleTable& readTable,
                               const RuleTable& writeTable, bool longDescriptions,
                               const std::vector<int>& channels, const TextTable& texts) {
    ObjectProposal out;
    const ArrayModel& model = project.model;
    const ArrayWords words(texts);
    // Mnemonics are cut to 32 characters with long descriptions, else 16.
    const std::size_t descChars = longDescriptions ? 32 : 16;
    // One limit for both tables together, counted by `total`.
    const int limit = object_rows(longDescriptions);

    struct Table {
        const RuleTable& rows;
        int next; // next free row, from 0
        // Per bit of the table's area, the row (from 1) of the first object over it; 0: none.
        std::vector<int> coveredBy = std::vector<int>(8 * Array_Area_Bytes, 0);

        // A zero-bit item still checks one bit; the range is clipped to the area and the first
        // covered bit found decides the row.
        int covering(std::int64_t first, std::int64_t bits) const {
            const std::int64_t end = std::min<std::int64_t>(first + std::max<std::int64_t>(bits, 1),
                                                            8 * Array_Area_Bytes);
            for (std::int64_t b = std::max<std::int64_t>(first, 0); b < end; ++b)
                if (coveredBy[static_cast<std::size_t>(b)])
                    return coveredBy[static_cast<std::size_t>(b)];
            return 0;
        }
    };
    // New objects go after the last used row, never into blank rows between used ones.
    Table read{readTable, first_free_row(readTable)};
    Table write{writeTable, first_free_row(writeTable)};
    // Mnemonics in use in either table, folded: a BACnet device names each object once, so a
    // proposed name stays clear of both tables (the EDE export warns of a name used twice).
    std::set<std::string> names;
    // Rows already used in both tables count toward `limit`.
    int total = read.next + write.next;
    for (Table* t : {&read, &write})
        for (int r = 0; r < t->next; ++r) {
            if (!trim(t->rows.cell(r, Col_Mnemonic)).empty())
                names.insert(folded(cut_chars(t->rows.cell(r, Col_Mnemonic), descChars)));
            // A row without data type covers nothing.
            if (trim(t->rows.cell(r, Col_Data_Type)).empty()) continue;
            const auto run = object_run(t->rows, r);
            if (!run) continue;
            const std::int64_t end =
                std::min<std::int64_t>(run->first + run->bits, 8 * Array_Area_Bytes);
            // The first row over a bit keeps it; a later overlapping row does not replace it.
            for (std::int64_t b = run->first; b < end; ++b)
                if (!t->coveredBy[static_cast<std::size_t>(b)])
                    t->coveredBy[static_cast<std::size_t>(b)] = r + 1;
        }

    // An empty channel list means every channel.
    const auto chosen = [&](int c) {
        return channels.empty() || std::find(channels.begin(), channels.end(), c) != channels.end();
    };
    const auto leave_out = [&](int channel, std::string key, std::string itemWords,
                               std::string reason) {
        out.leftOut.push_back({channel, std::move(key), std::move(itemWords), std::move(reason)});
    };

    // An array without element type compiles into no item: said for each chosen channel.
    for (int c = 1; c <= model.channels; ++c) {
        const TIODD* iodd = project.device(c);
        if (!chosen(c) || !iodd) continue;
        for (const bool input : {true, false}) {
            const TProcessDataInOut* part = process_part(*iodd, project.condition(c), input);
            const TDataType* type = part ? part->DataType.resolve(*iodd, false) : nullptr;
            if (!type || !type->ComplexDataType ||
                type->ComplexDataType->ActualComplexDataType != acdtArrayT ||
                type->ComplexDataType->array_element())
                continue;
            // The key ends after the part's Id with no subindex, since the whole part is left out.
            leave_out(c, "io:C" + std::to_string(c) + (input ? ":in:" : ":out:") + part->Id + ":",
                      words.process_data(c, !input, iodd->Shown_Text(false, part->Name)),
                      texts[2221]);
        }
    }

    // Channel by channel, inputs and outputs in model order.
    std::vector<const ProjectItem*> order;
    for (const ProjectItem& item : project.items)
        if (chosen(model.users[item.user].channel)) order.push_back(&item);
    // stable_sort keeps model order within each channel.
    std::stable_sort(order.begin(), order.end(), [&](const ProjectItem* a, const ProjectItem* b) {
        return model.users[a->user].channel < model.users[b->user].channel;
    });

    // A channel file that lists an item twice gives two users of one key: the first is the
    // item, as the channel editor takes the first, and the others are passed over, so no
    // item is both proposed and left out.
    std::unordered_set<std::string_view> seen;
    for (const ProjectItem* item : order) {
        const ArrayUser& u = model.users[item->user];
        if (!seen.insert(u.key).second) continue;
        const bool isWrite = u.kind == ArrayUserKind::ProcessOut;
        Table& t = isWrite ? write : read;
        const auto facts = project.facts(*item);
        // An item whose device or description entry is missing is left out with 2226.
        if (!facts) {
            leave_out(u.channel, u.key, u.words, texts[2226]);
            continue;
        }
        // Named as the device names it: the file's copy of the name may be older.
        const std::string itemWords = words.process_data(u.channel, isWrite, facts->name);
        // The last byte is (first_bit + max(bits, 1) - 1) / 8; first_bit 8000 with 16 bits ends at
        // byte 1001, which must not pass Object_Last_Byte.
        if (u.first_bit < 0 ||
            (u.first_bit + std::max<std::int64_t>(u.bits, 1) - 1) / 8 > Object_Last_Byte) {
            leave_out(u.channel, u.key, itemWords, texts[2224]);
            continue;
        }
        // An item under any existing object is left out, and the reason names that object's row,
        // type and mnemonic.
        if (const int row = t.covering(u.first_bit, u.bits)) {
            leave_out(u.channel, u.key, itemWords,
                      format_message(texts[2225],
                                     {words.object(isWrite, static_cast<std::size_t>(row),
                                                   trim(t.rows.cell(row - 1, Col_Data_Type)),
                                                   trim(t.rows.cell(row - 1, Col_Mnemonic)))}));
            continue;
        }
        // Scaled when the channel file stores a gradient or offset of its own, or the device
        // displays the value scaled.
        const bool scaled = stored_number(item->gradient, 1.0) != 1.0 ||
                            stored_number(item->offset, 0.0) != 0.0 || facts->shownScaled;
        // The channel's own unit, else the device's menus, else its process-data display.
        auto unitCode = parse_plain_integer(trim(item->unitCode));
        if (!unitCode || *unitCode < 0) unitCode = parse_plain_integer(trim(facts->menuUnit));
        if (!unitCode || *unitCode < 0) unitCode = parse_plain_integer(trim(facts->shownUnit));
        if (unitCode && (*unitCode < 0 || *unitCode == 1997)) unitCode.reset(); // 1997: none
        const TypeChoice type =
            choose_type(*facts, u.bits, scaled, unitCode.has_value(), isWrite, texts);
        if (type.type.empty()) {
            leave_out(u.channel, u.key, itemWords, type.reason);
            continue;
        }
        const bool binary = type.type.starts_with("Binary");
        // Only binary objects start inside a byte; an item at bit 13 is left out with the offset
        // 5.
        if (!binary && u.first_bit % 8 != 0) {
            leave_out(u.channel, u.key, itemWords,
                      format_message(texts[2223], {static_cast<long long>(u.first_bit % 8)}));
            continue;
        }
        // A full table or a reached limit leaves out this item only; later items of the other
        // table may still fit.
        if (t.next >= t.rows.row_count() || total >= limit) {
            leave_out(u.channel, u.key, itemWords,
                      format_message(texts[2227], {static_cast<long long>(t.rows.row_count()),
                                                   static_cast<long long>(limit)}));
            continue;
        }
        const bool analog = type.type.starts_with("Analog") || type.type == "Large Analog Value";
        // Only analog objects carry a unit; every other object gets No_Units without note.
        const UnitChoice unit = analog ? choose_unit(unitCode, texts) : UnitChoice{};

        // The item's name, unique among the names of both tables once cut to the description
        // length.
        std::string base = trim(facts->name).empty()
                               ? "C" + std::to_string(u.channel) + " " + item->variableId +
                                     (item->subIndex.empty() ? "" : " " + item->subIndex)
                               : std::string(trim(facts->name));
        std::string mnemonic = cut_chars(base, descChars);
        // On a clash the name is cut shorter to make room for " 2", " 3" and so on: with 16
        // characters "Temperature Sensor" becomes "Temperature Sens", then "Temperature Se 2".
        for (int n = 2; names.count(folded(mnemonic)); ++n) {
            const std::string suffix = " " + std::to_string(n);
            mnemonic = std::string(trim(cut_chars(base, descChars - suffix.size()))) + suffix;
        }
        names.insert(folded(mnemonic));

        ProposedObject o;
        o.section = isWrite ? ObjectSection::Write : ObjectSection::Read;
        // `next` counts rows from 0, so after the increment `row` is the new object's row counted
        // from 1.
        o.row = ++t.next;
        ++total;
        o.cells.assign(Object_Columns, std::string());
        o.cells[Col_Data_Type] = type.type;
        o.cells[Col_Eng_Unit] = std::to_string(unit.code);
        o.cells[Col_Position] = std::to_string(u.first_bit / 8);
        // Byte objects always start at bit 0.
        o.cells[Col_Bit] = std::to_string(binary ? u.first_bit % 8 : 0);
        o.cells[Col_Length] = std::to_string(type.length);
        // IO-Link sends a value most significant byte first and the item keeps that order in
        // the array; the device reads an object's bytes least significant first unless Swap
        // is set. So every object of more than one byte swaps.
        o.cells[Col_Swap] = check_text(type.length > 1);
        // SwapWord stays off; byte order is all Swap handles.
        o.cells[Col_SwapWord] = check_text(false);
        o.cells[Col_Mnemonic] = mnemonic;
        o.channel = u.channel;
        o.key = u.key;
        o.words = itemWords;
        o.note = unit.note;
        o.doubtful = unit.doubtful;
        out.objects.push_back(std::move(o));
    }
    return out;
}

// Writes each object into the next row after the last used one of its table, in the order given;
// `o.row` is not read. Objects past the end of their table are skipped and not counted; the result
// is the number written.
int append_objects(RuleTable& read, RuleTable& write, const std::vector<ProposedObject>& objects) {
    int next[2] = {first_free_row(read), first_free_row(write)};
    int placed = 0;
    for (const ProposedObject& o : objects) {
        const bool w = o.section == ObjectSection::Write;
        RuleTable& table = w ? write : read;
        int& r = next[w ? 1 : 0];
        // A full table skips only its own objects; the other table still fills.
        if (r >= table.row_count()) continue;
        table.set_row(r++, o.cells);
        ++placed;
    }
    return placed;
}

} // namespace kestrion
