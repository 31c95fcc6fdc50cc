// Two projects made of fuzzed files compared. The input is split at NUL bytes into the files
// of the first project (ParGen.xml, IOLink_SetAccess.xml, BACnet_Slave_SetAccess.xml,
// BACnet_BDT.xml, IODD/dev.xml), then those of the second; a part that is not there leaves
// its file missing.
//
// Whatever the files hold: no crash; a project equals itself; comparing the other way round
// gives as many differences (a change for a change, an addition for a removal); every
// difference names its file and says itself in words.
#include "project/ProjectDiff.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrion;
    static const std::array<const char*, 5> names = {"ParGen.xml", "IOLink_SetAccess.xml",
                                                     "BACnet_Slave_SetAccess.xml", "BACnet_BDT.xml",
                                                     "IODD/dev.xml"};
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    ProjectSnapshot projects[2];
    for (std::size_t part = 0; !rest.empty() && part < 2 * names.size(); ++part) {
        const std::size_t end = std::min(rest.find('\0'), rest.size());
        projects[part / names.size()].files[names[part % names.size()]].bytes =
            std::string(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    static const TextTable texts;
    if (!diff_projects(projects[0], projects[0], texts).empty()) __builtin_trap();
    const auto forward = diff_projects(projects[0], projects[1], texts);
    const auto backward = diff_projects(projects[1], projects[0], texts);
    if (forward.size() != backward.size()) __builtin_trap();
    for (const ProjectDifference& d : forward)
        if (d.file.empty() || !d.line.starts_with(d.file + ": ") ||
            d.line.size() <= d.file.size() + 2)
            __builtin_trap();
    return 0;
}
