// IODD reading against its floor, a bare pugixml parse of the same bytes, in one run:
// the full decode of a large device, the decode and naming of a device at the bounds of
// data types and variables, and the quick listing of a catalog of 300 files. Prints the
// ratios at the end.
#include "iodd/IoddCatalog.h"
#include "iodd/TIODD.h"
#include "RatioReporter.h"
#include "RecordVariables.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>

namespace {

using namespace kestrion;

// A device with `variables` record variables (three items each, with permitted values),
// a text for every name, menus and process data: about 1 KB per variable.
std::string synthetic_iodd(int variables) {
    const bench::RecordVariables parameters = bench::record_variables(variables, "V_Param");
    return R"(<?xml version="1.0" encoding="utf-8"?>
<IODevice xmlns="http://www.io-link.com/IODD/2010/10" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader><ProfileBody>
<DeviceIdentity vendorId="1" vendorName="Bench Vendor" deviceId="2"><DeviceName textId="TI_Name"/></DeviceIdentity>
<DeviceFunction><Features blockParameter="true" dataStorage="true"/>
<VariableCollection><StdVariableRef id="V_SystemCommand"/>)" +
           parameters.variables +
           R"(</VariableCollection><ProcessDataCollection><ProcessData id="PD">
<ProcessDataIn id="PDI" bitLength="16"><Datatype xsi:type="UIntegerT" bitLength="16"/></ProcessDataIn>
</ProcessData></ProcessDataCollection><UserInterface><MenuCollection>)" +
           parameters.menus + R"(</MenuCollection></UserInterface></DeviceFunction></ProfileBody>
<CommNetworkProfile><TransportLayers><PhysicalLayer bitrate="COM2" minCycleTime="2300"/></TransportLayers></CommNetworkProfile>
<ExternalTextCollection><PrimaryLanguage xml:lang="en"><Text id="TI_Name" value="Bench device"/>)" +
           parameters.texts + "</PrimaryLanguage></ExternalTextCollection></IODevice>";
}

// Lays a compact document out the way device files are written: one element per line,
// indented with tabs, lines ending in CR LF.
std::string indented(const std::string& compact) {
    std::string out;
    out.reserve(compact.size() * 3 / 2);
    int depth = 0;
    for (std::size_t i = 0; i < compact.size();) {
        if (compact[i] != '<') {
            out += compact[i++];
            continue;
        }
        const std::size_t end = compact.find('>', i);
        const bool closing = compact[i + 1] == '/';
        const bool opening = !closing && compact[i + 1] != '?' && compact[end - 1] != '/';
        if (closing) --depth;
        // A closing tag right after text stays on the text's line.
        if (i > 0 && compact[i - 1] == '>') out += "\r\n" + std::string(std::max(depth, 0), '\t');
        out.append(compact, i, end + 1 - i);
        if (opening) ++depth;
        i = end + 1;
    }
    return out;
}

const std::string& large_iodd() {
    static const std::string bytes = [] {
        int n = 1000;
        std::string s = synthetic_iodd(n);
        while (s.size() < 5u << 20)
            s = synthetic_iodd(n += 500);
        return s;
    }();
    return bytes;
}

// A device at the bounds: 65,000 data types and 65,000 variables, each variable naming a
// type of the collection by DatatypeRef (in an order unlike the collection's, so nothing
// is found near where the last look ended). About 9 MB.
const std::string& many_refs_iodd() {
    static const std::string bytes = [] {
        // Blocks of up to 32 MB are taken from and given back to the heap from here on,
        // never fresh pages from the system. Otherwise whether the floor's 10 MB buffers
        // cost page faults on every pass depends on what ran before, and the ratio swings
        // between 2 and 8 from run to run. These benchmarks run last, so the ones before
        // them are measured as they always were.
        mallopt(M_MMAP_THRESHOLD, 32 << 20);
        mallopt(M_TRIM_THRESHOLD, 64 << 20);
        constexpr int Count = 65000;
        std::string types, variables;
        types.reserve(Count * 64);
        variables.reserve(Count * 96);
        for (int i = 0; i < Count; ++i) {
            const std::string n = std::to_string(i);
            types += "<Datatype id=\"DT_" + n + "\" xsi:type=\"UIntegerT\" bitLength=\"" +
                     std::to_string(8 + i % 25) + "\"/>";
            const std::string ref = std::to_string((i * 7919) % Count);
            variables += "<Variable id=\"V_" + n + "\" index=\"" + std::to_string(64 + i) +
                         "\" accessRights=\"rw\"><DatatypeRef datatypeId=\"DT_" + ref +
                         "\"/></Variable>";
        }
        return R"(<?xml version="1.0" encoding="utf-8"?>
<IODevice xmlns="http://www.io-link.com/IODD/2010/10" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader><ProfileBody>
<DeviceIdentity vendorId="1" vendorName="Bench Vendor" deviceId="3"/><DeviceFunction>
<DatatypeCollection>)" +
               types + "</DatatypeCollection><VariableCollection>" + variables +
               R"(</VariableCollection></DeviceFunction></ProfileBody>
<CommNetworkProfile><TransportLayers><PhysicalLayer bitrate="COM3"/></TransportLayers></CommNetworkProfile>
</IODevice>)";
    }();
    return bytes;
}

// 300 device files of 20 to 150 variables in a scratch folder, removed at exit.
struct CatalogFolder {
    std::filesystem::path path;
    CatalogFolder() {
        path = std::filesystem::temp_directory_path() /
               ("kestrion-bench-catalog-" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(path);
        for (int i = 0; i < 300; ++i)
            std::ofstream(path / ("device-" + std::to_string(i) + ".xml"), std::ios::binary)
                << indented(synthetic_iodd(20 + i % 131));
    }
    ~CatalogFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

const CatalogFolder& catalog() {
    static const CatalogFolder folder;
    return folder;
}

void BM_Iodd_BareParse(benchmark::State& state) {
    const std::string& bytes = large_iodd();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

void BM_Iodd_Decode(benchmark::State& state) {
    const std::string& bytes = large_iodd();
    for (auto _ : state) {
        TIODD iodd;
        iodd.StandardDef_Path = std::filesystem::path(KESTRION_SHARED_DIR) / "iodd" / "stddef";
        if (!iodd.Decode_IODD_Bytes(bytes, false)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(iodd);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

// The largest real device file at hand, when the samples are beside the checkout.
const std::string& real_iodd() {
    static const std::string bytes = [] {
        std::ifstream in(std::filesystem::path(KESTRION_SHARED_DIR) / "iodd" /
                             "Balluff-BCM_R15E-002-DI00-20200327-IODD1.1.xml",
                         std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    return bytes;
}

void BM_Real_BareParse(benchmark::State& state) {
    const std::string& bytes = real_iodd();
    if (bytes.empty()) state.SkipWithError("no sample file");
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default));
    }
}

void BM_Real_Decode(benchmark::State& state) {
    const std::string& bytes = real_iodd();
    if (bytes.empty()) state.SkipWithError("no sample file");
    for (auto _ : state) {
        TIODD iodd;
        iodd.StandardDef_Path = std::filesystem::path(KESTRION_SHARED_DIR) / "iodd" / "stddef";
        if (!iodd.Decode_IODD_Bytes(bytes, false)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(iodd);
    }
}

void BM_Refs_BareParse(benchmark::State& state) {
    const std::string& bytes = many_refs_iodd();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_buffer(bytes.data(), bytes.size(), pugi::parse_default));
    }
}

void BM_Refs_Decode(benchmark::State& state) {
    const std::string& bytes = many_refs_iodd();
    for (auto _ : state) {
        TIODD iodd;
        iodd.StandardDef_Path = std::filesystem::path(KESTRION_SHARED_DIR) / "iodd" / "stddef";
        if (!iodd.Decode_IODD_Bytes(bytes, false)) state.SkipWithError("decode failed");
        benchmark::DoNotOptimize(iodd);
    }
}

// What the command-line tool and the channel editor do with a device: read it, then name
// every variable's type, length and subindex access, each through its reference.
void BM_Refs_DecodeAndName(benchmark::State& state) {
    const std::string& bytes = many_refs_iodd();
    for (auto _ : state) {
        TIODD iodd;
        iodd.StandardDef_Path = std::filesystem::path(KESTRION_SHARED_DIR) / "iodd" / "stddef";
        if (!iodd.Decode_IODD_Bytes(bytes, false)) state.SkipWithError("decode failed");
        std::size_t named = 0;
        for (const TVariable& v : iodd.ProfileBody.DeviceFunction.VariableCollection.Var_List)
            named += v.Get_DataType(iodd, false).size() + v.Get_Length(iodd, false).size() +
                     v.Get_SubIndAccSup(iodd, false).size();
        if (named == 0) state.SkipWithError("nothing named");
        benchmark::DoNotOptimize(named);
    }
}

void BM_Catalog_BareParse(benchmark::State& state) {
    const auto& folder = catalog().path;
    for (auto _ : state)
        for (const std::string& name : catalog_file_names(folder)) {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_file((folder / name).c_str(), pugi::parse_default));
        }
}

void BM_Catalog_Read(benchmark::State& state) {
    const auto& folder = catalog().path;
    for (auto _ : state) {
        const auto entries = Read_Catalog(folder);
        if (entries.size() != 300 || entries.front().Vendor.empty())
            state.SkipWithError("listing failed");
    }
}

KESTRION_BENCH(BM_Iodd_BareParse);
KESTRION_BENCH(BM_Iodd_Decode);
KESTRION_BENCH(BM_Real_BareParse);
KESTRION_BENCH(BM_Real_Decode);
KESTRION_BENCH(BM_Catalog_BareParse);
KESTRION_BENCH(BM_Catalog_Read);
KESTRION_BENCH(BM_Refs_BareParse);
KESTRION_BENCH(BM_Refs_Decode);
KESTRION_BENCH(BM_Refs_DecodeAndName);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::printf("Large IODD: %.1f MB\n", static_cast<double>(large_iodd().size()) / (1 << 20));
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.print_ratio("IODD full decode / bare parse (5 MB):", "BM_Iodd_Decode",
                         "BM_Iodd_BareParse", 1.5);
    reporter.print_ratio("Real IODD full decode / bare parse (280 KB):", "BM_Real_Decode",
                         "BM_Real_BareParse");
    reporter.print_ratio("Catalog listing / bare parses (300 files):", "BM_Catalog_Read",
                         "BM_Catalog_BareParse", 1.5);
    // Made on first use, so that the benchmarks before it run as they did without it.
    std::printf("IODD at the bounds: %.1f MB\n",
                static_cast<double>(many_refs_iodd().size()) / (1 << 20));
    reporter.print_ratio("IODD at the bounds, decode only / bare parse:", "BM_Refs_Decode",
                         "BM_Refs_BareParse");
    // The model holds about five times the memory of the parsed document (65,000 variables
    // of 512 bytes and types of 280), so a reader doing nothing but filling it stays above
    // 1.5; the goal catches a lookup that scans again, which put this in the thousands.
    reporter.print_ratio("IODD at the bounds, decode and name / bare parse:",
                         "BM_Refs_DecodeAndName", "BM_Refs_BareParse", 10);
    return 0;
}
