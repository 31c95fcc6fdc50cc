#include "workspace/ProjectChecks.h"

#include "bacnet/DistributionTable.h"
#include "bacnet/ObjectTableCheck.h"
#include "params/ParGenCheck.h"
#include "params/ParGenFile.h"
#include "workspace/WorkspacePaths.h"

namespace kestrion {
namespace {

// The check of one area of a project: what loading its file had to change, then the
// failures of its rules.
using ProjectCheck = std::vector<Finding> (*)(const ProjectFiles& files, const TextTable& texts);

std::vector<Finding> check_communication(const ProjectFiles& files, const TextTable& texts) {
    return Check_ParGen_File(files.File_ParGen, texts);
}

std::vector<Finding> check_objects(const ProjectFiles& files, const TextTable& texts) {
    // The description setting of the parameters decides the number of objects allowed.
    const bool descLength = load_ParGen(files.File_ParGen).values.BACnet_Desc_Chars_Limit;
    return Check_Object_Table_File(files.File_BACnet_Slave_SetAccess, descLength, texts);
}

std::vector<Finding> check_distribution(const ProjectFiles& files, const TextTable& texts) {
    return Check_Distribution_File(files.File_BACnet_BDT, texts);
}

constexpr ProjectCheck kProjectChecks[] = {
    &check_communication, // Set Communication
    &check_objects,       // Set BACnet Access
    &check_distribution,  // Set BDT Access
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
