// kestrion-cli map PROJECT_DIR [--json]: who uses which bits of the converter's internal array,
// and where the two sides do not meet as they should.
#include "cli/ArrayFindingLine.h"
#include "cli/CliCommands.h"
#include "cli/JsonWriter.h"
#include "cli/ProjectFolder.h"
#include "cli/TerminalText.h"

#include "array/ArrayFindings.h"
#include "base/PathText.h"
#include "workspace/WorkspacePaths.h"
#include "workspace/WorkspaceTexts.h"

#include <iostream>

namespace kestrion::cli {
namespace {

// Writes one array per area, Input first and then Output, each listing that area's users in model
// order. Then come the findings. A finding's keys are looked up by position in model.users, so the
// findings must come from this same model.
void write_json(const ArrayModel& model, const std::vector<ArrayFinding>& findings) {
    JsonWriter json;
    json.begin_object();
    for (const ArrayArea area : {ArrayArea::Input, ArrayArea::Output}) {
        json.key(area_name(area)).begin_array();
        for (const ArrayUser& u : model.users) {
            if (u.area != area) continue;
            json.begin_object()
                .field("key", u.key)
                .field("first_bit", u.first_bit)
                .field("bits", u.bits)
                .field("writes", u.writes)
                .field("name", u.words)
                .end_object();
        }
        json.end_array();
    }
    json.key("findings").begin_array();
    for (const ArrayFinding& f : findings) {
        json.begin_object()
            .field("kind", kind_name(f.kind))
            .field("area", area_name(f.area))
            .field("first_bit", f.first_bit)
            .field("bits", f.bits)
            .key("keys")
            .begin_array();
        // f.users holds positions in model.users, not keys. Each position is turned into the key
        // of that user.
        for (const std::size_t i : f.users)
            json.value(model.users[i].key);
        json.end_array().end_object();
    }
    json.end_array().end_object();
    std::cout << json.str() << "\n";
}

} // namespace

// Unlike check, map lists its findings even when a file was left out of the model. Both findings
// and left-out files make the map unclean.
int run_map(const CliContext& ctx) {
    namespace fs = std::filesystem;
    std::string project;
    bool json = false;
    for (const std::string& arg : ctx.args) {
        if (arg == "--json") {
            json = true;
        } else if (arg.starts_with("--") || !project.empty()) {
            std::cerr << "kestrion-cli: map PROJECT_DIR [--json]\n";
            return Exit_Usage;
        } else {
            project = arg;
        }
    }
    if (project.empty()) {
        std::cerr << "kestrion-cli: map needs a project folder (see --help)\n";
        return Exit_Usage;
    }
    const auto folder = project_folder(project);
    if (!folder) return Exit_Usage;
    const fs::path& dir = *folder;
    const ArrayModel model =
        build_array_model(project_files(dir), dir, workspace_texts(ctx.workspace));
    const std::vector<ArrayFinding> findings = find_array_findings(model);
    // A file the compile refuses leaves its side out of the map: said on stderr, and the
    // map is not clean.
    for (const Result& problem : model.problems)
        std::cerr << "kestrion-cli: left out of the map: " << terminal_text(problem.message())
                  << "\n";
    if (json)
        write_json(model, findings);
    else
        for (const ArrayFinding& f : findings)
            std::cout << array_finding_line(model, f) << "\n";
    // For example, no findings with one left-out file still gives Exit_Findings. Only no findings
    // and no problems give Exit_Ok.
    return findings.empty() && model.problems.empty() ? Exit_Ok : Exit_Findings;
}

} // namespace kestrion::cli
