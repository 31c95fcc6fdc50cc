// The internal-array map of a full project against its floor, a bare pugixml parse of the
// files it reads, in one run. The project: eight IO-Link ports with the eight largest sample
// devices (from ../shared/iodd, copied into a scratch project), placed as the channel editor
// places them, every event and up to 55 parameters of at most 16 bits of each enabled with
// write and read places (as many as auto-place can pack above byte 512); 2000 objects, 1000 read
// objects over the input items and 1000 write objects over the outputs and the parameters' write
// places. Prints the ratio and the time of building the model with its findings; the floor with and
// without the device copies, which the map only looks for; then auto-place over the same project
// (every move planned and both files made, nothing written).
#include "array/ArrayFindings.h"
#include "array/AutoPlace.h"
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

const fs::path kShared = fs::path(KESTRION_SHARED_DIR) / "iodd";
constexpr int kPorts = 8;
constexpr std::size_t kParameters = 55;
constexpr int kObjects = 1000; // per table

// The largest device files of the samples.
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

std::string object_row(const char* type, long long position, const std::string& length) {
    return std::string("<row Data_Type=\"") + type + "\" Eng_Unit=\"95\" Position=\"" +
           std::to_string(position) + "\" Bit=\"0\" Length=\"" + length +
           "\" Swap=\"N\" SwapWord=\"N\" Mnemonic=\"Object\"/>";
}

struct Project {
    fs::path dir;
    bool complete = false;

    Project() {
        dir = fs::temp_directory_path() /
              ("kestrion-bench-array-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "IODD");
        write("ParGen.xml", "<Par_Gen><BACnet_Type>0</BACnet_Type><IOLink_SelectDevice>"
                            "GX30412-A1-8A</IOLink_SelectDevice></Par_Gen>");
        const std::vector<fs::path> devices = largest_devices();
        IOLinkChannels set = make_channels({kPorts, 0});
        for (TChannel_IOLink& c : set.channels)
            c.Pin4Mode = "Disable";
        std::vector<long long> inputs, outputs;
        for (std::size_t k = 0; k < devices.size(); ++k) {
            const std::string name = "device-" + std::to_string(k + 1) + ".xml";
            fs::copy_file(devices[k], dir / "IODD" / name);
            auto iodd = std::make_unique<TIODD>();
            iodd->StandardDef_Path = kShared / "stddef";
            if (!iodd->Decode_IODD(dir / "IODD" / name, false)) continue;
            TChannel_IOLink& c = set.channels[k];
            c.IODD_File = name;
            c.Pin4Mode = "IO-Link";
            set.IODD_List[k] = std::move(iodd);
            const long long status = Place_Device_Items(set, static_cast<int>(k));
            c.ReadPin2 = "Y";
            c.Pin2_Pos = std::to_string(status);
            c.Pin2_Bit = "0";
            for (TEventObjValue& e : c.Event_List)
                e.Enable = true;
            std::size_t enabled = 0;
            for (TVarObjValue& v : c.Var_List) {
                if (enabled == kParameters) break;
                if (std::stoll("0" + v.Dimension) > 16) continue;
                const long long at =
                    512 + 160 * static_cast<long long>(k) + 2 * static_cast<long long>(enabled++);
                v.Enable = true;
                v.Position = std::to_string(at);
                v.Bit = "0";
                v.ReadPos = std::to_string(at);
                v.ReadBit = "0";
                outputs.push_back(at);
            }
            if (c.ProcDataIn_List)
                for (const auto& i : *c.ProcDataIn_List)
                    inputs.push_back(std::stoll(i.position));
            if (c.ProcDataOut_List)
                for (const auto& o : *c.ProcDataOut_List)
                    outputs.push_back(std::stoll(o.position));
        }
        Add_Name_to_Configuration(set);
        if (!Save_Configuration(set, dir) || inputs.empty() || outputs.empty()) return;

        std::string objects = "<BACnet_to_Modbus><BACnet_in_Read>";
        for (int i = 0; i < kObjects; ++i)
            objects += object_row("Analog Input", inputs[i % inputs.size()], "2");
        objects += "</BACnet_in_Read><BACnet_in_Write>";
        for (int i = 0; i < kObjects; ++i)
            objects += object_row("Analog Out", outputs[i % outputs.size()], "2");
        write("BACnet_Slave_SetAccess.xml", objects + "</BACnet_in_Write></BACnet_to_Modbus>");
        complete = devices.size() == kPorts;
    }
    ~Project() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // Every file of the project: the three the map parses and the device copies, of which
    // it asks only whether they are there (nothing else of them decides a place).
    std::vector<fs::path> inputs(bool withDevices = true) const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file() &&
                (withDevices || entry.path().parent_path().filename() != "IODD"))
                files.push_back(entry.path());
        return files;
    }
};

const Project& project() {
    static const Project p;
    return p;
}

void bare_parses(benchmark::State& state, const std::vector<fs::path>& files) {
    for (auto _ : state)
        for (const fs::path& file : files) {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_file(file.c_str(), pugi::parse_default));
        }
}
void BM_Array_BareParse(benchmark::State& state) {
    bare_parses(state, project().inputs());
}
void BM_Array_BareParseWithoutDevices(benchmark::State& state) {
    bare_parses(state, project().inputs(false));
}

void BM_Array_ModelAndFindings(benchmark::State& state) {
    if (!project().complete) state.SkipWithError("the sample devices are not there");
    const fs::path& dir = project().dir;
    static const TextTable texts;
    for (auto _ : state) {
        const ArrayModel model = build_array_model(project_files(dir), dir, texts);
        if (!model.problems.empty()) state.SkipWithError(model.problems[0].message().c_str());
        benchmark::DoNotOptimize(find_array_findings(model));
    }
}

// Auto-place over the same project: planning every move and both files, nothing written.
void BM_Array_AutoPlace(benchmark::State& state) {
    if (!project().complete) state.SkipWithError("the sample devices are not there");
    static const TextTable texts;
    for (auto _ : state) {
        const PlacePlan plan = plan_auto_place(project().dir, texts);
        if (plan.refused()) state.SkipWithError(plan.refusal.message().c_str());
        benchmark::DoNotOptimize(plan);
    }
}

KESTRION_BENCH(BM_Array_BareParse);
KESTRION_BENCH(BM_Array_BareParseWithoutDevices);
KESTRION_BENCH(BM_Array_ModelAndFindings);
KESTRION_BENCH(BM_Array_AutoPlace);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    std::uintmax_t bytes = 0;
    for (const fs::path& file : project().inputs())
        bytes += fs::file_size(file);
    static const TextTable texts;
    const ArrayModel model = build_array_model(project_files(project().dir), project().dir, texts);
    const PlacePlan plan = plan_auto_place(project().dir, texts);
    std::printf("Project files and IODD copies: %.1f MB; %zu users, %zu findings, auto-place "
                "moves %zu places\n",
                static_cast<double>(bytes) / (1 << 20), model.users.size(),
                find_array_findings(model).size(), plan.moves.size());
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.print_ratio("Array model and findings / bare parses:", "BM_Array_ModelAndFindings",
                         "BM_Array_BareParse", 1.5);
    reporter.print_ratio("... / bare parses without the device copies:",
                         "BM_Array_ModelAndFindings", "BM_Array_BareParseWithoutDevices");
    reporter.print_time("Array model and findings, ms:", "BM_Array_ModelAndFindings", 30);
    reporter.print_ratio("Auto-place / bare parses:", "BM_Array_AutoPlace", "BM_Array_BareParse");
    reporter.print_time("Auto-place, ms:", "BM_Array_AutoPlace", 30);
    return 0;
}
