// kestrion-cli diff PROJECT_A PROJECT_B [--json]: what differs between two projects (folders
// or project archives), in the words of the windows.
#include "cli/CliCommands.h"
#include "cli/JsonWriter.h"
#include "cli/TerminalText.h"

#include "base/PathText.h"
#include "platform/FileRead.h"
#include "project/ProjectArchive.h"
#include "project/ProjectDiff.h"
#include "workspace/WorkspaceTexts.h"

#include <iostream>

namespace kestrion::cli {
namespace {

// Gives the word used for the JSON "kind" field. A value outside the five cases yields an empty
// text.
const char* kind_name(ProjectDifference::Kind kind) {
    switch (kind) {
    case ProjectDifference::Kind::Changed:
        return "changed";
    case ProjectDifference::Kind::Added:
        return "added";
    case ProjectDifference::Kind::Removed:
        return "removed";
    case ProjectDifference::Kind::Differs:
        return "differs";
    case ProjectDifference::Kind::Unreadable:
        return "unreadable";
    }
    return "";
}

// A project folder, or an archive file read without unpacking it.
Expected<ProjectSnapshot> read_project(const std::string& argument) {
    namespace fs = std::filesystem;
    const fs::path path = text_path(argument);
    std::error_code ec;
    // Only a directory is read as a project folder. Anything else, including a path that does not
    // exist (is_directory then reports false through ec), is tried as an archive file.
    if (fs::is_directory(path, ec)) return read_project_folder(path);
    // The read is capped at Max_Archive_File_Size. A larger or unreadable file ends here with the
    // read's own result.
    auto bytes = read_file(path, Max_Archive_File_Size);
    if (!bytes) return bytes.result();
    auto archive = read_project_archive(std::move(*bytes));
    // The archive's error is tagged with the argument as typed, so the message says which of the
    // two inputs was refused.
    if (!archive) return Result(archive.result()).in_file(argument);
    return std::move(archive->project);
}

} // namespace

// Both inputs are read in full before comparing. Bad arguments or an unreadable input give
// Exit_Usage. Any difference gives Exit_Findings, and no difference gives Exit_Ok.
int run_diff(const CliContext& ctx) {
    std::vector<std::string> projects;
    bool json = false;
    for (const std::string& arg : ctx.args) {
        if (arg == "--json")
            json = true;
        else if (arg.starts_with("--") || projects.size() == 2) {
            std::cerr << "kestrion-cli: diff PROJECT_A PROJECT_B [--json]\n";
            return Exit_Usage;
        } else
            projects.push_back(arg);
    }
    if (projects.size() != 2) {
        std::cerr << "kestrion-cli: diff needs two projects (folders or archives, see --help)\n";
        return Exit_Usage;
    }
    // The argument order is kept: read[0] is PROJECT_A and read[1] is PROJECT_B.
    std::vector<ProjectSnapshot> read;
    for (const std::string& p : projects) {
        auto snapshot = read_project(p);
        if (!snapshot) {
            std::cerr << "kestrion-cli: '" << terminal_text(p)
                      << "' cannot be compared: " << terminal_text(snapshot.result().message())
                      << "\n";
            return Exit_Usage;
        }
        read.push_back(std::move(*snapshot));
    }
    const TextTable texts = workspace_texts(ctx.workspace);
    const std::vector<ProjectDifference> diff = diff_projects(read[0], read[1], texts);
    if (json) {
        JsonWriter out;
        // "equal" is true exactly when the list is empty, which is also when the exit code is
        // Exit_Ok.
        out.begin_object().field("equal", diff.empty()).key("differences").begin_array();
        for (const ProjectDifference& d : diff)
            out.begin_object()
                .field("kind", kind_name(d.kind))
                .field("file", d.file)
                .field("place", d.place)
                .field("field", d.field)
                .field("before", d.before)
                .field("after", d.after)
                .field("line", d.line)
                .end_object();
        out.end_array().end_object();
        std::cout << out.str() << "\n";
    } else {
        // Plain output is the ready-made line of each difference, escaped for the terminal. With
        // no differences nothing is printed.
        for (const ProjectDifference& d : diff)
            std::cout << terminal_text(d.line) << "\n";
    }
    return diff.empty() ? Exit_Ok : Exit_Findings;
}

} // namespace kestrion::cli
