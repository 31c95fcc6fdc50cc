// Opening the BACnet object dialog on a full project: both tables of 2000 objects loaded
// from BACnet_Slave_SetAccess.xml, filled into their grids and painted the first time,
// against the floor of parsing the same file with pugixml, in one run. Prints the ratio
// and the time a user waits.
#include "bacnet/ObjectTableFile.h"
#include "gui/bacnet/TFBACnet_Eng_Unit.h"
#include "gui/bacnet/TFBACnetSlaveSetAccess.h"
#include "RatioReporter.h"
#include "SilentPrompter.h"
#include "workspace/GlobalState.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <QApplication>
#include <QEvent>
#include <QTableView>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

using namespace kestrion;
namespace fs = std::filesystem;

using bench::SilentPrompter;

// Counts the paints of a widget, so each pass is known to have drawn the grid.
struct PaintCounter final : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// A project folder whose object file fills both tables to their last row (2000 objects
// each, with 64-character descriptions), removed at exit.
struct FullProject {
    fs::path path;
    FullProject() {
        path = fs::temp_directory_path() /
               ("kestrion-bench-objects-" + std::to_string(std::random_device{}()));
        fs::create_directories(path);
        std::ofstream(path / "ParGen.xml", std::ios::binary)
            << "<Par_Gen><BACnet_Desc_Chars_Limit>0</BACnet_Desc_Chars_Limit></Par_Gen>";
        const int rows = object_rows(false);
        RuleTable read = make_object_table(ObjectSection::Read, rows);
        RuleTable write = make_object_table(ObjectSection::Write, rows);
        const auto fill = [rows](RuleTable& table, ObjectSection section, const char* prefix) {
            const auto& types = object_types(section);
            for (int r = 0; r < rows; ++r) {
                const std::string& type = types[static_cast<std::size_t>(r) % types.size()];
                const std::string length = write_length_for(type);
                table.set_row(r, {type, std::to_string(62 + r % 50), std::to_string(r % 1440),
                                  r % 3 ? "" : std::to_string(r % 8), length.empty() ? "2" : length,
                                  r % 2 ? "Y" : "N", r % 5 ? "N" : "Y",
                                  prefix + std::to_string(r) + " hall " + std::to_string(r / 40)});
            }
        };
        fill(read, ObjectSection::Read, "Temperature_");
        fill(write, ObjectSection::Write, "Setpoint_");
        std::ofstream(path / "BACnet_Slave_SetAccess.xml", std::ios::binary)
            << object_tables_xml(read, write);
    }
    ~FullProject() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    fs::path objects() const { return path / "BACnet_Slave_SetAccess.xml"; }
};

const FullProject& project() {
    static const FullProject folder;
    return folder;
}

GlobalState& projectState() {
    static GlobalState state = [] {
        GlobalState s;
        s.File_ParGen = project().path / "ParGen.xml";
        s.File_BACnet_Slave_SetAccess = project().objects();
        return s;
    }();
    return state;
}

void BM_Objects_BareParse(benchmark::State& state) {
    const std::string file = project().objects().string();
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(doc.load_file(file.c_str(), pugi::parse_default));
    }
}

// The core part of opening: reading the file into both tables.
void BM_Objects_Load(benchmark::State& state) {
    for (auto _ : state) {
        ObjectTablesLoad load = load_object_tables(project().objects(), false);
        if (object_count(load.tables.write) != object_rows(false)) state.SkipWithError("not full");
        benchmark::DoNotOptimize(load);
    }
}

// Shows the dialog (it reads the parameter set and the object file and fills both grids)
// and lets it paint once; the closing between passes is not timed. The dialog lives as
// long as the main window, as in the program.
void BM_ObjectDialog_Open(benchmark::State& state) {
    SilentPrompter prompter;
    gui::TFBACnet_Eng_Unit units(projectState());
    gui::TFBACnetSlaveSetAccess dialog(projectState(), prompter, units);
    auto* read = dialog.findChild<QTableView*>("ACG_BACnet_in_Read");
    PaintCounter painted;
    read->viewport()->installEventFilter(&painted);
    for (auto _ : state) {
        const int before = painted.paints;
        dialog.show();
        QApplication::processEvents();
        if (painted.paints == before || read->model()->rowCount() != object_rows(false))
            state.SkipWithError("the grid was not filled and painted");
        state.PauseTiming();
        dialog.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    if (prompter.said) state.SkipWithError("the dialog reported a problem with the file");
}

// The same with the dialog made anew each time: the first opening after start-up.
void BM_ObjectDialog_CreateAndOpen(benchmark::State& state) {
    SilentPrompter prompter;
    gui::TFBACnet_Eng_Unit units(projectState());
    for (auto _ : state) {
        gui::TFBACnetSlaveSetAccess dialog(projectState(), prompter, units);
        auto* read = dialog.findChild<QTableView*>("ACG_BACnet_in_Read");
        PaintCounter painted;
        read->viewport()->installEventFilter(&painted);
        dialog.show();
        QApplication::processEvents();
        if (!painted.paints) state.SkipWithError("the grid was not painted");
        state.PauseTiming();
        dialog.hide();
        read->viewport()->removeEventFilter(&painted);
        state.ResumeTiming();
    }
    if (prompter.said) state.SkipWithError("the dialog reported a problem with the file");
}

KESTRION_BENCH(BM_Objects_BareParse);
KESTRION_BENCH(BM_Objects_Load);
KESTRION_BENCH(BM_ObjectDialog_Open);
KESTRION_BENCH(BM_ObjectDialog_CreateAndOpen);

} // namespace

int main(int argc, char** argv) {
    // Windows are drawn off screen: the run needs no display and shows nothing.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("Object file: %.0f KB\n",
                static_cast<double>(fs::file_size(project().objects())) / 1024);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.print_ratio("Object tables load / bare parse:", "BM_Objects_Load",
                         "BM_Objects_BareParse");
    // Reading the file into the tables is most of it; a grid that measured or sized every
    // row on opening would put this in the hundreds.
    reporter.print_ratio("Object dialog open / bare parse:", "BM_ObjectDialog_Open",
                         "BM_Objects_BareParse", 40);
    reporter.print_time("Object dialog open, 2 x 2000 rows (ms):", "BM_ObjectDialog_Open", 150);
    reporter.print_time("Object dialog made and opened (ms):", "BM_ObjectDialog_CreateAndOpen",
                        150);
    return 0;
}
