// Finding a device in the catalog: sorted by vendor and device, filtered without regard to
// case or accents over names, variants, product ids, device id and file name.
#include "iodd/CatalogSearch.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

CatalogRecord record(std::string file, std::string vendor, std::string device, std::string deviceId,
                     std::vector<CatalogVariant> variants, std::string date = "2020-01-01") {
    CatalogRecord r;
    r.File = std::move(file);
    r.Vendor = std::move(vendor);
    r.DeviceName = std::move(device);
    r.VendorId = "1";
    r.DeviceId = std::move(deviceId);
    r.Variants = std::move(variants);
    r.ReleaseDate = std::move(date);
    return r;
}

std::vector<CatalogRecord> sample() {
    std::vector<CatalogRecord> records = {
        record("z.xml", "zeta GmbH", "Sensor", "10", {{"Zeta One", "Z-1"}}),
        record("pack/druck.xml", "Müller Électronique", "Drucksensor Straße", "372",
               {{"DS 100", "O5D100"}, {"DS 150", "O5D150"}}),
        record("old.xml", "Müller Électronique", "Drucksensor Straße", "372", {}, "2015-08-04"),
        record("ifm.xml", "ifm electronic gmbh", "TV7105, TV7405", "733", {{"TV7105", "TV7105"}}),
        record("greek.xml", "ΑΒΓ", "Датчик", "5", {}),
        record("alpha.xml", "Alpha", "", "6", {}),
    };
    sort_catalog(records);
    return records;
}

TEST(CatalogSearch, SortsByVendorThenDeviceNewerReleaseFirst) {
    std::vector<std::string> files;
    for (const CatalogRecord& r : sample())
        files.push_back(r.File);
    EXPECT_EQ(files, (std::vector<std::string>{"alpha.xml", "ifm.xml", "pack/druck.xml", "old.xml",
                                               "z.xml", "greek.xml"}));
    const std::vector<CatalogRecord> records = sample();
    EXPECT_EQ(superseded_records(records),
              (std::vector<bool>{false, false, false, true, false, false}));
}

TEST(CatalogSearch, QueriesMatchFoldedWordsAnywhereInAnEntry) {
    const std::vector<CatalogRecord> records = sample();
    const CatalogSearch search(records);
    const std::vector<std::pair<std::string, std::vector<std::string>>> table = {
        {"", {"alpha.xml", "ifm.xml", "pack/druck.xml", "old.xml", "z.xml", "greek.xml"}},
        {"  ", {"alpha.xml", "ifm.xml", "pack/druck.xml", "old.xml", "z.xml", "greek.xml"}},
        {"muller", {"pack/druck.xml", "old.xml"}},       // accent in the entry
        {"MÜLLER", {"pack/druck.xml", "old.xml"}},       // accent and case in the query
        {"electronique", {"pack/druck.xml", "old.xml"}}, // capital with an accent
        {"strasse", {"pack/druck.xml", "old.xml"}},      // ß
        {"STRAẞE", {}},                                  // capital ẞ stays itself
        {"o5d150", {"pack/druck.xml"}},                  // product id
        {"ds 150", {"pack/druck.xml"}},                  // words of a variant name
        {"372", {"pack/druck.xml", "old.xml"}},          // device id
        {"druck.xml", {"pack/druck.xml"}},               // file name
        {"pack/", {"pack/druck.xml"}},                   // folder of a package
        {"ifm tv7405", {"ifm.xml"}},                     // every word must match
        {"ifm zeta", {}},
        {"αβγ", {"greek.xml"}},    // Greek folded to lower case
        {"ДАТЧИК", {"greek.xml"}}, // Cyrillic too
        {"sensor", {"pack/druck.xml", "old.xml", "z.xml"}},
        {"nothing", {}},
    };
    for (const auto& [query, expected] : table) {
        std::vector<std::string> found;
        for (const std::size_t i : search.find(query))
            found.push_back(records[i].File);
        EXPECT_EQ(found, expected) << "query: " << query;
    }
}

TEST(CatalogSearch, FoldingTable) {
    EXPECT_EQ(fold_for_search("ÀÉÎõü Çç Ææ Øø Łł Œ ſ"), "aeiou cc aeae oo ll oe s");
    EXPECT_EQ(fold_for_search("  Two\t\nWords  "), "two words");
    EXPECT_EQ(fold_for_search("e\xCC\x81"), "e"); // combining acute accent
    EXPECT_EQ(fold_for_search("bad\xFF"), "bad\xFF");
}

} // namespace
} // namespace kestrion
