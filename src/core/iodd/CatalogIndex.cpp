#include "iodd/CatalogIndex.h"

#include "base/PathText.h"
#include "base/StringUtil.h"
#include "iodd/CatalogSearch.h"
#include "iodd/IoddReader.h"
#include "iodd/IoddXml.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "texts/IoddLanguageCode.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <unordered_map>

namespace kestrion {

bool same_release(const CatalogRecord& a, const CatalogRecord& b) {
    return a.is_device() && b.is_device() && a.VendorId == b.VendorId && a.DeviceId == b.DeviceId &&
           a.IoddVersion == b.IoddVersion && a.ReleaseDate == b.ReleaseDate;
}

namespace {

// The texts an entry shows, by id: the first entry of each id in the primary language and
// in the user's, looked for in one pass over each language. A device's full text table
// (hundreds of entries, copied and hashed) is not built for the handful an entry names,
// and the ids of the entries go through a small table of the wanted ones, hashed as they
// are measured.
class EntryTexts {
public:
    void want(const char* id) {
        if (!*id) return;
        const auto [hash, length] = measure(id);
        if (2 * (wanted_.size() + 1) > slots_.size()) grow();
        std::uint32_t& slot = slots_[probe(id, hash, length)];
        if (slot != 0) return;
        wanted_.push_back({std::string_view(id, length), hash});
        slot = static_cast<std::uint32_t>(wanted_.size());
    }
    // Takes the wanted ids' texts from the entries of `language` (an element of each, named
    // anything) into the primary texts or the user's; returns the number of entries.
    std::size_t take(pugi::xml_node language, bool users) {
        std::size_t entries = 0;
        for (pugi::xml_node text = language.first_child(); text; text = text.next_sibling()) {
            if (!iodd_xml::is_entry(text)) continue;
            ++entries;
            if (wanted_.empty()) continue;
            const char* id = nullptr;
            const char* value = nullptr;
            for (pugi::xml_attribute a = text.first_attribute(); a; a = a.next_attribute()) {
                const char* name = a.name();
                if (!id && iodd_xml::is_name(name, "id"))
                    id = a.value();
                else if (!value && iodd_xml::is_name(name, "value"))
                    value = a.value();
            }
            if (!id || !*id) continue;
            const auto [hash, length] = measure(id);
            const std::uint32_t slot = slots_[probe(id, hash, length)];
            if (slot == 0) continue;
            Wanted& w = wanted_[slot - 1];
            const char*& found = users ? w.users : w.primary;
            if (!found) found = value ? value : "";
        }
        return entries;
    }
    // The text shown for `id`: the user's language's, then the one of a language file
    // (`beside`, when one was read), then the primary language's, else the id itself.
    std::string shown(const char* id, const TExtTextCol* beside) const {
        if (!*id) return {};
        const auto [hash, length] = measure(id);
        const std::uint32_t slot = slots_.empty() ? 0 : slots_[probe(id, hash, length)];
        const Wanted* w = slot == 0 ? nullptr : &wanted_[slot - 1];
        if (w && w->users) return w->users;
        if (beside)
            if (const auto text = beside->find(id)) return std::string(*text);
        if (w && w->primary) return w->primary;
        return id;
    }

private:
    struct Wanted {
        std::string_view id;
        std::uint64_t hash;
        const char* primary = nullptr;
        const char* users = nullptr;
    };
    // FNV-1a and the length, in one pass.
    static std::pair<std::uint64_t, std::size_t> measure(const char* id) {
        std::uint64_t hash = 0xcbf29ce484222325ULL;
        std::size_t n = 0;
        for (; id[n]; ++n) {
            hash ^= static_cast<unsigned char>(id[n]);
            hash *= 0x100000001b3ULL;
        }
        return {hash, n};
    }
    // The slot of `id`: its own, or the free one where it would go.
    std::size_t probe(const char* id, std::uint64_t hash, std::size_t length) const {
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
            const std::uint32_t slot = slots_[i];
            if (slot == 0) return i;
            const Wanted& w = wanted_[slot - 1];
            if (w.hash == hash && w.id == std::string_view(id, length)) return i;
        }
    }
    void grow() {
        slots_.assign(slots_.empty() ? 16 : 2 * slots_.size(), 0);
        for (std::size_t k = 0; k < wanted_.size(); ++k) {
            const Wanted& w = wanted_[k];
            std::size_t i = w.hash & (slots_.size() - 1);
            while (slots_[i] != 0)
                i = (i + 1) & (slots_.size() - 1);
            slots_[i] = static_cast<std::uint32_t>(k + 1);
        }
    }

    std::vector<Wanted> wanted_;
    std::vector<std::uint32_t> slots_; // position in wanted_ + 1; 0 is free
};

} // namespace

CatalogRecord read_catalog_record(std::string bytes, std::string file,
                                  const std::function<std::string(const std::string&)>& find_icon,
                                  const std::string& textLanguage,
                                  const std::filesystem::path& folder) {
    using iodd_xml::element_count;
    CatalogRecord record;
    record.File = std::move(file);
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
    // What the device reader's quick read takes of the identity and texts, and the same
    // refusals in the same order; the rest of the file is not looked at.
    struct Variant {
        const char* name;
        const char* productId;
        const char* icon;
    };
    std::vector<Variant> variants;
    EntryTexts texts;
    const pugi::xml_node identity = root.child("ProfileBody").child("DeviceIdentity");
    const char* vendorName = identity.attribute("vendorName").value();
    const char* deviceName = identity.child("DeviceName").attribute("textId").value();
    if (identity) {
        const pugi::xml_node list = identity.child("DeviceVariantCollection");
        if (element_count(list) > iodd_detail::Max_Device_Variants) {
            record.Problem =
                iodd_detail::too_many(iodd_detail::Max_Device_Variants, "device variants");
            return record;
        }
        for (pugi::xml_node v : list.children("DeviceVariant")) {
            // IODD 1.0.1 names the variant's name ProductName.
            const char* name =
                v.child(v.child("Name") ? "Name" : "ProductName").attribute("textId").value();
            variants.push_back(
                {name, v.attribute("productId").value(), v.attribute("deviceIcon").value()});
            texts.want(name);
        }
    }
    texts.want(vendorName);
    texts.want(deviceName);
    std::string primaryCode;
    std::size_t usersEntries = 0;
    if (const pugi::xml_node collection = root.child("ExternalTextCollection")) {
        const pugi::xml_node primary = collection.child("PrimaryLanguage");
        if (!primary) {
            record.Problem = iodd_detail::No_Primary_Language;
            return record;
        }
        primaryCode = primary.attribute("xml:lang").value();
        const std::string tooMany =
            iodd_detail::too_many(iodd_detail::Max_Texts, "texts in one language");
        if (texts.take(primary, false) > iodd_detail::Max_Texts) {
            record.Problem = tooMany;
            return record;
        }
        if (!same_language(primaryCode, textLanguage))
            for (pugi::xml_node language = collection.child("Language"); language;
                 language = language.next_sibling("Language")) {
                if (!same_language(language.attribute("xml:lang").value(), textLanguage)) continue;
                usersEntries = texts.take(language, true);
                if (usersEntries > iodd_detail::Max_Texts) {
                    record.Problem = tooMany;
                    return record;
                }
                break;
            }
    }
    // A language file beside the device, when the file itself has no texts in the user's
    // language.
    std::optional<TIODD> beside;
    if (!folder.empty() && !textLanguage.empty() && usersEntries == 0) {
        beside.emplace();
        beside->Text_Language = textLanguage;
        beside->ExtTextCol.FLang_Code_Primary = primaryCode;
        beside->Read_Language_File_Beside(folder / text_path(record.File));
    }
    const TExtTextCol* besideTexts =
        beside && beside->Shown_ExtTextCol.size() > 0 ? &beside->Shown_ExtTextCol : nullptr;

    const pugi::xml_node info = root.child("DocumentInfo");
    record.DocumentVersion = info.attribute("version").value();
    record.ReleaseDate = trim(info.attribute("releaseDate").value());
    record.IoddVersion = trim(root.child("ProfileHeader").child("ProfileRevision").text().get());
    record.VendorId = identity.attribute("vendorId").value();
    record.DeviceId = identity.attribute("deviceId").value();
    record.Vendor = texts.shown(vendorName, besideTexts);
    record.DeviceName = texts.shown(deviceName, besideTexts);
    record.Variants.reserve(variants.size());
    for (const Variant& v : variants)
        record.Variants.push_back({texts.shown(v.name, besideTexts), v.productId});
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
        const std::string place =
            slash == std::string::npos ? "" : record.File.substr(0, slash + 1);
        for (const Variant& v : variants) {
            const std::string icon = std::string(trim(v.icon));
            if (icon.empty() || icon.find("..") != std::string::npos || icon.front() == '/')
                continue;
            if (std::string found = find_icon(place + icon); !found.empty()) {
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
    // The runs between escaped characters go in whole.
    std::size_t from = 0;
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        const char* escaped = c == '\t'   ? "\\t"
                              : c == '\n' ? "\\n"
                              : c == '\r' ? "\\r"
                              : c == '\\' ? "\\\\"
                                          : nullptr;
        if (!escaped) continue;
        out.append(field.substr(from, i - from)).append(escaped, 2);
        from = i + 1;
    }
    out.append(field.substr(from));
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
    out.reserve(records.size() * 256);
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

namespace {

// The .xml files of the catalog folder and its package folders, names starting with a dot
// passed over. With `stamped`, each with its size and time (a file whose stamp cannot be had
// is left out); without, the names alone, for a refresh that reads every file anyway and
// takes the stamps as it reads. `folders`, when given, gets the names of the regular files
// of each folder gone through, sorted.
std::vector<CatalogFileStamp> catalog_files(const std::filesystem::path& folder, bool stamped,
                                            CatalogFolderFiles* folders = nullptr) {
    namespace fs = std::filesystem;
    std::vector<CatalogFileStamp> files;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    int depth = -1;
    std::vector<std::string>* here = nullptr; // the names of the folder being gone through
    for (const fs::recursive_directory_iterator end; !ec && it != end; it.increment(ec)) {
        const fs::path name = it->path().filename();
        const std::string text = path_text(name);
        std::error_code typeError;
        if (folders) {
            // A folder's entries come together, but for those of its subfolders between.
            if (it.depth() != depth) {
                depth = it.depth();
                here = &(*folders)[depth == 0 ? std::string()
                                              : path_text(it->path()
                                                              .parent_path()
                                                              .lexically_relative(folder)
                                                              .generic_u8string())];
            }
            if (it->is_regular_file(typeError)) here->push_back(text);
        }
        if (text.starts_with('.')) {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file(typeError)) continue;
        if (!iequals(path_text(name.extension()), ".xml")) continue;
        FileStamp stamp;
        if (stamped) {
            const std::optional<FileStamp> found = file_stamp(it->path());
            if (!found) continue;
            stamp = *found;
        }
        // Lexically: the iterator's paths start with the folder, and asking the file system
        // (fs::relative) costs a look-up per folder of the path.
        files.push_back({path_text(it->path().lexically_relative(folder).generic_u8string()),
                         stamp.Size, stamp.Time});
    }
    if (folders)
        for (auto& [dir, names] : *folders)
            std::sort(names.begin(), names.end());
    return files;
}

} // namespace

std::vector<CatalogFileStamp> catalog_file_stamps(const std::filesystem::path& folder) {
    return catalog_files(folder, true);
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

    // Without records to compare with, every file is read, and the reading gives the stamps.
    if (known.empty()) {
        scan.Changed = catalog_files(folder, false, &scan.Folders);
        return scan;
    }
    // The index is written sorted: records kept from it keep its order, so a refresh that
    // reads nothing new sorts nothing.
    std::vector<CatalogFileStamp> stamps = catalog_files(folder, true);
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
    // the variants of thousands of devices name their icons. The folders the scan went
    // through are listed already. Names are matched as packages match them, exactly, else
    // without regard to case (from a lower-case listing made when first needed).
    CatalogFolderFiles& folderNames = scan.Folders;
    std::unordered_map<std::string, std::vector<std::pair<std::string, std::string>>> lowered;
    const auto find_icon = [&](const std::string& icon) -> std::string {
        const std::size_t slash = icon.rfind('/');
        const std::string dir = slash == std::string::npos ? "" : icon.substr(0, slash);
        auto [names, added] = folderNames.try_emplace(dir);
        if (added) {
            std::error_code ec;
            for (std::filesystem::directory_iterator it(folder / text_path(dir), ec), end;
                 !ec && it != end; it.increment(ec)) {
                std::error_code typeError;
                if (it->is_regular_file(typeError))
                    names->second.push_back(path_text(it->path().filename()));
            }
            std::sort(names->second.begin(), names->second.end());
        }
        const std::string name = slash == std::string::npos ? icon : icon.substr(slash + 1);
        const std::string prefix = slash == std::string::npos ? "" : dir + "/";
        if (std::binary_search(names->second.begin(), names->second.end(), name))
            return prefix + name;
        auto [lower, fresh] = lowered.try_emplace(dir);
        if (fresh) {
            lower->second.reserve(names->second.size());
            for (const std::string& n : names->second)
                lower->second.emplace_back(ascii_lower(n), n);
            // Stable: of names equal but for case, the first in byte order wins.
            std::stable_sort(lower->second.begin(), lower->second.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
        }
        const std::string key = ascii_lower(name);
        const auto found = std::lower_bound(
            lower->second.begin(), lower->second.end(), key,
            [](const auto& entry, const std::string& k) { return entry.first < k; });
        if (found == lower->second.end() || found->first != key) return {};
        return prefix + found->second;
    };
    for (const CatalogFileStamp& s : scan.Changed) {
        const std::filesystem::path path = folder / text_path(s.File);
        // The stamp of the bytes read; for a file that could not be read, one looked up.
        std::optional<FileStamp> stamp;
        auto bytes = read_listed_file(path, stamp);
        if (!bytes && !stamp) stamp = file_stamp(path);
        ++listing.Parsed;
        // Read, but with a time the file clock cannot hold: left out, as a listing with
        // stamps leaves it out.
        const bool listed = stamp || !bytes;
        if (listed) {
            CatalogRecord r;
            if (bytes)
                r = read_catalog_record(std::move(*bytes), s.File, find_icon, scan.Language,
                                        folder);
            else
                r.File = s.File, r.Problem = bytes.result().reason();
            r.Size = stamp ? stamp->Size : s.Size;
            r.Time = stamp ? stamp->Time : s.Time;
            records.push_back(std::move(r));
        }
        if (progress && !progress(listing.Parsed, scan.Changed.size())) break;
    }
    const bool changed = !scan.IndexUsable || listing.Parsed > 0 || unchanged != scan.Known;
    if (listing.Parsed > 0) sort_catalog(records);
    std::error_code ec;
    if (changed && std::filesystem::is_directory(folder, ec))
        listing.WriteProblem = write_file_atomically(folder / text_path(Catalog_Index_Name),
                                                     write_catalog_index(records, scan.Language));
    listing.Records.reserve(records.size());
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
