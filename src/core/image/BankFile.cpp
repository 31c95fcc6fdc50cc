#include "image/BankFile.h"

#include "base/PathText.h"
#include "platform/AtomicFile.h"

#include <system_error>

namespace kestrion {

Result write_bank_file(const std::filesystem::path& binFolder, std::string_view name,
                       std::span<const std::uint8_t> bytes) {
    std::error_code ec;
    std::filesystem::create_directories(binFolder, ec);
    if (ec) return Result::write_failed(ec.message(), Where{path_text(binFolder), {}, {}});
    return write_file_atomically(
        binFolder / name,
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace kestrion
