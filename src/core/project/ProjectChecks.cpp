#include "project/ProjectChecks.h"

#include "bacnet/DistributionTable.h"
#include "bacnet/ObjectTableCheck.h"
#include "image/CompileCheck.h"
#include "iolink/ChannelCheck.h"
#include "iolink/ChannelFile.h"
#include "params/ParGenCheck.h"
#include "params/ParGenFile.h"
#include "platform/DecimalSeparator.h"
#include "texts/MessageFormat.h"
#include "workspace/WorkspacePaths.h"

namespace kestrion {
namespace {

// What every check of a project gets to work with.
struct ProjectCheckInputs {
    std::filesystem::path projectDir;
    ProjectFiles files;
    std::filesystem::path standardDefDir;
    const TextTable& texts;
};

// The check of one area of a project: what loading its file had to change, the failures of
// its rules, then what the compile of that area refuses.
using ProjectCheck = std::vector<Finding> (*)(const ProjectCheckInputs& in);

bool has_error(const std::vector<Finding>& findings) {
    for (const Finding& f : findings)
        if (f.is_error()) return true;
    return false;
}

// The compile's refusal of an area, once the area's own check has nothing against it: the
// compile repeats that check, so an error found there would only be reported twice.
void add_compile_refusal(std::vector<Finding>& findings, std::optional<Finding> refusal) {
    if (refusal && !has_error(findings)) findings.push_back(std::move(*refusal));
}

std::vector<Finding> check_communication(const ProjectCheckInputs& in) {
    std::vector<Finding> findings = Check_ParGen_File(in.files.File_ParGen, in.texts);
    add_compile_refusal(findings, Check_ParGen_Compile(in.files, in.texts));
    return findings;
}

std::vector<Finding> check_io_link(const ProjectCheckInputs& in) {
    // The ports of the stored device variant decide how many channels the file may fill.
    IOLinkChannels set = make_channels(stored_channel_counts(in.files.File_ParGen));
    const IOLinkLoad load = Load_Configuration(set, in.projectDir, in.standardDefDir);
    std::vector<Finding> findings;
    if (!load.problem.ok()) {
        // Nothing was applied: checking the fresh channels would only say "fine".
        findings.push_back(make_finding(in.texts, 1738, Severity::Error, {load.problem.message()}));
        return findings;
    }
    for (const SkippedDevice& s : load.skipped)
        findings.push_back(make_finding(in.texts, 1739, Severity::Warning,
                                        {s.channel + 1LL, s.file, s.why.message()}));
    if (load.ignoredChannels > 0)
        findings.push_back(make_finding(in.texts, 1740, Severity::Warning,
                                        {static_cast<long long>(load.ignoredChannels)}));
    auto rules = Check_Configuration(set, Get_Decimal_Separator(), in.texts);
    findings.insert(findings.end(), std::make_move_iterator(rules.begin()),
                    std::make_move_iterator(rules.end()));
    add_compile_refusal(findings, Check_IOLink_Compile_Files(in.files, in.projectDir,
                                                             Get_Decimal_Separator(), in.texts));
    return findings;
}

std::vector<Finding> check_objects(const ProjectCheckInputs& in) {
    // The description setting of the parameters decides the number of objects allowed.
    const bool descLength = load_ParGen(in.files.File_ParGen).values.BACnet_Desc_Chars_Limit;
    std::vector<Finding> findings =
        Check_Object_Table_File(in.files.File_BACnet_Slave_SetAccess, descLength, in.texts);
    add_compile_refusal(findings, Check_Object_Compile_Files(in.files, in.texts));
    return findings;
}

std::vector<Finding> check_distribution(const ProjectCheckInputs& in) {
    std::vector<Finding> findings = Check_Distribution_File(in.files.File_BACnet_BDT, in.texts);
    add_compile_refusal(findings, Check_Distribution_Compile_Files(in.files, in.texts));
    return findings;
}

constexpr ProjectCheck kProjectChecks[] = {
    &check_communication, // Set Communication
    &check_io_link,       // IO-Link Set Access
    &check_objects,       // Set BACnet Access
    &check_distribution,  // Set BDT Access
};

} // namespace

std::vector<Finding> check_project(const std::filesystem::path& projectDir,
                                   const std::filesystem::path& standardDefDir,
                                   const TextTable& texts) {
    const ProjectCheckInputs in{projectDir, project_files(projectDir), standardDefDir, texts};
    std::vector<Finding> findings;
    for (const ProjectCheck check : kProjectChecks) {
        auto more = check(in);
        findings.insert(findings.end(), std::make_move_iterator(more.begin()),
                        std::make_move_iterator(more.end()));
    }
    return findings;
}

} // namespace kestrion
