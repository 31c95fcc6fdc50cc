#include "workspace/ProjectChecks.h"

#include "params/ParGenCheck.h"
#include "workspace/WorkspacePaths.h"

namespace kestrion {
namespace {

// The check of one area of a project: what loading its file had to change, then the
// failures of its rules.
using ProjectCheck = std::vector<Finding> (*)(const ProjectFiles& files, const TextTable& texts);

std::vector<Finding> check_communication(const ProjectFiles& files, const TextTable& texts) {
    return Check_ParGen_File(files.File_ParGen, texts);
}

constexpr ProjectCheck kProjectChecks[] = {
    &check_communication, // Set Communication
};

} // namespace

std::vector<Finding> check_project(const std::filesystem::path& projectDir, const TextTable& texts) {
    const ProjectFiles files = project_files(projectDir);
    std::vector<Finding> findings;
    for (const ProjectCheck check : kProjectChecks) {
        auto more = check(files, texts);
        findings.insert(findings.end(), std::make_move_iterator(more.begin()),
                        std::make_move_iterator(more.end()));
    }
    return findings;
}

} // namespace kestrion
