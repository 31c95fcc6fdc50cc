/*
 * Lists, reads and extends the IODD catalog, which is a folder of .xml files. Read_Catalog takes
 * the names from catalog_file_names and decodes each one with read_catalog_entry, in listing
 * order, so a file that fails only fills its own entry's Problem. Adding a file goes through
 * catalog_target, which both catalog_has and add_to_catalog use, so the check and the write name
 * the same path.
 */
#include "iodd/IoddCatalog.h"
#include "platform/FileRead.h"

#include "base/PathText.h"
#include "base/StringUtil.h"
#include "iodd/TIODD.h"

namespace kestrion {

std::vector<std::string> catalog_file_names(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code forms never throw. A missing folder, or an error during the listing, ends the
    // loop and keeps the names gathered so far.
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code typeError;
        // A status that cannot be read counts as not a regular file, and only that entry is
        // skipped. A link that leads to a regular file counts as one.
        if (!it->is_regular_file(typeError)) continue;
        const std::filesystem::path& path = it->path();
        if (iequals(path_text(path.extension()), ".xml"))
            names.push_back(path_text(path.filename()));
    }
    return names;
}

IoddCatalogEntry read_catalog_entry(const std::filesystem::path& file) {
    IoddCatalogEntry entry;
    // Set before decoding, so even a failed entry names its file.
    entry.FileName = path_text(file.filename());
    // The quick read needs no standard definitions.
    TIODD iodd;
    if (Result result = iodd.Decode_IODD(file, true); !result) {
        entry.Problem = std::move(result);
        return entry;
    }
    const TDeviceIdentity& identity = iodd.ProfileBody.DeviceIdentity;
    entry.Vendor = iodd.GetDesc_ExtTextCol(false, identity.FVendorName);
    entry.DeviceName = iodd.Device_Name();
    return entry;
}

std::vector<IoddCatalogEntry> Read_Catalog(const std::filesystem::path& folder,
                                           const CatalogProgress& progress) {
    const std::vector<std::string> names = catalog_file_names(folder);
    std::vector<IoddCatalogEntry> entries;
    entries.reserve(names.size());
    for (const std::string& name : names) {
        entries.push_back(read_catalog_entry(folder / name));
        // Asked after the push, so done includes this entry. With 3 names and false from the first
        // call, one entry comes back.
        if (progress && !progress(entries.size(), names.size())) break;
    }
    return entries;
}

std::filesystem::path catalog_target(const std::filesystem::path& folder,
                                     const std::filesystem::path& source) {
    // Any directory part of source is dropped: "/in/dev.xml" lands at folder/"dev.xml".
    return folder / source.filename();
}

bool catalog_has(const std::filesystem::path& folder, const std::filesystem::path& source) {
    // On an error the status is not a known existing one, so exists() reports no entry.
    std::error_code ec;
    // The entry itself, not what a link leads to: a broken link's name is taken all the same.
    return std::filesystem::exists(
        std::filesystem::symlink_status(catalog_target(folder, source), ec));
}

Result add_to_catalog(const std::filesystem::path& folder, const std::filesystem::path& source,
                      std::string_view bytes) {
    return write_file_atomically(catalog_target(folder, source), bytes);
}

Result add_to_catalog(const std::filesystem::path& folder, const std::filesystem::path& source) {
    const auto bytes = read_file(source);
    // A read failure is passed on as it is, and nothing is written.
    if (!bytes) return bytes.result();
    return add_to_catalog(folder, source, *bytes);
}

} // namespace kestrion
