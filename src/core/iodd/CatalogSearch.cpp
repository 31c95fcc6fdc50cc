/*
 * Folds text for searching and sorting the catalog: letters lose case and Latin accents, and runs
 * of blanks become one space. Sorting orders records by folded vendor and device name, then newest
 * release first, then file name. superseded_records marks the devices whose vendor and device id
 * pair has a newer release elsewhere in the list. CatalogSearch folds each record's fields once
 * when built; find folds the query the same way and keeps the records that hold every query word.
 */
#include "iodd/CatalogSearch.h"

#include "base/Utf8.h"

#include <algorithm>
#include <array>
#include <map>
#include <tuple>

namespace kestrion {

namespace {

// Base letters of U+00C0..U+017F, lower case; "" keeps the character as it is.
constexpr std::array<const char*, 0x180 - 0xC0> Latin_Folds = {
    // U+00C0
    "a",
    "a",
    "a",
    "a",
    "a",
    "a",
    "ae",
    "c",
    "e",
    "e",
    "e",
    "e",
    "i",
    "i",
    "i",
    "i",
    // U+00D0
    "d",
    "n",
    "o",
    "o",
    "o",
    "o",
    "o",
    "",
    "o",
    "u",
    "u",
    "u",
    "u",
    "y",
    "th",
    "ss",
    // U+00E0
    "a",
    "a",
    "a",
    "a",
    "a",
    "a",
    "ae",
    "c",
    "e",
    "e",
    "e",
    "e",
    "i",
    "i",
    "i",
    "i",
    // U+00F0
    "d",
    "n",
    "o",
    "o",
    "o",
    "o",
    "o",
    "",
    "o",
    "u",
    "u",
    "u",
    "u",
    "y",
    "th",
    "y",
    // U+0100
    "a",
    "a",
    "a",
    "a",
    "a",
    "a",
    "c",
    "c",
    "c",
    "c",
    "c",
    "c",
    "c",
    "c",
    "d",
    "d",
    // U+0110
    "d",
    "d",
    "e",
    "e",
    "e",
    "e",
    "e",
    "e",
    "e",
    "e",
    "e",
    "e",
    "g",
    "g",
    "g",
    "g",
    // U+0120
    "g",
    "g",
    "g",
    "g",
    "h",
    "h",
    "h",
    "h",
    "i",
    "i",
    "i",
    "i",
    "i",
    "i",
    "i",
    "i",
    // U+0130
    "i",
    "i",
    "ij",
    "ij",
    "j",
    "j",
    "k",
    "k",
    "k",
    "l",
    "l",
    "l",
    "l",
    "l",
    "l",
    "l",
    // U+0140
    "l",
    "l",
    "l",
    "n",
    "n",
    "n",
    "n",
    "n",
    "n",
    "n",
    "n",
    "n",
    "o",
    "o",
    "o",
    "o",
    // U+0150
    "o",
    "o",
    "oe",
    "oe",
    "r",
    "r",
    "r",
    "r",
    "r",
    "r",
    "s",
    "s",
    "s",
    "s",
    "s",
    "s",
    // U+0160
    "s",
    "s",
    "t",
    "t",
    "t",
    "t",
    "t",
    "t",
    "u",
    "u",
    "u",
    "u",
    "u",
    "u",
    "u",
    "u",
    // U+0170
    "u",
    "u",
    "u",
    "u",
    "w",
    "w",
    "y",
    "y",
    "y",
    "z",
    "z",
    "z",
    "z",
    "z",
    "z",
    "s",
};

// Lowers the capitals of Greek (U+0391..U+03A9, skipping U+03A2) and of basic Cyrillic
// (U+0410..U+042F, e.g. U+0410 to U+0430). U+0400..U+040F lie 0x50 below their small forms. Any
// other code point comes back unchanged.
char32_t lower_other(char32_t cp) {
    if (cp >= 0x391 && cp <= 0x3A9 && cp != 0x3A2) return cp + 0x20; // Greek
    if (cp >= 0x410 && cp <= 0x42F) return cp + 0x20;                // Cyrillic
    if (cp >= 0x400 && cp <= 0x40F) return cp + 0x50;
    return cp;
}

// Adds at most one space and never one at the start, so a run of blanks folds to a single space
// and no leading space is kept.
void append_word_break(std::string& out) {
    if (!out.empty() && out.back() != ' ') out += ' ';
}

// Splits on single spaces and skips empty pieces, so an empty or blank query gives no words.
std::vector<std::string_view> words_of(std::string_view folded) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < folded.size()) {
        const std::size_t end = std::min(folded.find(' ', at), folded.size());
        if (end > at) words.push_back(folded.substr(at, end - at));
        at = end + 1;
    }
    return words;
}

// A release date and IODD version compared as written: dates are YYYY-MM-DD.
auto release_key(const CatalogRecord& r) {
    // The tie holds references and compares the strings lexicographically, date first and then
    // version: "2021-03-01" beats "2020-12-31" whatever the versions are.
    return std::tie(r.ReleaseDate, r.IoddVersion);
}

} // namespace

// Example: " Müller\tGmbH " folds to "muller gmbh". The leading blank adds nothing, the tab
// becomes one space, ü (U+00FC) takes "u" from the table, and the trailing space is dropped at the
// end.
std::string fold_for_search(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            // Every control character and the space count as a word break.
            if (byte <= 0x20)
                append_word_break(out);
            else
                out += static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
            ++at;
            continue;
        }
        const Utf8Char c = decode_utf8(text, at);
        if (c.length == 0) { // not UTF-8: the byte as it is
            out += text[at++];
            continue;
        }
        at += c.length;
        if (c.cp >= 0x300 && c.cp <= 0x36F) continue; // combining accents
        // No-break space, figure space and narrow no-break space separate words as a space does.
        if (c.cp == 0xA0 || c.cp == 0x2007 || c.cp == 0x202F) {
            append_word_break(out);
            continue;
        }
        // Only entries that are not empty replace the letter. The "" entries fall through to
        // lower_other, which leaves them unchanged.
        if (c.cp >= 0xC0 && c.cp < 0x180 && *Latin_Folds[c.cp - 0xC0] != '\0') {
            out += Latin_Folds[c.cp - 0xC0];
            continue;
        }
        append_utf8(out, lower_other(c.cp));
    }
    // At most one trailing space can be present, because append_word_break never doubles one.
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// Gives the same order sort_catalog applies, but folds the four names on every call. Records that
// differ only in case or accents tie on names, then go newest release first (the > comparison),
// then by file.
bool catalog_order(const CatalogRecord& a, const CatalogRecord& b) {
    const std::string va = fold_for_search(a.Vendor), vb = fold_for_search(b.Vendor);
    if (va != vb) return va < vb;
    const std::string da = fold_for_search(a.DeviceName), db = fold_for_search(b.DeviceName);
    if (da != db) return da < db;
    if (release_key(a) != release_key(b)) return release_key(a) > release_key(b);
    return a.File < b.File;
}

void sort_catalog(std::vector<CatalogRecord>& records) {
    // The folded names are computed once per record, not once per comparison.
    std::vector<std::tuple<std::string, std::string, std::size_t>> keys;
    keys.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        keys.emplace_back(fold_for_search(records[i].Vendor),
                          fold_for_search(records[i].DeviceName), i);
    // When both folded names tie, the comparison falls back to the records through the kept index.
    // Records equal in names, release and file may end in either order, because std::sort is not
    // stable.
    std::sort(keys.begin(), keys.end(), [&](const auto& x, const auto& y) {
        if (const int c = std::get<0>(x).compare(std::get<0>(y)); c != 0) return c < 0;
        if (const int c = std::get<1>(x).compare(std::get<1>(y)); c != 0) return c < 0;
        const CatalogRecord& a = records[std::get<2>(x)];
        const CatalogRecord& b = records[std::get<2>(y)];
        if (release_key(a) != release_key(b)) return release_key(a) > release_key(b);
        return a.File < b.File;
    });
    // Records are moved out by index into a new vector; the old elements stay moved-from until
    // records is replaced.
    std::vector<CatalogRecord> sorted;
    sorted.reserve(records.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(records[std::get<2>(key)]));
    records = std::move(sorted);
}

// The result runs parallel to records: true for a device whose vendor and device id pair has a
// strictly newer release elsewhere in the list. Records lacking either id, and files that are no
// devices, are never marked. Equal releases mark neither record.
std::vector<bool> superseded_records(const std::vector<CatalogRecord>& records) {
    std::map<std::pair<std::string, std::string>, const CatalogRecord*> newest;
    for (const CatalogRecord& r : records) {
        if (!r.is_device() || r.VendorId.empty() || r.DeviceId.empty()) continue;
        // The map entry starts null, so the first record of a pair becomes its best. The stored
        // pointers stay valid because records is not changed here.
        const CatalogRecord*& best = newest[{r.VendorId, r.DeviceId}];
        if (!best || release_key(*best) < release_key(r)) best = &r;
    }
    std::vector<bool> older(records.size(), false);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const CatalogRecord& r = records[i];
        if (!r.is_device() || r.VendorId.empty() || r.DeviceId.empty()) continue;
        // The lookup finds an entry, since the first pass saw this same record under the same
        // conditions.
        older[i] = release_key(*newest[{r.VendorId, r.DeviceId}]) > release_key(r);
    }
    return older;
}

CatalogSearch::CatalogSearch(const std::vector<CatalogRecord>& records) {
    // texts_ keeps one folded text per record in the same order, so find's indexes refer to the
    // records given here.
    texts_.reserve(records.size());
    for (const CatalogRecord& r : records) {
        // A line break between the fields: no query word holds one, so no word is found
        // across two fields.
        std::string text = r.Vendor + '\n' + r.DeviceName + '\n' + r.DeviceId + '\n' + r.File;
        for (const CatalogVariant& v : r.Variants)
            text += '\n' + v.Name + '\n' + v.ProductId;
        // Folding turns line breaks into spaces: fold field by field to keep them.
        std::string folded;
        std::size_t at = 0;
        // The <= bound folds the last field too. Every field, even an empty one, ends in a line
        // break, e.g. vendor "ACME" and device "S1" start the text with "acme\ns1\n".
        while (at <= text.size()) {
            const std::size_t end = std::min(text.find('\n', at), text.size());
            folded += fold_for_search(std::string_view(text).substr(at, end - at));
            folded += '\n';
            at = end + 1;
        }
        texts_.push_back(std::move(folded));
    }
}

std::vector<std::size_t> CatalogSearch::find(std::string_view query) const {
    const std::string folded = fold_for_search(query);
    const std::vector<std::string_view> words = words_of(folded);
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < texts_.size(); ++i) {
        const std::string& text = texts_[i];
        // A word matches as a substring anywhere in the text, in any order, so "sens" finds
        // "Sensor". With no words, all_of is true and every record is found.
        const bool all = std::all_of(words.begin(), words.end(), [&](std::string_view w) {
            return text.find(w) != std::string::npos;
        });
        // Indexes come out ascending, in the order of the records.
        if (all) found.push_back(i);
    }
    return found;
}

} // namespace kestrion
