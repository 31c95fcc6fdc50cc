// kestrion-cli check PROJECT_DIR: the checks the dialogs run before saving, over the files
// of a project as they are on disk, for scripts and batch commissioning.
#include "cli/CliCommands.h"
#include "cli/FindingLine.h"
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
    const fs::path project = ctx.args.front();
    std::error_code ec;
    if (!fs::is_directory(project, ec)) {
        std::cerr << "kestrion-cli: '" << terminal_text(project.string())
                  << "' is not a project folder\n";
        return Exit_Usage;
    }
    const TextTable texts = workspace_texts(ctx.workspace);
    bool anyError = false;
    bool anyFinding = false;
    const fs::path standardDefs = workspace_paths(ctx.workspace).Path_IOLink_StaDef;
    for (const Finding& f : check_project(project, standardDefs, texts)) {
        std::cout << finding_line(f) << "\n";
        anyFinding = true;
        anyError = anyError || f.is_error();
    }
    if (!anyFinding) std::cout << "ok\n";
    return anyError ? Exit_Findings : Exit_Ok;
}

} // namespace kestrion::cli
