#include "gui/table/RuleTableView.h"
#include "gui/table/RuleTableModel.h"
#include "GuiTestSupport.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

namespace kestrion::gui {
namespace {

// A small table with one column of each kind and a hidden one.
struct Grid : ::testing::Test {
    TextTable texts;
    Options options;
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
    RuleTable& table = model.table();
    RuleTableView view{options};

    void SetUp() override {
        table.set_row(0, {"Y", "Analog Input", "h", "first", "r"});
        view.setRuleModel(&model);
        view.resize(600, 300);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    QModelIndex at(int row, int tableColumn) {
        return model.index(row, model.viewColumn(tableColumn));
    }
};

} // namespace

TEST_F(Grid, ModelShowsTheCoreRowsAndPassesTheModelTester) {
    QAbstractItemModelTester tester(&model,
                                    QAbstractItemModelTester::FailureReportingMode::Warning);
    EXPECT_EQ(model.columnCount(), 4); // the hidden column stays out of the view
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Enable");
    EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(), qText(texts[3920]));
    EXPECT_EQ(model.headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "Swap Word");
    EXPECT_EQ(model.headerData(2, Qt::Vertical, Qt::DisplayRole).toInt(), 3);
    EXPECT_EQ(at(0, 3).data().toString(), "first");
    EXPECT_EQ(at(0, 0).data(Qt::CheckStateRole).value<Qt::CheckState>(), Qt::Checked);
    EXPECT_FALSE(model.flags(at(0, 4)) & Qt::ItemIsEditable);

    // Row operations work on the core rows; the model is told afterwards.
    table.set_row(1, {"N", "Binary Input", "x", "second", ""});
    model.rowsChanged(1, 1);
    EXPECT_EQ(at(1, 1).data().toString(), "Binary Input");

    model.setCellStyle([](int row, int column) {
        CellStyle s;
        if (row == 1) s.background = QColor(Qt::yellow);
        s.readOnly = column == 3 && row == 1;
        return s;
    });
    EXPECT_EQ(at(1, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_FALSE(model.flags(at(1, 3)) & Qt::ItemIsEditable);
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
    view.edit(at(2, 1));
    auto* combo = view.findChild<QComboBox*>();
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(1);
    emit combo->activated(1);
    EXPECT_EQ(table.cell(2, 1), "Binary Input");

    // Text as typed, blanks and all.
    view.setCurrentIndex(at(3, 3));
    view.edit(at(3, 3));
    auto* line = view.findChild<QLineEdit*>();
    ASSERT_NE(line, nullptr);
    line->setText("  a é ");
    QTest::keyClick(line, Qt::Key_Tab);
    EXPECT_EQ(table.cell(3, 3), "  a \xC3\xA9 ");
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
    EXPECT_EQ(view.currentCell(), (Cell{0, 4}));
    QTest::keyClick(&view, Qt::Key_Enter);
    EXPECT_EQ(view.currentCell(), (Cell{1, 0})); // last column: first column of the next row
    view.setCurrentIndex(at(3, 4));
    QTest::keyClick(&view, Qt::Key_Return);
    EXPECT_EQ(view.currentCell(), (Cell{0, 0})); // last row: back to the first
}

TEST_F(Grid, HeadingDoubleClickSizesItsColumnOnlyWithTheOption) {
    table.set_cell(2, 3, std::string(80, 'W'));
    model.rowsChanged(2, 2);
    const int section = model.viewColumn(3);
    view.setColumnWidth(section, 40);
    emit view.horizontalHeader()->sectionDoubleClicked(section);
    EXPECT_EQ(view.columnWidth(section), 40);
    options.Double_Click_Auto_Size = true;
    emit view.horizontalHeader()->sectionDoubleClicked(section);
    EXPECT_GE(view.columnWidth(section), view.fontMetrics().horizontalAdvance(QString(80, 'W')));
}

TEST_F(Grid, FindingsFocusTheirCellAndDoubleClicksNameTheirs) {
    view.focusCell(3, 3);
    EXPECT_EQ(view.currentCell(), (Cell{3, 3}));
    view.focusCell(2, 2); // a hidden column: the row's first shown cell
    EXPECT_EQ(view.currentCell(), (Cell{2, 0}));

    QSignalSpy clicked(&view, &RuleTableView::cellDoubleClicked);
    const QRect cell = view.visualRect(at(1, 4));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, cell.center());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0].at(0).toInt(), 1);
    EXPECT_EQ(clicked[0].at(1).toInt(), 4);
}

} // namespace kestrion::gui
