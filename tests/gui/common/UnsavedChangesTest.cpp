// Escape, Cancel and the close button of every editing window: an unchanged window closes at
// once, a changed one asks whether to save, discard or go back.
#include "bacnet/DistributionTable.h"
#include "bacnet/ObjectTable.h"
#include "gui/bacnet/TFBACnet_BDT.h"
#include "gui/bacnet/TFBACnet_Eng_Unit.h"
#include "gui/bacnet/TFBACnetSlaveSetAccess.h"
#include "gui/image/TFBoot.h"
#include "gui/iolink/ChannelTable.h"
#include "gui/iolink/TFIO_Link_Set_Access.h"
#include "gui/params/TFParGen.h"
#include "gui/table/RuleTableModel.h"
#include "gui/table/RuleTableView.h"
#include "GuiTestSupport.h"
#include "params/ParGenFile.h"
#include "platform/FileRead.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace kestrion::gui {
namespace fs = std::filesystem;
namespace {

using Answer = Prompter::Answer;

// Object-table file with one read row whose mnemonic T1 is what the object-table edit changes and
// restores.
const std::string kObjects =
    "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"98\" "
    "Position=\"0\" Bit=\"\" Length=\"4\" Swap=\"N\" SwapWord=\"Y\" Mnemonic=\"T1\"/>"
    "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>";
// Distribution-table file with one enabled row whose mnemonic is what the distribution-table edit
// replaces; the second test compares the file with this exact text after a failed save.
const std::string kDistribution =
    "<BACnet_BDT><row Enable=\"Y\" IP_Address=\"192.168.1.25\" SubNet_Mask=\"255.255.255.0\" "
    "Port=\"47808\" Mnemonic=\"far\"/></BACnet_BDT>";
// IO-Link file with a single channel element, giving the IO-Link editor valid data to open.
const std::string kChannels = "<IO-Link><IO-Link_Channels><Channel><IODD_File FileName=\"\" "
                              "Pin4Mode=\"DOut\" Pin4Pos=\"3\" Pin4Bit=\"0\"/></Channel>"
                              "</IO-Link_Channels></IO-Link>";

// Types into a cell's editor and leaves it open, as a user who has not left the cell yet.
void typeIntoOpenEditor(QDialog& d, const char* grid, int row, int column, const QString& text) {
    // focusCell makes the cell current so edit() opens its editor, which is then found as the
    // QLineEdit under the viewport; a failed ASSERT_NE returns from this helper only, not from the
    // test.
    auto* view = child<RuleTableView>(&d, grid);
    view->focusCell(row, column);
    view->edit(view->currentIndex());
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // The text is not committed, so the expected question depends on the window counting text
    // still in an open editor as a change.
    editor->setText(text);
}

void setCell(QDialog& d, const char* grid, int row, int column, const QString& text) {
    // Writes as if the user had committed the cell; viewColumn maps the logical column to the
    // model's column, and a rejected value fails the assertion.
    RuleTableModel* model = child<RuleTableView>(&d, grid)->ruleModel();
    ASSERT_TRUE(model->setData(model->index(row, model->viewColumn(column)), text, Qt::EditRole));
}

// One editing window over a project folder with valid files: how it is made, how the test
// changes its data, and where a save shows.
struct Window {
    const char* name;
    // Builds a fresh dialog over the given state and prompter, so every case starts from its own
    // window.
    std::function<std::unique_ptr<QDialog>(GlobalState&, Prompter&)> make;
    // Changes the data (`change` true), or touches them and puts them back (false).
    std::function<void(QDialog&, bool change)> edit;
    // What the save leaves behind, to compare before and after.
    std::function<std::string(const GlobalState&)> saved;
};

// Holds the workspace, state and scripted prompter shared by every window; the unit picker is kept
// here because the object-table window takes it by reference.
struct Windows : ::testing::Test {
    TempWorkspace workspace;
    GlobalState state;
    ScriptedPrompter prompter;
    std::unique_ptr<TFBACnet_Eng_Unit> unitPicker;

    void SetUp() override {
        state.Path_App = workspace.path();
        state.Path_Projects = workspace.path() / "PROJECTS";
        state.activate_project("Plant1");
        fs::create_directories(state.Path_Proj);
        // This is what the update dialog's save leaves behind, so it starts from a known value to
        // compare against.
        state.Last_IP_Address = "192.168.2.10";
        workspace.write("PROJECTS/Plant1/ParGen.xml", ParGen_xml(ParGen{}));
        workspace.write("PROJECTS/Plant1/IOLink_SetAccess.xml", kChannels);
        workspace.write("PROJECTS/Plant1/BACnet_Slave_SetAccess.xml", kObjects);
        workspace.write("PROJECTS/Plant1/BACnet_BDT.xml", kDistribution);
        unitPicker = std::make_unique<TFBACnet_Eng_Unit>(state);
    }

    // A missing or unreadable file reads as "(none)", so a save that creates a file still shows as
    // a difference.
    static std::string file(const fs::path& path) {
        const auto bytes = read_file(path);
        return bytes.ok() ? *bytes : std::string("(none)");
    }

    // The object-table lambda captures this and reads unitPicker when called, so it gets the
    // picker made by the latest SetUp.
    std::vector<Window> windows() {
        return {
            {"parameters",
             [](GlobalState& s, Prompter& p) { return std::make_unique<TFParGen>(s, p); },
             [](QDialog& d, bool change) {
                 auto* name = child<QLineEdit>(&d, "E_EthConn_Device_Name");
                 QTest::keyClicks(name, "plc");
                 // Clearing undoes the typed text only if the field started empty; the unchanged
                 // case expects no question.
                 if (!change) name->setText("");
             },
             [](const GlobalState& s) { return file(s.File_ParGen); }},
            {"IO-Link editor",
             [](GlobalState& s, Prompter& p) {
                 return std::make_unique<TFIO_Link_Set_Access>(s, p);
             },
             [](QDialog& d, bool change) {
                 // Row 0 is written first; then either an uncommitted edit on row 1 keeps the data
                 // changed, or row 0 is set back to empty.
                 setCell(d, "ACG_IODD", 0, Channel_Col_TimeOut, "12");
                 if (change)
                     typeIntoOpenEditor(d, "ACG_IODD", 1, Channel_Col_TimeOut, "30");
                 else
                     setCell(d, "ACG_IODD", 0, Channel_Col_TimeOut, "");
             },
             [](const GlobalState& s) { return file(s.File_IOLink_SetAccess); }},
            {"object tables",
             [this](GlobalState& s, Prompter& p) {
                 // Needs the fixture's unit picker, hence the capture of this.
                 return std::make_unique<TFBACnetSlaveSetAccess>(s, p, *unitPicker);
             },
             [](QDialog& d, bool change) {
                 // T2 is committed, then either T3 is left uncommitted in the editor or T1 from
                 // kObjects is written back.
                 setCell(d, "ACG_BACnet_in_Read", 0, Col_Mnemonic, "T2");
                 if (change)
                     typeIntoOpenEditor(d, "ACG_BACnet_in_Read", 0, Col_Mnemonic, "T3");
                 else
                     setCell(d, "ACG_BACnet_in_Read", 0, Col_Mnemonic, "T1");
             },
             [](const GlobalState& s) { return file(s.File_BACnet_Slave_SetAccess); }},
            {"distribution table",
             [](GlobalState& s, Prompter& p) { return std::make_unique<TFBACnet_BDT>(s, p); },
             [](QDialog& d, bool change) {
                 // "far" is restored exactly in the unchanged case, so a comparison by value finds
                 // nothing to ask about.
                 setCell(d, "ACG", 0, Col_BDT_Mnemonic, "near");
                 if (change)
                     typeIntoOpenEditor(d, "ACG", 0, Col_BDT_Mnemonic, "nearer");
                 else
                     setCell(d, "ACG", 0, Col_BDT_Mnemonic, "far");
             },
             [](const GlobalState& s) { return file(s.File_BACnet_BDT); }},
            {"update dialog",
             [](GlobalState& s, Prompter& p) { return std::make_unique<TFBoot>(s, p); },
             [](QDialog& d, bool change) {
                 auto* last = child<QLineEdit>(&d, "E_IP4");
                 // Typing 0 after Backspace gives back the removed character only if the field
                 // ended in 0, which the unchanged case relies on.
                 QTest::keyClick(last, Qt::Key_Backspace);
                 QTest::keyClicks(last, change ? "1" : "0");
             },
             [](const GlobalState& s) { return s.Last_IP_Address; }},
        };
    }
};

// The three ways of leaving a window: a key, a button click and a close request, each reaching the
// close logic by its own route.
enum class Way { Escape, Cancel, Close };

void closeBy(QDialog& d, Way way) {
    switch (way) {
    case Way::Escape:
        QTest::keyClick(&d, Qt::Key_Escape);
        break;
    case Way::Cancel:
        QTest::mouseClick(child<QAbstractButton>(&d, "Btn_Cancel"), Qt::LeftButton);
        break;
    case Way::Close:
        d.close();
        break;
    }
}

} // namespace

TEST_F(Windows, AskBeforeDiscardingChangesAndCloseAtOnceWithoutThem) {
    struct Case {
        bool change;
        std::optional<Answer> answer; // none: no question is expected
        bool open, saved;
    };
    // Each row gives whether the data change, the scripted answer, whether the window must stay
    // visible and whether the saved data must differ.
    const Case cases[] = {
        {false, std::nullopt, false, false}, // touched and put back: nothing to ask
        {true, Answer::Yes, false, true},    // save: the OK path writes and closes
        {true, Answer::No, false, false},    // discard
        {true, Answer::Cancel, true, false}, // go back, everything still there
    };
    // Five windows, three ways and four cases give sixty runs.
    for (const Window& w : windows()) {
        for (const Way way : {Way::Escape, Way::Cancel, Way::Close}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(::testing::Message() << w.name << ", way " << static_cast<int>(way)
                                                  << ", change " << c.change << ", answer "
                                                  << (c.answer ? static_cast<int>(*c.answer) : -1));
                // SetUp is called here for every case to rewrite the project files and the state,
                // so one case's save cannot leak into the next.
                SetUp();
                prompter.asked.clear();
                std::unique_ptr<QDialog> d = w.make(state, prompter);
                d->show();
                QApplication::processEvents();
                // Opening a window alone must not ask anything; the streamed text is evaluated
                // only when the assertion fails.
                ASSERT_TRUE(prompter.asked.empty()) << prompter.asked[0].text.toStdString();
                const std::string before = w.saved(state);
                w.edit(*d, c.change);
                // Exactly one answer is queued; a second question would find none, and the checks
                // below require one question that used it up.
                if (c.answer) prompter.yesNoCancelAnswers = {*c.answer};
                closeBy(*d, way);

                EXPECT_EQ(prompter.texts("yesNoCancel").size(), c.answer ? 1U : 0U);
                EXPECT_TRUE(prompter.yesNoCancelAnswers.empty());
                EXPECT_TRUE(prompter.errors().empty())
                    << prompter.errors().join('\n').toStdString();
                EXPECT_EQ(d->isVisible(), c.open);
                // Compares the saved snapshot with the one taken before the edit; only Yes may
                // change it.
                EXPECT_EQ(w.saved(state) != before, c.saved) << w.saved(state);
                // After Cancel the window is still open, and answering No on a second close must
                // close it with nothing written, which shows the edit survived but was never
                // saved.
                if (c.answer == Answer::Cancel) {
                    // Back in the window: the edit is still there; a second try may discard.
                    prompter.yesNoCancelAnswers = {Answer::No};
                    closeBy(*d, way);
                    EXPECT_FALSE(d->isVisible());
                    EXPECT_EQ(w.saved(state), before);
                }
            }
        }
    }
}

TEST_F(Windows, TheQuestionNamesTheWindowAndSaveKeepsAFailingWindowOpenAtItsCell) {
    TFBACnet_BDT d(state, prompter);
    d.show();
    QApplication::processEvents();
    // A last part above 255 is left in the open editor, so the save that Yes starts meets invalid
    // data.
    typeIntoOpenEditor(d, "ACG", 0, Col_IP_Address, "192.168.1.256");
    prompter.yesNoCancelAnswers = {Answer::Yes};
    // Yes runs the save, which reports the row error, keeps the window visible with the current
    // cell on row 0, and writes nothing.
    QTest::keyClick(&d, Qt::Key_Escape);
    EXPECT_EQ(prompter.texts("yesNoCancel"),
              QStringList{"The changes in \"Broadcast Distribution Table Access\" are not saved. "
                          "Do you want to save them?\nYes: save them. No: discard them. Cancel: "
                          "go back to the window."});
    EXPECT_EQ(
        prompter.errors(),
        QStringList{"Error row 1!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"});
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(child<RuleTableView>(&d, "ACG")->currentCell().row, 0);
    EXPECT_EQ(file(state.File_BACnet_BDT), kDistribution);

    // The update dialog keeps only an address it could use.
    TFBoot boot(state, prompter);
    boot.show();
    QApplication::processEvents();
    // An empty last part leaves the update dialog without a usable address.
    child<QLineEdit>(&boot, "E_IP4")->setText("");
    prompter.yesNoCancelAnswers = {Answer::Yes};
    // close() raises the update dialog's own question; Yes with an unusable address reports an
    // error and keeps both the window and the stored address.
    boot.close();
    EXPECT_EQ(prompter.texts("yesNoCancel").back(),
              "The address or the update options were changed. Do you want to keep them for the "
              "next update?\nYes: keep them. No: discard them. Cancel: go back to the window.");
    EXPECT_EQ(prompter.errors().back(), "Error!!! Check the Ip Address");
    EXPECT_TRUE(boot.isVisible());
    EXPECT_EQ(state.Last_IP_Address, "192.168.2.10");
}

} // namespace kestrion::gui
