#pragma once
#include "base/Result.h"
#include "platform/ZipArchive.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kestrion {

// Bounds an archive must keep to be unpacked; beyond them it is refused unread, as a zip
// bomb or a hostile archive would be.
struct ZipLimits {
    std::size_t MaxEntries = 10'000; // in the archive and the archives nested in it together
    std::uint64_t MaxEntrySize = 200ULL * 1024 * 1024;
    std::uint64_t MaxTotalSize = 200ULL * 1024 * 1024;
    // Unpacked size over packed size, for entries of more than RatioFloor bytes (a small
    // file of blanks packs far better, and cannot be a bomb).
    std::uint64_t MaxRatio = 100;
    std::uint64_t RatioFloor = 1024 * 1024;
};

// Why a name of a zip entry cannot be written into a folder, or empty when it can: a path
// that leaves the folder (".." or an absolute path, a drive letter), or a name the file
// systems of Windows or Linux do not take.
std::string unsafe_entry_name(std::string_view name);

// Whether a file name is one Windows keeps for a device (CON, PRN, AUX, NUL, COM1, LPT1 ...),
// with or without an extension.
bool reserved_device_name(std::string_view component);

// A name as a file system that ignores case sees it: letters of the Latin, Greek and
// Cyrillic alphabets lower-cased ("Ä.png" and "ä.png" are one file on Windows).
std::string case_folded(std::string_view name);

// An entry's name as a path inside the folder it is unpacked into: "\" read as "/", the
// trailing "/" of a folder entry dropped.
std::string entry_path(const ZipEntry& entry);

// Holds the entries of an archive (and of the archives nested in it, one call each) to the
// limits, before anything is unpacked: no unsafe name, no link, no encrypted entry, no
// name twice (names differing only in case count as the same, as on Windows), no entry or
// total beyond its size, no entry and no whole that unpacks to more than MaxRatio times its
// packed size.
// `prefix` is put before the entries' names in the reasons, which call the archive by
// `noun` ("package", "archive").
class ZipEntryCheck {
public:
    ZipEntryCheck(const ZipLimits& limits, std::string noun)
        : limits_(limits), noun_(std::move(noun)) {}
    Result check(const std::vector<ZipEntry>& entries, const std::string& prefix = {});

private:
    ZipLimits limits_;
    std::string noun_;
    std::size_t entries_ = 0;
    std::uint64_t total_ = 0;
    std::uint64_t packed_ = 0;
};

} // namespace kestrion
