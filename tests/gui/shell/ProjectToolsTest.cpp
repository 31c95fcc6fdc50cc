/*
 * Checks the project tools reached through menu actions: exporting the active project to an
 * archive, importing it back under a new name, comparing projects, and refusing or cancelling an
 * import. The ProjectTools_ fixture prepares Plant1 with general parameters and one IODD file,
 * names it as the last project so start() opens it, and triggers actions by object name. Prompter
 * answers are set before each trigger.
 */
#include "gui/shell/ProjectTools.h"
#include "gui/shell/TFKestrionFirmWare.h"
#include "gui/shell/TFProjectDiff.h"
#include "GuiTestSupport.h"

#include <QAction>
#include <QDialog>
#include <QLabel>

namespace kestrion::gui {
namespace fs = std::filesystem;

namespace {

struct ProjectTools_ : MainWindowFixture {
    void SetUp() override {
        workspace.write("PROJECTS/Plant1/ParGen.xml",
                        "<Par_Gen><BACnet_DEV_IDE>1</BACnet_DEV_IDE></Par_Gen>");
        workspace.write("PROJECTS/Plant1/IODD/dev.xml", "<IODevice/>");
        workspace.write("Kestrion.xml", "<Conf_Settings><lastproj><projectname>Plant1"
                                        "</projectname></lastproj></Conf_Settings>");
        start();
    }
    void trigger(const char* action) { find<QAction>(action)->trigger(); }
    fs::path projects() const { return workspace.path() / "PROJECTS"; }
};

} // namespace

TEST_F(ProjectTools_, ExportImportUnderANewNameAndCompare) {
    // The export adds .zip to the chosen name, so the archive lands at plant.zip.
    const QString file = qPath(workspace.path() / "plant");
    prompter.fileAnswers = {file};
    trigger("Act_Export_Archive");
    ASSERT_TRUE(fs::exists(workspace.path() / "plant.zip"))
        << prompter.asked.back().text.toStdString();
    EXPECT_EQ(prompter.texts("information").size(), 1);

    // The name is taken: the user is asked for another, and the new project becomes active.
    prompter.fileAnswers = {file + ".zip"};
    // Plant1 exists, so the import asks for another name; Plant2 is given.
    prompter.textAnswers = {QString("Plant2")};
    trigger("Act_Import_Archive");
    EXPECT_EQ(prompter.texts("text"),
              QStringList{"A configuration named \"Plant1\" exists already. Name of the imported "
                          "configuration:"});
    EXPECT_TRUE(fs::exists(projects() / "Plant2" / "IODD" / "dev.xml"));
    EXPECT_EQ(state.Name_Proj, "Plant2");
    EXPECT_EQ(find<QLabel>("L_Conf2")->text(), "Plant2");

    // Compared with the folder it came from: equal; after a change, the change in words.
    workspace.write("PROJECTS/Plant2/ParGen.xml",
                    "<Par_Gen><BACnet_DEV_IDE>1200</BACnet_DEV_IDE></Par_Gen>");
    QStringList shown;
    onDialog = [&](QDialog& dialog) {
        shown = static_cast<TFProjectDiff&>(dialog).lines();
        dialog.accept();
    };
    // Answering No compares with a folder, given next; Yes, below, compares with the archive.
    prompter.yesNoCancelAnswers = {Prompter::Answer::No};
    prompter.fileAnswers = {qPath(projects() / "Plant1")};
    trigger("Act_Compare");
    // The active Plant2 holds 1200 and Plant1 holds 1, so the line reads 1200 -> 1: the active
    // value first, then the compared one.
    EXPECT_EQ(shown,
              QStringList{"ParGen.xml: BACnet Slave (BACnet/IP): Device Identifier: 1200 -> 1"});
    prompter.yesNoCancelAnswers = {Prompter::Answer::Yes};
    prompter.fileAnswers = {file + ".zip"};
    trigger("Act_Compare");
    // The archive holds Plant1 as exported, so the same single difference shows.
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(dialogsRun, (std::vector<QString>{"FProjectDiff", "FProjectDiff"}));

    // Equal projects say so.
    workspace.write("PROJECTS/Plant2/ParGen.xml",
                    "<Par_Gen><BACnet_DEV_IDE>1</BACnet_DEV_IDE></Par_Gen>");
    prompter.yesNoCancelAnswers = {Prompter::Answer::No};
    prompter.fileAnswers = {qPath(projects() / "Plant1")};
    trigger("Act_Compare");
    EXPECT_EQ(shown, QStringList{"The projects are equal."});
}

TEST_F(ProjectTools_, AnImportThatIsRefusedOrCancelledLeavesNothingBehind) {
    // Content that cannot be read as an archive is refused with one error.
    workspace.write("bad.zip", "PK\x03\x04 not an archive");
    prompter.fileAnswers = {qPath(workspace.path() / "bad.zip")};
    trigger("Act_Import_Archive");
    ASSERT_EQ(prompter.errors().size(), 1);
    EXPECT_TRUE(prompter.errors()[0].startsWith("Error!! The archive could not be imported: "));

    prompter.fileAnswers = {qPath(workspace.path() / "p.zip")};
    trigger("Act_Export_Archive");
    prompter.fileAnswers = {qPath(workspace.path() / "p.zip")};
    // nullopt cancels the name question that the taken name Plant1 raises; no partial folder may
    // remain and Plant1 stays active.
    prompter.textAnswers = {std::nullopt};
    trigger("Act_Import_Archive");
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(projects()))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"Plant1"});
    EXPECT_EQ(state.Name_Proj, "Plant1");
}

} // namespace kestrion::gui
