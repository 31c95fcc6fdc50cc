// The internal-array map of a full project (FullArrayProject.h) against its floor, a bare
// pugixml parse of the files it reads, in one run. Prints the ratio and the time of building
// the model with its findings; the floor with and without the device copies, which the map
// only looks for; then auto-place over the same project (every move planned and both files
// made, nothing written).
#include "array/ArrayFindings.h"
#include "array/AutoPlace.h"
#include "FullArrayProject.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdio>

namespace {

using namespace kestrion;
namespace fs = std::filesystem;

using Project = bench::FullArrayProject;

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
    bare_parses(state, project().files());
}
void BM_Array_BareParseWithoutDevices(benchmark::State& state) {
    bare_parses(state, project().files(false));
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
    for (const fs::path& file : project().files())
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
