/*
 * Views compiled bank bytes as named text and passes them to write_files_together: one bank alone,
 * or both banks in one call in a fixed order.
 */
#include "image/BankFile.h"

#include "platform/AtomicFile.h"

#include <string>

namespace kestrion {
namespace {

std::string_view as_text(std::span<const std::uint8_t> bytes) {
    // The view borrows the bytes without copying, so it is valid only while they are.
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

} // namespace

Result write_bank_file(const std::filesystem::path& binFolder, std::string_view name,
                       std::span<const std::uint8_t> bytes) {
    const NamedBytes file{std::string(name), as_text(bytes)};
    return write_files_together(binFolder, std::span(&file, 1));
}

Result write_bank_pair(const std::filesystem::path& binFolder, std::span<const std::uint8_t> bank1,
                       std::span<const std::uint8_t> bank2) {
    // Bank 2 takes its place first, bank 1 (which names bank 2's tables) last.
    const NamedBytes pair[] = {{"bank2.bin", as_text(bank2)}, {"bank1.bin", as_text(bank1)}};
    return write_files_together(binFolder, pair);
}

} // namespace kestrion
