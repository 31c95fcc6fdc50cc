#include "iolink/ChannelFile.h"

#include "base/PathText.h"
#include "base/StringUtil.h"
#include "iolink/ChannelPlacement.h"
#include "iolink/ProcessDataItems.h"
#include "workspace/WorkspacePaths.h"
#include "xml/ProjectDocument.h"
#include "xml/XmlText.h"

#include <climits>
#include <map>
#include <memory>
#include <optional>

namespace kestrion {

namespace {

std::string attribute(pugi::xml_node element, const char* name, const char* fallback = "") {
    const pugi::xml_attribute a = element.attribute(name);
    return a ? a.value() : fallback;
}

bool is_true(pugi::xml_node element, const char* name) {
    return std::string_view(element.attribute(name).value()) == "True";
}

int integer_or(std::string_view text, int fallback) {
    const auto value = parse_integer(trim(text));
    return value && *value >= INT_MIN && *value <= INT_MAX ? static_cast<int>(*value) : fallback;
}

std::string pin4_mode(pugi::xml_node file) {
    const std::string stored = attribute(file, "Pin4Mode");
    for (const char* mode : {"Disable", "IO-Link", "DIn", "DOut"})
        if (iequals(stored, mode)) return mode;
    return "Disable";
}

void read_pins(pugi::xml_node file, TChannel_IOLink& c) {
    c.Pin4Mode = pin4_mode(file);
    c.ReadPin2 = attribute(file, "ReadPin2", "N");
    c.Pin2_Pos = attribute(file, "Pin2Pos");
    c.Pin2_Bit = attribute(file, "Pin2Bit");
    c.Pin2_Inv = attribute(file, "Pin2Inv", "N");
    c.Pin2_In_Type = attribute(file, "Pin2InType", "None");
    c.Pin2_Mne = attribute(file, "Pin2Mne");
    c.Pin4_Pos = attribute(file, "Pin4Pos");
    c.Pin4_Bit = attribute(file, "Pin4Bit");
    c.Pin4_Inv = attribute(file, "Pin4Inv", "N");
    c.Pin4_Mne = attribute(file, "Pin4Mne");
    c.TimeOut = attribute(file, "TimeOut");
}

void apply_variables(pugi::xml_node variables, TChannel_IOLink& c) {
    // First row per index and subindex, as Get_Index finds it, without a search per element.
    std::map<std::pair<std::string_view, std::string_view>, std::size_t> rows;
    for (std::size_t at = 0; at < c.Var_List.size(); ++at)
        rows.emplace(std::pair<std::string_view, std::string_view>(c.Var_List[at].Index,
                                                                   c.Var_List[at].SubIndex),
                     at);
    for (pugi::xml_node e = variables.child("Variable"); e; e = e.next_sibling("Variable")) {
        const auto found =
            rows.find({e.attribute("Index").value(), e.attribute("SubIndex").value()});
        if (found == rows.end()) continue; // the device no longer has this row
        TVarObjValue& row = c.Var_List[found->second];
        row.Value = attribute(e, "Value");
        row.Enable = is_true(e, "Enable");
        row.Position = attribute(e, "Position");
        row.Bit = attribute(e, "Bit");
        row.Time = attribute(e, "Time");
        row.On_CMD = is_true(e, "On_CMD");
        row.On_Change = is_true(e, "On_Change");
        row.On_Timer = is_true(e, "On_Timer");
        row.ReadTime = attribute(e, "ReadTime");
        row.ReadPos = attribute(e, "ReadPos");
        row.ReadBit = attribute(e, "ReadBit");
    }
}

void apply_record(pugi::xml_node e, TProcDataObjValue& item) {
    item.gradient = attribute(e, "Gradient");
    item.offset = attribute(e, "Offset");
    item.unitCode = attribute(e, "UnitCode");
    item.position = attribute(e, "Position");
    item.bit = attribute(e, "Bit");
}

void apply_process_data(pugi::xml_node processData, TChannel_IOLink& c) {
    // Inputs by order: the k-th record to the k-th item; records beyond the list are ignored.
    if (c.ProcDataIn_List) {
        auto item = c.ProcDataIn_List->begin();
        for (pugi::xml_node e = processData.child("ProcessDataIn").child("PD_Record");
             e && item != c.ProcDataIn_List->end(); e = e.next_sibling("PD_Record"), ++item)
            apply_record(e, *item);
    }
    // Outputs by key.
    for (pugi::xml_node e = processData.child("ProcessDataOut").child("PD_Record"); e;
         e = e.next_sibling("PD_Record")) {
        const int at = c.PD_Get_Index(false, e.attribute("VariableId").value(),
                                      e.attribute("SubIndex").value());
        if (at >= 0) apply_record(e, (*c.ProcDataOut_List)[static_cast<std::size_t>(at)]);
    }
}

void apply_events(pugi::xml_node events, TChannel_IOLink& c) {
    for (pugi::xml_node e = events.child("Event"); e; e = e.next_sibling("Event")) {
        const int at = c.Event_Get_Index(integer_or(e.attribute("Code").value(), -1));
        if (at < 0) continue;
        TEventObjValue& event = c.Event_List[static_cast<std::size_t>(at)];
        event.Enable = is_true(e, "Enable");
        event.TimeOut = attribute(e, "TimeOut", "1000");
        event.Position = attribute(e, "Position", "0");
        event.Bit = attribute(e, "Bit", "0");
        event.Mnemonic = attribute(e, "Mnemonic", "0");
    }
}

// Keeps what the channel stores for its device, to be written back as it is.
void keep_settings(pugi::xml_node element, const std::string& file, KeptSettings& kept) {
    auto elements = std::make_shared<pugi::xml_document>();
    for (const char* name : {"Variables", "ProcessData", "Events"})
        for (pugi::xml_node child = element.child(name); child; child = child.next_sibling(name))
            elements->append_copy(child);
    kept.file = file;
    kept.elements = std::move(elements);
}

// One Channel element into channel k; channels before k are complete, so items the file
// does not mention get the places a freshly inserted device would get.
void load_channel(pugi::xml_node element, IOLinkChannels& set, int k, const IoddOpener& open,
                  IOLinkLoad& out) {
    TChannel_IOLink& c = set.channels[static_cast<std::size_t>(k)];
    auto& device = set.IODD_List[static_cast<std::size_t>(k)];
    device.reset();
    set.Kept[static_cast<std::size_t>(k)] = {};
    c.IODD_File.clear();
    c.Var_List.clear();
    c.ProcessData_Erase();
    c.Event_List.clear();
    const pugi::xml_node file = element.child("IODD_File");
    if (!file) return;
    c.IODD_File = attribute(file, "FileName");
    read_pins(file, c);
    if (c.IODD_File.empty()) return;

    Result why;
    device = open(c.IODD_File, why);
    if (!device) {
        out.skipped.push_back({k, c.IODD_File, why.ok() ? Result::missing("no device") : why});
        keep_settings(element, c.IODD_File, set.Kept[static_cast<std::size_t>(k)]);
        return;
    }
    const pugi::xml_node processData = element.child("ProcessData");
    if (processData)
        c.ProcDataCondition =
            integer_or(child_text(processData, "processDataCondition").value_or(""), 0);
    // A layout the device does not have (its description was replaced by another version)
    // would leave the channel without process data and the editor without a choice shown.
    if (!process_data_layout(*device, c.ProcDataCondition)) c.ProcDataCondition = 0;
    Place_Device_Items(set, k);
    apply_variables(element.child("Variables"), c);
    if (processData) apply_process_data(processData, c);
    apply_events(element.child("Events"), c);
}

bool is_plain_file_name(std::string_view name) {
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\:") == std::string_view::npos;
}

// The project's IODD folder, looked at once for all the copies an opener is asked for (a
// channel file names up to eight): whether it is itself a link, and where it really lies.
class IoddFolder {
public:
    explicit IoddFolder(std::filesystem::path folder) : folder_(std::move(folder)) {
        std::error_code ec;
        isLink_ = std::filesystem::is_symlink(std::filesystem::symlink_status(folder_, ec));
        auto real = std::filesystem::canonical(folder_, ec);
        if (!ec) realFolder_ = std::move(real);
    }

    // The copy named `name` in the folder, or nothing with `why` set: a name with a folder
    // part, "." or "..", a link leading out of the folder, or a folder that is itself a link,
    // is refused before anything is read.
    std::optional<std::filesystem::path> copy(const std::string& name, Result& why) const {
        if (!is_plain_file_name(name)) {
            why = Result::refused("not a file name in the project's IODD folder", {name, {}, {}});
            return std::nullopt;
        }
        const std::filesystem::path copy = folder_ / text_path(name);
        // The folder itself may be a link to anywhere: then nothing in it lies in the project.
        if (isLink_) {
            why = Result::refused("the project's IODD folder is a symbolic link",
                                  {path_text(folder_), {}, {}});
            return std::nullopt;
        }
        std::error_code ec;
        const auto own = std::filesystem::symlink_status(copy, ec);
        const bool link = std::filesystem::is_symlink(own);
        if (!(link ? std::filesystem::exists(copy, ec) : std::filesystem::exists(own))) {
            why = Result::missing("No such file or directory", {path_text(copy), {}, {}});
            return std::nullopt;
        }
        // A link may lead anywhere; only a copy that really lies in the folder is read. A
        // plain name that is no link lies where the folder really is.
        bool inside = realFolder_.has_value();
        if (inside && link) {
            const auto realCopy = std::filesystem::canonical(copy, ec);
            inside = !ec && realCopy.parent_path() == *realFolder_;
        }
        if (!inside) {
            why = Result::refused("leads out of the project's IODD folder",
                                  {path_text(copy), {}, {}});
            return std::nullopt;
        }
        return copy;
    }

private:
    std::filesystem::path folder_;
    bool isLink_ = false;
    std::optional<std::filesystem::path> realFolder_;
};

} // namespace

IoddOpener project_iodd_opener(const std::filesystem::path& projectDir,
                               const std::filesystem::path& standardDefDir,
                               const std::string& textLanguage) {
    return [folder = std::make_shared<const IoddFolder>(project_iodd_folder(projectDir)),
            standardDefDir,
            textLanguage](const std::string& name, Result& why) -> std::unique_ptr<TIODD> {
        const auto copy = folder->copy(name, why);
        if (!copy) return nullptr;
        auto iodd = std::make_unique<TIODD>();
        iodd->StandardDef_Path = standardDefDir;
        iodd->Text_Language = textLanguage;
        why = iodd->Decode_IODD(*copy, false);
        if (!why) return nullptr;
        return iodd;
    };
}

IoddOpener project_iodd_timing_opener(const std::filesystem::path& projectDir) {
    return [folder = std::make_shared<const IoddFolder>(project_iodd_folder(projectDir))](
               const std::string& name, Result& why) -> std::unique_ptr<TIODD> {
        const auto copy = folder->copy(name, why);
        if (!copy) return nullptr;
        auto iodd = std::make_unique<TIODD>();
        why = iodd->Decode_IODD_Timing(*copy);
        if (!why) return nullptr;
        return iodd;
    };
}

IoddOpener project_iodd_presence_opener(const std::filesystem::path& projectDir) {
    return [folder = std::make_shared<const IoddFolder>(project_iodd_folder(projectDir))](
               const std::string& name, Result& why) -> std::unique_ptr<TIODD> {
        if (!folder->copy(name, why)) return nullptr;
        return std::make_unique<TIODD>();
    };
}

namespace {

IOLinkLoad apply_document(IOLinkChannels& set, const ProjectDocument& doc, const IoddOpener& open) {
    IOLinkLoad out;
    if (!doc.problem) {
        out.problem = doc.problem;
        return out;
    }
    set.IODD_List.resize(set.channels.size());
    set.Kept.resize(set.channels.size());
    set.Beyond.reset();
    std::shared_ptr<pugi::xml_document> beyond;
    int k = 0;
    for (pugi::xml_node element = doc.root().child("IO-Link_Channels").child("Channel"); element;
         element = element.next_sibling("Channel"), ++k) {
        if (k < set.Num_Channels()) {
            load_channel(element, set, k, open, out);
            continue;
        }
        ++out.ignoredChannels;
        if (!beyond) beyond = std::make_shared<pugi::xml_document>();
        beyond->append_copy(element);
    }
    set.Beyond = std::move(beyond);
    return out;
}

} // namespace

IOLinkLoad Load_Configuration_Bytes(IOLinkChannels& set, std::string_view bytes,
                                    const IoddOpener& open) {
    ProjectDocument doc;
    parse_project_document(bytes, doc);
    return apply_document(set, doc, open);
}

IOLinkLoad Load_Configuration(IOLinkChannels& set, const std::filesystem::path& projectDir,
                              const std::filesystem::path& standardDefDir,
                              const std::string& textLanguage) {
    ProjectDocument doc;
    read_project_document(project_files(projectDir).File_IOLink_SetAccess, doc,
                          Max_Channel_File_Size);
    if (doc.missing) {
        IOLinkLoad out;
        out.missing = true;
        return out;
    }
    return apply_document(set, doc, project_iodd_opener(projectDir, standardDefDir, textLanguage));
}

} // namespace kestrion
