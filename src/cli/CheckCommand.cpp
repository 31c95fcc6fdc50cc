// kestrion-cli check PROJECT_DIR: the checks the dialogs run before saving, over the files
// of a project as they are on disk, then what the map of the internal array warns about, for
// scripts and batch commissioning.
#include "cli/ArrayFindingLine.h"
#include "cli/CliCommands.h"
#include "cli/FindingLine.h"
#include "cli/ProjectFolder.h"
#include "cli/TerminalText.h"

#include "project/ProjectChecks.h"
#include "workspace/WorkspacePaths.h"
#include "workspace/WorkspaceTexts.h"

#include <iostream>

namespace kestrion::cli {

namespace fs = std::filesystem;

int run_check(const CliContext& ctx) {
    if (ctx.args.size() != 1) {
        std::cerr << "kestrion-cli: check needs exactly one project folder (see --help)\n";
        return Exit_Usage;
    }
    const auto folder = project_folder(ctx.args.front());
    if (!folder) return Exit_Usage;
    const fs::path& project = *folder;
    const TextTable texts = workspace_texts(ctx.workspace);
    bool anyError = false;
    bool anyFinding = false;
    const fs::path standardDefs = workspace_paths(ctx.workspace).Path_IOLink_StaDef;
    for (const Finding& f : check_project(project, standardDefs, texts)) {
        std::cout << finding_line(f) << "\n";
        anyFinding = true;
        anyError = anyError || f.is_error();
    }
    // The map's findings are warnings: two sides that do not meet compile all the same. A
    // file the map had to leave out is one the checks above refuse with their own message;
    // the findings of the half left would only bury it (every read object "unfed" when the
    // channel file is refused), so they are listed over a whole map only.
    const ArrayModel model = build_array_model(project_files(project), project, texts);
    if (model.problems.empty()) {
        for (const ArrayFinding& f : find_array_findings(model)) {
            std::cout << array_finding_line(model, f) << "\n";
            anyFinding = true;
        }
    }
    if (!anyFinding) std::cout << "ok\n";
    return anyError ? Exit_Findings : Exit_Ok;
}

} // namespace kestrion::cli
