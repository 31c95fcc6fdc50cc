// kestrion-cli place PROJECT_DIR [--dry-run]: packs the IO-Link places of every channel
// without gaps, moves the BACnet objects with their items, and says what moved.
#include "cli/CliCommands.h"
#include "cli/ProjectFolder.h"
#include "cli/TerminalText.h"

#include "array/AutoPlace.h"
#include "workspace/WorkspaceTexts.h"

#include <iostream>

namespace kestrion::cli {

// Exits with Exit_Usage on a second positional argument or on any option other than --dry-run; for
// example, "place a b" stops at "b".
int run_place(const CliContext& ctx) {
    std::string project;
    bool dryRun = false;
    for (const std::string& arg : ctx.args) {
        if (arg == "--dry-run") {
            dryRun = true;
        } else if (arg.starts_with("--") || !project.empty()) {
            std::cerr << "kestrion-cli: place PROJECT_DIR [--dry-run]\n";
            return Exit_Usage;
        } else {
            project = arg;
        }
    }
    if (project.empty()) {
        std::cerr << "kestrion-cli: place needs a project folder (see --help)\n";
        return Exit_Usage;
    }
    const auto folder = project_folder(project);
    // project_folder has already said on stderr why the argument names no folder, so only the exit
    // code is left to give.
    if (!folder) return Exit_Usage;
    const TextTable texts = workspace_texts(ctx.workspace);
    const PlacePlan plan = plan_auto_place(*folder, texts);
    // A refused plan prints its reason, writes nothing and exits with Exit_Findings.
    if (plan.refused()) {
        std::cerr << "kestrion-cli: " << terminal_text(plan.refusal.reason()) << "\n";
        return Exit_Findings;
    }
    for (const std::string& line : place_lines(plan, texts))
        std::cout << terminal_text(line) << "\n";
    // With no moves, one line from the text table is printed, so the command never prints nothing.
    if (plan.moves.empty()) std::cout << terminal_text(texts[2216]) << "\n";
    // The dry run stops after printing the plan, before apply_auto_place, so nothing in the folder
    // changes.
    if (dryRun) return Exit_Ok;
    // If writing fails, its message goes to stderr and the exit is Exit_Findings rather than
    // Exit_Ok.
    if (const Result written = apply_auto_place(*folder, plan); !written) {
        std::cerr << "kestrion-cli: nothing written: " << terminal_text(written.message()) << "\n";
        return Exit_Findings;
    }
    return Exit_Ok;
}

} // namespace kestrion::cli
