// Objects proposed from the devices of a full project, against a bare pugixml parse of the
// files the proposal reads, in one run. The project: eight IO-Link ports with the eight
// largest sample devices (from ../shared/iodd, copied into a scratch project), placed as the
// channel editor places them, and no object yet, so that every process-data item of the
// eight ports is proposed or left out. Prints the time of the whole proposal (the project
// read with its devices decoded, then the rows proposed), of the rows alone once the project
// is read, and the ratio of the whole to the floor.
#include "array/ObjectProposal.h"
#include "iolink/ChannelNames.h"
#include "iolink/ChannelPlacement.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace kestrion;
namespace fs = std::filesystem;

// Holds the sample device files, and its stddef folder is given to every decoder.
const fs::path kShared = fs::path(KESTRION_SHARED_DIR) / "iodd";
const fs::path kStdDef = kShared / "stddef";
constexpr int kPorts = 8;

// Takes every .xml file directly in kShared, largest first, and keeps at most kPorts of them. With
// fewer files all are kept and the project stays incomplete.
std::vector<fs::path> largest_devices() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(kShared))
        if (e.is_regular_file() && e.path().extension() == ".xml") files.push_back(e.path());
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return fs::file_size(a) > fs::file_size(b);
    });
    files.resize(std::min<std::size_t>(files.size(), kPorts));
    return files;
}

struct Project {
    fs::path dir;
    bool complete = false;

    Project() {
        dir = fs::temp_directory_path() /
              ("kestrion-bench-objects-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "IODD");
        std::ofstream(dir / "ParGen.xml") << "<Par_Gen><BACnet_Type>0</BACnet_Type>"
                                             "<IOLink_SelectDevice>GX30412-A1-8A"
                                             "</IOLink_SelectDevice></Par_Gen>";
        const std::vector<fs::path> devices = largest_devices();
        IOLinkChannels set = make_channels({kPorts, 0});
        // Every port starts disabled, so a port whose device fails to decode stays off.
        for (TChannel_IOLink& c : set.channels)
            c.Pin4Mode = "Disable";
        int placed = 0;
        // Device k goes to channel k under the name device-(k+1).xml, so channel 0 gets
        // device-1.xml.
        for (std::size_t k = 0; k < devices.size(); ++k) {
            const std::string name = "device-" + std::to_string(k + 1) + ".xml";
            fs::copy_file(devices[k], dir / "IODD" / name);
            auto iodd = std::make_unique<TIODD>();
            iodd->StandardDef_Path = kStdDef;
            // A device that fails to decode is copied but not placed, and placed stays short of
            // kPorts.
            if (!iodd->Decode_IODD(dir / "IODD" / name, false)) continue;
            TChannel_IOLink& c = set.channels[k];
            c.IODD_File = name;
            c.Pin4Mode = "IO-Link";
            // The set takes ownership of the decoded device before its items are placed.
            set.IODD_List[k] = std::move(iodd);
            Place_Device_Items(set, static_cast<int>(k));
            ++placed;
        }
        Add_Name_to_Configuration(set);
        // The project counts as complete only when the save succeeds and all eight ports got a
        // device. The two proposal benchmarks skip otherwise.
        complete = Save_Configuration(set, dir) && placed == kPorts;
    }
    ~Project() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Lists every regular file under the folder, the saved configuration and the device copies
    // alike, and this list is the floor's input.
    std::vector<fs::path> inputs() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file()) files.push_back(entry.path());
        return files;
    }
};

const Project& project() {
    static const Project p;
    return p;
}

const TextTable& texts() {
    static const TextTable t;
    return t;
}

// Two empty tables of 2000 rows each, so no item is already taken by an object.
ObjectTables empty_tables() {
    return {make_object_table(ObjectSection::Read, 2000),
            make_object_table(ObjectSection::Write, 2000)};
}

void BM_Objects_BareParse(benchmark::State& state) {
    const std::vector<fs::path> files = project().inputs();
    for (auto _ : state)
        for (const fs::path& file : files) {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_file(file.c_str(), pugi::parse_default));
        }
}

// Each pass reads the project and decodes its devices anew, then proposes. SkipWithError before
// the loop keeps the loop from running.
void BM_Objects_ReadAndPropose(benchmark::State& state) {
    if (!project().complete) state.SkipWithError("the sample devices are not there");
    const fs::path& dir = project().dir;
    const ObjectTables tables = empty_tables();
    for (auto _ : state) {
        const ProjectDevices devices =
            read_project_devices(project_files(dir), dir, kStdDef, texts());
        benchmark::DoNotOptimize(propose_objects(devices, tables, false, {}, texts()));
    }
}

// The project is read once before the loop, so only the proposal is timed.
void BM_Objects_ProposeOnly(benchmark::State& state) {
    if (!project().complete) state.SkipWithError("the sample devices are not there");
    const fs::path& dir = project().dir;
    const ProjectDevices devices = read_project_devices(project_files(dir), dir, kStdDef, texts());
    const ObjectTables tables = empty_tables();
    for (auto _ : state)
        benchmark::DoNotOptimize(propose_objects(devices, tables, false, {}, texts()));
}

KESTRION_BENCH(BM_Objects_BareParse);
KESTRION_BENCH(BM_Objects_ReadAndPropose);
KESTRION_BENCH(BM_Objects_ProposeOnly);

} // namespace

// The first call to project() below builds the scratch project here, before any timing.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Sums the sizes of the same files the floor benchmark parses.
    std::uintmax_t bytes = 0;
    for (const fs::path& file : project().inputs())
        bytes += fs::file_size(file);
    const fs::path& dir = project().dir;
    // One untimed proposal gives the counts printed below: how many objects were proposed and how
    // many items were left out.
    const ProjectDevices devices = read_project_devices(project_files(dir), dir, kStdDef, texts());
    const ObjectProposal proposal = propose_objects(devices, empty_tables(), false, {}, texts());
    std::printf("Project files and IODD copies: %.1f MB; %zu objects proposed, %zu items left "
                "out\n",
                static_cast<double>(bytes) / (1 << 20), proposal.objects.size(),
                proposal.leftOut.size());
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.print_ratio("Objects proposed for 8 ports / bare parses:", "BM_Objects_ReadAndPropose",
                         "BM_Objects_BareParse");
    reporter.print_time("Objects proposed for 8 ports, ms:", "BM_Objects_ReadAndPropose", 30);
    reporter.print_time("... rows alone, project read, ms:", "BM_Objects_ProposeOnly", 30);
    return 0;
}
