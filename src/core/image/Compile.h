#pragma once
#include "base/Finding.h"
#include "base/Result.h"
#include "image/BankTwo.h"
#include "image/ParamBlock.h"
#include "texts/TextTable.h"
#include "workspace/WorkspacePaths.h"

#include <filesystem>
#include <vector>

namespace kestrion {

// Everything a compile gives: both banks, ready to be written, and what the user should
// be told (skipped IODD copies and the like; warnings, never errors).
struct CompiledImage {
    ParamBlock bank1;
    BankTwoImage bank2;
    std::vector<Finding> notices;
};

// Compiles the project: bank 1 from ParGen.xml, bank 2 from the object, distribution and
// IO-Link files. An error stops it before anything is written; so does a failure of the
// parameter check or of the object check, whose message it carries: a project those checks
// refuse never reaches the device. Its reason says what is wrong and where, and leaves it to
// the caller to say that the compile failed.
//
// The IODD copies are read from the project's IODD folder only, and of each only the header
// and the physical layer (bit rate, minimum cycle time): they refer to no standard definition,
// so `standardDefDir` is not read today; it stays for callers that pass the workspace's.
// Notices take their wording from `texts` (the built-in English table in the first form);
// process-data gradients are read with `decimalSeparator` (the system's in the first form),
// either mark being accepted as the IO-Link check accepts it.
Expected<CompiledImage> Compile_Configuration(const ProjectFiles& files,
                                              const std::filesystem::path& projectDir,
                                              const std::filesystem::path& standardDefDir);
Expected<CompiledImage> Compile_Configuration(const ProjectFiles& files,
                                              const std::filesystem::path& projectDir,
                                              const std::filesystem::path& standardDefDir,
                                              const TextTable& texts, char decimalSeparator);

// Writes bank1.bin and bank2.bin into binFolder, only once both are compiled, as one pair
// (write_bank_pair): on any failure the old pair stays as it was, and the failure says why.
// A binFolder that is a symbolic link is refused; links in the place of the banks are
// replaced, never followed.
Result Write_Bin_Files(const std::filesystem::path& binFolder, const CompiledImage& image);

} // namespace kestrion
