#pragma once
#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrion {

// One entry of a zip archive as its central directory describes it. The sizes are what
// the archive claims; reading an entry holds it to them.
struct ZipEntry {
    std::uint64_t index = 0;
    std::string name;              // as stored, converted to UTF-8
    std::uint64_t size = 0;        // unpacked
    std::uint64_t packed_size = 0; // packed
    bool encrypted = false;
    bool directory = false; // the name ends in "/"
    bool link = false;      // a symbolic link by its Unix mode
};

// Read access to a zip archive held in memory. The one place the program reads zip files.
class ZipReader {
public:
    // Opens the archive in `bytes` (kept by the reader). A damaged or foreign file is
    // Malformed with the library's reason.
    static Expected<ZipReader> open(std::string bytes);

    ZipReader(ZipReader&&) noexcept;
    ZipReader& operator=(ZipReader&&) noexcept;
    ~ZipReader();

    const std::vector<ZipEntry>& entries() const { return entries_; }

    // The unpacked bytes of one entry. Data that unpacks to more or fewer bytes than the
    // entry claims, or that fails its checksum, is refused: a reader never takes more than
    // `entry.size` bytes, whatever the packed data holds.
    Expected<std::string> read(const ZipEntry& entry) const;

private:
    ZipReader();
    struct Archive;
    std::unique_ptr<std::string> bytes_; // stable address for the library's buffer source
    std::unique_ptr<Archive> archive_;
    std::vector<ZipEntry> entries_;
};

// One entry for write_zip.
struct ZipWriteEntry {
    ZipWriteEntry(std::string name_, std::string bytes_, bool compress_ = true,
                  std::uint32_t unix_mode_ = 0, std::string password_ = {})
        : name(std::move(name_)), bytes(std::move(bytes_)), compress(compress_),
          unix_mode(unix_mode_), password(std::move(password_)) {}
    std::string name;
    std::string bytes;
    bool compress = true;
    std::uint32_t unix_mode = 0; // 0: a plain file; e.g. 0120777 marks a symbolic link
    std::string password;        // not empty: encrypted with AES-256
};

// Writes a new zip archive (replacing `file`). Used to make packages in tests and tools.
Result write_zip(const std::filesystem::path& file, const std::vector<ZipWriteEntry>& entries);

} // namespace kestrion
