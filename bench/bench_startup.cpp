// Start-up of the workspace (folders, settings file, language file, active project)
// against the floor of reading the same two files' bytes.
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "RatioReporter.h"
#include "workspace/GlobalState.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// A workspace with a settings file, an active project and a full translation.
const fs::path& workspace() {
    // Built once, on first use, by the lambda. The folder has a fixed name and is not removed, so
    // each run writes over the files of the last one.
    static const fs::path dir = [] {
        const fs::path d = fs::temp_directory_path() / "kestrion-bench-startup";
        fs::create_directories(d / "PROJECTS" / "Plant1");
        fs::create_directories(d / "LANGUAGE");
        // The active project and the language match the folders made above, so start-up finds both
        // the project and its translation.
        kestrion::Settings s;
        s.Name_Proj = "Plant1";
        s.Language = "Italiano";
        std::ofstream(d / "Kestrion.xml") << kestrion::settings_xml(s);
        std::ofstream lng(d / "LANGUAGE" / "Italiano.lng");
        // 4000 lines of the form "STR0 = Testo numero 0 /#/ nota", each ending in a carriage
        // return and line feed.
        for (int n = 0; n < 4000; ++n)
            lng << "STR" << n << " = Testo numero " << n << " /#/ nota\r\n";
        return d;
    }();
    return dir;
}

// The floor: only the bytes of the two files start-up reads, with nothing parsed.
void BM_BareFileReads(benchmark::State& state) {
    for (auto _ : state) {
        auto settings = kestrion::read_file(workspace() / "Kestrion.xml");
        auto language = kestrion::read_file(workspace() / "LANGUAGE" / "Italiano.lng");
        benchmark::DoNotOptimize(settings);
        benchmark::DoNotOptimize(language);
    }
}
KESTRION_BENCH(BM_BareFileReads);

void BM_StartWorkspace(benchmark::State& state) {
    for (auto _ : state) {
        // A fresh state each pass, so every pass does the whole start-up rather than reusing the
        // last one's.
        kestrion::GlobalState g;
        kestrion::start_workspace(g, workspace());
        // Reading one entry of the loaded texts keeps the start-up's result in use.
        benchmark::DoNotOptimize(g.Lang_Text[12]);
    }
}
KESTRION_BENCH(BM_StartWorkspace);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    kestrion::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.print_ratio("Workspace start-up / bare reads of its files:", "BM_StartWorkspace",
                         "BM_BareFileReads");
    return 0;
}
