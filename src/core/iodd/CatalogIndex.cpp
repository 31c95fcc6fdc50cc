#include "iodd/CatalogIndex.h"

#include "base/PathText.h"
#include "base/StringUtil.h"
#include "iodd/CatalogSearch.h"
#include "iodd/IoddReader.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"

#include <charconv>
#include <cstdio>
#include <unordered_map>

namespace kestrion {

bool same_release(const CatalogRecord& a, const CatalogRecord& b) {
    return a.is_device() && b.is_device() && a.VendorId == b.VendorId && a.DeviceId == b.DeviceId &&
           a.IoddVersion == b.IoddVersion && a.ReleaseDate == b.ReleaseDate;
}

CatalogRecord read_catalog_record(std::string bytes, std::string file,
                                  const std::function<std::string(const std::string&)>& find_icon,
                                  const std::string& textLanguage,
                                  const std::filesystem::path& folder) {
    CatalogRecord record;
    record.File = std::move(file);
    TIODD model;
    model.Text_Language = textLanguage;
    pugi::xml_document doc;
    if (Result parsed = iodd_detail::parse_in_place(doc, bytes); !parsed) {
        record.Problem = parsed.message();
        return record;
    }
    const pugi::xml_node root = iodd_detail::top_element(doc);
    if (std::string_view(root.name()) != "IODevice") {
        record.Problem = "not an IODD device description";
        return record;
    }
    iodd_detail::IoddReader reader(model);
    reader.read_device(root, true);
    if (reader.failed()) {
        record.Problem = reader.failure();
        return record;
    }
    model.build_indexes();
    if (!folder.empty()) model.Read_Language_File_Beside(folder / text_path(record.File));
    const pugi::xml_node info = root.child("DocumentInfo");
    record.DocumentVersion = info.attribute("version").value();
    record.ReleaseDate = trim(info.attribute("releaseDate").value());
    record.IoddVersion = trim(root.child("ProfileHeader").child("ProfileRevision").text().get());
    const TDeviceIdentity& identity = model.ProfileBody.DeviceIdentity;
    record.VendorId = identity.FVendorId;
    record.DeviceId = identity.FDeviceId;
    record.Vendor = model.Shown_Text(false, identity.FVendorName);
    record.DeviceName = model.Shown_Text(false, identity.FDeviceName);
    for (const TDeviceVariant& v : identity.DeviceVariant_List)
        record.Variants.push_back({model.Shown_Text(false, v.FName), v.FProductId});
    // A device without a name of its own is named by its first variant, then its file.
    if (trim(record.DeviceName).empty() && !record.Variants.empty())
        record.DeviceName = record.Variants.front().Name;
    if (trim(record.DeviceName).empty()) {
        const std::size_t slash = record.File.rfind('/');
        record.DeviceName =
            slash == std::string::npos ? record.File : record.File.substr(slash + 1);
    }
    if (find_icon) {
        const std::size_t slash = record.File.rfind('/');
        const std::string folder =
            slash == std::string::npos ? "" : record.File.substr(0, slash + 1);
        for (const TDeviceVariant& v : identity.DeviceVariant_List) {
            const std::string icon = std::string(trim(v.FDeviceIcon));
            if (icon.empty() || icon.find("..") != std::string::npos || icon.front() == '/')
                continue;
            if (std::string found = find_icon(folder + icon); !found.empty()) {
                record.Icon = std::move(found);
                break;
            }
        }
    }
    return record;
}

// ---------------------------------------------------------------------------------------
// The index file: a header line, one line per record of tab-separated fields (tab, line
// break, carriage return and backslash escaped), and an end line with the record count and
// a checksum of everything before it.

namespace {

constexpr std::string_view Index_Header = "kestrion-catalog-index\t1\n";
constexpr std::string_view Other_Language = "kept for another language";
constexpr std::size_t Fixed_Fields = 14; // R, file, size, time, 9 texts, variant count
// Far beyond any catalog, so that a forged count cannot make the reader reserve memory.
constexpr std::size_t Max_Index_Records = 1'000'000;
constexpr std::size_t Max_Record_Variants = 4096;
constexpr std::uintmax_t Max_Index_Size = 256U * 1024U * 1024U;

std::uint64_t checksum(std::string_view text) {
    std::uint64_t hash = 0xcbf29ce484222325ULL; // FNV-1a
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

void put(std::string& out, std::string_view field) {
    out += '\t';
    for (const char c : field) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
}

std::optional<std::string> unescape(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        if (++i == field.size()) return std::nullopt;
        switch (field[i]) {
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

template <class T> std::optional<T> number(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::vector<std::string_view> split_tabs(std::string_view line) {
    std::vector<std::string_view> parts;
    std::size_t at = 0;
    while (true) {
        const std::size_t tab = line.find('\t', at);
        parts.push_back(line.substr(at, tab == std::string_view::npos ? tab : tab - at));
        if (tab == std::string_view::npos) break;
        at = tab + 1;
    }
    return parts;
}

Result corrupt(const std::string& why) {
    return Result::malformed("the catalog index is not usable: " + why);
}

} // namespace

namespace {

// The first line: the format, and the language of the names when it is not the devices'
// primary one.
std::string index_header(const std::string& textLanguage) {
    std::string header(Index_Header);
    if (!textLanguage.empty()) {
        header.pop_back();
        header.append("\t").append(textLanguage).append("\n");
    }
    return header;
}

} // namespace

std::string write_catalog_index(const std::vector<CatalogRecord>& records,
                                const std::string& textLanguage) {
    std::string out = index_header(textLanguage);
    for (const CatalogRecord& r : records) {
        out += 'R';
        put(out, r.File);
        put(out, std::to_string(r.Size));
        put(out, std::to_string(r.Time));
        for (const std::string* field :
             {&r.Vendor, &r.DeviceName, &r.VendorId, &r.DeviceId, &r.IoddVersion,
              &r.DocumentVersion, &r.ReleaseDate, &r.Icon, &r.Problem})
            put(out, *field);
        put(out, std::to_string(r.Variants.size()));
        for (const CatalogVariant& v : r.Variants) {
            put(out, v.Name);
            put(out, v.ProductId);
        }
        out += '\n';
    }
    char end[64];
    std::snprintf(end, sizeof end, "end\t%zu\t%016llx\n", records.size(),
                  static_cast<unsigned long long>(checksum(out)));
    return out + end;
}

Expected<std::vector<CatalogRecord>> parse_catalog_index(std::string_view text,
                                                         const std::string& textLanguage) {
    // The first line: this format, then the language of the names when one is given. An
    // index of another language is refused only once it reads whole: a damaged one is
    // reported as damaged.
    const std::string_view format = Index_Header.substr(0, Index_Header.size() - 1);
    const std::size_t firstEnd = text.find('\n');
    const bool ours = text.starts_with(format) && firstEnd != std::string_view::npos &&
                      (firstEnd == format.size() || text[format.size()] == '\t');
    if (!ours) {
        if (text.starts_with("kestrion-catalog-index\t"))
            return corrupt("written by another version of the program");
        return corrupt("not a catalog index");
    }
    const std::string_view keptLanguage =
        firstEnd == format.size() ? std::string_view()
                                  : text.substr(format.size() + 1, firstEnd - format.size() - 1);
    const std::string_view header = text.substr(0, firstEnd + 1);
    if (text.empty() || text.back() != '\n') return corrupt("cut short");
    const std::size_t endLine = text.rfind('\n', text.size() - 2);
    if (endLine == std::string_view::npos || endLine + 1 < header.size())
        return corrupt("cut short");
    const std::string_view body = text.substr(0, endLine + 1);
    const std::vector<std::string_view> end =
        split_tabs(text.substr(endLine + 1, text.size() - endLine - 2));
    if (end.size() != 3 || end[0] != "end") return corrupt("cut short");
    const auto count = number<std::size_t>(end[1]);
    {
        std::uint64_t parsed = 0;
        const auto [p, ec] =
            std::from_chars(end[2].data(), end[2].data() + end[2].size(), parsed, 16);
        if (end[2].size() != 16 || ec != std::errc() || p != end[2].data() + 16 ||
            parsed != checksum(body))
            return corrupt("its checksum does not match");
    }
    if (!count || *count > Max_Index_Records) return corrupt("bad record count");

    std::vector<CatalogRecord> records;
    std::size_t at = header.size();
    while (at < body.size()) {
        const std::size_t nl = body.find('\n', at);
        const std::vector<std::string_view> f = split_tabs(body.substr(at, nl - at));
        at = nl + 1;
        if (records.size() == *count) return corrupt("more records than it says");
        if (f.size() < Fixed_Fields || f[0] != "R") return corrupt("a line is not a record");
        const auto variants = number<std::size_t>(f[Fixed_Fields - 1]);
        if (!variants || *variants > Max_Record_Variants ||
            f.size() != Fixed_Fields + 2 * *variants)
            return corrupt("a record has the wrong number of fields");
        std::vector<std::string> values;
        for (std::size_t i = 1; i < f.size(); ++i) {
            auto value = unescape(f[i]);
            if (!value) return corrupt("a field has a bad escape");
            values.push_back(std::move(*value));
        }
        CatalogRecord r;
        r.File = values[0];
        const auto size = number<std::uint64_t>(values[1]);
        const auto time = number<std::int64_t>(values[2]);
        if (!size || !time || r.File.empty()) return corrupt("a record has a bad file stamp");
        r.Size = *size;
        r.Time = *time;
        std::string* fields[] = {&r.Vendor,      &r.DeviceName,  &r.VendorId,
                                 &r.DeviceId,    &r.IoddVersion, &r.DocumentVersion,
                                 &r.ReleaseDate, &r.Icon,        &r.Problem};
        for (std::size_t i = 0; i < std::size(fields); ++i)
            *fields[i] = std::move(values[3 + i]);
        for (std::size_t v = 0; v < *variants; ++v)
            r.Variants.push_back({std::move(values[13 + 2 * v]), std::move(values[14 + 2 * v])});
        records.push_back(std::move(r));
    }
    if (records.size() != *count) return corrupt("fewer records than it says");
    if (keptLanguage != textLanguage) return corrupt(std::string(Other_Language));
    return records;
}

// ---------------------------------------------------------------------------------------

std::vector<CatalogFileStamp> catalog_file_stamps(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::vector<CatalogFileStamp> stamps;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        const std::string text = path_text(name);
        if (text.starts_with('.')) {
            it.disable_recursion_pending();
            continue;
        }
        std::error_code typeError;
        if (!it->is_regular_file(typeError)) continue;
        if (!iequals(path_text(name.extension()), ".xml")) continue;
        std::error_code statError;
        const std::uintmax_t size = it->file_size(statError);
        if (statError) continue;
        const auto time = it->last_write_time(statError);
        if (statError) continue;
        // Lexically: the iterator's paths start with the folder, and asking the file system
        // (fs::relative) costs a look-up per folder of the path.
        stamps.push_back({path_text(it->path().lexically_relative(folder).generic_u8string()), size,
                          static_cast<std::int64_t>(time.time_since_epoch().count())});
    }
    return stamps;
}

bool listed_in_catalog(const CatalogRecord& record) {
    // Other .xml files in the folders of packages are their language files.
    return record.is_device() || record.File.find('/') == std::string::npos;
}

CatalogScan scan_catalog(const std::filesystem::path& folder, const std::string& textLanguage) {
    CatalogScan scan;
    scan.Language = textLanguage;
    const std::filesystem::path indexFile = folder / text_path(Catalog_Index_Name);
    std::vector<CatalogRecord> known;
    if (auto bytes = read_file(indexFile, Max_Index_Size)) {
        auto parsed = parse_catalog_index(*bytes, textLanguage);
        if (parsed) {
            known = std::move(*parsed);
            scan.IndexUsable = true;
        } else if (parsed.result().reason().find(Other_Language) == std::string::npos) {
            // One kept for another language is no fault: the names are read again.
            scan.IndexProblem = parsed.result();
        }
    } else if (bytes.result().kind() != Result::Kind::Missing) {
        scan.IndexProblem = bytes.result();
    }
    scan.Known = known.size();

    // The index is written sorted: records kept from it keep its order, so a refresh that
    // reads nothing new sorts nothing.
    std::vector<CatalogFileStamp> stamps = catalog_file_stamps(folder);
    std::unordered_map<std::string_view, const CatalogFileStamp*> byFile;
    byFile.reserve(stamps.size());
    for (const CatalogFileStamp& s : stamps)
        byFile.emplace(s.File, &s);
    scan.Current.reserve(stamps.size());
    for (CatalogRecord& r : known) {
        const auto found = byFile.find(r.File);
        if (found == byFile.end() || !found->second) continue; // removed, or twice in the index
        const CatalogFileStamp& s = *found->second;
        if (r.Size != s.Size || r.Time != s.Time) continue; // changed: read again
        found->second = nullptr;
        scan.Current.push_back(std::move(r));
    }
    for (CatalogFileStamp& s : stamps)
        if (byFile.find(s.File)->second) scan.Changed.push_back(std::move(s));
    return scan;
}

CatalogListing complete_catalog_refresh(const std::filesystem::path& folder, CatalogScan scan,
                                        const CatalogRefreshProgress& progress) {
    CatalogListing listing;
    listing.IndexProblem = scan.IndexProblem;
    std::vector<CatalogRecord> records = std::move(scan.Current);
    const std::size_t unchanged = records.size();
    // Where a picture is, from one listing of each folder instead of a look-up per picture:
    // the variants of thousands of devices name their icons. Names are matched as packages
    // match them, exactly, else without regard to case.
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> folderNames;
    const auto find_icon = [&](const std::string& icon) -> std::string {
        const std::size_t slash = icon.rfind('/');
        const std::string dir = slash == std::string::npos ? "" : icon.substr(0, slash);
        auto [names, added] = folderNames.try_emplace(dir);
        if (added) {
            std::error_code ec;
            for (std::filesystem::directory_iterator it(folder / text_path(dir), ec), end;
                 !ec && it != end; it.increment(ec)) {
                std::error_code typeError;
                if (!it->is_regular_file(typeError)) continue;
                std::string name = path_text(it->path().filename());
                names->second.insert_or_assign(name, name); // the exact name wins
                names->second.try_emplace(ascii_lower(name), name);
            }
        }
        const std::string name = slash == std::string::npos ? icon : icon.substr(slash + 1);
        auto found = names->second.find(name);
        if (found == names->second.end()) found = names->second.find(ascii_lower(name));
        if (found == names->second.end()) return {};
        return slash == std::string::npos ? found->second : dir + "/" + found->second;
    };
    for (const CatalogFileStamp& s : scan.Changed) {
        auto bytes = read_file(folder / text_path(s.File));
        CatalogRecord r;
        if (bytes)
            r = read_catalog_record(std::move(*bytes), s.File, find_icon, scan.Language, folder);
        else
            r.File = s.File, r.Problem = bytes.result().reason();
        r.Size = s.Size;
        r.Time = s.Time;
        records.push_back(std::move(r));
        ++listing.Parsed;
        if (progress && !progress(listing.Parsed, scan.Changed.size())) break;
    }
    const bool changed = !scan.IndexUsable || listing.Parsed > 0 || unchanged != scan.Known;
    if (listing.Parsed > 0) sort_catalog(records);
    std::error_code ec;
    if (changed && std::filesystem::is_directory(folder, ec))
        listing.WriteProblem = write_file_atomically(folder / text_path(Catalog_Index_Name),
                                                     write_catalog_index(records, scan.Language));
    for (CatalogRecord& r : records)
        if (listed_in_catalog(r)) listing.Records.push_back(std::move(r));
    return listing;
}

CatalogListing refresh_catalog(const std::filesystem::path& folder,
                               const CatalogRefreshProgress& progress,
                               const std::string& textLanguage) {
    return complete_catalog_refresh(folder, scan_catalog(folder, textLanguage), progress);
}

} // namespace kestrion
