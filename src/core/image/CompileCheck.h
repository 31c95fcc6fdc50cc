#pragma once
#include "base/Finding.h"
#include "base/Result.h"
#include "iolink/ChannelFile.h"
#include "table/RuleTable.h"
#include "texts/TextTable.h"
#include "workspace/WorkspacePaths.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace kestrion {

// The compile's own refusals as findings of the checks, so that a project the checks pass
// always compiles: each area's check ends with the compile of that area run without writing
// anything, and whatever the compile refuses there is reported with the cell to correct.
// These run after the area's own check has passed (the compile repeats that check, and its
// failures are already reported by then).

// A refusal of the compile as a finding. An object row: "Error row N" and text 2330 (read,
// page 0) or 2331 (write, page 1) with the compile's reason, at the row and column. An
// IO-Link list: text 2332 with the channel and the reason, at the channel, row and field.
// Anything else: text 1483, the compile's own error, with the whole message.
enum class CompileArea { Objects, IOLink, Other };
Finding compile_refusal_finding(const Result& refusal, CompileArea area, const TextTable& texts);

// The object tables as the object window holds them (or as the project file loads): the
// object check's first failure, else the compile's refusal.
std::optional<Finding> Check_Object_Compile(const RuleTable& read, const RuleTable& write,
                                            bool descLength, const TextTable& texts);

// The IO-Link channels as the channel editor holds them: the lists of every port in IO-Link
// mode with a device file named, counted as the compile counts them in the file the editor
// writes (rows kept unread from the file for a device that could not be read included).
std::optional<Finding> Check_IOLink_Compile(const IOLinkChannels& set, const TextTable& texts);

// The files of a project as the compile reads them: ParGen.xml, the IO-Link channels with the
// project's device copies, the object file, and the distribution file when BBMD is on.
std::optional<Finding> Check_ParGen_Compile(const ProjectFiles& files, const TextTable& texts);
std::optional<Finding> Check_IOLink_Compile_Files(const ProjectFiles& files,
                                                  const std::filesystem::path& projectDir,
                                                  char decimalSeparator, const TextTable& texts);
std::optional<Finding> Check_Object_Compile_Files(const ProjectFiles& files,
                                                  const TextTable& texts);
std::optional<Finding> Check_Distribution_Compile_Files(const ProjectFiles& files,
                                                        const TextTable& texts);

} // namespace kestrion
