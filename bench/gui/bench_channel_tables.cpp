// Showing a channel in the channel editor's item pages: the parameter grid, both
// process-data grids and the event grid filled for a device far bigger than real ones
// (thousands of parameter rows with records and arrays, generated here), and the user
// switching between eight channels that hold it. Measured against the floor of naming the
// same device's rows once, as saving the configuration does, in the same run.
#include "gui/iolink/EventTablePage.h"
#include "gui/iolink/ParameterTablePage.h"
#include "gui/iolink/ProcessDataTablePage.h"
#include "gui/table/RuleTableView.h"
#include "iodd/TIODD.h"
#include "iolink/ChannelItems.h"
#include "iolink/EventTable.h"
#include "iolink/ParameterTable.h"
#include "iolink/ProcessDataItems.h"
#include "iolink/ProcessDataTable.h"
#include "RatioReporter.h"
#include "workspace/GlobalState.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QTabWidget>

#include <array>
#include <cstdlib>
#include <string>

namespace {

using namespace kestrion;

constexpr int Variables = 1500;
constexpr int RecordItems = 8;
constexpr int ArrayCount = 16;
constexpr int Events = 64;
constexpr int Channels = 8;

std::string number(int k) {
    return std::to_string(k);
}

// Variables of five kinds in turn: an integer, a float, a string, a record of eight items
// (every other with a default) and an array of sixteen elements, each with its own texts.
std::string synthetic_device() {
    std::string types, variables, texts, events;
    types += R"(<DatatypeCollection><Datatype id="D_Arr" xsi:type="ArrayT" count=")" +
             number(ArrayCount) +
             R"(" subindexAccessSupported="true"><SimpleDatatype xsi:type="UIntegerT" )"
             R"(bitLength="16"/></Datatype></DatatypeCollection>)";
    for (int k = 0; k < Variables; ++k) {
        const std::string id = "V_" + number(k);
        variables += R"(<Variable id=")" + id + R"(" index=")" + number(64 + k) +
                     R"(" accessRights="rw" defaultValue=")" + number(k % 100) + R"(">)";
        switch (k % 5) {
        case 0:
            variables += R"(<Datatype xsi:type="UIntegerT" bitLength="16"/>)";
            break;
        case 1:
            variables += R"(<Datatype xsi:type="Float32T"/>)";
            break;
        case 2:
            variables += R"(<Datatype xsi:type="StringT" fixedLength="32"/>)";
            break;
        case 3:
            variables += R"(<Datatype xsi:type="RecordT" bitLength="128">)";
            for (int i = 1; i <= RecordItems; ++i)
                variables += R"(<RecordItem subindex=")" + number(i) + R"(" bitOffset=")" +
                             number(128 - 16 * i) +
                             R"("><SimpleDatatype xsi:type="IntegerT" bitLength="16"/>)"
                             R"(<Name textId="TN_)" +
                             id + "_" + number(i) + R"("/></RecordItem>)";
            variables += "</Datatype>";
            for (int i = 1; i <= RecordItems; i += 2)
                variables += R"(<RecordItemInfo subindex=")" + number(i) + R"(" defaultValue=")" +
                             number(i * 10) + R"("/>)";
            for (int i = 1; i <= RecordItems; ++i)
                texts += R"(<Text id="TN_)" + id + "_" + number(i) + R"(" value="Limit )" +
                         number(i) + " of channel setting " + number(k) + R"("/>)";
            break;
        default:
            variables += R"(<DatatypeRef datatypeId="D_Arr"/>)";
            break;
        }
        variables += R"(<Name textId="TN_)" + id + R"("/><Description textId="TD_)" + id +
                     R"("/></Variable>)";
        texts += R"(<Text id="TN_)" + id + R"(" value="Device parameter number )" + number(k) +
                 R"("/><Text id="TD_)" + id + R"(" value="What the device does with parameter )" +
                 number(k) + R"("/>)";
    }
    std::string record;
    for (int i = 1; i <= 32; ++i)
        record += R"(<RecordItem subindex=")" + number(i) + R"(" bitOffset=")" + number(i - 1) +
                  R"("><SimpleDatatype xsi:type="BooleanT"/></RecordItem>)";
    const std::string processData =
        R"(<ProcessDataCollection><ProcessData id="P"><ProcessDataIn id="PI" bitLength="32">)"
        R"(<Datatype xsi:type="RecordT" bitLength="32">)" +
        record +
        R"(</Datatype></ProcessDataIn><ProcessDataOut id="PO" bitLength="256">)"
        R"(<DatatypeRef datatypeId="D_Arr"/></ProcessDataOut></ProcessData>)"
        R"(</ProcessDataCollection>)";
    for (int e = 0; e < Events; ++e)
        events += R"(<Event code=")" + number(0x1800 + e) + R"(" type="Warning"/>)";
    return R"(<IODevice xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
           "<ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader>"
           R"(<ProfileBody><DeviceIdentity vendorName="V"/><DeviceFunction>)" +
           types + "<VariableCollection>" + variables + "</VariableCollection>" + processData +
           "<EventCollection>" + events +
           "</EventCollection></DeviceFunction></ProfileBody>"
           R"(<CommNetworkProfile><TransportLayers><PhysicalLayer bitrate="COM2"/>)"
           "</TransportLayers></CommNetworkProfile>"
           R"(<ExternalTextCollection><PrimaryLanguage xml:lang="en">)" +
           texts + "</PrimaryLanguage></ExternalTextCollection></IODevice>";
}

// The device once, and eight channels that hold it, each with a few settings of its own.
struct Setup {
    TIODD device;
    std::array<TChannel_IOLink, Channels> channels;
    Setup() {
        if (const Result read = device.Decode_IODD_Bytes(synthetic_device(), false); !read) {
            std::fprintf(stderr, "synthetic device: %s\n", read.message().c_str());
            std::abort();
        }
        for (int c = 0; c < Channels; ++c) {
            TChannel_IOLink& channel = channels[static_cast<std::size_t>(c)];
            Create_List_Variables(channel, device);
            Create_List_ProcessDataIn(channel, device, 0);
            Create_List_ProcessDataOut(channel, device, 0);
            Create_List_Event(channel, device, 40);
            for (std::size_t r = static_cast<std::size_t>(c); r < channel.Var_List.size(); r += 7) {
                channel.Var_List[r].Enable = true;
                channel.Var_List[r].Value = number(static_cast<int>(r % 50));
                channel.Var_List[r].Position = number(512 + static_cast<int>(r % 900));
            }
        }
    }
};

Setup& setup() {
    static Setup s;
    return s;
}

struct PaintCounter final : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints;
        return false;
    }
};

// The floor: the rows of the device named once, the work of saving a configuration.
void BM_NameRows(benchmark::State& state) {
    const TIODD& device = setup().device;
    for (auto _ : state) {
        benchmark::DoNotOptimize(variable_rows(device, true));
        benchmark::DoNotOptimize(process_data_items(device, 0, true, 0, ItemNames::Shown));
        benchmark::DoNotOptimize(process_data_items(device, 0, false, 0, ItemNames::Shown));
    }
}

// The core part of showing a channel: the cells of the four grids.
void BM_ChannelTables_Rows(benchmark::State& state) {
    const Setup& s = setup();
    int k = 0;
    for (auto _ : state) {
        const TChannel_IOLink& channel = s.channels[static_cast<std::size_t>(k++ % Channels)];
        benchmark::DoNotOptimize(parameter_table(&channel, &s.device));
        benchmark::DoNotOptimize(process_data_table(&channel, &s.device, true));
        benchmark::DoNotOptimize(process_data_table(&channel, &s.device, false));
        benchmark::DoNotOptimize(event_table(&channel));
    }
}

// The user clicks the next channel: all four pages show it and the visible one (the
// parameter grid) paints. One iteration is one switch; the eight channels take turns.
void BM_ChannelTables_Switch(benchmark::State& state) {
    Setup& s = setup();
    static GlobalState global;
    QTabWidget pages;
    auto* parameters = new gui::ParameterTablePage(global);
    auto* input = new gui::ProcessDataTablePage(global, true);
    auto* output = new gui::ProcessDataTablePage(global, false);
    auto* events = new gui::EventTablePage(global);
    pages.addTab(parameters, "Variables");
    pages.addTab(input, "In");
    pages.addTab(output, "Out");
    pages.addTab(events, "Events");
    pages.resize(1270, 500);
    pages.show();
    QApplication::processEvents();
    PaintCounter painted;
    parameters->view()->viewport()->installEventFilter(&painted);
    const int rows = parameter_table(&s.channels[0], &s.device).row_count();
    int k = 0;
    for (auto _ : state) {
        TChannel_IOLink* channel = &s.channels[static_cast<std::size_t>(k++ % Channels)];
        const int before = painted.paints;
        parameters->showChannel(channel, &s.device);
        input->showChannel(channel, &s.device);
        output->showChannel(channel, &s.device);
        events->showChannel(channel);
        QApplication::processEvents();
        if (painted.paints == before || parameters->view()->model()->rowCount() != rows)
            state.SkipWithError("the parameter grid was not filled and painted");
    }
    state.counters["rows"] = rows;
}

KESTRION_BENCH(BM_NameRows);
KESTRION_BENCH(BM_ChannelTables_Rows);
KESTRION_BENCH(BM_ChannelTables_Switch);

} // namespace

int main(int argc, char** argv) {
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    const Setup& s = setup();
    std::printf("Device: %d variables, %zu parameter rows, %zu events\n", Variables,
                s.channels[0].Var_List.size(), s.channels[0].Event_List.size());
    kestrion::bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The grids name every row as saving does, then find each row's settings in the
    // channel and hold 23 texts per row: a few times the floor. Finding the settings row by
    // row through the list, or measuring rows in the view, would put it in the hundreds.
    reporter.print_ratio("Channel grid rows / naming the rows:", "BM_ChannelTables_Rows",
                         "BM_NameRows", 4);
    reporter.print_ratio("Channel switch / naming the rows:", "BM_ChannelTables_Switch",
                         "BM_NameRows", 8);
    reporter.print_time("Channel switch, four grids (ms):", "BM_ChannelTables_Switch", 100);
    return 0;
}
