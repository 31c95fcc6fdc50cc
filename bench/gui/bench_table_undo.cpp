// Undo of a paste that filled a whole object table (2000 rows of eight columns) in the
// BACnet object dialog, with the grid brought up to date as the user sees it, against the
// floor of copying the same table's rows once, in one run. Prints the ratio and the time.
#include "bacnet/ObjectTable.h"
#include "bacnet/ObjectTableFile.h"
#include "gui/bacnet/TFBACnet_Eng_Unit.h"
#include "gui/bacnet/TFBACnetSlaveSetAccess.h"
#include "gui/table/RuleTableModel.h"
#include "gui/table/RuleTableView.h"
#include "gui/table/TableHistory.h"
#include "RatioReporter.h"
#include "SilentPrompter.h"
#include "table/TabText.h"
#include "workspace/GlobalState.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QClipboard>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

using namespace kestrion;
namespace fs = std::filesystem;

using bench::SilentPrompter;

// A project whose object tables are empty, removed at exit.
struct EmptyProject {
    fs::path path;
    EmptyProject() {
        path = fs::temp_directory_path() /
               ("kestrion-bench-undo-" + std::to_string(std::random_device{}()));
        fs::create_directories(path);
        std::ofstream(path / "ParGen.xml", std::ios::binary)
            << "<Par_Gen><BACnet_Desc_Chars_Limit>0</BACnet_Desc_Chars_Limit></Par_Gen>";
        const RuleTable read = make_object_table(ObjectSection::Read, 0);
        const RuleTable write = make_object_table(ObjectSection::Write, 0);
        std::ofstream(path / "BACnet_Slave_SetAccess.xml", std::ios::binary)
            << object_tables_xml(read, write);
    }
    ~EmptyProject() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

const EmptyProject& project() {
    static const EmptyProject folder;
    return folder;
}

GlobalState& projectState() {
    static GlobalState state = [] {
        GlobalState s;
        s.File_ParGen = project().path / "ParGen.xml";
        s.File_BACnet_Slave_SetAccess = project().path / "BACnet_Slave_SetAccess.xml";
        return s;
    }();
    return state;
}

// Every row of a read table, as a spreadsheet would hand them over.
CellBlock fullBlock() {
    const int rows = object_rows(false);
    const auto& types = object_types(ObjectSection::Read);
    CellBlock block;
    for (int r = 0; r < rows; ++r)
        block.push_back({types[static_cast<std::size_t>(r) % types.size()],
                         std::to_string(62 + r % 50), std::to_string(r % 1440),
                         r % 3 ? "" : std::to_string(r % 8), "2", r % 2 ? "Y" : "N",
                         r % 5 ? "N" : "Y", "Temperature_" + std::to_string(r) + " hall"});
    return block;
}

// The floor: one copy of the filled table's rows.
void BM_Table_Copy(benchmark::State& state) {
    RuleTable table = make_object_table(ObjectSection::Read, object_rows(false));
    int r = 0;
    for (auto& line : fullBlock())
        table.set_row(r++, std::move(line));
    for (auto _ : state) {
        RuleTable copy = table;
        benchmark::DoNotOptimize(copy);
    }
}

// The paste is made once through the grid as a user makes it; each pass undoes it and lets
// the grid catch up, the redo between passes is not timed.
void BM_Undo_Paste(benchmark::State& state) {
    SilentPrompter prompter;
    gui::TFBACnet_Eng_Unit units(projectState());
    gui::TFBACnetSlaveSetAccess dialog(projectState(), prompter, units);
    dialog.show();
    QApplication::processEvents();
    auto* read = dialog.findChild<gui::RuleTableView*>("ACG_BACnet_in_Read");
    auto* history = dialog.findChild<gui::TableHistory*>();
    QGuiApplication::clipboard()->setText(QString::fromStdString(tab_text(fullBlock())));
    read->setCurrentIndex(read->model()->index(0, 0));
    read->pasteClipboard();
    QApplication::processEvents();
    const RuleTable& table = read->ruleModel()->table();
    const int last = object_rows(false) - 1;
    if (history->steps() != 1 || table.cell(last, Col_Mnemonic).empty())
        state.SkipWithError("the paste did not fill the table in one step");
    for (auto _ : state) {
        history->undo();
        QApplication::processEvents();
        if (!table.cell(last, Col_Mnemonic).empty()) state.SkipWithError("not undone");
        state.PauseTiming();
        history->redo();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    if (prompter.said) state.SkipWithError("the dialog reported a problem");
}

KESTRION_BENCH(BM_Table_Copy);
KESTRION_BENCH(BM_Undo_Paste);

} // namespace

int main(int argc, char** argv) {
    // Windows are drawn off screen: the run needs no display and shows nothing.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    reporter.print_ratio("Undo of a 2000-row paste / table copy:", "BM_Undo_Paste",
                         "BM_Table_Copy");
    reporter.print_time("Undo of a 2000-row paste (ms):", "BM_Undo_Paste", 100);
    return 0;
}
