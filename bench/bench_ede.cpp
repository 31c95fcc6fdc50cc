// The EDE export in the official layout, as the user waits for it after the save dialog:
// 2000 objects (a quarter of them Multi State, whose state texts come from the devices under
// them) and eight IO-Link ports with a device whose process data name their values; the
// export reads the project, checks it and writes the four files. Its floor, in the same run:
// a bare pugixml parse of the files it reads and a plain write of the bytes it writes.
#include "bacnet/EdeCheck.h"
#include "bacnet/EdeOfficial.h"
#include "project/EdeExport.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>

namespace {

using namespace kestrion;
namespace fs = std::filesystem;

// Half of these go to the read section and half to the write section, and the export benchmark
// fails any pass whose object count differs from this.
constexpr int kObjects = 2000;
// Eight items of 16 bits fill the 128-bit record of the device exactly.
constexpr int kItems = 8; // process-data items each way per port, 16 bits each

// One device serves all eight ports. Its input and output records each hold the eight items, and
// the six values 0 to 5 of every item are named by the same texts, State 0 to State 5, which main
// looks for in the exported state texts.
std::string device_xml() {
    std::string items, texts;
    for (int k = 1; k <= kItems; ++k) {
        // Items are laid from the top of the record down, so k = 1 sits at bit 112 and k = 8 at
        // bit 0, with no overlap.
        items += "<RecordItem subindex=\"" + std::to_string(k) + "\" bitOffset=\"" +
                 std::to_string(128 - 16 * k) +
                 "\"><SimpleDatatype xsi:type=\"UIntegerT\" bitLength=\"16\">";
        for (int v = 0; v < 6; ++v)
            items += "<SingleValue value=\"" + std::to_string(v) + "\"><Name textId=\"TS_" +
                     std::to_string(v) + "\"/></SingleValue>";
        items += "</SimpleDatatype><Name textId=\"TN\"/></RecordItem>";
    }
    for (int v = 0; v < 6; ++v)
        texts +=
            "<Text id=\"TS_" + std::to_string(v) + "\" value=\"State " + std::to_string(v) + "\"/>";
    // The same record string goes into both ProcessDataIn and ProcessDataOut, so both directions
    // carry identical items.
    const std::string record = "<Datatype xsi:type=\"RecordT\" bitLength=\"128\">" + items +
                               "</Datatype><Name textId=\"TN\"/>";
    return R"(<?xml version="1.0" encoding="utf-8"?>
<IODevice xmlns="http://www.io-link.com/IODD/2010/10" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader><ProfileBody>
<DeviceIdentity vendorId="1" vendorName="Bench Vendor" deviceId="2"><DeviceName textId="TN"/></DeviceIdentity>
<DeviceFunction><ProcessDataCollection><ProcessData id="PD">
<ProcessDataIn id="PDI" bitLength="128">)" +
           record + R"(</ProcessDataIn><ProcessDataOut id="PDO" bitLength="128">)" + record +
           R"(</ProcessDataOut></ProcessData></ProcessDataCollection></DeviceFunction></ProfileBody>
<CommNetworkProfile><TransportLayers><PhysicalLayer bitrate="COM2" minCycleTime="2300"/></TransportLayers></CommNetworkProfile>
<ExternalTextCollection><PrimaryLanguage xml:lang="en"><Text id="TN" value="Bench device"/>)" +
           texts + "</PrimaryLanguage></ExternalTextCollection></IODevice>";
}

// Port p's items lie at bytes 100 p + 2 k of both areas.
std::string channel_xml(int port) {
    std::string xml = "<Channel><IODD_File FileName=\"device.xml\" Pin4Mode=\"IO-Link\" "
                      "ReadPin2=\"N\" Pin2Pos=\"\" Pin2Bit=\"\" Pin2Inv=\"N\" Pin2InType=\"None\" "
                      "Pin2Mne=\"\" Pin4Pos=\"\" Pin4Bit=\"\" Pin4Inv=\"N\" Pin4Mne=\"\" "
                      "TimeOut=\"100\"/><Variables/><ProcessData>"
                      "<processDataCondition>0</processDataCondition>";
    for (const char* side : {"ProcessDataIn", "ProcessDataOut"}) {
        xml += std::string("<") + side + ">";
        // side[11] is 'I' in ProcessDataIn and 'O' in ProcessDataOut, which picks the variable id.
        // For port 3 and k = 4 the position is 308.
        for (int k = 1; k <= kItems; ++k)
            xml += "<PD_Record VariableId=\"" + std::string(side[11] == 'I' ? "PDI" : "PDO") +
                   "\" SubIndex=\"" + std::to_string(k) +
                   "\" BitLength=\"16\" Gradient=\"1\" Offset=\"0\" UnitCode=\"\" Position=\"" +
                   std::to_string(port * 100 + 2 * k) +
                   "\" Bit=\"0\" BitOffset=\"0\" Name=\"Item\" VarType=\"UIntegerT\"/>";
        xml += std::string("</") + side + ">";
    }
    return xml + "</ProcessData><Events/></Channel>";
}

std::string objects_xml() {
    const auto row = [](int i, const char* type) {
        char mnemonic[40];
        std::snprintf(mnemonic, sizeof mnemonic, "Object %09d", i); // 16 characters
        // Port and item both come from i % 8, since kItems is 8, so each object sits on item p of
        // port p. For example, i = 13 gives 6 * 100 + 2 * 6 = 612.
        const int position = (i % 8 + 1) * 100 + 2 * (i % kItems + 1);
        return std::string("<row Data_Type=\"") + type + "\" Eng_Unit=\"" +
               std::to_string(62 + i % 5) + "\" Position=\"" + std::to_string(position) +
               "\" Bit=\"0\" Length=\"2\" Swap=\"N\" SwapWord=\"N\" Mnemonic=\"" + mnemonic +
               "\"/>";
    };
    // Types cycle with i % 4, and index 2 is Multi State in both lists, so one object in four is
    // Multi State. The write half starts at 1000, a multiple of 4, so the cycle continues
    // unbroken.
    const char* read[] = {"Analog Input", "Binary Value", "Multi State Input", "Integer Value"};
    const char* write[] = {"Analog Out", "Binary Out", "Multi State Output", "Analog Value"};
    // Read rows take i from 0 to 999 and write rows from 1000 to 1999, so no mnemonic repeats.
    std::string xml = "<BACnet_to_Modbus><BACnet_in_Read>";
    for (int i = 0; i < kObjects / 2; ++i)
        xml += row(i, read[i % 4]);
    xml += "</BACnet_in_Read><BACnet_in_Write>";
    for (int i = kObjects / 2; i < kObjects; ++i)
        xml += row(i, write[i % 4]);
    return xml + "</BACnet_in_Write></BACnet_to_Modbus>";
}

// The project in a scratch folder, removed at exit.
struct Project {
    fs::path dir;
    Project() {
        // A random suffix keeps this folder apart from other runs' folders in the same temporary
        // directory.
        dir = fs::temp_directory_path() /
              ("kestrion-bench-ede-" + std::to_string(std::random_device{}()));
        // IODD holds the device the channels name, and out receives every file the benchmarks
        // write.
        fs::create_directories(dir / "IODD");
        fs::create_directories(dir / "out");
        write("ParGen.xml", "<Par_Gen><BACnet_Type>0</BACnet_Type><BACnet_DEV_IDE>1001"
                            "</BACnet_DEV_IDE><BACnet_NAME_STA>Bench</BACnet_NAME_STA></Par_Gen>");
        write("BACnet_Slave_SetAccess.xml", objects_xml());
        std::string channels = "<IO-Link><IO-Link_Channels>";
        for (int port = 1; port <= 8; ++port)
            channels += channel_xml(port);
        write("IOLink_SetAccess.xml", channels + "</IO-Link_Channels></IO-Link>");
        write("IODD/device.xml", device_xml());
    }
    ~Project() {
        // The error_code overload keeps a failed removal from throwing out of the destructor at
        // exit.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    // The files the export reads: the device once per port.
    std::vector<fs::path> inputs() const {
        std::vector<fs::path> files{dir / "ParGen.xml", dir / "BACnet_Slave_SetAccess.xml",
                                    dir / "IOLink_SetAccess.xml"};
        for (int port = 1; port <= 8; ++port)
            files.push_back(dir / "IODD" / "device.xml");
        return files;
    }
};

// Built on first call and destroyed at program exit, which removes the folder. main and both
// benchmarks share this one project.
const Project& project() {
    static const Project p;
    return p;
}

const TextTable& texts() {
    static const TextTable t;
    return t;
}

// The export's output is built once, outside the timing. Each pass then parses every input file
// and writes the four output strings.
void BM_Ede_Floor(benchmark::State& state) {
    const std::vector<fs::path> files = project().inputs();
    // The bytes an export writes, once made, written plainly.
    const EdeOfficialFiles built =
        Build_EDE_Official(project().dir / "BACnet_Slave_SetAccess.xml", EdeSettings{}, texts());
    const fs::path out = project().dir / "out" / "floor.csv";
    for (auto _ : state) {
        for (const fs::path& file : files) {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_file(file.c_str(), pugi::parse_default));
        }
        // All four strings go to one file, each write truncating the last, so only the cost of
        // writing the bytes is measured.
        for (const std::string* bytes :
             {&built.main, &built.objTypes, &built.units, &built.stateTexts})
            std::ofstream(out, std::ios::binary) << *bytes;
    }
}

void BM_Ede_OfficialExport(benchmark::State& state) {
    const fs::path& dir = project().dir;
    const fs::path out = dir / "out" / "Bench_EDE.csv";
    for (auto _ : state) {
        const EdeExport done = export_ede_official(dir, "Bench", out, texts());
        // A failure or a different object count marks the run as an error, so no time is reported
        // for a broken export.
        if (done.failure || done.objects != kObjects) state.SkipWithError("export failed");
    }
}

KESTRION_BENCH(BM_Ede_Floor);
KESTRION_BENCH(BM_Ede_OfficialExport);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Once, outside the timing: the state texts must really come from the devices.
    {
        const fs::path out = project().dir / "out" / "Check_EDE.csv";
        const EdeExport done = export_ede_official(project().dir, "Bench", out, texts());
        // The export to Check_EDE.csv leaves its state texts in Check_StateTexts.csv beside it,
        // and that file is read back whole.
        std::ifstream in(project().dir / "out" / "Check_StateTexts.csv");
        const std::string states{std::istreambuf_iterator<char>(in),
                                 std::istreambuf_iterator<char>()};
        // State 5 appears only in the device's texts, so its absence means the Multi State objects
        // did not take their texts from the devices. The program then stops before any benchmark
        // runs.
        if (done.failure || states.find("State 5") == std::string::npos) {
            std::fprintf(stderr, "the export does not give the devices' state texts\n");
            return 1;
        }
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.print_ratio("Official EDE export / bare parses and writes:", "BM_Ede_OfficialExport",
                         "BM_Ede_Floor", 20);
    reporter.print_time("Official EDE export of 2000 objects, ms:", "BM_Ede_OfficialExport", 100);
    return 0;
}
