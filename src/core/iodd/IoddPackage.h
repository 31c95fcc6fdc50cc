#pragma once
#include "base/Result.h"
#include "iodd/CatalogIndex.h"
#include "platform/ZipChecks.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kestrion {

// Bounds a package must keep to be unpacked (the entry count holds for the package and its
// nested packages together); beyond them it is refused unread.
struct PackageLimits : ZipLimits {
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

// Adds the device description file `source` (its content `bytes`) lying loose, not in a
// package: when its language files or the pictures it names lie beside it
// (catalog_companion_files), all of them go into a new folder named after it, as a package
// of one device; else the file alone, as add_iodd_file_to_catalog.
Expected<CatalogAddReport> add_loose_iodd_to_catalog(const std::filesystem::path& folder,
                                                     const std::filesystem::path& source,
                                                     std::string bytes,
                                                     const std::vector<CatalogRecord>& existing);

// Adds what `source` is: a zip package or an IODD file (by content; with what lies beside
// it, see add_loose_iodd_to_catalog), or a folder, whose packages and .xml device
// descriptions are added (each file alone), folders within it too. Every added
// record joins `existing`, so a second copy in the same call is a duplicate.
Expected<CatalogAddReport> add_to_catalog_from(const std::filesystem::path& folder,
                                               const std::filesystem::path& source,
                                               std::vector<CatalogRecord>& existing,
                                               const PackageLimits& limits = {});

// Whether bytes are an XML document whose top element is `element` (by a look at its
// start, not a parse).
bool xml_top_element_is(std::string_view bytes, std::string_view element);

} // namespace kestrion
