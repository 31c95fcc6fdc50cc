#pragma once
#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace kestrion {

// Writes one compiled bank as `name` in `binFolder` (created when missing), atomically, so the
// updater never finds half a bank. Failures carry the system's reason and the path.
Result write_bank_file(const std::filesystem::path& binFolder, std::string_view name,
                       std::span<const std::uint8_t> bytes);

} // namespace kestrion
