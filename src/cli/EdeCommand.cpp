// kestrion-cli ede PROJECT_DIR OUTFILE [--official] [--separator ,]: the EDE file of a
// project, for building-automation tools, written to exactly the file named; with
// --official in the B.I.G.-EU layout 2.2 with its companion files beside it. The findings of
// the check before writing go to stderr as warnings.
#include "cli/CliCommands.h"
#include "cli/FindingLine.h"
#include "cli/ProjectFolder.h"

#include "base/PathText.h"
#include "project/EdeExport.h"
#include "workspace/WorkspacePaths.h"
#include "workspace/WorkspaceTexts.h"

#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace kestrion::cli {

int run_ede(const CliContext& ctx) {
    namespace fs = std::filesystem;
    std::vector<std::string> paths;
    bool official = false;
    std::optional<char> separator;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& arg = ctx.args[i];
        if (arg == "--official") {
            official = true;
        } else if (arg == "--separator") {
            if (i + 1 == ctx.args.size() || (ctx.args[i + 1] != ";" && ctx.args[i + 1] != ",")) {
                std::cerr << "kestrion-cli: --separator takes \";\" or \",\"\n";
                return Exit_Usage;
            }
            separator = ctx.args[++i][0];
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.size() != 2) {
        std::cerr << "kestrion-cli: ede needs a project folder and an output file (see --help)\n";
        return Exit_Usage;
    }
    if (separator && !official) {
        std::cerr << "kestrion-cli: --separator applies to the --official layout only\n";
        return Exit_Usage;
    }
    const auto given = project_folder(paths[0]);
    if (!given) return Exit_Usage;
    const fs::path& project = *given;
    const fs::path out = text_path(paths[1]);
    // The companion files are named after the main file's name.
    if (official && !out.has_filename()) {
        std::cerr << "kestrion-cli: '" << terminal_text(paths[1]) << "' names no file\n";
        return Exit_Usage;
    }
    // The project's name is its folder's name, as the configurator shows it.
    const fs::path folder = project.has_filename() ? project : project.parent_path();
    std::error_code ec;
    const std::string name = path_text(fs::weakly_canonical(folder, ec).filename());
    const TextTable texts = workspace_texts(ctx.workspace);
    const EdeExport done =
        official ? export_ede_official(project, name, out, texts, separator.value_or(';'),
                                       current_time_stamp(),
                                       workspace_paths(ctx.workspace).Path_IOLink_StaDef)
                 : export_ede(project, name, out, texts);
    // What an importer may stumble over; the file is written all the same.
    for (const Finding& warning : done.warnings)
        std::cerr << "kestrion-cli: " << finding_line(warning) << "\n";
    if (done.failure) {
        std::cerr << "kestrion-cli: " << finding_line(*done.failure) << "\n";
        return Exit_Findings;
    }
    return Exit_Ok;
}

} // namespace kestrion::cli
