// kestrion-cli: the configurator's core for scripts and batch commissioning.
#include "base/ModelIdentity.h"
#include "base/PathText.h"
#include "cli/CliCommands.h"
#include "cli/TerminalText.h"
#include "platform/UserFolders.h"
#include "workspace/WorkspacePaths.h"

#include <iostream>
#include <string_view>

namespace {

// main prints this on stdout for --help and exits with Exit_Ok; it prints it on stderr with
// Exit_Usage when no command follows the tool's options.
constexpr std::string_view kUsage = R"(Usage: kestrion-cli [--workspace DIR] COMMAND [ARGS]

Commands:
  check PROJECT_DIR                  check a project's files; prints "error NNNN: ...",
                                     "warning NNNN: ...", then the map's warnings (as map
                                     prints them), or "ok"; exit 1 when an error was found
  ede PROJECT_DIR OUTFILE            write the project's EDE file to exactly OUTFILE
    [--official] [--separator ,]     in the B.I.G.-EU layout 2.2 with its companion files
                                     (_ObjTypes, _Units, _StateTexts) beside OUTFILE;
                                     fields separated by ";" or ","; what an
                                     importer may stumble over as warnings on stderr
  compile PROJECT_DIR [--stddef DIR] compile the device image into PROJECT_DIR/bin/bank1.bin
                                     and bank2.bin; prints each file with its size, notices
                                     on stderr; exit 1 when the project cannot be compiled
                                     (nothing is written then) or a bank cannot be written
  map PROJECT_DIR [--json]           the internal array: one "warning KIND AREA byte N bit B:
                                     USERS" line per finding (overlap, unfed, unused, width,
                                     beyond), or with --json every user and finding; exit 1
                                     when there is a finding or a file the compile refuses
                                     had to be left out (its reason on stderr)
  place PROJECT_DIR [--dry-run]      pack the IO-Link places of all channels without gaps
                                     and move the BACnet objects with their items; prints
                                     one line per move; --dry-run writes nothing; exit 1
                                     when the result would not fit (the reason on stderr)
  objects PROJECT_DIR [--channels 1,3] [--apply] [--stddef DIR]
                                     propose one BACnet object for each process-data item of
                                     the IO-Link devices (of the channels given, else all)
                                     that no object covers yet: one line per object, notes
                                     on units, and the items left out with the reason;
                                     --apply appends the objects to the object file
  diff PROJECT_A PROJECT_B [--json]  what differs between two projects (folders or
                                     archives), one line per difference in the words of the
                                     windows; exit 0 when equal, 1 when not
  archive PROJECT_DIR FILE           write the project (with its IODD copies) as one zip
                                     archive with a manifest
  unarchive FILE PROJECTS_DIR        import an archive as a new project in PROJECTS_DIR,
    [--name N]                       named N or as the archive names it; exit 1 when the
                                     archive is refused or the name exists
  iodd FILE [--stddef DIR] [--simple | --items]
                                     print an IODD file as decoded, as one JSON object;
                                     --items adds the lists a channel builds for it
  catalog [--workspace DIR] [SEARCH] [--json]
                                     list the workspace's IODD catalog (vendor, device, IODD
                                     version, release date, file), sorted, filtered by SEARCH
                                     without regard to case or accents; --json: one array
  catalog add FILE...                add zip packages, IODD files and folders of them to the
                                     catalog; exit 1 when one was refused

Options:
  --workspace DIR   workspace folder (LANGUAGE, IOLink_StaDef, IODD_Catalog, settings);
                    default: the program's folder when it is writable, else
                    the user's data folder ($XDG_DATA_HOME or ~/.local/share,
                    Documents on Windows) with Kestrion in it
  --help            show this text
  --version         show the program version

Exit status: 0 success, 1 errors found or unusable input, 2 usage error or unreadable project.
)";

} // namespace

// Consumes the tool's options up to the first other argument, chooses the workspace, then hands
// the rest to the named command's run_* function, whose result becomes the exit status.
int main(int argc, char** argv) {
    using namespace kestrion::cli;
    // UTF-8 on every system, so project and folder names keep every character.
    const std::vector<std::string> utf8 = kestrion::utf8_arguments(argc, argv);
    // argv is rebuilt to point into the strings of utf8, so utf8 must stay alive as long as
    // arguments is used; both live until main returns.
    std::vector<char*> arguments;
    for (const std::string& arg : utf8)
        arguments.push_back(const_cast<char*>(arg.c_str()));
    // The trailing nullptr keeps argv[argc] null, as a C argv has it.
    arguments.push_back(nullptr);
    // argc counts only the strings, not the closing nullptr.
    argc = static_cast<int>(utf8.size());
    argv = arguments.data();
    CliContext ctx;
    std::optional<std::filesystem::path> workspaceOption;
    // i is declared outside the loop because after it i indexes the command.
    int i = 1;
    // Example: for "--workspace W check P", i=1 sees --workspace, ++i moves to W at 2, the loop's
    // ++i gives 3, and "check" breaks the loop with i=3.
    for (; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // --help and --version answer at once, but only where an option is expected: in
        // "--workspace --help" the "--help" is taken as the folder.
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return Exit_Ok;
        }
        if (arg == "--version") {
            std::cout << kestrion::Program_Version << "\n";
            return Exit_Ok;
        }
        if (arg == "--workspace") {
            // A --workspace with no argument after it is a usage error.
            if (++i == argc) {
                std::cerr << "kestrion-cli: --workspace needs a folder\n";
                return Exit_Usage;
            }
            // When --workspace is given more than once, the last one wins.
            workspaceOption = kestrion::text_path(argv[i]);
            continue;
        }
        break;
    }
    // The workspace is chosen even when no command follows; the usage check comes after.
    ctx.workspace =
        kestrion::choose_workspace(workspaceOption, kestrion::running_program_folder(argv[0]))
            .folder;
    // No command after the options: print the usage on stderr.
    if (i == argc) {
        std::cerr << kUsage;
        return Exit_Usage;
    }
    const std::string_view command = argv[i];
    // ctx.args gets everything after the command as strings, options included.
    ctx.args.assign(argv + i + 1, argv + argc);
    // The catalog's usage names the workspace after the command too: "catalog --workspace DIR".
    if (command == "catalog") {
        // The loop advances only past non-matching entries, and erase returns the next valid
        // iterator. For "--workspace A catalog --workspace B x", the workspace becomes B and
        // ctx.args becomes {"x"}.
        for (auto at = ctx.args.begin(); at != ctx.args.end();) {
            if (*at != "--workspace") {
                ++at;
                continue;
            }
            if (at + 1 == ctx.args.end()) {
                std::cerr << "kestrion-cli: --workspace needs a folder\n";
                return Exit_Usage;
            }
            workspaceOption = kestrion::text_path(*(at + 1));
            // The option and its folder are removed together, so a folder that is itself named
            // "--workspace" is not read again as an option.
            at = ctx.args.erase(at, at + 2);
        }
        // The workspace is chosen again only for catalog, since only there can the option change
        // after the first choice.
        ctx.workspace =
            kestrion::choose_workspace(workspaceOption, kestrion::running_program_folder(argv[0]))
                .folder;
    }
    // The workspace is the tool's, not the command's: placed after the command it would
    // otherwise read as a stray argument with a message that does not say what to move.
    for (const std::string& arg : ctx.args)
        if (arg == "--workspace") {
            // Every --workspace that catalog takes has been erased by now, so this error fires
            // only for other commands; the command name is escaped because it comes from the user.
            std::cerr << "kestrion-cli: --workspace goes before the command: kestrion-cli "
                         "--workspace DIR "
                      << terminal_text(command) << " ...\n";
            return Exit_Usage;
        }
    // The command is matched by its exact name, case included.
    if (command == "check") return run_check(ctx);
    if (command == "iodd") return run_iodd(ctx);
    if (command == "ede") return run_ede(ctx);
    if (command == "compile") return run_compile(ctx);
    if (command == "catalog") return run_catalog(ctx);
    if (command == "map") return run_map(ctx);
    if (command == "place") return run_place(ctx);
    if (command == "objects") return run_objects(ctx);
    if (command == "diff") return run_diff(ctx);
    if (command == "archive") return run_archive(ctx);
    if (command == "unarchive") return run_unarchive(ctx);
    // Unknown commands are usage errors; the name is escaped like every text that comes from the
    // user.
    std::cerr << "kestrion-cli: unknown command '" << terminal_text(command) << "' (see --help)\n";
    return Exit_Usage;
}
