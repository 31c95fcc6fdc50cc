// The diff of two full projects against its floor, in one run: reading both project folders
// and parsing their four project files with bare pugixml. The projects: eight IO-Link ports,
// each with a device copy (the largest sample devices from ../shared/iodd, when they are
// there) and 200 parameters, 40 process data each way and 30 events stored; 2000 objects,
// 1000 in each table; a full distribution table. The second project differs from the first in
// every file: a parameter, one item of every channel, every tenth object, a distribution row
// and one device copy. Prints the ratio and the time of reading and comparing both.
#include "project/ProjectDiff.h"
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
constexpr int kObjects = 1000; // per table

// Lists the regular .xml files in kShared, sorts them largest first and keeps at most kPorts of
// them. With five files all five are kept; with twelve, the eight biggest are kept.
std::vector<fs::path> largest_devices() {
    std::vector<fs::path> files;
    // With the error code, a missing sample folder gives an empty list instead of an exception, so
    // the projects are still built, only without device copies.
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(kShared, ec))
        if (e.is_regular_file() && e.path().extension() == ".xml") files.push_back(e.path());
    std::sort(files.begin(), files.end(), [](const fs::path& a, const fs::path& b) {
        return fs::file_size(a) > fs::file_size(b);
    });
    files.resize(std::min<std::size_t>(files.size(), kPorts));
    return files;
}

// Quotes an attribute value: q("42") gives "42" with its double quotes, ready to follow an '=' in
// the XML being built.
std::string q(const std::string& s) {
    return "\"" + s + "\"";
}

// Builds the channel file: kPorts channels, each naming device-(k+1).xml, with 200 variables, 40
// process data records each way and 30 events. The only thing second changes is the Value of
// variable 7 in every channel.
std::string channels(bool second) {
    std::string out = "<IO-Link><IO-Link_Channels>";
    for (int k = 0; k < kPorts; ++k) {
        // Channel k's Pin2 position; channel 3 gives "300".
        const std::string base = std::to_string(100 * k);
        out += "<Channel><IODD_File FileName=" + q("device-" + std::to_string(k + 1) + ".xml") +
               " Pin4Mode=\"IO-Link\" ReadPin2=\"Y\" Pin2Pos=" + q(base) +
               " Pin2Bit=\"0\" Pin2Inv=\"N\" Pin2InType=\"None\" Pin2Mne=\"Door\" Pin4Pos=\"\" "
               "Pin4Bit=\"\" Pin4Inv=\"N\" Pin4Mne=\"\" TimeOut=\"10\"/><Variables>";
        // Four subindices per index: variable 7 lands on Index 65 (64 + 7/4), SubIndex 3, and its
        // Position and ReadPos are both 519.
        for (int v = 0; v < 200; ++v)
            out += "<Variable Enable=\"True\" Index=" + q(std::to_string(64 + v / 4)) +
                   " SubIndex=" + q(std::to_string(v % 4)) +
                   " Value=" + q(second && v == 7 ? "43" : "42") +
                   " Position=" + q(std::to_string(512 + v)) +
                   " Bit=\"0\" Time=\"\" On_CMD=\"False\" On_Change=\"True\" On_Timer=\"False\" "
                   "Length=\"16\" Access=\"Read Write\" ReadTime=\"1000\" ReadPos=" +
                   q(std::to_string(512 + v)) +
                   " ReadBit=\"0\" Total_bit_length=\"64\" SubindexAccessSupported=\"1\" "
                   "Bit_offset=\"0\" Name=\"Parameter " +
                   std::to_string(v) + "\" VarType=\"UIntegerT\"/>";
        out += "</Variables><ProcessData><processDataCondition>0</processDataCondition>";
        // The same 40 records go into both halves, so In and Out differ only in their element
        // name; channel 1, record 39 sits at position 178.
        for (const char* part : {"ProcessDataIn", "ProcessDataOut"}) {
            out += std::string("<") + part + ">";
            for (int p = 0; p < 40; ++p)
                out += "<PD_Record VariableId=\"V_Pd\" SubIndex=" + q(std::to_string(p + 1)) +
                       " BitLength=\"16\" Gradient=\"1\" Offset=\"0\" UnitCode=\"-1\" Position=" +
                       q(std::to_string(100 * k + 2 * p)) +
                       " Bit=\"0\" BitOffset=\"0\" Name=\"Datum " + std::to_string(p) +
                       "\" VarType=\"IntegerT\"/>";
            out += std::string("</") + part + ">";
        }
        out += "</ProcessData><Events>";
        // Eight event bits per position: the 30 events use positions 1000+4k to 1003+4k, so
        // channels never share one. Event 29 of channel 2 is position 1011, bit 5.
        for (int e = 0; e < 30; ++e)
            out += "<Event Enable=\"True\" Code=" + q(std::to_string(6144 + e)) +
                   " TimeOut=\"0\" Position=" + q(std::to_string(1000 + k * 4 + e / 8)) +
                   " Bit=" + q(std::to_string(e % 8)) + " Mnemonic=\"\" Name=\"Event\"/>";
        out += "</Events></Channel>";
    }
    return out + "</IO-Link_Channels></IO-Link>";
}

// Builds two tables of kObjects rows. Because i stays below 1000, i % 1400 is just i. In the
// second project every tenth row (i = 0, 10, …) is renamed, which is 100 rows per table.
std::string objects(bool second) {
    std::string out = "<BACnet_to_Modbus>";
    for (const char* table : {"BACnet_in_Read", "BACnet_in_Write"}) {
        out += std::string("<") + table + ">";
        for (int i = 0; i < kObjects; ++i)
            out += std::string("<row Data_Type=\"Analog Value\" Eng_Unit=\"95\" Position=") +
                   q(std::to_string(i % 1400)) + " Bit=\"0\" Length=\"2\" Swap=\"N\" " +
                   "SwapWord=\"N\" Mnemonic=" + q(second && i % 10 == 0 ? "Changed" : "Object") +
                   "/>";
        out += std::string("</") + table + ">";
    }
    return out + "</BACnet_to_Modbus>";
}

std::string distribution(bool second) {
    std::string out = "<BACnet_BDT>";
    for (int r = 0; r < 10; ++r)
        out += "<row Enable=\"Y\" IP_Address=" + q("10.0.0." + std::to_string(r + 1)) +
               " SubNet_Mask=\"255.255.255.0\" Port=" + q(second && r == 3 ? "47809" : "47808") +
               " Mnemonic=\"BBMD\"/>";
    return out + "</BACnet_BDT>";
}

// Both project folders, A and B, under one temporary root that lives as long as this object.
struct Projects {
    fs::path root;
    fs::path dir[2];
    int devices = 0;

    Projects() {
        // The random suffix gives each run its own root, so runs side by side do not write into
        // each other's folders.
        root = fs::temp_directory_path() /
               ("kestrion-bench-diff-" + std::to_string(std::random_device{}()));
        const std::vector<fs::path> copies = largest_devices();
        // The number of copies actually found, from 0 to kPorts; main prints it.
        devices = static_cast<int>(copies.size());
        for (int s = 0; s < 2; ++s) {
            const bool second = s == 1;
            dir[s] = root / (second ? "B" : "A");
            fs::create_directories(dir[s] / "IODD");
            fs::create_directories(dir[s] / "bin");
            // The general file differs in its device id: 1 in A, 1200 in B.
            write(dir[s] / "ParGen.xml",
                  std::string("<Par_Gen><BACnet_Type>0</BACnet_Type><BACnet_DEV_IDE>") +
                      (second ? "1200" : "1") + "</BACnet_DEV_IDE></Par_Gen>");
            write(dir[s] / "IOLink_SetAccess.xml", channels(second));
            write(dir[s] / "BACnet_Slave_SetAccess.xml", objects(second));
            write(dir[s] / "BACnet_BDT.xml", distribution(second));
            // Each copy is named device-(k+1).xml, the same names the channel file refers to.
            for (std::size_t k = 0; k < copies.size(); ++k) {
                const fs::path copy =
                    dir[s] / "IODD" / ("device-" + std::to_string(k + 1) + ".xml");
                fs::copy_file(copies[k], copy);
                // Only B's first copy gets a newline appended, so its bytes differ from A's. With
                // no sample devices there is nothing to change.
                if (second && k == 0) std::ofstream(copy, std::ios::app) << "\n";
            }
        }
    }
    // The error code keeps a failed removal from throwing out of the destructor.
    ~Projects() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // Binary mode keeps the written bytes exactly as built.
    static void write(const fs::path& file, const std::string& bytes) {
        std::ofstream(file, std::ios::binary) << bytes;
    }
};

// A function-local static: both folders are made on the first call, shared by every benchmark and
// by main, and removed at exit.
const Projects& projects() {
    static const Projects p;
    return p;
}

// The floor for one pass: reading both folders, then a plain pugixml parse of each of the four
// project files, without any comparison.
void BM_Diff_ReadAndBareParse(benchmark::State& state) {
    for (auto _ : state)
        for (const fs::path& dir : projects().dir) {
            auto snapshot = read_project_folder(dir);
            for (const char* name : {"ParGen.xml", "IOLink_SetAccess.xml",
                                     "BACnet_Slave_SetAccess.xml", "BACnet_BDT.xml"}) {
                const std::string& bytes = snapshot->files.at(name).bytes;
                pugi::xml_document doc;
                benchmark::DoNotOptimize(doc.load_buffer(bytes.data(), bytes.size()));
            }
        }
}

void BM_Diff_TwoFullProjects(benchmark::State& state) {
    // Static, so building the text table is outside every timed pass.
    static const TextTable texts;
    for (auto _ : state) {
        // Both folders are read inside the pass, so the time covers reading as well as comparing,
        // just as the floor does.
        const auto a = read_project_folder(projects().dir[0]);
        const auto b = read_project_folder(projects().dir[1]);
        benchmark::DoNotOptimize(diff_projects(*a, *b, texts));
    }
}

KESTRION_BENCH(BM_Diff_ReadAndBareParse);
KESTRION_BENCH(BM_Diff_TwoFullProjects);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    static const TextTable texts;
    // One untimed diff before the runs, to print how many differences the two projects give.
    const auto a = read_project_folder(projects().dir[0]);
    const auto b = read_project_folder(projects().dir[1]);
    std::printf("Two projects of %d device copies, %d objects each; %zu differences\n",
                projects().devices, 2 * kObjects, diff_projects(*a, *b, texts).size());
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The diff's time set against the floor's, taken from the same run's results.
    reporter.print_ratio("Project diff / reading and bare parses:", "BM_Diff_TwoFullProjects",
                         "BM_Diff_ReadAndBareParse", 10);
    reporter.print_time("Project diff of two full projects, ms:", "BM_Diff_TwoFullProjects", 100);
    return 0;
}
