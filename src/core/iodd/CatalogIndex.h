#pragma once
#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kestrion {

// One device variant as the catalog lists it.
struct CatalogVariant {
    std::string Name; // text of the variant's name in the file's primary language
    std::string ProductId;
    bool operator==(const CatalogVariant&) const = default;
};

// What the catalog knows of one file of its folder: where it is, the size and time that
// tell whether it changed, and what the list shows. A file that is no usable device
// description keeps empty names and says why in Problem (text, empty when it was read).
struct CatalogRecord {
    std::string File; // relative to the catalog folder, "/" between folders
    std::uint64_t Size = 0;
    std::int64_t Time = 0; // modification time, in the file system's clock ticks
    std::string Vendor, DeviceName;
    std::string VendorId, DeviceId;
    std::string IoddVersion;     // the profile revision the file follows ("1.1", "1.00")
    std::string DocumentVersion; // the maker's version of the file ("V1.0.7")
    std::string ReleaseDate;     // as written, normally YYYY-MM-DD
    std::string Icon;            // relative to the catalog folder; empty when none is there
    std::vector<CatalogVariant> Variants;
    std::string Problem;

    bool is_device() const { return Problem.empty(); }
    bool operator==(const CatalogRecord&) const = default;
};

// Same vendor, device, IODD version and release: the same description twice.
bool same_release(const CatalogRecord& a, const CatalogRecord& b);

// Reads what the list shows from a file's bytes (taken and parsed in place). `file` is the
// relative name the record gets; `find_icon` gives, for a picture named by the file
// (relative to the catalog folder), the name it has there, found without regard to case,
// or empty when it is not there. With `textLanguage` ("de") the names are those
// of that language where the device brings them: in the file, or in a language file beside
// it in `folder` (the catalog folder) when one is given.
CatalogRecord
read_catalog_record(std::string bytes, std::string file,
                    const std::function<std::string(const std::string&)>& find_icon = {},
                    const std::string& textLanguage = {}, const std::filesystem::path& folder = {});

// Name of the index file kept in the catalog folder. Its name starts with a dot, and the
// listing passes over every name that does.
inline constexpr std::string_view Catalog_Index_Name = ".kestrion-catalog-index";

// The index file as text, and back. Parsing refuses anything it did not write itself
// exactly: another format, a newer version, a cut-off or altered file. The names it keeps
// are in one language (`textLanguage`, empty for the devices' primary ones): an index kept
// for another language is refused, and the refresh reads the files again.
std::string write_catalog_index(const std::vector<CatalogRecord>& records,
                                const std::string& textLanguage = {});
Expected<std::vector<CatalogRecord>> parse_catalog_index(std::string_view text,
                                                         const std::string& textLanguage = {});

// The catalog folder listed: every device description and every other .xml file of the
// folder itself (the other files in the folders of packages are their language files).
struct CatalogListing {
    std::vector<CatalogRecord> Records; // sorted by vendor, then device name
    std::size_t Parsed = 0;             // files read this time (new or changed)
    Result IndexProblem; // why the kept index was not used (ok when it was, or was new)
    Result WriteProblem; // why the refreshed index could not be written (ok when it was)
};

// A file of the catalog folder as its entry shows it.
struct CatalogFileStamp {
    std::string File;
    std::uint64_t Size = 0;
    std::int64_t Time = 0;
};

// Called after each file parsed with (files parsed, files to parse); false stops.
using CatalogRefreshProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Lists the catalog from its kept index: the folder's entries are looked at (names, sizes
// and times); only files that are new or whose size or time changed are read. The index is
// rewritten, atomically, when anything changed. A missing folder lists nothing. Names are
// listed in `textLanguage` where the devices bring it (see read_catalog_record).
CatalogListing refresh_catalog(const std::filesystem::path& folder,
                               const CatalogRefreshProgress& progress = {},
                               const std::string& textLanguage = {});

// Names of the regular files of folders of the catalog, by folder ("" the catalog folder
// itself, "pack/icons" one inside), sorted.
using CatalogFolderFiles = std::unordered_map<std::string, std::vector<std::string>>;

// A refresh in two halves, for a window that shows the list at once and reads what changed
// in the background. The first looks at the kept index and the folder's entries only.
struct CatalogScan {
    std::vector<CatalogRecord> Current; // the index's records of unchanged files, sorted
    // Files new or changed since the index was written. When the index held no records,
    // every file, without its size and time: the reading takes them.
    std::vector<CatalogFileStamp> Changed;
    std::size_t Known = 0; // records the index held
    bool IndexUsable = false;
    Result IndexProblem;  // why the kept index was not used (ok when it was, or was new)
    std::string Language; // the language the names are listed in
    // When every file is read: the folders the listing went through, where the pictures the
    // devices name are looked for instead of in listings of their own.
    CatalogFolderFiles Folders;
};
CatalogScan scan_catalog(const std::filesystem::path& folder, const std::string& textLanguage = {});
// The second reads the changed files and lists the catalog as refresh_catalog does. Stopped
// by `progress`, it keeps what it read; the files left are read the next time.
CatalogListing complete_catalog_refresh(const std::filesystem::path& folder, CatalogScan scan,
                                        const CatalogRefreshProgress& progress = {});

// Whether a record is listed: a device description, or any .xml file of the folder itself
// (the other files in the folders of packages are their language files).
bool listed_in_catalog(const CatalogRecord& record);

// Names, sizes and times of the .xml files of the catalog folder and its package folders
// (names starting with a dot passed over), in no particular order: all a refresh looks at
// when nothing changed.
std::vector<CatalogFileStamp> catalog_file_stamps(const std::filesystem::path& folder);

} // namespace kestrion
