// kestrion-cli archive PROJECT_DIR FILE and unarchive FILE PROJECTS_DIR [--name N]: a project
// as one file, and that file as a new project.
#include "cli/CliCommands.h"
#include "cli/ProjectFolder.h"
#include "cli/TerminalText.h"

#include "base/PathText.h"
#include "platform/FileRead.h"
#include "project/ProjectArchive.h"

#include <iostream>

namespace kestrion::cli {

int run_archive(const CliContext& ctx) {
    // Exactly two arguments are accepted, and any argument starting with "--" is refused, because
    // archive takes no options.
    if (ctx.args.size() != 2 || ctx.args[0].starts_with("--") || ctx.args[1].starts_with("--")) {
        std::cerr << "kestrion-cli: archive PROJECT_DIR FILE\n";
        return Exit_Usage;
    }
    const auto project = project_folder(ctx.args[0]);
    // When project_folder gives nothing, the command ends with Exit_Usage and prints no message of
    // its own here.
    if (!project) return Exit_Usage;
    if (const Result written = export_project_archive(*project, text_path(ctx.args[1])); !written) {
        std::cerr << "kestrion-cli: the archive is not written: "
                  << terminal_text(written.message()) << "\n";
        return Exit_Findings;
    }
    // On success, the archive path is printed exactly as it was typed.
    std::cout << terminal_text(ctx.args[1]) << "\n";
    return Exit_Ok;
}

int run_unarchive(const CliContext& ctx) {
    std::vector<std::string> paths;
    std::string name;
    // --name takes the next argument even if it starts with "--". A repeated --name keeps the last
    // value, and other arguments are paths in order: for `a.zip --name x P` the paths are {a.zip,
    // P} and the name is x.
    for (std::size_t i = 0; i < ctx.args.size(); ++i) {
        const std::string& arg = ctx.args[i];
        if (arg == "--name") {
            if (i + 1 == ctx.args.size()) {
                std::cerr << "kestrion-cli: --name needs a project name\n";
                return Exit_Usage;
            }
            name = ctx.args[++i];
        } else if (arg.starts_with("--")) {
            std::cerr << "kestrion-cli: unarchive FILE PROJECTS_DIR [--name N]\n";
            return Exit_Usage;
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.size() != 2) {
        std::cerr << "kestrion-cli: unarchive needs an archive and a projects folder (see "
                     "--help)\n";
        return Exit_Usage;
    }
    namespace fs = std::filesystem;
    const fs::path projects = text_path(paths[1]);
    std::error_code ec;
    // The error_code overload throws nothing, so a folder that cannot be read or inspected is
    // reported as not a folder.
    if (!fs::is_directory(projects, ec)) {
        std::cerr << "kestrion-cli: '" << terminal_text(paths[1]) << "' is not a folder\n";
        return Exit_Usage;
    }
    // An archive larger than Max_Archive_File_Size is not read; the read instead gives a Result
    // whose message is printed.
    auto bytes = read_file(text_path(paths[0]), Max_Archive_File_Size);
    if (!bytes) {
        std::cerr << "kestrion-cli: " << terminal_text(bytes.result().message()) << "\n";
        return Exit_Findings;
    }
    // name is empty when --name was not given.
    const auto imported = import_project_archive(std::move(*bytes), projects, name);
    if (!imported) {
        std::cerr << "kestrion-cli: '" << terminal_text(paths[0])
                  << "' is not imported: " << terminal_text(imported.result().message()) << "\n";
        return Exit_Findings;
    }
    // A successful import can still end with NameExists, which writes no project and is reported
    // as a finding.
    if (imported->outcome == ArchiveImport::Outcome::NameExists) {
        std::cerr << "kestrion-cli: a project named '" << terminal_text(imported->name)
                  << "' exists already: give the new one another name with --name\n";
        return Exit_Findings;
    }
    // The created project's folder is printed on stdout, so a script can take it.
    std::cout << terminal_text(path_text(imported->folder)) << "\n";
    return Exit_Ok;
}

} // namespace kestrion::cli
