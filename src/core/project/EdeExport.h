#pragma once
#include "bacnet/EdeCheck.h"
#include "bacnet/EdeFile.h"
#include "base/Finding.h"
#include "texts/TextTable.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrion {

// What an export did: how many objects the file lists, or why nothing was written, and
// what the self-check before writing found (check_ede; warnings, the file is written all the
// same).
struct EdeExport {
    std::optional<Finding> failure;
    std::size_t objects = 0;
    std::vector<Finding> warnings;
};

// The self-check of the export of the project in `projectDir` in `layout`, without writing:
// the findings of check_ede, or in `failure` why the export would write nothing (ParGen.xml
// or the object file cannot be used).
EdeExport check_ede_export(const std::filesystem::path& projectDir, const std::string& projectName,
                           const TextTable& texts, EdeLayout layout);

// Writes the EDE file of the project in `projectDir` to exactly `outFile`: the device
// instance and the name length from its ParGen.xml (the parameter set's defaults when the
// file or an element is missing, never a value left from another export), its objects from
// BACnet_Slave_SetAccess.xml. Nothing is written when ParGen.xml is there but cannot be read
// or is not well-formed XML (text 2360), or when the object file cannot be used; the finding
// says why, as it does when the write fails.
EdeExport export_ede(const std::filesystem::path& projectDir, const std::string& projectName,
                     const std::filesystem::path& outFile, const TextTable& texts,
                     const EdeTimeStamp& time = current_time_stamp());

// The same in the official layout 2.2 (EdeOfficial.h) with `separator` between fields:
// `outFile` and its three companion files beside it (ede_companion_names) are written as
// one set, so a failure leaves none of them changed. The file name must not be empty.
// The state texts of Multi State objects come from the devices of the project
// (object_state_texts), read with the standard definitions of `standardDefDir`.
EdeExport export_ede_official(const std::filesystem::path& projectDir,
                              const std::string& projectName, const std::filesystem::path& outFile,
                              const TextTable& texts, char separator = ';',
                              const EdeTimeStamp& time = current_time_stamp(),
                              const std::filesystem::path& standardDefDir = {});

} // namespace kestrion
