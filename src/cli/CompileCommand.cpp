// kestrion-cli compile PROJECT_DIR [--stddef DIR]: the device image of a project, written as
// bin/bank1.bin and bin/bank2.bin inside it, as the configurator writes it before an update.
#include "cli/CliCommands.h"
#include "cli/FindingLine.h"
#include "cli/ProjectFolder.h"

#include "base/PathText.h"
#include "image/Compile.h"
#include "platform/DecimalSeparator.h"
#include "workspace/WorkspacePaths.h"
#include "workspace/WorkspaceTexts.h"

#include <iostream>

namespace kestrion::cli {

// Parses the arguments, compiles the project into a device image and writes it to the project's
// bin folder. A bad argument or an unusable folder gives Exit_Usage. A compile or write that fails
// gives Exit_Findings, with nothing written.
int run_compile(const CliContext& ctx) {
    namespace fs = std::filesystem;
    // Without --stddef, the standard definitions come from the workspace, as in the
    // configurator.
    fs::path stddef = workspace_paths(ctx.workspace).Path_IOLink_StaDef;
    std::string project;
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& arg = ctx.args[i];
        // A trailing "--stddef" with no value does not match here, so it falls to the next branch
        // as an unknown option and gets the usage message.
        if (arg == "--stddef" && i + 1 < ctx.args.size()) {
            stddef = text_path(ctx.args[++i]);
        } else if (arg.starts_with("--") || !project.empty()) {
            std::cerr << "kestrion-cli: compile PROJECT_DIR [--stddef DIR]\n";
            return Exit_Usage;
        } else {
            project = arg;
        }
    }
    // Only options, or no arguments at all, leave no project.
    if (project.empty()) {
        std::cerr << "kestrion-cli: compile needs a project folder (see --help)\n";
        return Exit_Usage;
    }
    const auto folder = project_folder(project);
    if (!folder) return Exit_Usage;
    const fs::path& dir = *folder;
    const TextTable texts = workspace_texts(ctx.workspace);
    const auto image =
        Compile_Configuration(project_files(dir), dir, stddef, texts, Get_Decimal_Separator());
    if (!image) {
        std::cerr << "kestrion-cli: the device image cannot be compiled: "
                  << terminal_text(image.result().message()) << "\n";
        return Exit_Findings;
    }
    // Notices are listed only after a compile that succeeds, on stderr, and they do not change the
    // exit code.
    for (const Finding& f : image->notices)
        std::cerr << finding_line(f) << "\n";
    const fs::path bin = project_bin_folder(dir);
    if (const Result written = Write_Bin_Files(bin, *image); !written) {
        std::cerr << "kestrion-cli: the device image cannot be written: "
                  << terminal_text(written.message()) << "\n";
        return Exit_Findings;
    }
    // bank1 gives its size directly, while bank2's size is that of its byte buffer.
    std::cout << terminal_text(path_text(bin / "bank1.bin")) << " " << image->bank1.size()
              << " bytes\n"
              << terminal_text(path_text(bin / "bank2.bin")) << " " << image->bank2.bytes.size()
              << " bytes\n";
    return Exit_Ok;
}

} // namespace kestrion::cli
