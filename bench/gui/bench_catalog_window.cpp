// The IODD catalog window over a catalog of 10,000 device files whose kept index is
// current: the window appearing (index read, folder looked at, list filled and painted),
// against the floor of listing the folder's entries with their sizes and times; and one
// keystroke in its search field (filter, table refilled, repainted).
#include "gui/iodd/TFIOLink_IODD_Catalog.h"
#include "gui/table/RuleTableView.h"
#include "iodd/CatalogIndex.h"
#include "RatioReporter.h"
#include "SilentPrompter.h"
#include "SyntheticIodd.h"
#include "texts/IoddLanguageCode.h"
#include "workspace/GlobalState.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

using namespace kestrion;
namespace fs = std::filesystem;

constexpr int Files = 10'000;

const char* const Vendors[] = {"Bench Instruments", "Müller Électronique", "Acme Sensors",
                               "Nordic Level",      "Pressure Works",      "Flow & Co"};

// A catalog folder of small synthetic devices, a third in package folders, with its index.
struct Catalog {
    fs::path path = fs::temp_directory_path() /
                    ("kestrion-bench-catalog-window-" + std::to_string(std::random_device{}()));
    Catalog() {
        bench::SyntheticDeviceShape small;
        small.variables = 3;
        small.processDataIn = 2;
        small.processDataOut = 1;
        small.events = 1;
        const std::string base = bench::synthetic_device_xml("DEVICE", small);
        for (int i = 0; i < Files; ++i) {
            const fs::path dir = i % 3 == 0 ? path / ("package-" + std::to_string(i / 30)) : path;
            fs::create_directories(dir);
            std::string xml = base;
            const std::string n = std::to_string(i);
            for (const auto& [from, to] :
                 {std::pair<std::string, std::string>{"DEVICE", "Sensor " + n},
                  {"deviceId=\"4711\"", "deviceId=\"" + n + "\""},
                  {"Bench Instruments", Vendors[i % 6]}})
                for (std::size_t at = xml.find(from); at != std::string::npos;
                     at = xml.find(from, at + to.size()))
                    xml.replace(at, from.size(), to);
            std::ofstream(dir / ("device-" + n + ".xml"), std::ios::binary) << xml;
        }
        // Kept in the language the window lists in, as the window itself keeps it.
        const GlobalState defaults;
        (void)refresh_catalog(path, {}, iodd_language_code(defaults.Language, defaults.Lang_Text));
    }
    ~Catalog() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const Catalog& catalog() {
    static const Catalog c;
    return c;
}

GlobalState& state() {
    static GlobalState s = [] {
        GlobalState g;
        g.Path_IODD_Catalog = catalog().path;
        return g;
    }();
    return s;
}

void BM_ListEntries(benchmark::State& s) {
    for (auto _ : s) {
        std::uintmax_t sum = 0;
        for (const auto& e : fs::recursive_directory_iterator(catalog().path)) {
            if (!e.is_regular_file()) continue;
            sum += e.file_size();
            sum += static_cast<std::uintmax_t>(e.last_write_time().time_since_epoch().count());
        }
        benchmark::DoNotOptimize(sum);
    }
}

// The window made and shown, the list filled and painted: what the click waits for.
void BM_WindowAppears(benchmark::State& s) {
    bench::SilentPrompter prompter;
    for (auto _ : s) {
        gui::TFIOLink_IODD_Catalog dialog(state(), prompter);
        dialog.show();
        QApplication::processEvents();
        s.PauseTiming();
        const bool current = !dialog.Refreshing() && dialog.Records().size() == Files;
        dialog.hide();
        s.ResumeTiming();
        if (!current) {
            s.SkipWithError("the index was not current");
            break;
        }
    }
    if (prompter.said) s.SkipWithError("the window reported a problem");
}

// One keystroke: the search field's text grows by a letter, the list follows and paints.
void BM_SearchKeystroke(benchmark::State& s) {
    bench::SilentPrompter prompter;
    gui::TFIOLink_IODD_Catalog dialog(state(), prompter);
    dialog.show();
    QApplication::processEvents();
    auto* search = dialog.findChild<QLineEdit*>("Edt_Search");
    const QString words[] = {"m", "mu", "mul", "mull", "muller sensor 1"};
    std::size_t k = 0;
    for (auto _ : s) {
        search->setText(words[k++ % std::size(words)]);
        QApplication::processEvents();
    }
}

KESTRION_BENCH(BM_ListEntries);
KESTRION_BENCH(BM_WindowAppears);
KESTRION_BENCH(BM_SearchKeystroke);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    (void)catalog();
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.print_ratio("Catalog window appears / listing entries:", "BM_WindowAppears",
                         "BM_ListEntries");
    reporter.print_time("Catalog window appears (ms, 10000 files):", "BM_WindowAppears", 150);
    reporter.print_time("Search keystroke in the window (ms, 10000):", "BM_SearchKeystroke", 30);
    return 0;
}
