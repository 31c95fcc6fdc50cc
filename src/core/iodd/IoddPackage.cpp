/*
 * Adds device descriptions to a catalog folder from a zip package, from a loose XML file, or from
 * every package and XML file under a folder. Unpacker flattens a package and its nested packages
 * into one map from path to bytes. add_package_files keeps the files whose top element is
 * IODevice, skipping hidden, oversized, unreadable and duplicate ones, and queues each kept one's
 * language files and the pictures it names. It writes them into a hidden scratch folder, which is
 * renamed into a free folder name only at the end, so a failure leaves nothing behind.
 * add_to_catalog_from chooses the path by content and merges the reports, growing `existing` as it
 * goes.
 */
#include "iodd/IoddPackage.h"

#include "base/PathText.h"
#include "base/StringUtil.h"
#include "base/Utf8.h"
#include "iodd/CatalogDetails.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "platform/ZipArchive.h"
#include "platform/ZipChecks.h"
#include "xml/XmlEncoding.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <random>
#include <set>

namespace kestrion {

namespace fs = std::filesystem;

namespace {

// The local file header signature of a zip archive. A package is recognised by its first four
// bytes, not by its extension.
constexpr std::string_view Zip_Magic = "PK\x03\x04";

bool is_zip(std::string_view bytes) {
    return bytes.starts_with(Zip_Magic);
}

std::string lower(std::string_view s) {
    return ascii_lower(s);
}

// "a/b/c.xml" -> "a/b/"; "c.xml" -> "".
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string base_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Drops only the last extension and keeps a leading dot: "a.tar.gz" gives "a.tar", and ".hidden"
// stays ".hidden".
std::string stem_of(const std::string& path) {
    const std::string base = base_of(path);
    const std::size_t dot = base.rfind('.');
    return dot == std::string::npos || dot == 0 ? base : base.substr(0, dot);
}

// The package's name made a folder name: what cannot be in one becomes "_".
std::string folder_name_for(const std::string& package) {
    std::string stem = stem_of(package);
    for (char& c : stem)
        if (static_cast<unsigned char>(c) < 0x20 ||
            std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos)
            c = '_';
    // Trailing dots and spaces, then leading dots, are trimmed. For example "..x. " becomes "..x"
    // and then "x", so the folder never starts with a dot, which would make hidden_path skip it.
    while (!stem.empty() && (stem.back() == '.' || stem.back() == ' '))
        stem.pop_back();
    while (!stem.empty() && stem.front() == '.')
        stem.erase(0, 1);
    // An empty stem becomes "package", and a stem that reserved_device_name flags gets "package"
    // in front of it.
    if (stem.empty() || reserved_device_name(stem)) stem = "package" + stem;
    return stem;
}

// Whether a name in the package, or one of its folders, starts with a dot: the listing
// of the catalog passes over those.
bool hidden_path(const std::string& path) {
    // Checks every path component: "a/.b/c.xml" and ".x.xml" are hidden, but "a.b/c.xml" is not.
    return path.starts_with('.') || path.find("/.") != std::string::npos;
}

// The files of a package, nested ones unpacked, by their path in it.
using PackageFiles = std::map<std::string, std::string>;

// Unpacks a package and, recursively, its nested packages into one PackageFiles map. check_ and
// folded_ live as long as the Unpacker, so the entry check and the duplicate test span every
// nesting level; one Unpacker serves one package.
class Unpacker {
public:
    explicit Unpacker(const PackageLimits& limits) : limits_(limits), check_(limits, "package") {}

    // `entry` names a nested package in the reasons; empty for the package itself.
    Result unpack(std::string bytes, const std::string& prefix, int depth, PackageFiles& files,
                  const std::string& entry = {}) {
        // A top-level open failure is returned as it is. A nested one keeps its kind but gets the
        // entry's name in front of the reason.
        auto opened = ZipReader::open(std::move(bytes));
        if (!opened && entry.empty()) return opened.result();
        if (!opened)
            return Result::failure(opened.result().kind(),
                                   "the entry \"" + entry + "\" " + opened.result().reason());
        const ZipReader& zip = *opened;
        // The whole entry list is checked under its prefix before any entry is read.
        if (Result checked = check_.check(zip.entries(), prefix); !checked) return checked;
        for (const ZipEntry& e : zip.entries()) {
            if (e.directory) continue;
            auto content = zip.read(e);
            // A read failure is tagged with the entry's full path, including the folders of any
            // outer packages.
            if (!content) return Result(content.result()).in_file(prefix + e.name);
            std::string name = e.name;
            // Backslash separators become slashes, so folder_of, base_of and the language-file
            // scan split such names into folders.
            std::replace(name.begin(), name.end(), '\\', '/');
            if (is_zip(*content)) {
                // The top package is depth 0. With MaxNesting 4, packages nested four deep are
                // unpacked, and a zip found at depth 4 is refused.
                if (depth >= limits_.MaxNesting)
                    return Result::refused("the entry \"" + prefix + name +
                                           "\" nests packages too deeply");
                // Named as a package's own folder is, so that "...zip" makes no ".." folder.
                const std::string dir = folder_of(name) + folder_name_for(base_of(name)) + "/";
                // The nested package's files land under `dir`: "drv/a.zip" unpacks into "drv/a/".
                // The entry's own full name is passed as `entry` for its failure reasons.
                if (Result nested =
                        unpack(std::move(*content), prefix + dir, depth + 1, files, prefix + name);
                    !nested)
                    return nested;
                continue;
            }
            // Also across nested packages, and as Windows compares names.
            if (!folded_.insert(case_folded(prefix + name)).second ||
                !files.emplace(prefix + name, std::move(*content)).second)
                return Result::refused("the entry \"" + prefix + name +
                                       "\" is in the package twice");
        }
        // An empty Result means success.
        return {};
    }

private:
    // This is a reference, so the PackageLimits must outlive the Unpacker; add_package_to_catalog
    // passes its own argument.
    const PackageLimits& limits_;
    ZipEntryCheck check_;
    std::set<std::string> folded_; // the names unpacked so far, case folded
};

// The file `name` (as an IODD names it) in `folder` of the package: exactly, else without
// regard to case. Empty when it is not there.
std::string find_named(const PackageFiles& files, const std::string& folder,
                       std::string_view name) {
    // The name is trimmed and must be non-empty, pass unsafe_entry_name and contain no separator,
    // so only a file directly in `folder` can be found.
    const std::string wanted(trim(name));
    if (wanted.empty() || !unsafe_entry_name(wanted).empty() ||
        wanted.find_first_of("/\\") != std::string::npos)
        return {};
    if (files.contains(folder + wanted)) return folder + wanted;
    // The map is sorted, so every key starting with `folder` sits in one run from lower_bound on.
    // Only that run is compared case-insensitively: folder "d/" with name "Pic.PNG" finds
    // "d/pic.png".
    const std::string low = lower(folder + wanted);
    for (auto it = files.lower_bound(folder); it != files.end() && it->first.starts_with(folder);
         ++it)
        if (lower(it->first) == low) return it->first;
    return {};
}

// Returns the first record that same_release matches, or null.
const CatalogRecord* find_same(const std::vector<CatalogRecord>& records, const CatalogRecord& r) {
    for (const CatalogRecord& e : records)
        if (same_release(e, r)) return &e;
    return nullptr;
}

std::string random_suffix() {
    std::random_device rd;
    char text[17];
    // Sixteen hex digits from two random_device draws; the buffer holds them plus the terminator.
    std::snprintf(text, sizeof text, "%08x%08x", rd(), rd());
    return text;
}

// A name for a new entry of the catalog folder: `stem` + `extension`, or with " (2)" ...
// when that is taken.
fs::path free_name(const fs::path& folder, const std::string& stem, const std::string& extension) {
    // Tries "stem", then "stem (2)", "stem (3)" and so on until one is absent. symlink_status is
    // used so that a dangling link still counts as taken.
    for (int n = 1;; ++n) {
        const std::string name =
            n == 1 ? stem + extension : stem + " (" + std::to_string(n) + ")" + extension;
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(folder / text_path(name), ec))) return text_path(name);
    }
}

Result write_plain(const fs::path& file, const std::string& bytes) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) return Result::write_failed(ec.message(), {path_text(file.parent_path()), {}, {}});
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // The stream is checked after close, so a failure while flushing is reported too.
    if (!out) return Result::write_failed("cannot be written", {path_text(file), {}, {}});
    return {};
}

} // namespace

namespace {

// The look of xml_top_element_is at a document in UTF-8 or a single-byte encoding.
bool top_element_in_text(std::string_view bytes, std::string_view element) {
    // A UTF-8 byte order mark is skipped.
    std::size_t at = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
    // A few declarations, comments and instructions may come before the top element.
    for (int steps = 0; steps < 64; ++steps) {
        // Every byte up to 0x20 is treated as whitespace. At most 64 declarations, comments or
        // instructions are passed over; beyond that the answer is false.
        while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) <= 0x20)
            ++at;
        if (at >= bytes.size() || bytes[at] != '<') return false;
        const std::string_view rest = bytes.substr(at);
        std::string_view close;
        if (rest.starts_with("<?"))
            close = "?>";
        else if (rest.starts_with("<!--"))
            close = "-->";
        else if (rest.starts_with("<!"))
            close = ">";
        else {
            const std::string_view name = rest.substr(1, element.size());
            // The name must match exactly and be followed by '>', '/' or whitespace, so
            // "<IODeviceX>" and a prefixed "<a:IODevice>" both give false.
            if (name != element || rest.size() <= element.size() + 1) return false;
            const char after = rest[element.size() + 1];
            return after == '>' || after == '/' || static_cast<unsigned char>(after) <= 0x20;
        }
        // The search starts after the two-character opener, so "<?>" is not taken as its own
        // close.
        const std::size_t end = bytes.find(close, at + 2);
        if (end == std::string_view::npos) return false;
        at = end + close.size();
    }
    return false;
}

} // namespace

bool xml_top_element_is(std::string_view bytes, std::string_view element) {
    // A document in UTF-16 or UTF-32, which the reader reads too, is looked at in UTF-8:
    // its start, cut at a whole character.
    const auto encoding = detect_xml_encoding(bytes);
    // An undetectable encoding gives false.
    if (!encoding) return false;
    if (*encoding != XmlEncoding::Utf8 && *encoding != XmlEncoding::Latin1 &&
        *encoding != XmlEncoding::Windows1252) {
        constexpr std::size_t Look = 16 * 1024; // a multiple of every character width
        std::size_t size = std::min(bytes.size(), Look);
        // The look is at most 16 KiB, rounded down to a multiple of 4, so UTF-32 units are never
        // cut.
        size -= size % 4;
        // Only UTF-16 retries: when the cut splits a surrogate pair the conversion fails, and it
        // tries again two bytes shorter, for example 16384 then 16382. Any other failed conversion
        // gives false.
        for (; size > 0; size -= 2) { // a UTF-16 pair cut in two: two bytes fewer
            if (auto text = xml_text_to_utf8(bytes.substr(0, size), *encoding))
                return top_element_in_text(*text, element);
            if (*encoding != XmlEncoding::Utf16LE && *encoding != XmlEncoding::Utf16BE) break;
        }
        return false;
    }
    return top_element_in_text(bytes, element);
}

namespace {

// Adds the device descriptions among `files` (a package's, by their paths in it) with their
// language files and pictures, in a new folder named after the package `name`.
Expected<CatalogAddReport> add_package_files(const fs::path& folder, const std::string& name,
                                             const PackageFiles& files,
                                             const std::vector<CatalogRecord>& existing) {
    const std::string packageFolder = folder_name_for(name);
    CatalogAddReport report;
    // `known` grows with each added record, so a second identical device in the same package is
    // reported as a duplicate of the first.
    std::vector<CatalogRecord> known = existing;
    // Package path -> path in the package's folder of the catalog.
    std::map<std::string, std::string> toWrite;
    std::size_t devices = 0;
    // The files come in path order, so of two copies of one release the one with the
    // alphabetically first path is added.
    for (const auto& [path, content] : files) {
        // Only IODevice files count as devices; every other file is passed over silently here.
        if (!xml_top_element_is(content, "IODevice")) continue;
        ++devices;
        if (hidden_path(path)) {
            report.Skipped.push_back(
                {path, "its name or a folder's starts with a dot, and the catalog passes "
                       "over such names"});
            continue;
        }
        if (content.size() > Max_File_Size) {
            report.Skipped.push_back({path, "larger than " + size_text(Max_File_Size)});
            continue;
        }
        CatalogRecord record = read_catalog_record(content, path);
        if (!record.is_device()) {
            report.Skipped.push_back({path, record.Problem});
            continue;
        }
        if (const CatalogRecord* same = find_same(known, record)) {
            report.Duplicates.push_back({path, same->File});
            continue;
        }
        // Found by its content, listed by its name: the catalog lists .xml files.
        const std::string target = lower(path).ends_with(".xml") ? path : path + ".xml";
        // The device entry is set with [] and companions with emplace. Whichever comes first, a
        // file that is both a device and another device's picture keeps its device target.
        toWrite[path] = target;
        const std::string dir = folder_of(path);
        for (const std::string& n : pictures_named_by(content))
            if (std::string found = find_named(files, dir, n); !found.empty())
                toWrite.emplace(found, found);
        // Language files: the same name followed by "-" and a language, beside it.
        const std::string prefix = lower(dir + stem_of(path) + "-");
        for (auto it = files.lower_bound(dir); it != files.end() && it->first.starts_with(dir);
             ++it)
            if (lower(it->first).starts_with(prefix) && lower(it->first).ends_with(".xml") &&
                it->first.find('/', dir.size()) == std::string::npos &&
                xml_top_element_is(it->second, "ExternalTextDocument"))
                toWrite.emplace(it->first, it->first);
        record.File = packageFolder + "/" + target; // the folder is renamed below if taken
        known.push_back(record);
        report.Added.push_back(std::move(record));
    }
    // A refusal comes only when there is no device at all. If every device was skipped or is a
    // duplicate, the report returns at 288 and nothing is written.
    if (devices == 0)
        return Result::refused("the package holds no IODD file (no file whose top element "
                               "is IODevice)",
                               {name, {}, {}});
    if (report.Added.empty()) return report;

    // Everything is written into a hidden scratch folder, then moved into place at once.
    std::error_code ec;
    // The scratch name starts with a dot and carries a random suffix, so it stays out of the
    // listing and apart from other adds.
    const fs::path scratch = folder / text_path(".kestrion-add-" + random_suffix());
    const auto cleanup = [&] {
        std::error_code ignored;
        fs::remove_all(scratch, ignored);
    };
    fs::create_directories(scratch, ec);
    if (ec) return Result::write_failed(ec.message(), {path_text(scratch), {}, {}});
    for (const auto& [path, target] : toWrite) {
        // Every name was checked as it came; the folders made for nested packages too.
        if (std::string why = unsafe_entry_name(target); !why.empty()) {
            cleanup();
            return Result::refused("the entry \"" + target + "\" " + why, {name, {}, {}});
        }
        // files.at cannot throw here, because every key of toWrite came from `files`.
        if (Result written = write_plain(scratch / text_path(target), files.at(path)); !written) {
            cleanup();
            return written;
        }
    }
    // The whole folder appears in one rename, under "Pkg" or "Pkg (2)" if "Pkg" is taken.
    const fs::path target = free_name(folder, packageFolder, "");
    fs::rename(scratch, folder / target, ec);
    if (ec) {
        cleanup();
        return Result::write_failed(ec.message(), {path_text(folder / target), {}, {}});
    }
    const std::string finalFolder = path_text(target);
    // Records were numbered under packageFolder, and their prefix is swapped for the final name:
    // "Pkg/a.xml" becomes "Pkg (2)/a.xml".
    for (CatalogRecord& r : report.Added)
        r.File = finalFolder + r.File.substr(packageFolder.size());
    return report;
}

} // namespace

Expected<CatalogAddReport> add_package_to_catalog(const fs::path& folder, const std::string& name,
                                                  std::string bytes,
                                                  const std::vector<CatalogRecord>& existing,
                                                  const PackageLimits& limits) {
    PackageFiles files;
    Unpacker unpacker(limits);
    // Unpack failures are tagged with the package's name. Nothing has been written at this point.
    if (Result unpacked = unpacker.unpack(std::move(bytes), "", 0, files); !unpacked)
        return std::move(unpacked).in_file(name);
    return add_package_files(folder, name, files, existing);
}

Expected<CatalogAddReport> add_loose_iodd_to_catalog(const fs::path& folder, const fs::path& source,
                                                     std::string bytes,
                                                     const std::vector<CatalogRecord>& existing) {
    const std::string base = path_text(source.filename());
    // A bare file name has no parent, so its companions are looked for in ".".
    const fs::path dir = source.has_parent_path() ? source.parent_path() : fs::path(".");
    PackageFiles files;
    // A companion that cannot be read is left out without a report.
    for (const std::string& companion : catalog_companion_files(dir, base, bytes))
        if (auto content = read_file(dir / text_path(companion)))
            files.emplace(companion, std::move(*content));
    // Without companions the device is added on its own, as a single file.
    if (files.empty()) return add_iodd_file_to_catalog(folder, base, std::move(bytes), existing);
    // The device sits at the root beside its companions, keyed relative to `dir`, so
    // add_package_files sees the same layout as on disk.
    files.emplace(base, std::move(bytes));
    return add_package_files(folder, base, files, existing);
}

Expected<CatalogAddReport> add_iodd_file_to_catalog(const fs::path& folder, const std::string& name,
                                                    std::string bytes,
                                                    const std::vector<CatalogRecord>& existing) {
    const Where where{name, {}, {}};
    if (bytes.size() > Max_File_Size)
        return Result::refused("larger than " + size_text(Max_File_Size), where);
    if (!xml_top_element_is(bytes, "IODevice"))
        return Result::refused("not an IODD device description", where);
    // The record is read under the base name only.
    CatalogRecord record = read_catalog_record(bytes, base_of(name));
    if (!record.is_device()) return Result::unusable(record.Problem, where);
    CatalogAddReport report;
    if (const CatalogRecord* same = find_same(existing, record)) {
        report.Duplicates.push_back({name, same->File});
        return report;
    }
    // Found by its content, listed by its name: the catalog lists .xml files.
    const std::string base = base_of(name);
    const bool xml = lower(base).ends_with(".xml");
    // A name without ".xml" gets ".x" first, so stem_of removes only that: "dev.v2" gives
    // "dev.v2.xml", and "Foo.xml" gives "Foo.xml" or "Foo (2).xml".
    const fs::path target = free_name(folder, folder_name_for(xml ? base : base + ".x"), ".xml");
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (Result written = write_file_atomically(folder / target, bytes); !written) return written;
    record.File = path_text(target);
    report.Added.push_back(std::move(record));
    return report;
}

Expected<CatalogAddReport> add_to_catalog_from(const fs::path& folder, const fs::path& source,
                                               std::vector<CatalogRecord>& existing,
                                               const PackageLimits& limits) {
    CatalogAddReport report;
    // Added records also join `existing`, so a later file in the same call that repeats them is a
    // duplicate.
    const auto merge = [&](CatalogAddReport&& part) {
        for (CatalogRecord& r : part.Added) {
            existing.push_back(r);
            report.Added.push_back(std::move(r));
        }
        report.Duplicates.insert(report.Duplicates.end(), part.Duplicates.begin(),
                                 part.Duplicates.end());
        report.Skipped.insert(report.Skipped.end(), part.Skipped.begin(), part.Skipped.end());
    };
    std::error_code ec;
    // If is_directory fails, source is read as a file below.
    if (fs::is_directory(source, ec)) {
        std::vector<fs::path> found;
        // The walk stops at its first error and keeps what it found by then.
        for (fs::recursive_directory_iterator it(source, ec), end; !ec && it != end;
             it.increment(ec)) {
            std::error_code typeError;
            if (!it->is_regular_file(typeError)) continue;
            // Extensions are compared case-insensitively.
            const std::string extension = ascii_lower(path_text(it->path().extension()));
            if (extension == ".zip" || extension == ".xml") found.push_back(it->path());
        }
        // Sorting fixes the order, so which duplicate wins does not depend on the order of the
        // directory listing.
        std::sort(found.begin(), found.end());
        for (const fs::path& file : found) {
            auto bytes = read_file(file, limits.MaxTotalSize);
            if (!bytes) {
                report.Skipped.push_back({path_text(file), bytes.result().reason()});
                continue;
            }
            // Language files and other XML documents beside the devices are not devices.
            if (!is_zip(*bytes) && !xml_top_element_is(*bytes, "IODevice")) continue;
            auto part = is_zip(*bytes)
                            ? add_package_to_catalog(folder, path_text(file.filename()),
                                                     std::move(*bytes), existing, limits)
                            : add_iodd_file_to_catalog(folder, path_text(file.filename()),
                                                       std::move(*bytes), existing);
            // A failing file becomes a Skipped entry with its message, and the rest carry on.
            if (!part)
                report.Skipped.push_back({path_text(file), part.result().message()});
            else
                merge(std::move(*part));
        }
        return report;
    }
    auto bytes = read_file(source, limits.MaxTotalSize);
    // For a single source, a failure is returned rather than reported as skipped.
    if (!bytes) return bytes.result();
    auto part = is_zip(*bytes)
                    ? add_package_to_catalog(folder, path_text(source.filename()),
                                             std::move(*bytes), existing, limits)
                    : add_loose_iodd_to_catalog(folder, source, std::move(*bytes), existing);
    if (!part) return part.result();
    merge(std::move(*part));
    return report;
}

} // namespace kestrion
