// The strict load of a project file against the bare pugixml parse of the same bytes, on a
// hostile file: one element with 80,000 attributes (789 KB), which a check for repeated
// names that compares every pair turns into minutes.
#include "RatioReporter.h"
#include "xml/XmlText.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>
#include <string>

namespace {

const std::string& many_attributes() {
    static const std::string text = [] {
        std::string t = "<Par_Gen><BACnet_DEV_IDE";
        for (int i = 0; i < 80000; ++i)
            t += " a" + std::to_string(i) + "=\"1\"";
        t += ">777</BACnet_DEV_IDE></Par_Gen>";
        return t;
    }();
    return text;
}

void BM_BareParse(benchmark::State& state) {
    for (auto _ : state) {
        pugi::xml_document doc;
        benchmark::DoNotOptimize(
            doc.load_buffer(many_attributes().data(), many_attributes().size()));
    }
}
KESTRION_BENCH(BM_BareParse);

void BM_StrictLoad(benchmark::State& state) {
    for (auto _ : state) {
        pugi::xml_document doc;
        const kestrion::Result r = kestrion::load_xml(doc, many_attributes());
        if (!r) state.SkipWithError(r.message().c_str());
        benchmark::DoNotOptimize(doc);
    }
}
KESTRION_BENCH(BM_StrictLoad);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    kestrion::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.print_ratio("Strict load, 80,000 attributes / bare parse:", "BM_StrictLoad",
                         "BM_BareParse", 4.0);
    return 0;
}
