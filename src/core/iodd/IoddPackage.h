#pragma once
#include "base/Result.h"
#include "iodd/CatalogIndex.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrion {

// Bounds a package must keep to be unpacked; beyond them it is refused unread, as a zip
// bomb or a hostile archive would be.
struct PackageLimits {
    std::size_t MaxEntries = 10'000; // in the package and its nested packages together
    std::uint64_t MaxEntrySize = 200ULL * 1024 * 1024;
    std::uint64_t MaxTotalSize = 200ULL * 1024 * 1024;
    // Unpacked size over packed size, for entries of more than RatioFloor bytes (a small
    // file of blanks packs far better, and cannot be a bomb).
    std::uint64_t MaxRatio = 100;
    std::uint64_t RatioFloor = 1024 * 1024;
    int MaxNesting = 4; // packages inside packages
};

// What adding to the catalog did.
struct CatalogAddReport {
    std::vector<CatalogRecord> Added; // device descriptions now in the catalog
    struct Duplicate {
        std::string Source;   // the file in the package, or the file given
        std::string Existing; // the catalog's file with the same release
    };
    std::vector<Duplicate> Duplicates; // not added: the catalog has them already
    struct Skipped {
        std::string Source;
        std::string Reason;
    };
    std::vector<Skipped> Skipped; // device descriptions that could not be read
};

// Adds the device descriptions of a zip package (`bytes`, named `name`) to the catalog
// folder: every file whose top element is IODevice, also inside nested packages, with its
// language files (same name followed by "-") and the pictures it names, all in a new
// folder named after the package, keeping the package's folders. `existing` are the
// catalog's records, for finding duplicates. A package that breaks a limit or holds a
// hostile entry is refused with the reason, and nothing is written: everything is
// unpacked into a hidden scratch folder first and moved into place at the end.
Expected<CatalogAddReport> add_package_to_catalog(const std::filesystem::path& folder,
                                                  const std::string& name, std::string bytes,
                                                  const std::vector<CatalogRecord>& existing,
                                                  const PackageLimits& limits = {});

// Adds one device description file to the catalog folder under its own name (or, when
// that is taken, the name followed by " (2)", " (3)" ...).
Expected<CatalogAddReport> add_iodd_file_to_catalog(const std::filesystem::path& folder,
                                                    const std::string& name, std::string bytes,
                                                    const std::vector<CatalogRecord>& existing);

// Adds what `source` is: a zip package or an IODD file (by content), or a folder, whose
// packages and .xml device descriptions are added, folders within it too. Every added
// record joins `existing`, so a second copy in the same call is a duplicate.
Expected<CatalogAddReport> add_to_catalog_from(const std::filesystem::path& folder,
                                               const std::filesystem::path& source,
                                               std::vector<CatalogRecord>& existing,
                                               const PackageLimits& limits = {});

// Why a name of a zip entry cannot be written into a folder, or empty when it can: a path
// that leaves the folder (".." or an absolute path, a drive letter), or a name the file
// systems of Windows or Linux do not take.
std::string unsafe_entry_name(std::string_view name);

// Whether bytes are an XML document whose top element is `element` (by a look at its
// start, not a parse).
bool xml_top_element_is(std::string_view bytes, std::string_view element);

} // namespace kestrion
