#pragma once
#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace kestrion {

// Writes one compiled bank as `name` in `binFolder` (created when missing), atomically, so the
// updater never finds half a bank. Failures carry the system's reason and the path. The
// folder and the file are the program's own: a link in the place of either is never
// followed (see write_bank_pair).
Result write_bank_file(const std::filesystem::path& binFolder, std::string_view name,
                       std::span<const std::uint8_t> bytes);

// Writes bank1.bin and bank2.bin into `binFolder` as one pair: both are written in full
// before either replaces its old file, and a failure at any point leaves the old pair as it
// was. A `binFolder` that is a symbolic link is refused (what the program writes stays in the
// project), a link in the place of a bank file is replaced, never followed, and the folder is
// locked while the pair is written so two compiles into it cannot mix their banks.
Result write_bank_pair(const std::filesystem::path& binFolder, std::span<const std::uint8_t> bank1,
                       std::span<const std::uint8_t> bank2);

} // namespace kestrion
