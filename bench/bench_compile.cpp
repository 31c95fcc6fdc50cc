// The compile before a device update, against its floor, a bare pugixml parse of the files it
// reads, in one run. The project is as large as the dialogs let it grow: 2000 objects with
// 16-character descriptions, ten distribution rows with BBMD on, and eight IO-Link ports, each
// with a large device (400 record variables with texts and menus, about 0.4 MB) of which 200
// parameters, 16 process data in and out and 50 events are enabled. Prints the ratio and the
// time of the compile with the writing of both banks.
#include "image/Compile.h"
#include "RatioReporter.h"
#include "RecordVariables.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <malloc.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

namespace {

using namespace kestrion;
namespace fs = std::filesystem;

constexpr int kVariables = 400;
constexpr int kEnabled = 200;
constexpr int kProcessData = 16;
constexpr int kEvents = 50;

// A device with `variables` record variables of three items, a text for every name, menus,
// events and a process-data layout of `kProcessData` items each way.
std::string large_device(int variables) {
    const bench::RecordVariables parameters = bench::record_variables(variables, "V_P");
    std::string events, items;
    for (int e = 0; e < kEvents; ++e)
        events += "<Event code=\"" + std::to_string(0x1800 + e) +
                  "\" type=\"Warning\"><Name textId=\"TI_Name\"/></Event>";
    for (int k = 1; k <= kProcessData; ++k)
        items += "<RecordItem subindex=\"" + std::to_string(k) + "\" bitOffset=\"" +
                 std::to_string(256 - 16 * k) +
                 "\"><SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"16\"/><Name "
                 "textId=\"TI_Name\"/></RecordItem>";
    const std::string record = "<Datatype xsi:type=\"RecordT\" bitLength=\"256\">" + items +
                               "</Datatype><Name textId=\"TI_Name\"/>";
    return R"(<?xml version="1.0" encoding="utf-8"?>
<IODevice xmlns="http://www.io-link.com/IODD/2010/10" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader><ProfileBody>
<DeviceIdentity vendorId="1" vendorName="Bench Vendor" deviceId="2"><DeviceName textId="TI_Name"/></DeviceIdentity>
<DeviceFunction><Features blockParameter="true" dataStorage="true"/>
<VariableCollection>)" +
           parameters.variables +
           R"(</VariableCollection><ProcessDataCollection><ProcessData id="PD">
<ProcessDataIn id="PDI" bitLength="256">)" +
           record + R"(</ProcessDataIn><ProcessDataOut id="PDO" bitLength="256">)" + record +
           R"(</ProcessDataOut></ProcessData></ProcessDataCollection><EventCollection>)" + events +
           R"(</EventCollection><UserInterface><MenuCollection>)" + parameters.menus +
           R"(</MenuCollection></UserInterface></DeviceFunction></ProfileBody>
<CommNetworkProfile><TransportLayers><PhysicalLayer bitrate="COM2" minCycleTime="2300"/></TransportLayers></CommNetworkProfile>
<ExternalTextCollection><PrimaryLanguage xml:lang="en"><Text id="TI_Name" value="Bench device"/>)" +
           parameters.texts + "</PrimaryLanguage></ExternalTextCollection></IODevice>";
}

// One channel as the channel editor saves it: every variable and subindex row, the first
// kEnabled enabled, every process-data record and event.
std::string channel_xml(int port) {
    const std::string p = std::to_string(port);
    std::string xml = "<Channel><IODD_File FileName=\"device-" + p +
                      ".xml\" Pin4Mode=\"IO-Link\" ReadPin2=\"Y\" Pin2Pos=\"" +
                      std::to_string(port * 100) +
                      "\" Pin2Bit=\"0\" Pin2Inv=\"N\" Pin2InType=\"PNP (Pull Down)\" Pin2Mne=\"\" "
                      "Pin4Pos=\"\" Pin4Bit=\"\" Pin4Inv=\"N\" Pin4Mne=\"\" TimeOut=\"100\"/>"
                      "<Variables>";
    int enabled = 0;
    for (int i = 0; i < kVariables; ++i)
        for (int sub = 0; sub <= 3; ++sub) {
            const bool on = sub == 0 && enabled < kEnabled;
            enabled += on ? 1 : 0;
            xml += std::string("<Variable Enable=\"") + (on ? "True" : "False") + "\" Index=\"" +
                   std::to_string(64 + i) + "\" SubIndex=\"" + std::to_string(sub) +
                   "\" Value=\"12\" Position=\"" + std::to_string(512 + i) +
                   "\" Bit=\"0\" Time=\"1000\" On_CMD=\"True\" On_Change=\"False\" "
                   "On_Timer=\"False\" Length=\"" +
                   (sub == 0 ? "48" : "16") +
                   "\" Access=\"Read Write\" ReadTime=\"0\" ReadPos=\"\" ReadBit=\"\" "
                   "Total_bit_length=\"48\" SubindexAccessSupported=\"1\" Bit_offset=\"0\" "
                   "Name=\"Parameter " +
                   std::to_string(i) + "\" VarType=\"UIntegerT\"/>";
        }
    xml += "</Variables><ProcessData><processDataCondition>0</processDataCondition>";
    for (const char* side : {"ProcessDataIn", "ProcessDataOut"}) {
        xml += std::string("<") + side + ">";
        for (int k = 1; k <= kProcessData; ++k)
            xml += "<PD_Record VariableId=\"PD\" SubIndex=\"" + std::to_string(k) +
                   "\" BitLength=\"16\" Gradient=\"0,1\" Offset=\"-40\" UnitCode=\"1001\" "
                   "Position=\"" +
                   std::to_string(port * 100 + 2 * k) +
                   "\" Bit=\"0\" BitOffset=\"0\" Name=\"Item\" VarType=\"UIntegerT\"/>";
        xml += std::string("</") + side + ">";
    }
    xml += "</ProcessData><Events>";
    for (int e = 0; e < kEvents; ++e)
        xml += "<Event Enable=\"True\" Code=\"" + std::to_string(0x1800 + e) +
               "\" TimeOut=\"1000\" Position=\"" + std::to_string(900 + e) +
               "\" Bit=\"0\" Mnemonic=\"Event\" Name=\"Event\"/>";
    return xml + "</Events></Channel>";
}

std::string objects_xml() {
    std::string xml = "<BACnet_to_Modbus><BACnet_in_Read>";
    const auto row = [](int i, const char* type) {
        char mnemonic[32];
        std::snprintf(mnemonic, sizeof mnemonic, "Object %09d", i); // 16 characters
        return std::string("<row Data_Type=\"") + type + "\" Eng_Unit=\"62\" Position=\"" +
               std::to_string(i % 1400) + "\" Bit=\"0\" Length=\"2\" Swap=\"N\" SwapWord=\"N\" " +
               "Mnemonic=\"" + mnemonic + "\"/>";
    };
    for (int i = 0; i < 1000; ++i)
        xml += row(i, i % 2 ? "Analog Input" : "Binary Value");
    xml += "</BACnet_in_Read><BACnet_in_Write>";
    for (int i = 1000; i < 2000; ++i)
        xml += row(i, i % 2 ? "Analog Out" : "Multi State Output");
    return xml + "</BACnet_in_Write></BACnet_to_Modbus>";
}

// The project in a scratch folder, removed at exit.
struct Project {
    fs::path dir;
    Project() {
        dir = fs::temp_directory_path() /
              ("kestrion-bench-compile-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir / "IODD");
        write("ParGen.xml",
              "<Par_Gen><BACnet_Type>0</BACnet_Type><BACnet_EN_BBMD>1</BACnet_EN_BBMD>"
              "<BACnet_Desc_Chars_Limit>0</BACnet_Desc_Chars_Limit></Par_Gen>");
        write("BACnet_Slave_SetAccess.xml", objects_xml());
        std::string bdt = "<BACnet_BDT>";
        for (int i = 0; i < 10; ++i)
            bdt += "<row Enable=\"Y\" IP_Address=\"192.168.1." + std::to_string(10 + i) +
                   "\" SubNet_Mask=\"255.255.255.0\" Port=\"47808\" Mnemonic=\"BBMD\"/>";
        write("BACnet_BDT.xml", bdt + "</BACnet_BDT>");
        std::string channels = "<IO-Link><IO-Link_Channels>";
        const std::string device = large_device(kVariables);
        for (int port = 1; port <= 8; ++port) {
            channels += channel_xml(port);
            write("IODD/device-" + std::to_string(port) + ".xml", device);
        }
        write("IOLink_SetAccess.xml", channels + "</IO-Link_Channels></IO-Link>");
    }
    ~Project() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // Every file the compile reads.
    std::vector<fs::path> inputs() const {
        std::vector<fs::path> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir))
            if (entry.is_regular_file() && entry.path().parent_path().filename() != "bin")
                files.push_back(entry.path());
        return files;
    }
};

const Project& project() {
    static const Project p;
    return p;
}

const fs::path kStandardDefs = fs::path(KESTRION_SHARED_DIR) / "iodd";

void BM_Compile_BareParse(benchmark::State& state) {
    const std::vector<fs::path> files = project().inputs();
    for (auto _ : state)
        for (const fs::path& file : files) {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_file(file.c_str(), pugi::parse_default));
        }
}

void BM_Compile_AndWrite(benchmark::State& state) {
    const fs::path& dir = project().dir;
    for (auto _ : state) {
        const auto image = Compile_Configuration(project_files(dir), dir, kStandardDefs);
        if (!image || !image->notices.empty()) state.SkipWithError("compile failed");
        if (!Write_Bin_Files(project_bin_folder(dir), *image)) state.SkipWithError("write failed");
    }
}

KESTRION_BENCH(BM_Compile_BareParse);
KESTRION_BENCH(BM_Compile_AndWrite);

} // namespace

int main(int argc, char** argv) {
    // Blocks of up to 32 MB come from and go back to the heap, never fresh pages from the
    // system: the compile holds the 5 MB channel file two or three times over while parsing
    // it, and whether those blocks cost page faults on every pass otherwise depends on what
    // ran before, which moved the ratio by a third from run to run.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 64 << 20);
    benchmark::Initialize(&argc, argv);
    std::uintmax_t bytes = 0;
    for (const fs::path& file : project().inputs())
        bytes += fs::file_size(file);
    std::printf("Project files and IODD copies: %.1f MB\n", static_cast<double>(bytes) / (1 << 20));
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.print_ratio("Compile and write / bare parses:", "BM_Compile_AndWrite",
                         "BM_Compile_BareParse", 4);
    reporter.print_time("Compile and write, ms:", "BM_Compile_AndWrite", 100);
    return 0;
}
