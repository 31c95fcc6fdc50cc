// The parameter, process-data and event pages of the channel editor over a small device:
// what the grids show, how they look, and that edits reach the channel.
#include "../../core/iolink/IolinkFixtures.h"
#include "gui/iolink/EventTablePage.h"
#include "gui/iolink/ParameterTablePage.h"
#include "gui/iolink/ProcessDataTablePage.h"
#include "gui/table/RuleTableModel.h"
#include "gui/table/RuleTableView.h"
#include "GuiTestSupport.h"
#include "iolink/ChannelItems.h"
#include "iolink/EventTable.h"
#include "iolink/ParameterTable.h"
#include "iolink/ProcessDataItems.h"
#include "iolink/ProcessDataTable.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>

namespace kestrion::gui {
namespace {

// Describes three variables, one 16-bit input process data and two events, so every grid has rows.
// Variable 64 is an array of two bytes and 65 is a record whose subindex 1 sits at bit 8 and
// subindex 2 at bit 0.
const std::string Device = R"(
<VariableCollection>
  <Variable id="V_Arr" index="64" accessRights="rw">
    <Datatype xsi:type="ArrayT" count="2"><SimpleDatatype xsi:type="UIntegerT" bitLength="8"/></Datatype>
  </Variable>
  <Variable id="V_Rec" index="65">
    <Datatype xsi:type="RecordT" bitLength="16">
      <RecordItem subindex="1" bitOffset="8"><SimpleDatatype xsi:type="BooleanT"/></RecordItem>
      <RecordItem subindex="2" bitOffset="0"><SimpleDatatype xsi:type="UIntegerT" bitLength="8"/></RecordItem>
    </Datatype>
  </Variable>
  <Variable id="V_Num" index="66"><Datatype xsi:type="Float32T"/></Variable>
</VariableCollection>
<ProcessDataCollection><ProcessData id="P">
  <ProcessDataIn id="PI" bitLength="16"><Datatype xsi:type="ArrayT" count="2">
    <SimpleDatatype xsi:type="UIntegerT" bitLength="8"/></Datatype></ProcessDataIn>
</ProcessData></ProcessDataCollection>
<EventCollection><Event code="7" type="Error"/><Event code="8" type="Warning"/></EventCollection>)";

// Each test gets a new GlobalState, a device decoded from Device and a channel whose lists SetUp
// fills from that device, so edits made in one test never reach another.
struct Pages : ::testing::Test {
    GlobalState state;
    std::unique_ptr<TIODD> device = test::decode_device(test::device_xml(Device));
    TChannel_IOLink channel;

    // Runs after the members are built, so `device` is already decoded when the channel's
    // variable, process-data-in and event lists are created from it.
    void SetUp() override {
        Create_List_Variables(channel, *device);
        Create_List_ProcessDataIn(channel, *device, 0);
        Create_List_Event(channel, *device, 4);
    }
    // Shows `page` on screen, so focus and editors behave as for the user.
    static void show(QWidget& page) {
        page.resize(900, 400);
        page.show();
        page.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    }
    // Columns are given in the model's own numbering (Par_*, PD_*, Ev_*) and mapped through
    // viewColumn before indexing view->model(); the row is used unchanged.
    static QModelIndex at(RuleTableView* view, int row, int column) {
        return view->model()->index(row, view->ruleModel()->viewColumn(column));
    }
    static QColor background(RuleTableView* view, int row, int column) {
        return at(view, row, column).data(Qt::BackgroundRole).value<QColor>();
    }
    // Counts a cell as editable when it is either editable or user-checkable, so checkbox columns
    // such as Par_Enable count too.
    static bool editable(RuleTableView* view, int row, int column) {
        return view->model()->flags(at(view, row, column)) &
               (Qt::ItemIsEditable | Qt::ItemIsUserCheckable);
    }
    // Goes through setData with CheckStateRole and expects it to be accepted, so a rejected toggle
    // fails the calling test.
    static void check(RuleTableView* view, int row, int column, bool on) {
        EXPECT_TRUE(view->model()->setData(at(view, row, column), on ? Qt::Checked : Qt::Unchecked,
                                           Qt::CheckStateRole));
    }
    // A partially checked box counts as not checked.
    static bool checkedIn(RuleTableView* view, int row, int column) {
        return at(view, row, column).data(Qt::CheckStateRole).value<Qt::CheckState>() ==
               Qt::Checked;
    }
};

TEST_F(Pages, ParameterGridShowsTheDeviceInAlternatingColourPairs) {
    ParameterTablePage page(state);
    show(page);
    RuleTableView* view = page.view();
    EXPECT_EQ(view->objectName(), "ASG_Var");
    // In Warning mode the tester reports model inconsistencies while rows are reset as warnings
    // rather than failing the test outright.
    QAbstractItemModelTester tester(view->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    // Before any channel: one empty row with nothing to edit.
    ASSERT_EQ(view->model()->rowCount(), 1);
    EXPECT_FALSE(editable(view, 0, Par_Enable));

    page.showChannel(&channel, device.get());
    // 64, 64/0, 64/1, 65, 65/1, 65/2, 66
    ASSERT_EQ(view->model()->rowCount(), 7);
    EXPECT_EQ(view->model()->columnCount(), Parameter_Columns);
    EXPECT_EQ(view->model()->headerData(Par_Enable, Qt::Horizontal).toString(), T(state, 1247));
    EXPECT_EQ(view->model()->headerData(Par_ReadTime, Qt::Horizontal).toString(), T(state, 1729));
    QCoreApplication::processEvents(); // the columns fit the new rows
    // Each column must be at least as wide as its header's size hint, so no heading text is
    // clipped.
    for (int c = 0; c < Parameter_Columns; ++c)
        EXPECT_GE(view->columnWidth(c), view->horizontalHeader()->sectionSizeHint(c))
            << "heading of column " << c << " cut";
    // Row 5 is the record's second item, and it shows subindex "2" even though that item sits at
    // bit offset 0: items are listed by subindex.
    EXPECT_EQ(at(view, 5, Par_SubIndex).data().toString(), "2");

    // Editable-kind columns and the other columns each use their own pair of colours. The pair
    // alternates per variable, and element and item rows share their parent's colour.
    const QColor editFirst(0xB9, 0xFF, 0xFF), editSecond(0xFF, 0xE7, 0xCE);
    const QColor otherFirst(0xBB, 0xFF, 0xBB), otherSecond(0xFF, 0xFF, 0xCC);
    struct Case {
        int row;
        QColor edit, other;
    };
    // Rows 0 and 2 (variable 64 and an element) take the first colour, rows 3 and 5 (record 65 and
    // an item) the second, and row 6 (variable 66) the first again.
    for (const Case& k : {Case{0, editFirst, otherFirst}, Case{2, editFirst, otherFirst},
                          Case{3, editSecond, otherSecond}, Case{5, editSecond, otherSecond},
                          Case{6, editFirst, otherFirst}}) {
        SCOPED_TRACE(k.row);
        for (int c : {Par_Enable, Par_Value, Par_On_Timer, Par_ReadTime})
            EXPECT_EQ(background(view, k.row, c), k.edit);
        for (int c : {Par_Index, Par_Name, Par_Default, Par_Description})
            EXPECT_EQ(background(view, k.row, c), k.other);
    }
    // For the plain float row, each column's editability must match parameter_column_editable.
    for (int c = 0; c < Parameter_Columns; ++c)
        EXPECT_EQ(editable(view, 6, c), parameter_column_editable(c)) << c;

    // With no channel the grid falls back to the single empty row it showed before.
    page.showChannel(nullptr, nullptr);
    EXPECT_EQ(view->model()->rowCount(), 1);
}

TEST_F(Pages, ParameterEditsReachTheChannel) {
    ParameterTablePage page(state);
    show(page);
    page.showChannel(&channel, device.get());
    RuleTableView* view = page.view();
    // Finds the channel entry by index and subindex text; a plain variable uses an empty subindex.
    const auto row = [&](const char* index, const char* sub) {
        return channel.Var_List[static_cast<std::size_t>(channel.Get_Index(index, sub))];
    };

    // Typed through the cell's editor, stored as typed even out of range.
    view->setCurrentIndex(at(view, 2, Par_Value));
    view->edit(at(view, 2, Par_Value));
    // Picks up the line editor that edit() opened inside the view.
    auto* line = view->findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    QTest::keyClicks(line, "300");
    QTest::keyClick(line, Qt::Key_Return);
    // Return commits the editor; qWaitFor keeps processing events until the channel holds the
    // typed text or the timeout passes. "300" does not fit the element's 8 bits.
    EXPECT_TRUE(QTest::qWaitFor([&] { return row("64", "1").Value == "300"; }));

    // Read position and on-change are set straight through the model, without opening an editor.
    EXPECT_TRUE(view->model()->setData(at(view, 6, Par_ReadPos), "700"));
    EXPECT_EQ(row("66", "").ReadPos, "700");
    check(view, 6, Par_On_Change, true);
    EXPECT_TRUE(row("66", "").On_Change);

    // The record is enabled item by item: its whole row's box clears again.
    check(view, 3, Par_Enable, true);
    // Ticking the record's own row leaves channel entry 65 disabled, and its box reads back
    // unchecked.
    EXPECT_FALSE(row("65", "").Enable);
    EXPECT_FALSE(checkedIn(view, 3, Par_Enable));
    check(view, 5, Par_Enable, true);
    EXPECT_TRUE(row("65", "2").Enable);
    EXPECT_TRUE(checkedIn(view, 5, Par_Enable));

    // Shown again, the grid reads what the channel holds.
    page.showChannel(&channel, device.get());
    EXPECT_EQ(at(view, 2, Par_Value).data().toString(), "300");
    EXPECT_TRUE(checkedIn(view, 5, Par_Enable));
    EXPECT_TRUE(checkedIn(view, 6, Par_On_Change));
}

TEST_F(Pages, FocusItemSelectsTheCellOfAFinding) {
    ParameterTablePage parameters(state);
    ProcessDataTablePage input(state, true);
    EventTablePage events(state);
    // A channel row the device no longer describes sits before the others in the list.
    TVarObjValue stale;
    stale.Index = "99";
    // Inserting at the front shifts every channel position by one. Grid rows and channel indices
    // now differ: channel index 2 maps to grid row 1 below.
    channel.Var_List.insert(channel.Var_List.begin(), stale);
    struct Case {
        QWidget* page;
        std::function<void()> focus;
        RuleTableView* view;
        int row, column;
    };
    // The lambdas capture by reference, so Get_Index runs only when each case is focused, after
    // showChannel below.
    const Case cases[] = {
        {&parameters,
         [&] { parameters.focusItem(channel.Get_Index("65", "2"), IOLink_Field_Var_Value); },
         parameters.view(), 5, Par_Value},
        {&parameters,
         [&] { parameters.focusItem(channel.Get_Index("66", ""), IOLink_Field_Var_ReadPos); },
         parameters.view(), 6, Par_ReadPos},
        {&parameters, [&] { parameters.focusItem(2, IOLink_Field_Var_Enable); }, parameters.view(),
         1, Par_Enable},
        {&input, [&] { input.focusItem(1, IOLink_Field_PdIn_Bit); }, input.view(), 1, PD_Bit},
        {&events, [&] { events.focusItem(1, IOLink_Field_Event_Position); }, events.view(), 1,
         Ev_Position},
    };
    parameters.showChannel(&channel, device.get());
    input.showChannel(&channel, device.get());
    events.showChannel(&channel);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.view->objectName().toStdString());
        // Each page is shown on its own and hidden afterwards, so the next page can become the
        // active window and take focus.
        show(*k.page);
        k.focus();
        const Cell current = k.view->currentCell();
        EXPECT_EQ(current.row, k.row);
        EXPECT_EQ(current.column, k.column);
        // The grid takes the focus within its window.
        EXPECT_EQ(k.page->focusWidget(), k.view);
        k.page->hide();
    }
    // An item the grid does not show moves nothing.
    parameters.view()->setCurrentIndex({});
    parameters.focusItem(0, IOLink_Field_Var_Value);
    EXPECT_EQ(parameters.view()->currentCell().row, -1);
}

TEST_F(Pages, ProcessDataEditsReachTheItemOfTheirRow) {
    ProcessDataTablePage input(state, true);
    ProcessDataTablePage output(state, false);
    show(input);
    EXPECT_EQ(output.view()->objectName(), "ACG_ProcessDataOut");
    // The grid still lists both array elements (rowCount 2 below). Row 1 finds no channel item, so
    // none of its cells is editable.
    channel.ProcDataIn_List->pop_back(); // element 2 has no item
    input.showChannel(&channel, device.get());
    output.showChannel(&channel, device.get());
    // The device has no ProcessDataOut, so the output page has no part and no rows. Its header
    // text still differs from the input page's.
    EXPECT_TRUE(input.hasPart());
    EXPECT_FALSE(output.hasPart());
    EXPECT_EQ(output.view()->model()->rowCount(), 0);
    RuleTableView* view = input.view();
    ASSERT_EQ(view->model()->rowCount(), 2);
    EXPECT_EQ(view->model()->headerData(PD_Bit, Qt::Horizontal).toString(), T(state, 1260));
    EXPECT_EQ(output.view()->model()->headerData(PD_Bit, Qt::Horizontal).toString(),
              T(state, 1270));

    // The start bit is chosen from "0".."7".
    view->setCurrentIndex(at(view, 0, PD_Bit));
    view->edit(at(view, 0, PD_Bit));
    auto* combo = view->findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 8);
    EXPECT_EQ(combo->itemText(7), "7");
    // setCurrentIndex alone does not emit activated, so the signal is emitted by hand to commit
    // choice 5, which is stored as the text "5".
    combo->setCurrentIndex(5);
    emit combo->activated(5);
    EXPECT_TRUE(QTest::qWaitFor([&] { return (*channel.ProcDataIn_List)[0].bit == "5"; }));

    EXPECT_TRUE(view->model()->setData(at(view, 0, PD_Gradient), "0,1"));
    EXPECT_EQ((*channel.ProcDataIn_List)[0].gradient, "0,1");
    for (int c = 0; c < ProcessData_Columns; ++c) {
        // On row 0 only PD_Gradient and the columns after it are editable; the element without an
        // item has none.
        EXPECT_EQ(editable(view, 0, c), c >= PD_Gradient) << c;
        EXPECT_FALSE(editable(view, 1, c)) << c;
    }
}

TEST_F(Pages, EventEditsReachTheirEvent) {
    EventTablePage page(state);
    show(page);
    RuleTableView* view = page.view();
    page.showChannel(&channel);
    ASSERT_EQ(view->model()->rowCount(), 2);
    EXPECT_EQ(view->model()->headerData(Ev_Mnemonic, Qt::Horizontal).toString(), T(state, 1724));
    // Only event row 1 is enabled and renamed; Event_List[0] must stay disabled, showing that the
    // row maps to its own event.
    check(view, 1, Ev_Enable, true);
    EXPECT_TRUE(view->model()->setData(at(view, 1, Ev_Mnemonic), "LEAK"));
    EXPECT_TRUE(channel.Event_List[1].Enable);
    EXPECT_EQ(channel.Event_List[1].Mnemonic, "LEAK");
    EXPECT_FALSE(channel.Event_List[0].Enable);

    // A channel without events leaves one placeholder row: unchecked, with no cell editable.
    TChannel_IOLink none;
    page.showChannel(&none);
    ASSERT_EQ(view->model()->rowCount(), 1);
    EXPECT_FALSE(checkedIn(view, 0, Ev_Enable));
    for (int c = 0; c < Event_Columns; ++c)
        EXPECT_FALSE(editable(view, 0, c)) << c;
}

} // namespace
} // namespace kestrion::gui
