// The IO-Link channel editor on a project of eight synthetic devices, each larger than any
// real one (thousands of parameter rows with records and arrays): opening it (the channel
// file and eight device files read and decoded, the item lists built, the first channel
// shown), checking and saving on OK, and showing one channel after another. Each against a
// floor measured in the same run: a bare pugixml parse of what the step reads or writes.
#include "gui/iolink/TFIO_Link_Set_Access.h"
#include "RatioReporter.h"
#include "SilentPrompter.h"
#include "SyntheticIodd.h"
#include "workspace/GlobalState.h"
#include "workspace/WorkspacePaths.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <QAbstractButton>
#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using namespace kestrion;
namespace fs = std::filesystem;

constexpr int kDevices = 8;

using bench::SilentPrompter;

// A project whose eight channels each hold a synthetic device, removed at exit.
struct EightDeviceProject {
    fs::path path;
    std::string channelFile;
    EightDeviceProject() {
        path = fs::temp_directory_path() /
               ("kestrion-bench-channels-" + std::to_string(std::random_device{}()));
        fs::create_directories(project_iodd_folder(path));
        std::ofstream(path / "ParGen.xml", std::ios::binary) << "<Par_Gen/>";
        std::string channels;
        for (int k = 0; k < kDevices; ++k) {
            const std::string name = "device" + std::to_string(k + 1) + ".xml";
            std::ofstream(device(k), std::ios::binary)
                << bench::synthetic_device_xml("Synthetic " + std::to_string(k + 1));
            channels += "<Channel><IODD_File FileName=\"" + name +
                        "\" Pin4Mode=\"IO-Link\" TimeOut=\"10\"/></Channel>";
        }
        std::ofstream(file(), std::ios::binary)
            << "<IO-Link><IO-Link_Channels>" + channels + "</IO-Link_Channels></IO-Link>";
    }
    ~EightDeviceProject() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path device(int k) const {
        return project_iodd_folder(path) / ("device" + std::to_string(k + 1) + ".xml");
    }
    fs::path file() const { return project_files(path).File_IOLink_SetAccess; }
};

const EightDeviceProject& project() {
    static const EightDeviceProject folder;
    return folder;
}

GlobalState& projectState() {
    static GlobalState state = [] {
        GlobalState s;
        s.Path_Proj = project().path;
        s.Set_Files();
        s.Path_IOLink_StaDef = project().path / "no-standard-definitions";
        return s;
    }();
    return state;
}

void parse(const fs::path& file) {
    pugi::xml_document doc;
    benchmark::DoNotOptimize(doc.load_file(file.c_str(), pugi::parse_default));
}

// Floor of opening: parsing the channel file and the eight device files.
void BM_Editor_BareParse(benchmark::State& state) {
    for (auto _ : state) {
        parse(project().file());
        for (int k = 0; k < kDevices; ++k)
            parse(project().device(k));
    }
}

// Floor of showing a channel: parsing one device file.
void BM_Device_BareParse(benchmark::State& state) {
    for (auto _ : state)
        parse(project().device(0));
}

// Shows the editor: it reads the file and the devices, builds every channel's items and
// shows the first channel; the hiding between passes is not timed.
void BM_Editor_Open(benchmark::State& state) {
    SilentPrompter prompter;
    gui::TFIO_Link_Set_Access dialog(projectState(), prompter);
    for (auto _ : state) {
        dialog.show();
        QApplication::processEvents();
        state.PauseTiming();
        if (dialog.channels().channels[0].Var_List.size() !=
            static_cast<std::size_t>(bench::synthetic_parameter_rows({})))
            state.SkipWithError("the first channel's device was not read");
        dialog.hide();
        state.ResumeTiming();
    }
    if (prompter.said) state.SkipWithError("the editor reported a problem with the project");
}

// The file as OK writes it, from the channels the editor holds.
std::string savedFile() {
    std::ifstream in(project().file(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Floor of OK: parsing and writing back the file that OK writes.
void BM_SavedFile_ParseAndWrite(benchmark::State& state) {
    const std::string bytes = savedFile();
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(bytes.data(), bytes.size());
        std::ostringstream out;
        doc.save(out, "", pugi::format_raw);
        benchmark::DoNotOptimize(out.str());
    }
}

// OK on the open editor: the check of all eight channels, the names, the file written.
// The editor is shown again between passes, untimed.
void BM_Editor_CheckAndSave(benchmark::State& state) {
    SilentPrompter prompter;
    gui::TFIO_Link_Set_Access dialog(projectState(), prompter);
    auto* ok = dialog.findChild<QAbstractButton*>("Btn_OK");
    for (auto _ : state) {
        state.PauseTiming();
        dialog.show();
        QApplication::processEvents();
        state.ResumeTiming();
        ok->click();
        if (dialog.isVisible()) state.SkipWithError("OK did not save");
    }
    if (prompter.said) state.SkipWithError("the check reported something");
}

// Showing each of the eight channels in turn, as a user going down the channel table;
// the figure is per channel shown.
void BM_Editor_ShowChannel(benchmark::State& state) {
    SilentPrompter prompter;
    gui::TFIO_Link_Set_Access dialog(projectState(), prompter);
    dialog.show();
    QApplication::processEvents();
    for (auto _ : state) {
        for (int k = 1; k <= kDevices; ++k) {
            dialog.selectChannel(k % kDevices);
            QApplication::processEvents();
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * kDevices);
    if (prompter.said) state.SkipWithError("the editor reported a problem with the project");
}

KESTRION_BENCH(BM_Editor_BareParse);
KESTRION_BENCH(BM_Device_BareParse);
KESTRION_BENCH(BM_SavedFile_ParseAndWrite);
BENCHMARK(BM_Editor_Open)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Editor_CheckAndSave)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Editor_ShowChannel)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv) {
    // Windows are drawn off screen: the run needs no display and shows nothing.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Eight devices of %d parameter rows, %.0f KB each\n",
                bench::synthetic_parameter_rows({}),
                static_cast<double>(fs::file_size(project().device(0))) / 1024);
    {
        // The project as OK leaves it: every row, item and event of the eight devices in
        // the file, as a real project that has been saved once.
        SilentPrompter prompter;
        gui::TFIO_Link_Set_Access dialog(projectState(), prompter);
        dialog.show();
        dialog.findChild<QAbstractButton*>("Btn_OK")->click();
        if (prompter.said || dialog.isVisible()) {
            std::printf("The synthetic project does not pass the check\n");
            return 1;
        }
    }
    std::printf("Channel file as saved: %.0f KB\n",
                static_cast<double>(fs::file_size(project().file())) / 1024);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.print_ratio("Channel editor open / bare parse:", "BM_Editor_Open",
                         "BM_Editor_BareParse");
    reporter.print_ratio("Check and save / parse and write of the file:", "BM_Editor_CheckAndSave",
                         "BM_SavedFile_ParseAndWrite");
    reporter.print_time("Channel editor open, eight devices (ms):", "BM_Editor_Open", 1000);
    reporter.print_time("Check and save, eight devices (ms):", "BM_Editor_CheckAndSave", 200);
    // The benchmark shows all eight channels per pass.
    const auto shown = reporter.times.find("BM_Editor_ShowChannel");
    const auto device = reporter.times.find("BM_Device_BareParse");
    if (shown != reporter.times.end() && device != reporter.times.end() && device->second > 0)
        std::printf("%-48s %.2f\n", "One channel shown / one device parse:",
                    shown->second / kDevices / device->second);
    if (shown != reporter.times.end())
        std::printf("%-48s %.2f  (goal <= %.2f)\n",
                    "Showing one channel (ms):", shown->second / kDevices, 100.0);
    return 0;
}
