/*
 * Exercises RuleTableView over RuleTableModel, which shows a RuleTable's core rows with hidden
 * columns left out, so viewColumn maps table columns to view columns. Grid builds a five-column,
 * four-row table with one column of each kind plus a hidden one, and shows it as an active window
 * because focus and key routing depend on that. Widths builds a 300-row parameter table to check
 * automatic column sizing. Tests change cells through the table and then tell the model with
 * rowsChanged or tableReset. They drive the view with synthetic mouse and key events, then check
 * the stored strings, the current cell, the signals and the column widths.
 */
#include "gui/table/RuleTableView.h"
#include "gui/table/RowCommands.h"
#include "gui/table/RuleTableModel.h"
#include "GuiTestSupport.h"

#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

namespace kestrion::gui {
namespace {

// A small table with one column of each kind and a hidden one.
struct Grid : ::testing::Test {
    TextTable texts;
    GlobalState state;
    // Refers to state as its Options, so a flag set here is seen by the view and by RowCommands,
    // which is built from state.
    Options& options = state;
    // The second RuleTable argument, 4, is the row count. Table columns 0 to 4 include the hidden
    // column 2, so view columns 0 to 3 map to table columns 0, 1, 3 and 4.
    RuleTableModel model{
        RuleTable{
            {{.attribute = "Enable",
              .kind = ColumnKind::CheckBox,
              .caption_text = 3915,
              .hint_text = 3920},
             {.attribute = "Type",
              .kind = ColumnKind::Choice,
              .caption_text = 2117,
              .choices = {"Analog Input", "Binary Input"}},
             {.attribute = "Secret", .hidden = true},
             {.attribute = "Mnemonic", .caption_text = 3919},
             {.attribute = "Fixed", .kind = ColumnKind::ReadOnly, .fixed_caption = "Swap Word"}},
            4},
        texts};
    // Members are initialised in declaration order, so model exists before table refers into it,
    // and view is built after options.
    RuleTable& table = model.table();
    RuleTableView view{options};

    void SetUp() override {
        // Only row 0 is filled before the model is attached; rows 1 to 3 start as empty strings.
        table.set_row(0, {"Y", "Analog Input", "h", "first", "r"});
        view.setRuleModel(&model);
        view.resize(600, 300);
        view.show();
        view.activateWindow();
        // Activation matters because the key helpers send to the focus widget, and there is none
        // until the window is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    }
    // Takes a table column, so tests name cells by their table position; at(0, 3) is view column
    // 2.
    QModelIndex at(int row, int tableColumn) {
        return model.index(row, model.viewColumn(tableColumn));
    }
    void click(const QModelIndex& index) {
        // Clicks the centre of the cell's rectangle in viewport coordinates, which is where the
        // view takes its mouse events.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, view.visualRect(index).center());
    }
    // Keys as a user types them, each to whatever has the focus at that moment, with no pause.
    static void type(const QString& text) {
        for (const QChar c : text) {
            // Focus is looked up again before each key because a key can open an editor that takes
            // the focus from the view. Characters outside Latin-1 become 0 through toLatin1, so
            // only plain text can be typed this way.
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr);
            if (c == QLatin1Char('\n')) {
                QTest::keyClick(focus, Qt::Key_Return);
                QCoreApplication::processEvents(); // the editor stores its text queued
            } else
                QTest::keyClick(focus, c.toLatin1());
        }
    }
};

} // namespace

TEST_F(Grid, ModelShowsTheCoreRowsAndPassesTheModelTester) {
    // Warning mode reports breaches of the model contract as Qt warnings instead of aborting, and
    // the tester keeps checking the later row changes while it lives.
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(model.columnCount(), 4); // the hidden column stays out of the view
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Enable");
    // The header tooltip is the column's hint text, looked up in the text table.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), qText(texts[3920]));
    // View column 3 is table column 4, whose fixed caption is shown as it is.
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "Swap Word");
    // Row headings count from 1, so view row 2 is headed 3.
    EXPECT_EQ(model.headerData(2, Qt::Vertical, Qt::DisplayRole).toInt(), 3);
    EXPECT_EQ(at(0, 3).data().toString(), "first");
    // The stored "Y" of a check-box column shows as Qt::Checked.
    EXPECT_EQ(at(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_FALSE(model.flags(at(0, 4)) & Qt::ItemIsEditable);

    // Row operations work on the core rows; the model is told afterwards.
    table.set_row(1, {"N", "Binary Input", "x", "second", ""});
    // The model hears of the table change only through rowsChanged, here for the inclusive range
    // of row 1 alone.
    model.rowsChanged(1, 1);
    EXPECT_EQ(at(1, 1).data().toString(), "Binary Input");

    // The callback gets the table column: column 3 here is the cell at(1, 3), view column 2. Row 1
    // is yellow in every column, and only that one cell of row 1 is read-only.
    model.setCellStyle([](int row, int column) {
        CellStyle s;
        if (row == 1) s.background = QColor(Qt::yellow);
        s.readOnly = column == 3 && row == 1;
        return s;
    });
    EXPECT_EQ(at(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_FALSE(model.flags(at(1, 3)) & Qt::ItemIsEditable);
    // setData refuses as well, so the read-only style holds even for writes that do not go through
    // an editor.
    EXPECT_FALSE(model.setData(at(1, 3), "changed", Qt::EditRole));
    EXPECT_TRUE(model.flags(at(0, 3)) & Qt::ItemIsEditable);
}

TEST_F(Grid, EditsAreStoredAsTypedAndAnnounced) {
    QSignalSpy edited(&model, &RuleTableModel::cellEdited);
    // A click in a check-box cell switches it between "Y" and "N".
    const QRect box = view.visualRect(at(1, 0));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(table.cell(1, 0), "Y");
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_EQ(table.cell(1, 0), "N");

    // A choice is committed as soon as it is picked.
    view.setCurrentIndex(at(2, 1));
    // edit opens the delegate's editor for the cell; findChild then finds it as the view's only
    // combo box.
    view.edit(at(2, 1));
    auto* combo = view.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, so the user's pick is signalled by hand; the table
    // is written at once, with no commit step.
    emit combo->activated(1);
    EXPECT_EQ(table.cell(2, 1), "Binary Input");

    // Text as typed, blanks and all.
    view.setCurrentIndex(at(3, 3));
    view.edit(at(3, 3));
    auto* line = view.findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->setText("  a é ");
    // Tab commits the line edit. The stored text keeps the leading and trailing blanks, and é is
    // stored in UTF-8.
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_EQ(table.cell(3, 3), "  a \xC3\xA9 ");
    // There are at least four edits: two clicks, the choice and the text. The last one reports
    // table row 3 and table column 3.
    ASSERT_GE(edited.count(), 4);
    EXPECT_EQ(edited.last().at(0).toInt(), 3);
    EXPECT_EQ(edited.last().at(1).toInt(), 3);
}

TEST_F(Grid, EnterJumpsOnlyWithTheOption) {
    view.setCurrentIndex(at(0, 3));
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.currentCell(), (Cell{0, 3})); // option off: Enter does not move

    options.Enable_Jump_Field = true;
    QTest::keyClick(&view, Qt::Key_Return);
    // With the option on, Return moves to the next shown column: from table column 3 to table
    // column 4, which is the last view column.
    EXPECT_EQ(view.currentCell(), (Cell{0, 4}));
    // Key_Enter, the keypad key, behaves like Return.
    QTest::keyClick(&view, Qt::Key_Enter);
    EXPECT_EQ(view.currentCell(), (Cell{1, 0})); // last column: first column of the next row
    view.setCurrentIndex(at(3, 4));
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.currentCell(), (Cell{0, 0})); // last row: back to the first
}

TEST_F(Grid, HeadingDoubleClickSizesItsColumnOnlyWithTheOption) {
    // Eighty W's make the cell far wider than the 40 pixels set below.
    table.set_cell(2, 3, std::string(80, 'W'));
    model.rowsChanged(2, 2);
    const int section = model.viewColumn(3);
    view.setColumnWidth(section, 40);
    emit view.horizontalHeader()->sectionDoubleClicked(section);
    // With the option off, a double click on the heading leaves the width unchanged.
    EXPECT_EQ(view.columnWidth(section), 40);
    options.Double_Click_Auto_Size = true;
    emit view.horizontalHeader()->sectionDoubleClicked(section);
    // With the option on, the column grows to at least the advance of the long text.
    EXPECT_GE(view.columnWidth(section), view.fontMetrics().horizontalAdvance(QString(80, 'W')));
}

TEST_F(Grid, FindingsFocusTheirCellAndDoubleClicksNameTheirs) {
    // focusCell takes table coordinates, and currentCell reports them too.
    view.focusCell(3, 3);
    EXPECT_EQ(view.currentCell(), (Cell{3, 3}));
    view.focusCell(2, 2); // a hidden column: the row's first shown cell
    EXPECT_EQ(view.currentCell(), (Cell{2, 0}));

    QSignalSpy clicked(&view, &RuleTableView::cellDoubleClicked);
    const QRect cell = view.visualRect(at(1, 4));
    // The double click follows a single click on the same cell, as a real one does, and only one
    // cellDoubleClicked results.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0].at(0).toInt(), 1);
    // The signal carries the table column, 4, not view column 3.
    EXPECT_EQ(clicked[0].at(1).toInt(), 4);
}

TEST_F(Grid, KeysRightAfterAClickEditTheClickedCellFromTheFirstKey) {
    table.set_row(1, {"N", "", "", "second", ""});
    table.set_row(2, {"N", "", "", "third", ""});
    // Rows 0 to 3 are announced in one call.
    model.rowsChanged(0, 3);
    ScriptedPrompter prompter;
    RowCommands rows(state, prompter, nullptr);

    // Insert a row, click its cell (the focused one) and type at once: while the click still
    // waited to become an edit, the keys went to type-to-find, which jumped to "first".
    view.setCurrentIndex(at(1, 3));
    // insertRow acts on the current row: row 1 becomes empty, and the old rows 1 and 2 move down
    // to rows 2 and 3, as the checks below show.
    rows.insertRow(view, false);
    click(at(1, 3));
    type("fresh\n");
    // An unchanged row 0 shows that the typed keys went into the new row's editor, not to
    // type-to-find.
    EXPECT_EQ(table.cell(0, 3), "first");
    EXPECT_EQ(table.cell(1, 3), "fresh");
    EXPECT_EQ(table.cell(2, 3), "second");
    EXPECT_EQ(table.cell(3, 3), "third");

    // A click on another cell while editing, with Enter jumping on: the edit is stored and
    // the focus stays on the clicked cell, where the next keys go.
    options.Enable_Jump_Field = true;
    // The click on row 3 opens an editor right away, so "t" goes into it.
    click(at(3, 3));
    type("t");
    // Clicking another cell stores the open edit even with Enter-jumping on, and makes the clicked
    // cell current.
    click(at(2, 3));
    EXPECT_EQ(table.cell(3, 3), "t");
    EXPECT_EQ(view.currentCell(), (Cell{2, 3}));
    type("2\n");
    EXPECT_EQ(table.cell(2, 3), "2");
    EXPECT_EQ(table.cell(1, 3), "fresh");
    EXPECT_EQ(view.currentCell(), (Cell{2, 4})); // Enter in the editor still jumps
}

TEST_F(Grid, OnlyAGridToPickFromFindsARowByTyping) {
    // setRowPicking turns on type-to-find; in the other tests, typing starts an edit instead.
    view.setRowPicking();
    view.setCurrentIndex(at(2, 3));
    view.setFocus();
    // 'f' matches "first" in row 0, so the current row moves there and nothing is written into row
    // 2.
    QTest::keyClick(&view, 'f');
    EXPECT_EQ(view.currentCell().row, 0); // "first"
    EXPECT_EQ(table.cell(2, 3), "");
}

TEST_F(Grid, ARowNumberMakesItsRowTheOneRowCommandsActOn) {
    table.set_row(2, {"N", "Binary Input", "x", "second", ""});
    model.rowsChanged(2, 2);
    view.setCurrentIndex(at(0, 3));
    const QHeaderView* numbers = view.verticalHeader();
    QSignalSpy pressed(numbers, &QHeaderView::sectionPressed);
    // Clicks the middle of row 2's number in the vertical header's viewport.
    QTest::mouseClick(numbers->viewport(), Qt::LeftButton, {},
                      QPoint(numbers->width() / 2,
                             numbers->sectionViewportPosition(2) + numbers->sectionSize(2) / 2));
    EXPECT_EQ(pressed.count(), 1);
    // The pressed number moves only the row; the current column stays table column 3.
    EXPECT_EQ(view.currentCell(), (Cell{2, 3}));
    EXPECT_TRUE(view.selectionModel()->isRowSelected(2, {}));

    ScriptedPrompter prompter;
    RowCommands rows(state, prompter, nullptr);
    // copyRow takes the row that the number made current, with all five table columns including
    // the hidden one.
    ASSERT_TRUE(rows.copyRow(view));
    EXPECT_EQ(state.Copy_Row, (RowClipboard{"N", "Binary Input", "x", "second", ""}));
}

TEST_F(Grid, ShiftClickSelectsABlockThatCopiesAsTabSeparatedText) {
    click(at(0, 3));
    // With Shift a fixed-list cell opens no list: the click only extends the selection.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      view.visualRect(at(1, 1)).center());
    // No combo box exists anywhere under the view.
    EXPECT_EQ(view.findChild<QComboBox*>(), nullptr);
    // The block runs from the anchor at(0, 3) to at(1, 1), which is view columns 1 and 2 of rows 0
    // and 1. Each row becomes a line of tab-separated cells, so row 1's two empty cells give "\t".
    QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
    // The columns the user sees, the hidden one left out.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Analog Input\tfirst\n\t\n");
}

TEST_F(Grid, TabLeavesTheGridAndStoresAnOpenEdit) {
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    // Once it is added to the layout, the grid is parented to window and deleted with it.
    auto* grid = new RuleTableView(options);
    grid->setRuleModel(&model);
    auto* ok = new QPushButton(QStringLiteral("OK"));
    layout->addWidget(grid);
    layout->addWidget(ok);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    grid->setCurrentIndex(at(1, 3));
    grid->setFocus();
    // With no editor open, Tab moves focus out of the grid to the next widget rather than to the
    // next cell.
    QTest::keyClick(grid, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), ok);
    QTest::keyClick(ok, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), grid);

    // Typing on the focused grid opens an editor on the current cell, and the editor takes the
    // focus.
    type("zz");
    ASSERT_NE(qobject_cast<QLineEdit*>(QApplication::focusWidget()), nullptr);
    // Tab in the editor stores "zz" and also moves the focus out of the grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(table.cell(1, 3), "zz");
    EXPECT_EQ(QApplication::focusWidget(), ok);
}

TEST_F(Grid, AFixedListOpensWithOneClickOrF4OrAltDownAndCheckBoxesTakeSpace) {
    const struct {
        const char* how;
        // Each way takes the fixture and the cell, so one loop can try every opening on the same
        // choice cell.
        std::function<void(Grid&, const QModelIndex&)> open;
    } ways[] = {
        {"click", [](Grid& g, const QModelIndex& cell) { g.click(cell); }},
        {"F4",
         [](Grid& g, const QModelIndex& cell) {
             g.view.setCurrentIndex(cell);
             QTest::keyClick(&g.view, Qt::Key_F4);
         }},
        {"Alt+Down",
         [](Grid& g, const QModelIndex& cell) {
             g.view.setCurrentIndex(cell);
             QTest::keyClick(&g.view, Qt::Key_Down, Qt::AltModifier);
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        view.setCurrentIndex(at(0, 3));
        view.setFocus();
        way.open(*this, at(2, 1));
        // The test expects the open editor to be the cell's index widget, and an open list to have
        // its popup view visible.
        auto* combo = qobject_cast<QComboBox*>(view.indexWidget(at(2, 1)));
        ASSERT_NE(combo, nullptr);
        EXPECT_TRUE(combo->view()->isVisible());
        combo->hidePopup();
        // finishEditing closes the editor, so the next way starts from a grid with no editor.
        view.finishEditing();
    }

    view.setCurrentIndex(at(1, 0));
    view.setFocus();
    // Space toggles the current check box from the keyboard; row 1 was empty, so it becomes "Y".
    QTest::keyClick(&view, Qt::Key_Space);
    EXPECT_EQ(table.cell(1, 0), "Y");
}

namespace {

// Columns as the parameter table has them: a one-digit list, names, a short number, a
// heading longer than its cells; more rows than the window shows.
struct Widths : ::testing::Test {
    TextTable texts;
    Options options;
    // 300 rows are many more than a 300-pixel-high view shows, so fitting must look past the
    // visible rows.
    RuleTableModel model{
        RuleTable{{{.attribute = "Bit",
                    .kind = ColumnKind::Choice,
                    .choices = {"0", "1", "2", "3", "4", "5", "6", "7"},
                    .fixed_caption = "Start Bit"},
                   {.attribute = "Name", .kind = ColumnKind::ReadOnly, .fixed_caption = "Name"},
                   {.attribute = "Index", .kind = ColumnKind::ReadOnly, .fixed_caption = "Index"},
                   {.attribute = "Access",
                    .kind = ColumnKind::ReadOnly,
                    .fixed_caption = "Access Right"}},
                  300},
        texts};
    RuleTableView view{options};
    // Put in row 250, far below the visible rows, so only a fit that reads every row sees it.
    const QString longest = QStringLiteral("Multi State Value of the process data, axis Z");

    void SetUp() override {
        for (int row = 0; row < 300; ++row)
            model.table().set_row(
                row, {"0", "Parameter " + std::to_string(row), std::to_string(row), "rw"});
        model.table().set_cell(250, 1, longest.toStdString());
        view.setRuleModel(&model);
        view.resize(900, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        settle();
    }
    // Two passes, so that work posted during the first pass also runs before any width is read.
    void settle() {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    // The sum of all view column widths, compared with the viewport width to show that the columns
    // fill it exactly.
    int total() const {
        int sum = 0;
        for (int c = 0; c < model.columnCount(); ++c)
            sum += view.columnWidth(c);
        return sum;
    }
    // The width the header needs to show this column's caption whole.
    int headingHint(int c) const { return view.horizontalHeader()->sectionSizeHint(c); }
    int textWidth(const QString& text) const { return view.fontMetrics().horizontalAdvance(text); }
};

} // namespace

TEST_F(Widths, ColumnsFitTheirContentAndTheNamesTakeTheRest) {
    for (int c = 0; c < model.columnCount(); ++c)
        EXPECT_GE(view.columnWidth(c), headingHint(c)) << "heading of column " << c << " cut";
    // The one-digit list and the short columns are no wider than their heading or list.
    EXPECT_LT(view.columnWidth(0), 2 * headingHint(0));
    // The Index and Access cells are narrower than their headings, so the heading alone sets these
    // widths.
    EXPECT_EQ(view.columnWidth(2), headingHint(2));
    EXPECT_EQ(view.columnWidth(3), headingHint(3));
    EXPECT_GE(view.columnWidth(1), textWidth(longest));
    // The name column takes whatever is left, so the widths add up to the viewport exactly.
    EXPECT_EQ(total(), view.viewport()->width());

    // Too narrow for the names: they give way, cut in the middle, whole in the tooltip;
    // headings stay whole.
    view.resize(380, 300);
    settle();
    EXPECT_LT(view.columnWidth(1), textWidth(longest));
    for (int c = 0; c < model.columnCount(); ++c)
        EXPECT_GE(view.columnWidth(c), headingHint(c)) << "heading of column " << c << " cut";
    EXPECT_EQ(view.textElideMode(), Qt::ElideMiddle);
    const QModelIndex cut = model.index(250, 1);
    view.scrollTo(cut);
    const QPoint pos = view.visualRect(cut).center();
    // A tooltip help event at the cut cell, sent to the viewport as Qt does when the mouse rests
    // there.
    QHelpEvent help(QEvent::ToolTip, pos, view.viewport()->mapToGlobal(pos));
    QApplication::sendEvent(view.viewport(), &help);
    EXPECT_EQ(QToolTip::text(), longest);
    // Hides the tooltip so it does not carry over into later checks.
    QToolTip::hideText();
}

TEST_F(Widths, NewContentIsFittedAgain) {
    const QString wide = QStringLiteral("0x7FFFFFFF, 0x80000000");
    ASSERT_LT(view.columnWidth(2), textWidth(wide));
    // tableReset applies the change inside a model reset, and the reset brings a new fit.
    model.tableReset([&] { model.table().set_cell(7, 2, wide.toStdString()); });
    settle();
    // The column now holds the wider text, while the name column gives way so the total still
    // matches.
    EXPECT_GT(view.columnWidth(2), textWidth(wide));
    EXPECT_EQ(total(), view.viewport()->width());
}

TEST_F(Widths, WidthsAWindowRestoresAreKept) {
    view.setColumnWidth(2, 200);
    const QByteArray remembered = view.horizontalHeader()->saveState();
    RuleTableView reopened(options);
    reopened.setRuleModel(&model);
    // Header state is restored before the view is shown, and the automatic fit keeps column 2 at
    // its restored 200 pixels.
    reopened.horizontalHeader()->restoreState(remembered);
    reopened.resize(700, 300);
    reopened.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&reopened));
    settle();
    EXPECT_EQ(reopened.columnWidth(2), 200);
}

TEST_F(Widths, AHeadingEdgeDoubleClickSizesToTheLongestEntryAndKeepsIt) {
    view.resize(380, 300);
    settle();
    ASSERT_LT(view.columnWidth(1), textWidth(longest)); // row 250 is far out of view
    // The handle double click sizes to the longest entry in every row, including row 250 out of
    // view.
    emit view.horizontalHeader()->sectionHandleDoubleClicked(1);
    EXPECT_GT(view.columnWidth(1), textWidth(longest));
    const int sized = view.columnWidth(1);
    view.resize(500, 300);
    settle();
    // A wider window refits the columns, yet the width set by the double click stays.
    EXPECT_EQ(view.columnWidth(1), sized);
}

} // namespace kestrion::gui
