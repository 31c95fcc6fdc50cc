/*
 * Drives the BACnet object dialog and the distribution (BDT) dialog through the main window as a
 * user would, and checks what they show, what they refuse and what they write into the project
 * files. Each test first writes the project's files into the fixture's workspace and starts the
 * window. It then clicks a main-window button and does its work inside onDialog, which is also
 * entered for the dialogs those windows open, such as the unit picker and the proposal window,
 * told apart by object name. Questions are answered from the prompter's queued answers. Its
 * recorded errors and question texts, and the files read back byte for byte, are compared
 * afterwards.
 */
#include "bacnet/DistributionTable.h"
#include "bacnet/ObjectTable.h"
#include "gui/table/RuleTableModel.h"
#include "gui/table/RuleTableView.h"
#include "gui/table/TableHistory.h"
#include "GuiTestSupport.h"

#include <fstream>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTest>

namespace kestrion::gui {
namespace fs = std::filesystem;

namespace {

// Presses the named button with a real left mouse click, so its clicked signal and every slot
// behind it run exactly as for a user.
void click(QWidget* root, const char* objectName) {
    QTest::mouseClick(child<QAbstractButton>(root, objectName), Qt::LeftButton);
}

// The project Plant1, active, with the files given.
struct BACnetDialogs : MainWindowFixture {
    // The project folder whose name matches the projectname written into Kestrion.xml by
    // startWith, so the window opens this project.
    fs::path project() const { return workspace.path() / "PROJECTS" / "Plant1"; }
    // Writes every file before start(), so the window finds Plant1 as its last project and its
    // files already in place when it starts; the ASSERT stops the test if the project did not
    // become active.
    void startWith(const std::vector<std::pair<std::string, std::string>>& files) {
        // Also creates the Plant1 folder itself, so startWith({}) still yields a project with no
        // files in it.
        fs::create_directories(project() / "bin");
        for (const auto& [name, bytes] : files)
            workspace.write(fs::path("PROJECTS/Plant1") / name, bytes);
        workspace.write("Kestrion.xml", "<Conf_Settings><lastproj><projectname>Plant1</projectname>"
                                        "</lastproj></Conf_Settings>");
        start();
        ASSERT_TRUE(state.project_active());
    }
    // Reads the whole file in binary mode so bytes, including the appended version comment,
    // compare exactly; a file that cannot be opened reads as an empty string.
    std::string file(const char* name) const {
        std::ifstream in(project() / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

RuleTableView* table(QDialog& d, const char* name) {
    return child<RuleTableView>(&d, name);
}

// Writes through the model's setData with EditRole, so the model's own rules run as for a typed
// edit (for example a Data Type that fills in Length); the column constant goes through viewColumn
// before the index is built, and the ASSERT fails the test if the model refuses the value.
void setCell(RuleTableView* view, int row, int column, const QString& text) {
    RuleTableModel* model = view->ruleModel();
    ASSERT_TRUE(model->setData(model->index(row, model->viewColumn(column)), text, Qt::EditRole));
}

// Picks entry `index` in a list the way a user does: open it, move there, press Return.
void choose(QComboBox* list, int index) {
    // The popup is opened first so the Return key lands in the list view and the combo box takes
    // the entry as a user's choice, which also fires when the entry is the one already shown.
    list->showPopup();
    list->view()->setCurrentIndex(list->model()->index(index, 0));
    QTest::keyClick(list->view(), Qt::Key_Return);
}

// One read row with an empty Eng_Unit and an empty write table; several tests start from it, and
// the first opens the unit picker on that empty unit cell.
const std::string kObjects =
    "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"\" "
    "Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"N\" SwapWord=\"Y\" Mnemonic=\"T1\"/>"
    "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>";

} // namespace

// Full path through the object dialog: load, pick a unit, let types fill lengths, be stopped by
// the check on OK, correct the row, then save and compare the file byte for byte.
TEST_F(BACnetDialogs, ObjectTablesLoadEditCheckAndSave) {
    // The Par_Gen setting given here is the one the 1000-row expectation below is checked against.
    startWith(
        {{"ParGen.xml", "<Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></Par_Gen>"},
         {"BACnet_Slave_SetAccess.xml", kObjects}});
    bool checked = false;
    // Entered once for the object dialog and again, nested, for the unit picker opened by the
    // double click below, so the picker branch returns before the table checks run.
    onDialog = [&](QDialog& d) {
        if (d.objectName() == "FBACnet_Eng_Unit") {
            // Opened on the empty unit cell: the name of "no number" is unknown.
            EXPECT_EQ(child<QLineEdit>(&d, "E_Selected_EU")->text(), "");
            EXPECT_EQ(child<QLabel>(&d, "Label5")->text(), "-> unknown");
            auto* groups = child<QComboBox>(&d, "CB_Select_Type");
            // setCurrentIndex alone emits no activated signal, so it is emitted by hand to make
            // the picker refill its unit list for the chosen group.
            groups->setCurrentIndex(1); // Area
            emit groups->activated(1);
            // Entry 1 of the refilled unit list; the label below shows that Btn_Select_Eng_Unit
            // takes this unit.
            child<QComboBox>(&d, "CB_Select_Unit")->setCurrentIndex(1);
            click(&d, "Btn_Select_Eng_Unit");
            EXPECT_EQ(child<QLabel>(&d, "Label5")->text(), "-> square-centimeters");
            click(&d, "Btn_OK");
            return;
        }
        RuleTableView* read = table(d, "ACG_BACnet_in_Read");
        RuleTableView* write = table(d, "ACG_BACnet_in_Write");
        EXPECT_EQ(read->model()->rowCount(), 1000); // 32-character descriptions
        EXPECT_EQ(read->model()->index(0, Col_Mnemonic).data().toString(), "T1");

        // A double click on the unit cell opens the picker and writes its choice back.
        const QModelIndex unit = read->model()->index(0, Col_Eng_Unit);
        // The signal is emitted directly rather than by a mouse; the picker runs inside the
        // handler, so by the next line the cell already holds the picker's choice, 116.
        emit read->cellDoubleClicked(unit.row(), Col_Eng_Unit);
        EXPECT_EQ(unit.data().toString(), "116");

        // Choosing a type in the write table sets its length; in the read table only a type
        // whose object is one byte does.
        setCell(write, 0, Col_Data_Type, "Large Analog Value");
        EXPECT_EQ(write->model()->index(0, Col_Length).data().toString(), "8");
        // The same type in the read table leaves Length empty, because that type's object is not
        // one byte.
        setCell(read, 1, Col_Data_Type, "Large Analog Value");
        EXPECT_EQ(read->model()->index(1, Col_Length).data().toString(), "");

        // The check names the first fault and shows its cell: the write row has no unit.
        setCell(read, 1, Col_Data_Type, "");
        click(&d, "Btn_OK");
        // Rows are counted from 1 in messages: write row index 0 is reported as row 1.
        EXPECT_EQ(prompter.errors().back(),
                  "Error row 1!! [BACnet in Write] Eng. Unit must be between 0 and 65535");
        // The check brings the write page (index 1) to the front and puts the current cell on the
        // unit it complained about.
        EXPECT_EQ(child<QTabWidget>(&d, "PageControl1")->currentIndex(), 1);
        EXPECT_EQ(write->currentCell(), (Cell{0, Col_Eng_Unit}));
        EXPECT_TRUE(d.isVisible());

        // Filling the unit and a position is enough for the write row to pass, so the second OK
        // closes the dialog.
        setCell(write, 0, Col_Eng_Unit, "98");
        setCell(write, 0, Col_Position, "10");
        click(&d, "Btn_OK");
        // Set only when the second OK closed the dialog, which the ASSERT after the click needs.
        checked = !d.isVisible();
    };
    // The dialog runs inside this click, so onDialog has finished by the time the next line runs.
    click(window.get(), "Btn_Set_BACnet_Access");
    ASSERT_TRUE(checked);
    // Only the rows up to the first empty Data Type are written, so of 1000 rows one per table
    // reaches the file. The write row carries its 8 from the type and empty Swap fields, and the
    // version comment is appended.
    EXPECT_EQ(file("BACnet_Slave_SetAccess.xml"),
              "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"116\" "
              "Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"N\" SwapWord=\"Y\" Mnemonic=\"T1\"/>"
              "</BACnet_in_Read><BACnet_in_Write><row Data_Type=\"Large Analog Value\" "
              "Eng_Unit=\"98\" Position=\"10\" Bit=\"\" Length=\"8\" Swap=\"\" SwapWord=\"\" "
              "Mnemonic=\"\"/></BACnet_in_Write></BACnet_to_Modbus><!--SW_VERSION = 1.100-->");
}

// An empty row ends a table in its file: OK refuses while data stand in it or below it,
// names the row, shows it, and writes nothing; with the row deleted, everything is saved.
TEST_F(BACnetDialogs, OkRefusesAnEmptyRowBeforeDataAndWritesNothing) {
    // Builds one complete row; three per table make an empty row inserted at index 1 sit above two
    // rows of data.
    const auto object = [](const char* type, int position, const char* name) {
        return std::string("<row Data_Type=\"") + type + "\" Eng_Unit=\"62\" Position=\"" +
               std::to_string(position) +
               "\" Bit=\"\" Length=\"4\" Swap=\"N\" SwapWord=\"N\" Mnemonic=\"" + name + "\"/>";
    };
    // Ends with the version comment, so a save that writes the same rows back yields exactly these
    // bytes.
    const std::string objects =
        "<BACnet_to_Modbus><BACnet_in_Read>" + object("Analog Input", 0, "r1") +
        object("Analog Input", 4, "r2") + object("Analog Input", 8, "r3") +
        "</BACnet_in_Read><BACnet_in_Write>" + object("Analog Out", 0, "w1") +
        object("Analog Out", 4, "w2") + object("Analog Out", 8, "w3") +
        "</BACnet_in_Write></BACnet_to_Modbus><!--SW_VERSION = 1.100-->";
    // Three enabled BDT rows, again ending with the version comment so a re-save matches byte for
    // byte.
    std::string distribution = "<BACnet_BDT>";
    for (int n = 1; n <= 3; ++n)
        distribution += "<row Enable=\"Y\" IP_Address=\"10.0.0." + std::to_string(n) +
                        "\" SubNet_Mask=\"255.0.0.0\" Port=\"47808\" Mnemonic=\"\"/>";
    distribution += "</BACnet_BDT><!--SW_VERSION = 1.100-->";
    startWith({{"BACnet_Slave_SetAccess.xml", objects}, {"BACnet_BDT.xml", distribution}});

    // One run of the insert, refuse, delete and save sequence: the button that opens the window,
    // its file, the page to use, the table, and the column that makes a row empty.
    struct Case {
        const char* step;
        const char* file;
        int page; // -1: a window with one table
        const char* grid;
        int key;
        const char* message;
    };
    const Case cases[] = {
        {"Btn_Set_BACnet_Access", "BACnet_Slave_SetAccess.xml", 0, "ACG_BACnet_in_Read",
         Col_Data_Type,
         "Error row 2!! [BACnet in Read] Data Type is empty, but this row or a row below it holds "
         "data: an empty Data Type ends the table and nothing after it would be saved. Choose a "
         "Data Type or delete the row"},
        {"Btn_Set_BACnet_Access", "BACnet_Slave_SetAccess.xml", 1, "ACG_BACnet_in_Write",
         Col_Data_Type,
         "Error row 2!! [BACnet in Write] Data Type is empty, but this row or a row below it "
         "holds data: an empty Data Type ends the table and nothing after it would be saved. "
         "Choose a Data Type or delete the row"},
        {"Btn_Set_BDT_Access", "BACnet_BDT.xml", -1, "ACG", Col_IP_Address,
         "Error row 2!! IP Address is empty, but this row or a row below it holds data: an empty "
         "IP Address ends the table and nothing after it would be saved. Fill in the IP Address "
         "or delete the row"},
    };
    // Each case compares against the file as it stands before that case; the previous case's save
    // leaves the same bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        const std::string before = file(c.file);
        prompter.asked.clear();
        // The one yes answers the delete question asked by Btn_Delete_Row.
        prompter.yesNoAnswers = {true};
        bool saved = false;
        onDialog = [&](QDialog& d) {
            // findChild returns null for the BDT window, which has no tabs, so every page step
            // below is guarded.
            auto* tabs = d.findChild<QTabWidget*>("PageControl1");
            if (tabs) tabs->setCurrentIndex(c.page);
            RuleTableView* grid = table(d, c.grid);
            // Focus on row 1 before inserting makes the empty row index 1, with the old rows 1 and
            // 2 moved below it.
            grid->focusCell(1, c.key);
            click(&d, "Btn_Insert_Row");
            // Elsewhere when OK is pressed: the other page, another cell.
            grid->focusCell(3, 0);
            if (tabs) tabs->setCurrentIndex(1 - c.page);
            click(&d, "Btn_OK");
            // Exactly one error, the one for the empty row; the dialog stays open and the file
            // keeps its bytes.
            EXPECT_EQ(prompter.errors(), QStringList{c.message});
            EXPECT_TRUE(d.isVisible());
            if (tabs) {
                EXPECT_EQ(tabs->currentIndex(), c.page);
            }
            EXPECT_EQ(grid->currentCell(), (Cell{1, c.key}));
            // Keyboard focus is on the grid too, not only the current cell.
            EXPECT_EQ(d.focusWidget(), grid);
            EXPECT_EQ(file(c.file), before);

            // Deleting the inserted row (the yes queued above) restores the original rows, so this
            // OK saves and closes.
            click(&d, "Btn_Delete_Row");
            click(&d, "Btn_OK");
            saved = !d.isVisible();
        };
        click(window.get(), c.step);
        EXPECT_TRUE(saved);
        // The delete question counts rows from 1: index 1 is asked about as row number 2.
        EXPECT_EQ(prompter.texts("yesNo"), QStringList{"Are you sure to delete the Row number 2"});
        EXPECT_EQ(file(c.file), before);
    }
}

// OK of the unit picker returns the unit the lists show once the user picked one there; a
// code typed afterwards wins, and the button takes the lists' unit again.
TEST_F(BACnetDialogs, UnitPickerOkReturnsTheUnitChosenInTheLists) {
    startWith({{"BACnet_Slave_SetAccess.xml", kObjects}});
    // One picker session: the unit code written into the cell first, what to do in the picker, the
    // button that closes it, the code expected in the cell and the text expected in the picker's
    // label.
    struct Case {
        const char* what;
        const char* cell;
        std::function<void(QDialog&)> act;
        const char* ok; // the button that closes the picker
        const char* result;
        const char* label;
    };
    const auto groups = [](QDialog& d) { return child<QComboBox>(&d, "CB_Select_Type"); };
    const auto units = [](QDialog& d) { return child<QComboBox>(&d, "CB_Select_Unit"); };
    // selectAll before the key clicks makes the typed code replace what the edit held, as a user
    // overtyping it.
    const auto type = [](QDialog& d, const char* text) {
        auto* edit = child<QLineEdit>(&d, "E_Selected_EU");
        edit->selectAll();
        QTest::keyClicks(edit, text);
    };
    // The label is checked before the closing button, so the Cancel case still shows what the
    // lists were set to (the first unit of group 1) while the cell keeps 62.
    const Case cases[] = {
        {"OK at once keeps the cell", "62", [](QDialog&) {}, "Btn_OK", "62", "-> degrees-celsius"},
        {"a group and a unit, without the button", "62",
         [&](QDialog& d) {
             choose(groups(d), 1); // Area: 0, 116, 1, 115
             choose(units(d), 1);
         },
         "Btn_OK", "116", "-> square-centimeters"},
        {"a group alone gives its first unit", "62", [&](QDialog& d) { choose(groups(d), 22); },
         "Btn_OK", "90", "-> degrees-angular"},
        {"the same group again, as the picker opens with it", "5",
         [&](QDialog& d) { choose(groups(d), groups(d)->currentIndex()); }, "Btn_OK", "90",
         "-> degrees-angular"},
        {"a code typed after the lists", "62",
         [&](QDialog& d) {
             choose(groups(d), 1);
             choose(units(d), 2);
             type(d, "77");
         },
         "Btn_OK", "77", "-> square-feet"},
        {"the button after typing", "62",
         [&](QDialog& d) {
             choose(groups(d), 1);
             choose(units(d), 2);
             type(d, "77");
             click(&d, "Btn_Select_Eng_Unit");
         },
         "Btn_OK", "1", "-> square-feet"},
        {"Cancel keeps the cell", "62", [&](QDialog& d) { choose(groups(d), 1); }, "Btn_Cancel",
         "62", "-> square-meters"},
    };
    // Set before each double click so the nested picker session knows which case it is running.
    const Case* current = nullptr;
    int pickerRuns = 0;
    onDialog = [&](QDialog& d) {
        if (d.objectName() == "FBACnet_Eng_Unit") {
            ++pickerRuns;
            // The case's actions happen in the picker before its label is read and its closing
            // button pressed.
            current->act(d);
            EXPECT_EQ(child<QLabel>(&d, "Label5")->text(), current->label) << current->what;
            click(&d, current->ok);
            return;
        }
        RuleTableView* read = table(d, "ACG_BACnet_in_Read");
        for (const Case& c : cases) {
            current = &c;
            // The cell's starting code is written first because the picker opens on the code the
            // cell holds.
            setCell(read, 0, Col_Eng_Unit, c.cell);
            // Runs the picker once, nested, through the branch above.
            emit read->cellDoubleClicked(0, Col_Eng_Unit);
            EXPECT_EQ(read->model()->index(0, Col_Eng_Unit).data().toString(), c.result) << c.what;
        }
        // The cells were changed, so rejecting asks; No discards, leaving the file as it was.
        prompter.yesNoCancelAnswers = {Prompter::Answer::No}; // discard the units chosen
        d.reject();
    };
    click(window.get(), "Btn_Set_BACnet_Access");
    // One picker session per case shows that every double click reached the picker.
    EXPECT_EQ(pickerRuns, static_cast<int>(std::size(cases)));
}

// The Length rule of the write table follows every choice of a Data Type in its list, the
// type the row already has included; an editor closed without a choice changes nothing.
TEST_F(BACnetDialogs, ChoosingTheSameDataTypeAgainSetsTheLengthAgain) {
    startWith({{"BACnet_Slave_SetAccess.xml", kObjects}});
    bool done = false;
    onDialog = [&](QDialog& d) {
        child<QTabWidget>(&d, "PageControl1")->setCurrentIndex(1);
        RuleTableView* write = table(d, "ACG_BACnet_in_Write");
        const QModelIndex typeCell = write->model()->index(0, Col_Data_Type);
        const QModelIndex length = write->model()->index(0, Col_Length);
        // In the write table this type sets Length to 4; Length is then overwritten with 2.
        setCell(write, 0, Col_Data_Type, "Analog Out");
        EXPECT_EQ(length.data().toString(), "4");
        setCell(write, 0, Col_Length, "2");

        write->focusCell(0, Col_Data_Type);
        // Opening the editor on the type cell gives a combo box; closing it untouched must keep
        // the 2.
        write->edit(typeCell);
        ASSERT_TRUE(qobject_cast<QComboBox*>(write->indexWidget(typeCell)));
        write->finishEditing(); // left without a choice
        EXPECT_EQ(length.data().toString(), "2");

        write->edit(typeCell);
        auto* list = qobject_cast<QComboBox*>(write->indexWidget(typeCell));
        ASSERT_TRUE(list);
        ASSERT_EQ(list->currentText(), "Analog Out");
        // Re-choosing the entry already shown still counts as a choice and resets Length to 4.
        choose(list, list->currentIndex());
        EXPECT_EQ(typeCell.data().toString(), "Analog Out");
        EXPECT_EQ(length.data().toString(), "4");

        // Another list of the same row (Position) leaves the Length alone.
        write->finishEditing();
        setCell(write, 0, Col_Length, "2");
        write->focusCell(0, Col_Position);
        const QModelIndex position = write->model()->index(0, Col_Position);
        write->edit(position);
        auto* positions = qobject_cast<QComboBox*>(write->indexWidget(position));
        ASSERT_TRUE(positions);
        // Entry 7 of the Position list puts 7 in the cell while Length keeps the 2, so only the
        // type list applies the Length rule.
        choose(positions, 7);
        EXPECT_EQ(position.data().toString(), "7");
        EXPECT_EQ(length.data().toString(), "2");
        write->finishEditing();
        prompter.yesNoCancelAnswers = {Prompter::Answer::No}; // discard the edits
        d.reject();
        done = true;
    };
    click(window.get(), "Btn_Set_BACnet_Access");
    EXPECT_TRUE(done);
}

// What the device image cannot take is refused on OK, at its cell, before anything is saved;
// a type whose object is one byte fills the read table's Length itself.
TEST_F(BACnetDialogs, OkRefusesWhatTheImageCannotTakeAndOneByteTypesFillTheirLength) {
    startWith({{"BACnet_Slave_SetAccess.xml",
                "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" "
                "Eng_Unit=\"62\" Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"N\" "
                "SwapWord=\"N\" Mnemonic=\"\"/><row Data_Type=\"Binary Input\" Eng_Unit=\"95\" "
                "Position=\"4\" Bit=\"0\" Length=\"\" Swap=\"N\" SwapWord=\"N\" Mnemonic=\"\"/>"
                "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>"}});
    const std::string before = file("BACnet_Slave_SetAccess.xml");
    bool closed = false;
    onDialog = [&](QDialog& d) {
        RuleTableView* read = table(d, "ACG_BACnet_in_Read");
        // The write page is put in front first, so the check's move back to the read page (index
        // 0) can be seen.
        child<QTabWidget>(&d, "PageControl1")->setCurrentIndex(1);
        click(&d, "Btn_OK");
        EXPECT_EQ(prompter.errors().back(),
                  "Error row 2!! [BACnet in Read] Length \"\" is not an integer: the device "
                  "image cannot be compiled");
        EXPECT_EQ(child<QTabWidget>(&d, "PageControl1")->currentIndex(), 0);
        // The current cell is row index 1, reported as row 2, at the Length column.
        EXPECT_EQ(read->currentCell(), (Cell{1, Col_Length}));
        EXPECT_TRUE(d.isVisible());

        // Length is cleared before each type, so each one-byte type must fill the 1 itself; the
        // last type restores the row's own Binary Input.
        for (const char* type : {"Binary Value", "Access Door", "Binary Input"}) {
            setCell(read, 1, Col_Length, "");
            setCell(read, 1, Col_Data_Type, type);
            EXPECT_EQ(read->model()->index(1, Col_Length).data().toString(), "1") << type;
        }
        click(&d, "Btn_OK");
        closed = !d.isVisible();
    };
    click(window.get(), "Btn_Set_BACnet_Access");
    ASSERT_TRUE(closed);
    // The save changes the file: the Length is now 1 and the version comment is added.
    EXPECT_NE(file("BACnet_Slave_SetAccess.xml"), before);
    EXPECT_NE(file("BACnet_Slave_SetAccess.xml")
                  .find("Data_Type=\"Binary Input\" Eng_Unit=\"95\" "
                        "Position=\"4\" Bit=\"0\" Length=\"1\""),
              std::string::npos);
}

// A real click and double click on a unit cell must open only the picker, with no text editor left
// open over the cell.
TEST_F(BACnetDialogs, DoubleClickOnAUnitCellLeavesNoEditorBehindThePicker) {
    startWith({{"BACnet_Slave_SetAccess.xml", kObjects}});
    bool done = false;
    onDialog = [&](QDialog& d) {
        if (d.objectName() == "FBACnet_Eng_Unit") {
            click(&d, "Btn_Select_Eng_Unit"); // the first unit of the first group
            click(&d, "Btn_OK");
            return;
        }
        RuleTableView* read = table(d, "ACG_BACnet_in_Read");
        const QModelIndex unit = read->model()->index(0, Col_Eng_Unit);
        // Clicking at the centre of the cell's rectangle on the viewport takes the path a user's
        // mouse takes, with the view's own edit triggers in play.
        const QPoint at = read->visualRect(unit).center();
        QTest::mouseClick(read->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(read->viewport(), Qt::LeftButton, {}, at);
        EXPECT_EQ(unit.data().toString(), "166");
        // The picker answered the double click: no cell editor opens over its choice.
        for (const QLineEdit* editor : read->viewport()->findChildren<QLineEdit*>())
            EXPECT_FALSE(editor->isVisible()) << editor->text().toStdString();
        prompter.yesNoCancelAnswers = {Prompter::Answer::No}; // discard the unit chosen
        // The cell was changed, so Cancel asks; the queued No discards the unit.
        click(&d, "Btn_Cancel");
        done = true;
    };
    click(window.get(), "Btn_Set_BACnet_Access");
    ASSERT_TRUE(done);
}

// Copy, paste and delete between the two object tables across two showings of the dialog: a paste
// needs a row copied in the same table during the same showing.
TEST_F(BACnetDialogs, PasteNeedsACopyInTheSameTableDuringTheSameShowing) {
    startWith({{"BACnet_Slave_SetAccess.xml", kObjects}});
    // The yes answers the delete question; the one No is the discard question when the first
    // showing is rejected with edits.
    prompter.yesNoAnswers = {true};
    prompter.yesNoCancelAnswers = {Prompter::Answer::No}; // the first showing's edits go
    int showing = 0;
    onDialog = [&](QDialog& d) {
        ++showing;
        auto* tabs = child<QTabWidget>(&d, "PageControl1");
        RuleTableView* read = table(d, "ACG_BACnet_in_Read");
        // The first showing copies row 0 to row 3, tries to paste in the write table, and deletes
        // row 0.
        if (showing == 1) {
            read->focusCell(0, Col_Data_Type);
            // Copy Row takes the whole row of the current cell, so the paste at row 3 also carries
            // the Mnemonic T1.
            click(&d, "Btn_Copy_Row");
            read->focusCell(3, Col_Data_Type);
            click(&d, "Btn_Paste_Row");
            EXPECT_EQ(read->model()->index(3, Col_Mnemonic).data().toString(), "T1");
            tabs->setCurrentIndex(1);
            table(d, "ACG_BACnet_in_Write")->focusCell(0, 0);
            // The row was copied in the read table, so this paste gives the first of the two
            // errors checked at the end.
            click(&d, "Btn_Paste_Row"); // copied in the other table
            // Delete asks with the row number, and moves the rows below up.
            tabs->setCurrentIndex(0);
            read->focusCell(0, Col_Data_Type);
            // Deleting row 0 moves the pasted row from index 3 to index 2.
            click(&d, "Btn_Delete_Row");
            EXPECT_EQ(read->model()->index(2, Col_Mnemonic).data().toString(), "T1");
        } else {
            read->focusCell(5, Col_Data_Type);
            // A fresh showing has had no Copy Row yet, so this paste gives the second error.
            click(&d, "Btn_Paste_Row"); // the clipboard survives, the flag does not
        }
        d.reject();
    };
    click(window.get(), "Btn_Set_BACnet_Access");
    // The second click opens a new showing, which runs the else branch.
    click(window.get(), "Btn_Set_BACnet_Access");
    EXPECT_EQ(prompter.errors(), (QStringList{"Error!!! Copy a valid row before Paste it",
                                              "Error!!! Copy a valid row before Paste it"}));
    EXPECT_EQ(prompter.texts("yesNo"), QStringList{"Are you sure to delete the Row number 1"});
    // Both showings were rejected without saving, so the file still holds the bytes it started
    // with.
    EXPECT_EQ(file("BACnet_Slave_SetAccess.xml"), kObjects); // Cancel wrote nothing
}

// One history for both object tables: each step below is followed by the Mnemonic of the
// first four read rows, then the type, length and Mnemonic of the first write row.
TEST_F(BACnetDialogs, UndoAndRedoRetraceEveryChangeOfBothObjectTables) {
    startWith({{"BACnet_Slave_SetAccess.xml", kObjects}});
    prompter.yesNoAnswers = {true}; // the delete question
    bool ran = false;
    onDialog = [&](QDialog& d) {
        ran = true;
        auto* tabs = child<QTabWidget>(&d, "PageControl1");
        RuleTableView* read = table(d, "ACG_BACnet_in_Read");
        RuleTableView* write = table(d, "ACG_BACnet_in_Write");
        // Joins four read Mnemonics and three write cells with '|' and adds the current page after
        // '@', e.g. "T1|T2|||||@0" after the first step.
        const auto shown = [&] {
            QStringList cells;
            for (int r = 0; r < 4; ++r)
                cells << read->model()->index(r, Col_Mnemonic).data().toString();
            for (int c : {Col_Data_Type, Col_Length, Col_Mnemonic})
                cells << write->model()->index(0, c).data().toString();
            // The page in front.
            return cells.join('|') + "@" + QString::number(tabs->currentIndex());
        };
        // Key clicks only reach a grid in an active window, so the dialog is activated and the
        // test waits for that before any step runs.
        d.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        // Keys go to the grid of the page in front, as the user's would.
        const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m) {
            // Ctrl+Z and the redo keys work on the shared history from either grid; the grid used
            // is the one on the page in front.
            RuleTableView* grid = tabs->currentIndex() == 0 ? read : write;
            grid->setFocus();
            QTest::keyClick(grid, k, m);
        };
        const auto undo = [&] { key(Qt::Key_Z, Qt::ControlModifier); };
        // Brings the read page to the front and puts the current cell at the row given, which the
        // insert, delete and paste steps act on.
        const auto onRead = [&](int row) {
            tabs->setCurrentIndex(0);
            read->focusCell(row, Col_Mnemonic);
        };
        struct Step {
            const char* what;
            std::function<void()> act;
            const char* expected;
        };
        // Undo retraces the steps in reverse: the undo of the type step also removes the 8 it set,
        // and brings the write page to the front.
        const Step steps[] = {
            {"type a name", [&] { setCell(read, 1, Col_Mnemonic, "T2"); }, "T1|T2|||||@0"},
            {"a type in the write table sets its length too",
             [&] { setCell(write, 0, Col_Data_Type, "Large Analog Value"); },
             "T1|T2|||Large Analog Value|8|@0"},
            {"insert a row",
             [&] {
                 onRead(0);
                 click(&d, "Btn_Insert_Row");
             },
             "|T1|T2||Large Analog Value|8|@0"},
            {"delete a row",
             [&] {
                 onRead(1);
                 click(&d, "Btn_Delete_Row");
             },
             "|T2|||Large Analog Value|8|@0"},
            {"paste two names",
             [&] {
                 // Two lines of text paste down one column from the current cell, filling the
                 // Mnemonics of rows 2 and 3 as one step.
                 QGuiApplication::clipboard()->setText("A\nB\n");
                 onRead(2);
                 key(Qt::Key_V, Qt::ControlModifier);
             },
             "|T2|A|B|Large Analog Value|8|@0"},
            {"undo the paste", undo, "|T2|||Large Analog Value|8|@0"},
            {"undo the delete", undo, "|T1|T2||Large Analog Value|8|@0"},
            {"undo the insert", undo, "T1|T2|||Large Analog Value|8|@0"},
            {"undo the type with its length: the write page comes to the front", undo,
             "T1|T2|||||@1"},
            {"redo it", [&] { key(Qt::Key_Y, Qt::ControlModifier); },
             "T1|T2|||Large Analog Value|8|@1"},
            {"Ctrl+Shift+Z redoes too",
             [&] { key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); },
             "|T1|T2||Large Analog Value|8|@0"},
            {"undo, undo, undo", [&] { undo(), undo(), undo(); }, "T1||||||@0"},
            {"nothing left to undo", undo, "T1||||||@0"},
        };
        // After the one redo of the type step, Ctrl+Shift+Z redoes the insert, the next step in
        // the history; the three undos then remove the insert, the type and T2, leaving only T1.
        for (const Step& step : steps) {
            step.act();
            EXPECT_EQ(shown(), step.expected) << step.what;
        }

        // The context menu: the history, the clipboard and the window's row operations.
        std::unique_ptr<QMenu> menu(read->makeContextMenu());
        QStringList names;
        // Separators are skipped so the list holds only the actions' names.
        for (const QAction* action : menu->actions())
            if (!action->isSeparator()) names << action->objectName();
        EXPECT_EQ(names,
                  (QStringList{"Act_Undo", "Act_Redo", "Act_Copy", "Act_Paste", "Act_Delete_Row",
                               "Act_Insert_Row", "Act_Copy_Row", "Act_Paste_Row"}));
        // The history is back where the dialog opened, so Undo, the first action, is disabled.
        EXPECT_FALSE(menu->actions()[0]->isEnabled()); // back at the opening
        // Copy takes the selected block; a value a cell cannot take refuses the whole paste.
        tabs->setCurrentIndex(0);
        read->focusCell(0, Col_Data_Type);
        // The selection runs from Data Type to Eng. Unit in row 0; Eng_Unit is empty in kObjects,
        // so the copy is the type, a tab and an empty cell.
        read->selectionModel()->select(QItemSelection(read->model()->index(0, Col_Data_Type),
                                                      read->model()->index(0, Col_Eng_Unit)),
                                       QItemSelectionModel::ClearAndSelect);
        // actions() still holds the separators, so its indices differ from the positions in names
        // above.
        menu->actions()[3]->trigger(); // copy
        EXPECT_EQ(QGuiApplication::clipboard()->text(), "Analog Input\t\n");
        // The second line holds a type the list does not offer; the paste starts at row index 2,
        // so that line lands on row index 3, reported as row 4.
        QGuiApplication::clipboard()->setText("Analog Input\t62\nBogus\t62\n");
        read->focusCell(2, Col_Data_Type);
        read->pasteClipboard();
        ASSERT_FALSE(prompter.errors().isEmpty());
        EXPECT_TRUE(prompter.errors().back().startsWith(
            "Nothing was pasted: row 4, column \"Data Type\" cannot take \"Bogus\"; it takes "
            "one of Analog Input, "))
            << prompter.errors().back().toStdString();
        // The refused paste moves the current cell to the cell that refused and leaves row index 2
        // unchanged.
        EXPECT_EQ(read->currentCell(), (Cell{3, Col_Data_Type}));
        EXPECT_EQ(read->model()->index(2, Col_Data_Type).data().toString(), "");
        // Back where it opened, the window closes without asking.
        d.reject();
        EXPECT_FALSE(d.isVisible());
    };
    click(window.get(), "Btn_Set_BACnet_Access");
    ASSERT_TRUE(ran);
    // Every change was undone, so closing asked no yes/no/cancel question.
    EXPECT_TRUE(prompter.texts("yesNoCancel").isEmpty());
}

// Pasting into the distribution table: sizes it cannot take are refused and say why, and
// a paste is undone as one step.
TEST_F(BACnetDialogs, DistributionTablePastesBlocksAsOneStep) {
    // No BACnet_BDT.xml is written, so the table opens empty.
    startWith({});
    onDialog = [&](QDialog& d) {
        RuleTableView* grid = table(d, "ACG");
        const auto paste = [&](int row, int column, const QString& text) {
            QGuiApplication::clipboard()->setText(text);
            grid->focusCell(row, column);
            grid->pasteClipboard();
        };
        // Spreadsheet rows: enable, address, mask, port, name.
        paste(0, Col_Enable, "Y\t10.0.0.1\t255.0.0.0\t47808\tone\ny\t10.0.0.2\t\t\ttwo\n");
        EXPECT_EQ(grid->model()->index(1, Col_IP_Address).data().toString(), "10.0.0.2");
        EXPECT_EQ(grid->model()->index(1, Col_Enable).data(Qt::CheckStateRole).toInt(),
                  Qt::Checked);
        // Starting on the last row, two lines need two rows while one is left, so nothing is
        // pasted.
        paste(BDT_Rows - 1, Col_IP_Address, "10.0.0.3\n10.0.0.4\n");
        // From Port only Port and Mnemonic remain, two columns for three values, so this paste is
        // refused too.
        paste(0, Col_Port, "1\t2\t3\n");
        EXPECT_EQ(prompter.errors(),
                  (QStringList{QString("Nothing was pasted: the cells are 2 rows long, but from "
                                       "row %1 the table has only 1.")
                                   .arg(BDT_Rows),
                               "Nothing was pasted: the cells are 3 columns wide, but from the "
                               "column \"Port\" the table has only 2."}));
        // The dialog's TableHistory is found with an empty object name; one undo clears both rows
        // of the first paste, showing it was recorded as one step.
        child<TableHistory>(&d, "")->undo();
        for (int r = 0; r < 2; ++r)
            EXPECT_EQ(grid->model()->index(r, Col_IP_Address).data().toString(), "");
        d.reject();
        // Every change is undone, so the window closes with no question, which the check after the
        // click confirms.
        EXPECT_FALSE(d.isVisible()); // as opened again: no question
    };
    click(window.get(), "Btn_Set_BDT_Access");
    EXPECT_TRUE(prompter.texts("yesNoCancel").isEmpty());
}

// Inserted BDT rows start enabled, and OK checks each address before anything is written.
TEST_F(BACnetDialogs, DistributionTableInsertsEnabledRowsAndChecksBeforeSaving) {
    startWith({{"BACnet_BDT.xml", "<BACnet_BDT><row Enable=\"N\" IP_Address=\"abc\" "
                                  "SubNet_Mask=\"\" Port=\"\" Mnemonic=\"off\"/></BACnet_BDT>"}});
    onDialog = [&](QDialog& d) {
        RuleTableView* grid = table(d, "ACG");
        // The table always shows BDT_Rows rows, even though the file has one.
        EXPECT_EQ(grid->model()->rowCount(), BDT_Rows);
        // Copy with no row in focus copies nothing, so a paste still has nothing to paste.
        ASSERT_EQ(grid->currentCell().row, -1);
        click(&d, "Btn_Copy_Row");
        grid->focusCell(1, Col_IP_Address);
        click(&d, "Btn_Paste_Row");
        EXPECT_EQ(prompter.errors(), QStringList{"Error!!! Copy a valid row before Paste it"});
        grid->focusCell(0, Col_IP_Address);
        // Inserting at row 0 moves the file's row to index 1 and adds a new row there, already
        // enabled.
        click(&d, "Btn_Insert_Row");
        EXPECT_EQ(
            grid->model()->index(0, Col_Enable).data(Qt::CheckStateRole).value<Qt::CheckState>(),
            Qt::Checked);
        // 256 does not fit in one part of an IPv4 address, so OK reports row 1 and stays open.
        setCell(grid, 0, Col_IP_Address, "192.168.1.256");
        click(&d, "Btn_OK");
        EXPECT_EQ(prompter.errors().back(),
                  "Error row 1!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)");
        setCell(grid, 0, Col_IP_Address, "192.168.1.25");
        setCell(grid, 0, Col_SubNet_Mask, "255.255.255.0");
        setCell(grid, 0, Col_Port, "47808");
        // With address, mask and port valid, OK saves and closes.
        click(&d, "Btn_OK");
        EXPECT_FALSE(d.isVisible());
    };
    click(window.get(), "Btn_Set_BDT_Access");
    // The new row is written first; the file's disabled row follows with its fields as they were
    // read.
    EXPECT_EQ(
        file("BACnet_BDT.xml"),
        "<BACnet_BDT><row Enable=\"Y\" IP_Address=\"192.168.1.25\" SubNet_Mask=\"255.255.255.0\" "
        "Port=\"47808\" Mnemonic=\"\"/><row Enable=\"N\" IP_Address=\"abc\" SubNet_Mask=\"\" "
        "Port=\"\" Mnemonic=\"off\"/></BACnet_BDT><!--SW_VERSION = 1.100-->");
}

// A file that was read and is not XML opens as empty tables with an error, and is replaced
// only after the user says yes to the question; a file in the way of the write (here a
// folder) gives the system's reason and leaves the dialog open.
TEST_F(BACnetDialogs, BrokenFilesAreReplacedOnlyAfterYes) {
    // Per window: the button, its file, and the exact texts expected on opening, for the replace
    // question, and when a folder stands where the file goes.
    struct Case {
        const char* step;
        const char* file;
        const char* opened;   // the error shown on opening
        const char* question; // asked before the replacement
        const char* blocked;  // the error when a folder stands where the file goes
    };
    const Case cases[] = {
        {"Btn_Set_BACnet_Access", "BACnet_Slave_SetAccess.xml",
         "Error BACnet!! The file BACnet_Slave_SetAccess.xml could not be read (it is not a valid "
         "XML file): the tables are shown empty",
         "The file BACnet_Slave_SetAccess.xml could not be read. Do you want to replace it with "
         "the tables shown?",
         "Error BACnet!! The file BACnet_Slave_SetAccess.xml could not be read: Is a directory"},
        {"Btn_Set_BDT_Access", "BACnet_BDT.xml",
         "Error BDT!! The file BACnet_BDT.xml could not be read (it is not a valid XML file): the "
         "table is shown empty",
         "The file BACnet_BDT.xml could not be read. Do you want to replace it with the table "
         "shown?",
         "Error BDT!! The file BACnet_BDT.xml could not be read: Is a directory"},
    };
    // Two top-level elements do not make a valid XML document, so both files fail to read.
    const std::string broken = "<root><row Mnemonic=\"kept\"/></root><second/>";
    startWith({{cases[0].file, broken}, {cases[1].file, broken}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        prompter.asked.clear();
        // The first OK is answered no, so the file stays and the dialog stays open; the second is
        // answered yes, so the file is replaced and the dialog closes.
        prompter.yesNoAnswers = {false, true};
        onDialog = [&](QDialog& d) {
            EXPECT_EQ(prompter.errors(), QStringList{c.opened});
            click(&d, "Btn_OK");
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(file(c.file), broken);
            click(&d, "Btn_OK");
            EXPECT_FALSE(d.isVisible());
        };
        click(window.get(), c.step);
        EXPECT_EQ(prompter.texts("yesNo"), (QStringList{c.question, c.question}));
        EXPECT_NE(file(c.file), broken);
        // The replacement is a file the dialog wrote, marked by the version comment.
        EXPECT_NE(file(c.file).find("<!--SW_VERSION"), std::string::npos);

        // A folder in place of the file: its reason on opening and again when saving.
        fs::remove(project() / c.file);
        fs::create_directories(project() / c.file / "inside");
        prompter.asked.clear();
        prompter.yesNoAnswers = {true};
        onDialog = [&](QDialog& d) {
            click(&d, "Btn_OK");
            EXPECT_TRUE(d.isVisible());
            click(&d, "Btn_Cancel");
        };
        click(window.get(), c.step);
        // Two errors: the first on opening, the second when OK tries to write.
        ASSERT_EQ(prompter.errors().size(), 2);
        EXPECT_EQ(prompter.errors()[0], c.blocked);
        EXPECT_TRUE(prompter.errors()[1].endsWith(": Is a directory"))
            << prompter.errors()[1].toStdString();
        // The folder and its contents are left as they were.
        EXPECT_TRUE(fs::is_directory(project() / c.file / "inside"));
    }
}

// The EDE export adds .csv to the chosen name and asks before replacing a file that exists.
TEST_F(BACnetDialogs, EdeStepAddsCsvAndAsksBeforeReplacing) {
    startWith({{"BACnet_Slave_SetAccess.xml", kObjects}});
    const QString chosen = qPath(project() / "points");
    // One answer to the save dialog per click below; the empty one stands for a cancelled dialog.
    prompter.fileAnswers = {chosen, chosen, ""};
    click(window.get(), "Btn_BACnet_EDE_File");
    ASSERT_TRUE(fs::exists(project() / "points.csv"));
    EXPECT_TRUE(prompter.errors().isEmpty()) << prompter.errors().join("|").toStdString();

    // The file exists now: text 70 is a blank, so the shared question asks instead.
    fs::resize_file(project() / "points.csv", 3);
    prompter.yesNoCancelAnswers = {Prompter::Answer::No};
    click(window.get(), "Btn_BACnet_EDE_File");
    EXPECT_EQ(prompter.texts("yesNoCancel"),
              QStringList{"File already exists. Do you want to overwrite?"});
    EXPECT_EQ(fs::file_size(project() / "points.csv"), 3u);

    click(window.get(), "Btn_BACnet_EDE_File"); // the save dialog cancelled: nothing happens
    // The question count stays at one, so a cancelled save dialog asks nothing more.
    EXPECT_EQ(prompter.texts("yesNoCancel").size(), 1);
}

// A device with a switch and a level in, a mode out, placed at bytes 10, 11 and 0.
const std::string kDevice =
    R"(<IODevice xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">)"
    "<ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader>"
    R"(<ProfileBody><DeviceIdentity vendorName="V"/><DeviceFunction>)"
    R"(<ProcessDataCollection><ProcessData id="P">)"
    R"(<ProcessDataIn id="PI" bitLength="24"><Datatype xsi:type="RecordT" bitLength="24">)"
    R"(<RecordItem subindex="1" bitOffset="23"><SimpleDatatype xsi:type="BooleanT"/><Name textId="T1"/></RecordItem>)"
    R"(<RecordItem subindex="2" bitOffset="0"><SimpleDatatype xsi:type="UIntegerT" bitLength="16"/><Name textId="T2"/></RecordItem>)"
    R"(</Datatype><Name textId="T0"/></ProcessDataIn>)"
    R"(<ProcessDataOut id="PO" bitLength="8"><Datatype xsi:type="UIntegerT" bitLength="8">)"
    R"(<SingleValue value="0"><Name textId="T4"/></SingleValue></Datatype><Name textId="T3"/></ProcessDataOut>)"
    "</ProcessData></ProcessDataCollection></DeviceFunction></ProfileBody>"
    R"(<CommNetworkProfile><TransportLayers><PhysicalLayer bitrate="COM2"/></TransportLayers></CommNetworkProfile>)"
    R"(<ExternalTextCollection><PrimaryLanguage xml:lang="en"><Text id="T0" value="In"/>)"
    R"(<Text id="T1" value="Switch"/><Text id="T2" value="Level"/><Text id="T3" value="Mode"/>)"
    R"(<Text id="T4" value="off"/></PrimaryLanguage></ExternalTextCollection></IODevice>)";

// Points the channel at dev.xml and places the device's records at byte positions: the switch at
// 10, the level at 11 and the mode at 0, with a unit code on the level.
const std::string kChannels =
    R"(<IO-Link><IO-Link_Channels><Channel><IODD_File FileName="dev.xml" Pin4Mode="IO-Link"/>)"
    "<ProcessData><processDataCondition>0</processDataCondition><ProcessDataIn>"
    R"(<PD_Record VariableId="PI" SubIndex="1" BitLength="1" Gradient="1" Offset="0" UnitCode="" Position="10" Bit="0"/>)"
    R"(<PD_Record VariableId="PI" SubIndex="2" BitLength="16" Gradient="1" Offset="0" UnitCode="1342" Position="11" Bit="0"/>)"
    "</ProcessDataIn><ProcessDataOut>"
    R"(<PD_Record VariableId="PO" SubIndex="" BitLength="8" Gradient="1" Offset="0" UnitCode="-1" Position="0" Bit="0"/>)"
    "</ProcessDataOut></ProcessData></Channel></IO-Link_Channels></IO-Link>";

// Objects proposed from the IO-Link devices are edited in a proposal window and appended after the
// rows in use; they reach the file only with OK.
TEST_F(BACnetDialogs, ObjectsFromDevicesAppendTheRowsKeptAsEdited) {
    const std::string objects =
        "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
        "Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"N\" SwapWord=\"Y\" Mnemonic=\"T1\"/>"
        "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>";
    startWith({{"BACnet_Slave_SetAccess.xml", objects},
               {"IOLink_SetAccess.xml", kChannels},
               {"IODD/dev.xml", kDevice}});
    // The standard definitions come from the test data folder.
    state.Path_IOLink_StaDef = fs::path(KESTRION_TEST_DATA) / "iodd" / "stddef";
    bool proposed = false, saved = false;
    onDialog = [&](QDialog& d) {
        // Opened by Btn_Objects_From_Devices below, nested inside that click; one proposed row per
        // record of the device: the switch, the level and the mode.
        if (d.objectName() == "FObjectProposal") {
            RuleTableView* rows = table(d, "ACG_Proposal");
            QAbstractItemModel* m = rows->model();
            ASSERT_EQ(m->rowCount(), 3);
            // Columns by number: column 1 holds the target table, column 2 the Data Type and
            // column 8 the name.
            EXPECT_EQ(m->index(1, 2).data().toString(), "Analog Input");
            EXPECT_EQ(m->index(2, 1).data().toString(), "BACnet in Write");
            // The switch is not wanted; the level gets a name of the user's.
            ASSERT_TRUE(m->setData(m->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
            setCell(rows, 1, 8, "Tank");
            proposed = true;
            click(&d, "Btn_OK");
            return;
        }
        click(&d, "Btn_Objects_From_Devices");
        RuleTableView* read = table(d, "ACG_BACnet_in_Read");
        RuleTableView* write = table(d, "ACG_BACnet_in_Write");
        // The one existing read row stays at index 0; the level follows at index 1 with the name
        // given and unit 98.
        EXPECT_EQ(read->model()->index(1, Col_Mnemonic).data().toString(), "Tank");
        EXPECT_EQ(read->model()->index(1, Col_Eng_Unit).data().toString(), "98");
        // Row index 2 stays empty because the switch was left out.
        EXPECT_EQ(read->model()->index(2, Col_Data_Type).data().toString(), "");
        // The mode goes into the write table, which was empty, so it lands at row index 0.
        EXPECT_EQ(write->model()->index(0, Col_Data_Type).data().toString(), "Multi State Output");
        EXPECT_EQ(prompter.texts("information").back(),
                  "2 object(s) appended after the last row in use. They are saved with OK.");
        // Nothing is written until OK.
        EXPECT_EQ(file("BACnet_Slave_SetAccess.xml"), objects);
        click(&d, "Btn_OK");
        saved = !d.isVisible();
    };
    click(window.get(), "Btn_Set_BACnet_Access");
    ASSERT_TRUE(proposed);
    ASSERT_TRUE(saved);
    // The saved level row carries the position, length and swap that came from the device, with
    // the name and unit set above.
    EXPECT_NE(file("BACnet_Slave_SetAccess.xml")
                  .find(R"(<row Data_Type="Analog Input" Eng_Unit="98" Position="11" Bit="0" )"
                        R"(Length="2" Swap="Y" SwapWord="N" Mnemonic="Tank"/>)"),
              std::string::npos);
}

} // namespace kestrion::gui
