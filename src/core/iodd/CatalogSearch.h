#pragma once
#include "iodd/CatalogIndex.h"

#include <string>
#include <string_view>
#include <vector>

namespace kestrion {

// Text folded for comparison without regard to case or accents: letters lower-cased (Latin,
// Greek, Cyrillic), accented Latin letters reduced to their base letter ("É" -> "e",
// "ß" -> "ss", "Ø" -> "o"), runs of blanks made one space. Bytes that are not UTF-8 pass
// unchanged.
std::string fold_for_search(std::string_view text);

// Orders records by vendor, then device name (both folded), then the newer release first,
// then file name.
bool catalog_order(const CatalogRecord& a, const CatalogRecord& b);
void sort_catalog(std::vector<CatalogRecord>& records);

// Whether a newer release (a later release date, or the same date and a later IODD
// version) of the same device (vendor id and device id) is among the records.
std::vector<bool> superseded_records(const std::vector<CatalogRecord>& records);

// The records made searchable: each one's vendor, device name, variant names, product ids,
// device id and file name folded once into one text.
class CatalogSearch {
public:
    explicit CatalogSearch(const std::vector<CatalogRecord>& records);

    // Positions (into the records given) of those matching `query`, in their order. Every
    // word of the query must appear in a record's text; an empty query matches all.
    std::vector<std::size_t> find(std::string_view query) const;

private:
    std::vector<std::string> texts_;
};

} // namespace kestrion
