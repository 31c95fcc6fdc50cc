// Opening the internal-array map on a full project (eight channels with the largest sample
// devices, 2000 objects): the model and its findings built from the project's files, the
// bits' owners worked out, the findings listed and the strips painted the first time;
// against the floor of parsing the project's files with pugixml, in one run. Also the
// repaint after a resize, which must not be felt. Prints the ratio and the times a user
// waits.
#include "array/ArrayFindings.h"
#include "FullArrayProject.h"
#include "gui/array/TFArrayMap.h"
#include "gui/bacnet/TFBACnet_Eng_Unit.h"
#include "gui/bacnet/TFBACnetSlaveSetAccess.h"
#include "gui/iolink/TFIO_Link_Set_Access.h"
#include "RatioReporter.h"
#include "SilentPrompter.h"
#include "workspace/GlobalState.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <QAbstractItemModel>
#include <QApplication>
#include <QEvent>
#include <QListView>

#include <cstdlib>

namespace {

using namespace kestrion;
using bench::SilentPrompter;

// Counts the paints of a widget, so each pass is known to have drawn it.
struct PaintCounter final : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

const bench::FullArrayProject& project() {
    static const bench::FullArrayProject p;
    return p;
}

GlobalState& projectState() {
    static GlobalState state = [] {
        GlobalState s;
        s.Path_Proj = project().dir;
        s.Set_Files();
        return s;
    }();
    return state;
}

// The window with the two editors it opens, as the main window holds them.
struct MapWindow {
    SilentPrompter prompter;
    gui::TFBACnet_Eng_Unit units{projectState()};
    gui::TFIO_Link_Set_Access channels{projectState(), prompter};
    gui::TFBACnetSlaveSetAccess objects{projectState(), prompter, units};
    gui::TFArrayMap map{projectState(), channels, objects};
    PaintCounter painted;
    MapWindow() { map.strips()->viewport()->installEventFilter(&painted); }
    ~MapWindow() { map.strips()->viewport()->removeEventFilter(&painted); }
};

void BM_ArrayMap_BareParse(benchmark::State& state) {
    const auto files = project().files();
    for (auto _ : state)
        for (const auto& file : files) {
            pugi::xml_document doc;
            benchmark::DoNotOptimize(doc.load_file(file.c_str(), pugi::parse_default));
        }
}

void BM_ArrayMap_ModelAndFindings(benchmark::State& state) {
    if (!project().complete) state.SkipWithError("the sample devices are not there");
    for (auto _ : state) {
        const ArrayModel model =
            build_array_model(projectState(), projectState().Path_Proj, projectState().Lang_Text);
        benchmark::DoNotOptimize(find_array_findings(model));
    }
}

// Shows the map (it builds the model from the files and lists the findings) and lets it
// paint once; the closing between passes is not timed. The window lives as long as the
// main window, as in the program.
void BM_ArrayMap_Open(benchmark::State& state) {
    if (!project().complete) state.SkipWithError("the sample devices are not there");
    MapWindow w;
    for (auto _ : state) {
        const int before = w.painted.paints;
        w.map.show();
        QApplication::processEvents();
        if (w.painted.paints == before || w.map.model().users.empty())
            state.SkipWithError("the map was not built and painted");
        state.PauseTiming();
        w.map.hide();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// Alternates between two sizes, each followed by the repaint it causes.
void BM_ArrayMap_Resize(benchmark::State& state) {
    if (!project().complete) state.SkipWithError("the sample devices are not there");
    MapWindow w;
    w.map.resize(1100, 640);
    w.map.show();
    QApplication::processEvents();
    bool wide = false;
    for (auto _ : state) {
        const int before = w.painted.paints;
        wide = !wide;
        w.map.resize(wide ? 1400 : 900, wide ? 800 : 560);
        QApplication::processEvents();
        if (w.painted.paints == before) state.SkipWithError("the strips were not repainted");
    }
}

KESTRION_BENCH(BM_ArrayMap_BareParse);
KESTRION_BENCH(BM_ArrayMap_ModelAndFindings);
KESTRION_BENCH(BM_ArrayMap_Open);
KESTRION_BENCH(BM_ArrayMap_Resize);

} // namespace

int main(int argc, char** argv) {
    // Windows are drawn off screen: the run needs no display and shows nothing.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    {
        const ArrayModel model =
            build_array_model(projectState(), projectState().Path_Proj, projectState().Lang_Text);
        std::printf("Full project: %zu users, %zu findings\n", model.users.size(),
                    find_array_findings(model).size());
    }
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.print_ratio("Map window open / bare parses:", "BM_ArrayMap_Open",
                         "BM_ArrayMap_BareParse");
    reporter.print_ratio("Map window open / model and findings:", "BM_ArrayMap_Open",
                         "BM_ArrayMap_ModelAndFindings");
    // A resize is repainted within a frame at 60 Hz.
    const auto resize = reporter.times.find("BM_ArrayMap_Resize");
    if (resize != reporter.times.end())
        std::printf("map window resize and repaint  %.1f ms  (goal <= 16 ms)\n", resize->second);
    const auto open = reporter.times.find("BM_ArrayMap_Open");
    if (open != reporter.times.end())
        std::printf("map window first paint  %.1f ms  (goal <= 100 ms)\n", open->second);
    return 0;
}
