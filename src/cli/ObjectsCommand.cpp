// kestrion-cli objects PROJECT_DIR [--channels 1,3] [--apply] [--stddef DIR]: BACnet objects
// proposed from the process data of the project's IO-Link devices; written into the object
// file only with --apply.
#include "cli/CliCommands.h"
#include "cli/FindingLine.h"
#include "cli/ProjectFolder.h"
#include "cli/TerminalText.h"

#include "array/ObjectProposal.h"
#include "bacnet/ObjectTable.h"
#include "bacnet/ObjectTableCheck.h"
#include "base/PathText.h"
#include "base/StringUtil.h"
#include "params/ParGenFile.h"
#include "workspace/WorkspacePaths.h"
#include "workspace/WorkspaceTexts.h"

#include <iostream>
#include <sstream>

namespace kestrion::cli {
namespace {

constexpr const char* kUsage =
    "kestrion-cli: objects PROJECT_DIR [--channels 1,3] [--apply] [--stddef DIR]\n";

// "1,3" -> {1, 3}; nothing when a part is no channel number 1 to 8.
std::optional<std::vector<int>> channel_list(const std::string& text) {
    std::vector<int> out;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        const auto n = parse_plain_integer(trim(part));
        if (!n || *n < 1 || *n > 8) return std::nullopt;
        out.push_back(static_cast<int>(*n));
    }
    if (out.empty()) return std::nullopt;
    return out;
}

// One readable line per proposed object, built from its table cells: section, row, data type,
// unit, byte and bit, length, swap and mnemonic, followed after "<-" by the words of its source.
std::string object_line(const ProposedObject& o) {
    const auto& c = o.cells;
    return std::string(o.section == ObjectSection::Read ? "read" : "write") + " row " +
           std::to_string(o.row) + ": " + c[Col_Data_Type] + ", unit " + c[Col_Eng_Unit] +
           ", byte " + c[Col_Position] + " bit " + c[Col_Bit] + ", length " + c[Col_Length] +
           ", swap " + c[Col_Swap] + ", \"" + c[Col_Mnemonic] + "\" <- " + o.words;
}

} // namespace

// Flow: parse, load the existing object tables, read the devices, then propose and print. Only
// with --apply are the proposals appended, checked and saved. Listing alone returns Exit_Ok even
// after problems are printed.
int run_objects(const CliContext& ctx) {
    namespace fs = std::filesystem;
    fs::path stddef = workspace_paths(ctx.workspace).Path_IOLink_StaDef;
    std::string project;
    std::vector<int> channels;
    bool apply = false;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& arg = ctx.args[i];
        if (arg == "--apply") {
            apply = true;
        } else if (arg == "--stddef" && i + 1 < ctx.args.size()) {
            stddef = text_path(ctx.args[++i]);
        } else if (arg == "--channels" && i + 1 < ctx.args.size()) {
            // A bad list is a usage error. A later --channels replaces an earlier one instead of
            // adding to it.
            const auto list = channel_list(ctx.args[++i]);
            if (!list) {
                std::cerr << "kestrion-cli: --channels takes channel numbers 1 to 8 separated "
                             "by commas, such as 1,3\n";
                return Exit_Usage;
            }
            channels = *list;
        } else if (arg.starts_with("--") || !project.empty()) {
            std::cerr << kUsage;
            return Exit_Usage;
        } else {
            project = arg;
        }
    }
    if (project.empty()) {
        std::cerr << "kestrion-cli: objects needs a project folder (see --help)\n";
        return Exit_Usage;
    }
    const auto folder = project_folder(project);
    if (!folder) return Exit_Usage;
    const fs::path& dir = *folder;
    const ProjectFiles files = project_files(dir);
    const TextTable texts = workspace_texts(ctx.workspace);

    // This one project setting chooses long descriptions, and the same flag goes to the load, the
    // proposal and the check, so all three agree on it.
    const bool longDescriptions = load_ParGen(files.File_ParGen).values.BACnet_Desc_Chars_Limit;
    ObjectTablesLoad load = load_object_tables(files.File_BACnet_Slave_SetAccess, longDescriptions);
    // The proposal goes after the objects there are: a file that cannot be read, or holds
    // rows the tables cannot, would lose them when written again.
    if (!load.problem) {
        std::cerr << "kestrion-cli: " << terminal_text(load.problem.message()) << "\n";
        return Exit_Findings;
    }
    // Models or devices that cannot be read are only reported. The proposal is built from whatever
    // was read.
    const ProjectDevices devices = read_project_devices(files, dir, stddef, texts);
    for (const Result& problem : devices.model.problems)
        std::cerr << "kestrion-cli: not read: " << terminal_text(problem.message()) << "\n";
    for (const Result& problem : devices.problems)
        std::cerr << "kestrion-cli: device not read: " << terminal_text(problem.message()) << "\n";

    const ObjectProposal proposal =
        propose_objects(devices, load.tables, longDescriptions, channels, texts);
    for (const ProposedObject& o : proposal.objects) {
        std::cout << terminal_text(object_line(o)) << "\n";
        if (!o.note.empty())
            std::cout << "  " << (o.doubtful ? "check unit: " : "note: ") << terminal_text(o.note)
                      << "\n";
    }
    for (const LeftOutItem& l : proposal.leftOut)
        std::cout << "left out " << terminal_text(l.words) << ": " << terminal_text(l.reason)
                  << "\n";
    if (!apply) return Exit_Ok;
    // The dropped counts are rows the tables could not hold. Saving the tables back would lose
    // them, so --apply stops here.
    if (load.dropped_read > 0 || load.dropped_write > 0) {
        std::cerr << "kestrion-cli: the object file holds more rows than its tables; nothing "
                     "is written\n";
        return Exit_Findings;
    }
    // Without proposals the file is left as it is, and this is not a failure.
    if (proposal.objects.empty()) {
        std::cout << "nothing to add\n";
        return Exit_Ok;
    }
    // The proposals are appended into load.tables itself, so the check and the save both see the
    // existing rows plus the new ones.
    append_objects(load.tables, proposal.objects);
    // Written only as the object dialog would save it: a table with a row without Data Type
    // above others would lose everything below that row, the new objects with it.
    if (const auto refused =
            Controllo_dati(load.tables.read, load.tables.write, longDescriptions, texts)) {
        std::cerr << "kestrion-cli: the object tables with the proposal fail the object "
                     "dialog's check; nothing is written: "
                  << finding_line(*refused) << "\n";
        return Exit_Findings;
    }
    // The read and write tables are saved together into the one object file they were loaded from.
    if (const Result saved = save_object_tables(files.File_BACnet_Slave_SetAccess, load.tables.read,
                                                load.tables.write);
        !saved) {
        std::cerr << "kestrion-cli: " << terminal_text(saved.message()) << "\n";
        return Exit_Findings;
    }
    // The count is that of all proposals, since every one of them was appended.
    std::cout << "added " << proposal.objects.size() << " objects to "
              << terminal_text(path_text(files.File_BACnet_Slave_SetAccess)) << "\n";
    return Exit_Ok;
}

} // namespace kestrion::cli
