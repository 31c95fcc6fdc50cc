#pragma once
#include "array/ArrayModel.h"
#include "bacnet/ObjectTable.h"
#include "bacnet/ObjectTableFile.h"
#include "iodd/TIODD.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrion {

// What a device description says of one of its process-data items.
struct ProcessItemFacts {
    std::string name; // in the user's language where the device has it (TIODD::Shown_Text)
    const TSimpleDataType* type = nullptr; // the item's simple type, resolved; null for none
    std::string typeName;                  // "BooleanT", ..., "Float32T"; "" when it has none
    std::string menuUnit;                  // the unit code the device's menus give the item
    // What the device's process-data display (ProcessDataRefCollection) says of the item:
    // its unit code, and whether it scales the value (gradient not 1 or offset not 0).
    std::string shownUnit;
    bool shownScaled = false;
};

// The item `variableId`/`subIndex` of the input (or output) part of layout `condition`;
// nothing when the device has no such item.
std::optional<ProcessItemFacts> process_item_facts(const TIODD& iodd, int condition, bool input,
                                                   std::string_view variableId,
                                                   std::string_view subIndex);

// One permitted single value of an enumerated item and its text.
struct StateText {
    long long value = 0;
    std::string text;
    bool operator==(const StateText&) const = default;
};

// The SingleValue entries of a boolean or integer type, in the description's order, with
// their texts as shown (TIODD::Shown_Text). Ranges are no states and are left out.
std::vector<StateText> single_value_texts(const TIODD& iodd, const TSimpleDataType& type);

// A process-data item of the array model with what IOLink_SetAccess.xml stores for it.
struct ProjectItem {
    std::size_t user = 0; // into ArrayModel::users
    std::string variableId, subIndex;
    std::string gradient = "1", offset = "0", unitCode;
};

// The IO-Link side of a project, as objects are proposed from it: every place as the
// device image has it (the array model), each process-data item with its stored scaling
// and unit, and the device of each port read in full.
struct ProjectDevices {
    ArrayModel model;
    std::vector<ProjectItem> items; // in model order
    // Per channel (index 0 is channel 1): its device and the process-data layout in use;
    // null for a channel without a device in IO-Link mode or whose copy cannot be read.
    std::vector<std::shared_ptr<const TIODD>> devices;
    std::vector<int> conditions;
    std::vector<Result> problems; // devices that could not be read

    const TIODD* device(int channel) const; // channel from 1
    int condition(int channel) const;
    // The facts of a process-data user of the model; nothing without a device or item.
    std::optional<ProcessItemFacts> facts(const ProjectItem& item) const;
};

// Reads the project: the array model as the map builds it, and the device copies of the
// channels in IO-Link mode through project_iodd_opener (with `standardDefDir`), their
// texts in `textLanguage` where they bring it (names of proposed objects, state texts).
ProjectDevices read_project_devices(const ProjectFiles& files,
                                    const std::filesystem::path& projectDir,
                                    const std::filesystem::path& standardDefDir,
                                    const TextTable& texts, const std::string& textLanguage = {});
// The same from the files' bytes, with the devices read in full by `open`.
ProjectDevices read_project_devices(const ArrayProjectBytes& bytes, const IoddOpener& open,
                                    const TextTable& texts);

// One object proposed for a process-data item: the cells of its table row, in column order.
struct ProposedObject {
    ObjectSection section = ObjectSection::Read;
    int row = 0; // from 1: where it lands when every proposed object is taken
    std::vector<std::string> cells;
    int channel = 0;
    std::string key;       // the item's key in the map
    std::string words;     // the item in words, as the map names it
    std::string note;      // about the unit; empty when there is nothing to say
    bool doubtful = false; // the unit needs the user's choice
};

// An item for which no object is proposed, and why.
struct LeftOutItem {
    int channel = 0;
    std::string key, words, reason;
};

struct ObjectProposal {
    std::vector<ProposedObject> objects; // channel by channel, items in model order
    std::vector<LeftOutItem> leftOut;
};

// Proposes one object per process-data item of `channels` (from 1; empty: all) that no
// object of the tables covers yet: input items for the read table, output items for the write
// table, after each table's last row in use and as far as the tables have room.
// `longDescriptions`: 32-character descriptions are in force (1000 objects, names cut to 32
// characters; else 2000 and 16).
ObjectProposal propose_objects(const ProjectDevices& project, const RuleTable& read,
                               const RuleTable& write, bool longDescriptions,
                               const std::vector<int>& channels, const TextTable& texts);

// The row after the last row of `table` that holds anything: where appending starts (from 0).
int first_free_row(const RuleTable& table);

// Writes `objects` into the tables from their first free rows on, in order; returns how many
// found a row.
int append_objects(RuleTable& read, RuleTable& write, const std::vector<ProposedObject>& objects);
inline int append_objects(ObjectTables& tables, const std::vector<ProposedObject>& objects) {
    return append_objects(tables.read, tables.write, objects);
}
inline ObjectProposal propose_objects(const ProjectDevices& project, const ObjectTables& tables,
                                      bool longDescriptions, const std::vector<int>& channels,
                                      const TextTable& texts) {
    return propose_objects(project, tables.read, tables.write, longDescriptions, channels, texts);
}

} // namespace kestrion
