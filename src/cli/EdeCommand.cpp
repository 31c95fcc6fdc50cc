// kestrion-cli ede PROJECT_DIR OUTFILE: the EDE file of a project, for building-automation
// tools, written to exactly the file named.
#include "cli/CliCommands.h"
#include "cli/FindingLine.h"

#include "base/PathText.h"
#include "workspace/EdeExport.h"
#include "workspace/WorkspaceTexts.h"

#include <iostream>

namespace kestrion::cli {

int run_ede(const CliContext& ctx) {
    namespace fs = std::filesystem;
    if (ctx.args.size() != 2) {
        std::cerr << "kestrion-cli: ede needs a project folder and an output file (see --help)\n";
        return Exit_Usage;
    }
    const fs::path project = text_path(ctx.args[0]);
    std::error_code ec;
    if (!fs::is_directory(project, ec)) {
        std::cerr << "kestrion-cli: '" << terminal_text(ctx.args[0])
                  << "' is not a project folder\n";
        return Exit_Usage;
    }
    // The project's name is its folder's name, as the configurator shows it.
    const fs::path folder = project.has_filename() ? project : project.parent_path();
    const std::string name = path_text(fs::weakly_canonical(folder, ec).filename());
    const TextTable texts = workspace_texts(ctx.workspace);
    if (const auto done = export_ede(project, name, text_path(ctx.args[1]), texts); done.failure) {
        std::cerr << "kestrion-cli: " << finding_line(*done.failure) << "\n";
        return Exit_Findings;
    }
    return Exit_Ok;
}

} // namespace kestrion::cli
