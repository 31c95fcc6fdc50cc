// The IODD catalog as the user meets it: listing a folder of 3,000 small device files with
// the kept index current (against the floor of listing the folder's entries with their
// sizes and times), the first listing without an index (against bare parses of the files),
// and one search keystroke over 10,000 entries. Prints the ratios and times at the end.
#include "iodd/CatalogIndex.h"
#include "iodd/CatalogSearch.h"
#include "RatioReporter.h"

#include <pugixml.hpp>

#include <filesystem>
#include <fstream>
#include <random>

namespace fs = std::filesystem;
using namespace kestrion;

namespace {

// The file count, which is also what BM_RefreshCurrent expects in the listing and
// BM_RefreshWithoutIndex expects to be parsed.
constexpr int Files = 3000;
constexpr int Search_Entries = 10'000;

// Eight vendor names, one with non-ASCII letters, picked by i % 8 both in the files and in the
// search records; the keystroke's query is lower case against these mixed-case names.
const char* const Vendors[] = {"ifm electronic gmbh", "Balluff",       "Pepperl+Fuchs", "SICK AG",
                               "Müller Électronique", "Carlo Gavazzi", "STEGO",         "Banner"};

// A small device description, about the size of a simple sensor's (3 KB).
std::string small_device(int i) {
    // Each file has four variants with a name and a description text apiece, twenty parameter
    // texts and the device name; vendorId and vendorName both follow i % 8, so they agree.
    const std::string n = std::to_string(i);
    std::string texts;
    std::string variants;
    for (int v = 0; v < 4; ++v) {
        const std::string id = n + "-" + std::to_string(v);
        variants += "<DeviceVariant productId=\"P" + id + "\" deviceSymbol=\"pic-" + id +
                    ".png\" deviceIcon=\"icon-" + id + ".png\"><Name textId=\"TN_" + id +
                    "\"/><Description textId=\"TD_" + id + "\"/></DeviceVariant>";
        texts += "<Text id=\"TN_" + id + "\" value=\"Sensor " + id + "\"/><Text id=\"TD_" + id +
                 "\" value=\"A sensor variant with a description of some length, " + id + "\"/>";
    }
    for (int t = 0; t < 20; ++t)
        texts += "<Text id=\"T_" + std::to_string(t) + "\" value=\"Parameter text number " +
                 std::to_string(t) + " of the device\"/>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<IODevice xmlns=\"http://www.io-link.com/IODD/2010/10\">"
           "<DocumentInfo version=\"V1.0\" releaseDate=\"2024-01-01\"/><ProfileHeader>"
           "<ProfileRevision>1.1</ProfileRevision></ProfileHeader><ProfileBody>"
           "<DeviceIdentity vendorId=\"" +
           std::to_string(i % 8) + "\" vendorName=\"" + Vendors[i % 8] + "\" deviceId=\"" + n +
           "\"><DeviceName textId=\"T_Name\"/><DeviceVariantCollection>" + variants +
           "</DeviceVariantCollection></DeviceIdentity></ProfileBody><ExternalTextCollection>"
           "<PrimaryLanguage xml:lang=\"en\"><Text id=\"T_Name\" value=\"Device " +
           n + "\"/>" + texts + "</PrimaryLanguage></ExternalTextCollection></IODevice>";
}

struct Folder {
    // A random number in the name keeps separate runs apart.
    fs::path path = fs::temp_directory_path() /
                    ("kestrion-bench-catalog-index-" + std::to_string(std::random_device{}()));
    // The constructor ends with a refresh, so the index exists and is current before any
    // benchmark; BM_RefreshCurrent relies on that to parse nothing.
    Folder() {
        for (int i = 0; i < Files; ++i) {
            // A third of them in package folders, as packages put them.
            const fs::path dir = i % 3 == 0 ? path / ("package-" + std::to_string(i / 30)) : path;
            // A no-op when the folder already exists.
            fs::create_directories(dir);
            std::ofstream(dir / ("device-" + std::to_string(i) + ".xml"), std::ios::binary)
                << small_device(i);
        }
        (void)refresh_catalog(path);
    }
    // Removal uses the error_code overload so a failure at exit doesn't throw from the destructor.
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const Folder& folder() {
    // Built on first use; main calls folder() before running, so writing the 3000 files stays out
    // of every timing.
    static const Folder f;
    return f;
}

// The floor of a refresh: the folder's entries with their sizes and times, nothing else.
void BM_ListEntries(benchmark::State& state) {
    for (auto _ : state) {
        // Sizes and write-time counts are summed only to feed DoNotOptimize, so the queries can't
        // be dropped.
        std::uintmax_t sum = 0;
        for (const auto& e : fs::recursive_directory_iterator(folder().path)) {
            if (!e.is_regular_file()) continue;
            sum += e.file_size();
            sum += static_cast<std::uintmax_t>(e.last_write_time().time_since_epoch().count());
        }
        benchmark::DoNotOptimize(sum);
    }
}

void BM_RefreshCurrent(benchmark::State& state) {
    for (auto _ : state) {
        const CatalogListing listing = refresh_catalog(folder().path);
        // Any parse, or a record count other than 3000, means the index was not current, and the
        // run is marked as failed.
        if (listing.Parsed != 0 || listing.Records.size() != Files)
            state.SkipWithError("the index was not current");
        benchmark::DoNotOptimize(listing.Records.data());
    }
}

// The floor of a first listing: the files read and parsed, nothing taken from them.
void BM_BareParse(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& e : fs::recursive_directory_iterator(folder().path)) {
            // Only .xml files count; each is read whole into a string and parsed from memory.
            if (!e.is_regular_file() || e.path().extension() != ".xml") continue;
            std::ifstream in(e.path(), std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_buffer(bytes.data(), bytes.size()));
        }
}

void BM_RefreshWithoutIndex(benchmark::State& state) {
    const fs::path index = folder().path / fs::path(std::string(Catalog_Index_Name));
    for (auto _ : state) {
        // Removing the index is paused out of the timing, so each timed refresh starts without an
        // index and only the rebuild is measured.
        state.PauseTiming();
        // fs::remove returns false rather than throwing when the index is already gone.
        fs::remove(index);
        state.ResumeTiming();
        const CatalogListing listing = refresh_catalog(folder().path);
        if (listing.Parsed != Files) state.SkipWithError("not every file was read");
    }
}

// The reading of every file alone, for telling where a first refresh spends its time.
void BM_ReadRecords(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& e : fs::recursive_directory_iterator(folder().path)) {
            if (!e.is_regular_file() || e.path().extension() != ".xml") continue;
            std::ifstream in(e.path(), std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
            // Every record is read under the same name "x.xml" rather than its own path, with the
            // bytes moved in.
            benchmark::DoNotOptimize(read_catalog_record(std::move(bytes), "x.xml"));
        }
}

std::vector<CatalogRecord> many_records() {
    std::vector<CatalogRecord> records;
    for (int i = 0; i < Search_Entries; ++i) {
        CatalogRecord r;
        // Seven records per package folder: records 0–6 in package-0, record 13 in package-1.
        r.File = "package-" + std::to_string(i / 7) + "/device-" + std::to_string(i) + ".xml";
        r.Vendor = Vendors[i % 8];
        r.DeviceName = "Device " + std::to_string(i) + " pressure sensor";
        r.DeviceId = std::to_string(i);
        // Built by appending: g++ 12 takes "text" + a temporary string for an overlapping
        // copy when it optimises (-Wrestrict).
        for (int v = 0; v < 4; ++v) {
            const std::string suffix = std::to_string(i) + "-" + std::to_string(v);
            std::string name = "Sensor ";
            name += suffix;
            std::string product = "P";
            product += suffix;
            r.Variants.push_back({std::move(name), std::move(product)});
        }
        records.push_back(std::move(r));
    }
    // Records are sorted with sort_catalog before any search is built on them.
    sort_catalog(records);
    return records;
}

void BM_SearchKeystroke(benchmark::State& state) {
    const std::vector<CatalogRecord> records = many_records();
    // The search is prepared once outside the loop, so only find is timed; BM_SearchPrepare times
    // the preparation alone.
    const CatalogSearch search(records);
    for (auto _ : state)
        benchmark::DoNotOptimize(search.find("müller sensor 12"));
}

void BM_SearchPrepare(benchmark::State& state) {
    const std::vector<CatalogRecord> records = many_records();
    for (auto _ : state) {
        const CatalogSearch search(records);
        // Passing the address keeps the construction from being optimised away.
        benchmark::DoNotOptimize(&search);
    }
}

KESTRION_BENCH(BM_ListEntries);
KESTRION_BENCH(BM_RefreshCurrent);
KESTRION_BENCH(BM_BareParse);
KESTRION_BENCH(BM_RefreshWithoutIndex);
KESTRION_BENCH(BM_ReadRecords);
KESTRION_BENCH(BM_SearchKeystroke);
KESTRION_BENCH(BM_SearchPrepare);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    (void)folder();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // A ratio or time prints nothing when its benchmark did not run, for example when filtered
    // out, since the reporter then has no median for it; times are in milliseconds, the unit
    // KESTRION_BENCH sets.
    reporter.print_ratio("Refresh, index current / listing entries:", "BM_RefreshCurrent",
                         "BM_ListEntries");
    reporter.print_time("Refresh, index current (ms, 3000 files):", "BM_RefreshCurrent", 45);
    reporter.print_ratio("Refresh without index / bare parses:", "BM_RefreshWithoutIndex",
                         "BM_BareParse", 1.2);
    reporter.print_ratio("Reading the files alone / bare parses:", "BM_ReadRecords",
                         "BM_BareParse");
    reporter.print_time("Search keystroke (ms, 10000 entries):", "BM_SearchKeystroke", 30);
    // No goal is passed here, so only the time is printed.
    reporter.print_time("Search texts prepared (ms, 10000 entries):", "BM_SearchPrepare");
    return 0;
}
