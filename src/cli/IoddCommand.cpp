// kestrion-cli iodd FILE [--stddef DIR] [--simple | --items]: the decoded device as one JSON
// object, with --items also the item lists a channel builds for it.
#include "base/PathText.h"
#include "cli/CliCommands.h"
#include "cli/JsonWriter.h"
#include "iodd/TIODD.h"
#include "iolink/ChannelPlacement.h"
#include "workspace/WorkspacePaths.h"

#include <iostream>

namespace kestrion::cli {

namespace {

// Writes "identity" with the vendor and device ids as stored. The fields holding text ids are
// resolved through the device's own text collection, where false means not the standard texts.
// Each device variant becomes one object in "variants".
void write_identity(JsonWriter& j, const TIODD& d) {
    const TDeviceIdentity& id = d.ProfileBody.DeviceIdentity;
    // Several identity fields hold text ids rather than texts, so each goes through this lookup.
    const auto text = [&](const std::string& textId) {
        return d.GetDesc_ExtTextCol(false, textId);
    };
    j.key("identity").begin_object();
    j.field("vendorId", id.FVendorId).field("vendorName", id.FVendorName);
    j.field("deviceId", id.FDeviceId).field("vendorText", text(id.FVendorText));
    j.field("vendorUrl", text(id.FVendorUrl)).field("deviceName", text(id.FDeviceName));
    j.field("deviceFamily", text(id.FDeviceFamily));
    j.key("variants").begin_array();
    for (const TDeviceVariant& v : id.DeviceVariant_List)
        j.begin_object()
            .field("productId", v.FProductId)
            .field("name", text(v.FName))
            .field("description", text(v.FDescription))
            .end_object();
    j.end_array().end_object();
}

// Writes "physicalLayer" and "features" as two sibling keys, so the caller must have an object
// open.
void write_physical_layer_and_features(JsonWriter& j, const TIODD& d) {
    const TPhysicalLayer& p = d.PhysicalLayer;
    j.key("physicalLayer").begin_object();
    j.field("bitRate", p.fBitRate).field("minCycleTime", p.fMinCycleTime);
    j.field("sioSupported", p.fSIOSupported).field("mSequenceCapability", p.fMSequenceCapability);
    j.end_object();
    const TFeatures& f = d.ProfileBody.DeviceFunction.Features;
    j.key("features").begin_object();
    j.field("blockParameter", f.FBlockParameter).field("dataStorage", f.FDataStorage);
    j.field("localUserInterface", f.FSAL_LocalUserInterface);
    j.field("dataStorageLock", f.FSAL_DataStorage).field("parameterLock", f.FSAL_Parameter);
    j.field("localParameterizationLock", f.FSAL_LocalParameterization);
    j.end_object();
}

// `shown` is the variable whose type and texts are printed: the standard variable for a
// reference (with the standard texts), the variable itself otherwise.
void write_variable(JsonWriter& j, const TIODD& d, const TVariable& listed, const TVariable& shown,
                    bool standard) {
    // The listed entry's own default wins. Only when it is empty is the shown variable's default
    // used, so a reference can override the standard default.
    const std::string& defaultValue =
        listed.DefaultValue.empty() ? shown.DefaultValue : listed.DefaultValue;
    j.begin_object();
    j.field("id", listed.Id).field("kind", standard ? "stdref" : "variable");
    // For a reference this is the standard variable's index, not the reference's.
    j.field("index", static_cast<std::int64_t>(shown.Index));
    // The standard flag makes the type, length and subindex support resolve against the standard
    // definitions for a reference.
    j.field("type", shown.Get_DataType(d, standard)).field("length", shown.Get_Length(d, standard));
    j.field("access", shown.Get_AccessRights());
    j.field("subIndexAccessSupported", shown.Get_SubIndAccSup(d, standard));
    j.field("defaultValue", defaultValue);
    j.field("name", d.GetDesc_ExtTextCol(standard, shown.Name));
    j.end_object();
}

// A missing part is written as null under its key, so "in" and "out" are present in every process
// data object.
void write_part(JsonWriter& j, const TIODD& d, const char* name,
                const std::optional<TProcessDataInOut>& part) {
    j.key(name);
    if (!part) {
        j.null();
        return;
    }
    j.begin_object();
    j.field("id", part->Id).field("bitLength", static_cast<std::int64_t>(part->BitLength));
    j.field("type", part->Get_DataTypeStr(d));
    j.field("name", d.GetDesc_ExtTextCol(false, part->Name));
    j.end_object();
}

void write_function(JsonWriter& j, const TIODD& d) {
    const TDeviceFunction& f = d.ProfileBody.DeviceFunction;
    j.key("variables").begin_array();
    // Standard references come first, then the device's own variables. A reference whose standard
    // variable is not found (a null pointer) is skipped, so "variables" can hold fewer entries
    // than the two lists together.
    for (const TVariable& ref : f.VariableCollection.StdVar_List)
        if (const TVariable* standard = ref.Get_Index_Var_Ref(d))
            write_variable(j, d, ref, *standard, true);
    for (const TVariable& v : f.VariableCollection.Var_List)
        write_variable(j, d, v, v, false);
    j.end_array();

    j.key("processData").begin_array();
    for (const TProcessData& pd : f.ProcessDataCollection.ProcessData_List) {
        j.begin_object().field("id", pd.Id).key("condition");
        // No condition gives "condition": null rather than a missing key.
        if (pd.Condition)
            j.begin_object()
                .field("variableId", pd.Condition->VariableId)
                .field("subIndex", static_cast<std::int64_t>(pd.Condition->SubIndex))
                .field("value", static_cast<std::int64_t>(pd.Condition->Value))
                .end_object();
        else
            j.null();
        write_part(j, d, "in", pd.ProcessDataIn);
        write_part(j, d, "out", pd.ProcessDataOut);
        j.end_object();
    }
    j.end_array();

    j.key("events").begin_array();
    const auto event = [&](const TEventData& e, bool standard) {
        j.begin_object().field("code", static_cast<std::int64_t>(e.Code_));
        j.field("type", e.EventType).field("name", d.GetDesc_ExtTextCol(standard, e.Name));
        j.field("standard", standard).end_object();
    };
    // Standard events are written first, with the standard texts, then the device's own events.
    for (const TEventRef& e : f.EventCollection.StdEventRef_List)
        event(*e, true);
    for (const TEventRef& e : f.EventCollection.Event_List)
        event(*e, false);
    j.end_array();

    j.key("menus").begin_array();
    for (const TMenu& menu : f.UserInterface.MenuCollection.Menu_List) {
        j.begin_object().field("id", menu.Id).key("refs").begin_array();
        for (const TMenuRef& entry : menu.MenuVariableRef_List) {
            j.begin_object();
            // Each menu entry is one of several reference types. All of them carry the variable
            // id, gradient, offset and unit code, but only a record item reference has a subindex.
            std::visit(
                [&](const auto& ref) {
                    j.field("variableId", ref.VariableId).key("subIndex");
                    // A whole variable has no subindex: an empty text, as refs are texts.
                    if constexpr (std::is_same_v<std::decay_t<decltype(ref)>, TMenuRecordItemRef>)
                        j.value(ref.SubIndex);
                    else
                        j.value("");
                    j.field("gradient", ref.Gradient).field("offset", ref.Offset);
                    j.field("unitCode", ref.UnitCode);
                },
                entry);
            j.end_object();
        }
        j.end_array().end_object();
    }
    j.end_array();
}

// The lists the channel model builds for the device inserted into channel 1 of an empty
// master: layout 0, process data from byte 0 on both sides, the pin status byte after the
// input items and the events from the byte after it.
void write_items(JsonWriter& j, const TIODD& device) {
    // The device is copied into a fresh channel set, so placing items leaves the decoded object
    // that was passed in untouched. Slot 0 is channel 1.
    IOLinkChannels set = make_channels({1, 0});
    set.IODD_List[0] = std::make_unique<TIODD>(device);
    // Fills channel 1's variable, process data and event lists from the copied device, and c reads
    // them afterwards.
    Place_Device_Items(set, 0);
    const TChannel_IOLink& c = set.channels[0];

    j.key("items").begin_object();
    j.key("variables").begin_array();
    for (const TVarObjValue& v : c.Var_List) {
        j.begin_object().field("index", v.Index).field("subIndex", v.SubIndex);
        j.field("length", v.Dimension).field("access", v.Access);
        j.field("totalBitLength", v.total_bit_length);
        j.field("subindexAccessSupported", v.subindexAccessSupported);
        j.field("bitOffset", v.bit_offset).end_object();
    }
    j.end_array();
    // A side with no list gives an empty array here, unlike write_part, which writes null.
    const auto process_data = [&](const char* key, const std::optional<ProcDataList>& list) {
        j.key(key).begin_array();
        if (list)
            for (const TProcDataObjValue& p : *list) {
                j.begin_object().field("variableId", p.variableId).field("subIndex", p.SubIndex);
                j.field("bitLength", p.BitLength).field("bitOffset", p.BitOffset);
                j.field("gradient", p.gradient).field("offset", p.offset);
                j.field("unitCode", p.unitCode).field("position", p.position);
                j.field("bit", p.bit).end_object();
            }
        j.end_array();
    };
    process_data("processDataIn", c.ProcDataIn_List);
    process_data("processDataOut", c.ProcDataOut_List);
    j.key("events").begin_array();
    for (const TEventObjValue& e : c.Event_List)
        j.begin_object()
            .field("code", static_cast<std::int64_t>(e.RealCode))
            .field("position", e.Position)
            .field("bit", e.Bit)
            .end_object();
    j.end_array();
    j.end_object();
}

// A message on one line whatever the names or the reason hold.
std::string one_line(std::string text) {
    // Each byte below 0x20 and DEL becomes a space, so the length is kept. For example, "a\nb"
    // becomes "a b".
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
    return text;
}

// What a full read without standard definitions leaves out, and why: the device is still
// printed, so this is a note on stderr, not a failure.
void report_missing_standard_definitions(const Result& problem) {
    // The result's location names the standard definitions file that was looked for.
    const std::filesystem::path file = text_path(problem.where().file);
    std::string line = "standard definitions ";
    // A missing file is told as its name and folder. Any other failure is told as the whole path
    // with the reason.
    if (problem.kind() == Result::Kind::Missing)
        line += path_text(file.filename()) + " not found in " + path_text(file.parent_path());
    else
        line += file.string() + " cannot be read: " + problem.reason();
    std::cerr << "kestrion-cli: " << one_line(line)
              << "; standard variables and events are left out\n";
}

} // namespace

// Parses the arguments, decodes the IODD, notes standard definitions that could not be used, and
// prints one JSON object on stdout. A decode failure gives Exit_Findings with nothing on stdout.
int run_iodd(const CliContext& ctx) {
    std::filesystem::path file;
    // Without --stddef, the standard definitions come from the workspace, as in the
    // configurator.
    std::filesystem::path stddef = workspace_paths(ctx.workspace).Path_IOLink_StaDef;
    bool simple = false;
    bool items = false;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& arg = ctx.args[i];
        if (arg == "--simple") {
            simple = true;
        } else if (arg == "--items") {
            items = true;
        } else if (arg == "--stddef" && i + 1 < ctx.args.size()) {
            stddef = text_path(ctx.args[++i]);
        } else if (arg.starts_with("--") || !file.empty()) {
            std::cerr << "kestrion-cli: iodd FILE [--stddef DIR] [--simple | --items]\n";
            return Exit_Usage;
        } else {
            file = text_path(arg);
        }
    }
    if (file.empty()) {
        std::cerr << "kestrion-cli: iodd needs an IODD file (see --help)\n";
        return Exit_Usage;
    }
    // --items places the device's variables and process data, which only the full read fills in.
    if (simple && items) {
        std::cerr << "kestrion-cli: --items needs the full read; it cannot go with --simple\n";
        return Exit_Usage;
    }
    TIODD iodd;
    iodd.StandardDef_Path = stddef;
    if (const Result result = iodd.Decode_IODD(file, simple); !result) {
        std::cerr << "kestrion-cli: " << one_line(result.message()) << "\n";
        return Exit_Findings;
    }
    // A false result means the standard definitions could not be used. The device is still printed
    // without them.
    if (!iodd.StandardDef_Problem) report_missing_standard_definitions(iodd.StandardDef_Problem);
    JsonWriter j;
    j.begin_object();
    // Only the file's name is written, not its folder.
    j.field("file", file.filename().string());
    // Every revision other than prPR11 is reported as "1.0".
    j.field("profileRevision", iodd.ProfileHeader.FProfileRevision == prPR11 ? "1.1" : "1.0");
    write_identity(j, iodd);
    // With --simple the same keys appear with empty objects and arrays, so the JSON has the same
    // shape as a full read.
    if (simple) {
        j.key("physicalLayer").begin_object().end_object();
        j.key("features").begin_object().end_object();
        for (const char* list : {"variables", "processData", "events", "menus"})
            j.key(list).begin_array().end_array();
    } else {
        write_physical_layer_and_features(j, iodd);
        write_function(j, iodd);
        if (items) write_items(j, iodd);
    }
    j.end_object();
    std::cout << j.str() << "\n";
    return Exit_Ok;
}

} // namespace kestrion::cli
