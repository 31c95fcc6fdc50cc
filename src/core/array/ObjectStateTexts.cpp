/*
 * Gives the Multi State objects of a project's object file the state texts of the IO-Link
 * process-data item under each one. multi_state_objects lists each such object with its table, its
 * row and the bit its place starts at. covering_item finds the map's process-data item holding
 * that bit, and item_of_key splits the item's key into variable id and subindex.
 * process_item_state_texts turns the item's single values into texts ordered by value.
 * object_state_texts reads the devices only after it has found at least one Multi State object.
 */
#include "array/ObjectStateTexts.h"

#include "array/ObjectProposal.h"

#include "base/StringUtil.h"
#include "iolink/ChannelFile.h"
#include "iolink/ProcessDataItems.h"
#include "xml/ProjectDocument.h"
#include "xml/XmlRows.h"

#include <algorithm>

namespace kestrion {
namespace {

// A Multi State object of the object file and the bit its place starts at.
struct Wanted {
    bool write;
    std::size_t row;
    std::int64_t bit;
};

std::vector<Wanted> multi_state_objects(const ProjectDocument& objects) {
    std::vector<Wanted> out;
    // The read table comes before the write table. `r` counts every row of the table, skipped or
    // not, so it stays the row index the result is keyed by.
    for (const bool write : {false, true}) {
        const std::vector<XmlRow> rows =
            read_rows(objects.root().child(write ? "BACnet_in_Write" : "BACnet_in_Read"));
        for (std::size_t r = 0; r < rows.size(); ++r) {
            if (!ascii_upper(trim(rows[r].value("Data_Type"))).starts_with("MULTI STATE "))
                continue;
            const auto position = parse_integer(trim(rows[r].value("Position")));
            // A place outside 0 .. Array_Area_Bytes - 1, or one that does not parse, gives the
            // object no texts.
            if (!position || *position < 0 || *position >= Array_Area_Bytes) continue;
            const auto bit = parse_integer(trim(rows[r].value("Bit")));
            // Only a Bit of 0 to 7 adds to the byte's first bit. Position 3 with Bit 5 gives 29,
            // and Position 3 with no Bit or with Bit 9 gives 24.
            out.push_back({write, r, 8 * *position + (bit && *bit >= 0 && *bit < 8 ? *bit : 0)});
        }
    }
    return out;
}

// The process-data user of the map that holds `bit` of the object's area.
const ArrayUser* covering_item(const ArrayModel& model, bool write, std::int64_t bit) {
    // A write object is matched against output items and a read object against input items. The
    // first user in model order whose bits [first_bit, first_bit + bits) hold `bit` wins.
    const ArrayUserKind kind = write ? ArrayUserKind::ProcessOut : ArrayUserKind::ProcessIn;
    for (const ArrayUser& u : model.users)
        if (u.kind == kind && u.first_bit <= bit && bit < u.first_bit + u.bits) return &u;
    return nullptr;
}

// The variable id and subindex the map's key gives a process-data item
// ("io:C3:in:<id>:<subindex>"; ids of an IODD hold no colon).
std::pair<std::string, std::string> item_of_key(const std::string& key) {
    // ":in:" is tried before ":out:". For "io:C3:in:Speed:2" the id is "Speed" and the subindex
    // "2". In "io:C3:in:Speed" the last colon ends ":in:" itself, so both come back empty.
    for (const std::string_view direction : {":in:", ":out:"}) {
        const std::size_t at = key.find(direction);
        if (at == std::string::npos) continue;
        const std::size_t first = at + direction.size();
        const std::size_t last = key.rfind(':');
        if (last < first) return {};
        return {key.substr(first, last - first), key.substr(last + 1)};
    }
    return {};
}

} // namespace

std::vector<std::string> process_item_state_texts(const TIODD& iodd, int condition, bool input,
                                                  const std::string& variableId,
                                                  const std::string& subIndex) {
    const auto facts = process_item_facts(iodd, condition, input, variableId, subIndex);
    if (!facts || !facts->type) return {};
    std::vector<StateText> named = single_value_texts(iodd, *facts->type);
    // Stable, so equal values keep their order in the description. Value 0 (false) comes before 1
    // (true).
    std::stable_sort(named.begin(), named.end(),
                     [](const StateText& a, const StateText& b) { return a.value < b.value; });
    std::vector<std::string> out;
    for (StateText& state : named) {
        // A value without a text keeps its place in the list under its number.
        if (trim(state.text).empty()) state.text = std::to_string(state.value);
        out.push_back(std::move(state.text));
    }
    return out;
}

ObjectStateTexts object_state_texts(const std::filesystem::path& projectDir,
                                    const std::filesystem::path& standardDefDir,
                                    const TextTable& texts) {
    const ProjectFiles files = project_files(projectDir);
    ProjectDocument objects;
    read_project_document(files.File_BACnet_Slave_SetAccess, objects);
    // A problem Result that converts to false ends here with no texts.
    if (!objects.problem) return {};
    const std::vector<Wanted> wanted = multi_state_objects(objects);
    if (wanted.empty()) return {};

    const ArrayModel model = build_array_model(files, projectDir, texts);
    // The channel set is sized from the stored channel counts before Load_Configuration fills it
    // from the project folder.
    IOLinkChannels set = make_channels(stored_channel_counts(files.File_ParGen));
    Load_Configuration(set, projectDir, standardDefDir);

    ObjectStateTexts out;
    for (const Wanted& w : wanted) {
        const ArrayUser* item = covering_item(model, w.write, w.bit);
        // A channel numbered from 1 is turned into index k from 0, so channels outside 1 ..
        // Num_Channels are skipped.
        if (!item || item->channel < 1 || item->channel > set.Num_Channels()) continue;
        const auto k = static_cast<std::size_t>(item->channel - 1);
        const TIODD* iodd = set.iodd(static_cast<int>(k));
        if (!iodd) continue;
        const auto [id, sub] = item_of_key(item->key);
        std::vector<std::string> names =
            process_item_state_texts(*iodd, set.channels[k].ProcDataCondition, !w.write, id, sub);
        // Objects whose item has no named values get no entry at all rather than an empty list.
        if (!names.empty()) out[{w.write, w.row}] = std::move(names);
    }
    return out;
}

} // namespace kestrion
