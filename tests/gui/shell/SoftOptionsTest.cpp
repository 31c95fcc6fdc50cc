/*
 * Checks the options dialog through the main window: the paged language list, the chain of
 * connection checkboxes and what OK stores, and how choosing a language relabels at once but is
 * kept only on OK. Some tests show the dialog directly and read its members; others open it with
 * Btn_Options and drive it from onDialog, set before the press. Settings on disk are read back
 * with read_settings to tell what was kept.
 */
#include "gui/common/ClickableLabel.h"
#include "gui/shell/TFSoftOptions.h"
#include "GuiTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace kestrion::gui {
namespace fs = std::filesystem;

using SoftOptions = MainWindowFixture;

TEST_F(SoftOptions, LanguagesArePagedSixAtATimeSortedWithoutCase) {
    // Seven language files in mixed case; notes.txt below is not a .lng file, and Deutsch.lng
    // loses its owner write bit.
    for (const char* name : {"italiano", "English", "b", "C", "d", "e", "f"})
        workspace.write(fs::path("LANGUAGE") / (std::string(name) + ".lng"), "");
    workspace.write("LANGUAGE/Deutsch.lng", "");
    fs::permissions(workspace.path() / "LANGUAGE/Deutsch.lng", fs::perms::owner_write,
                    fs::perm_options::remove);
    workspace.write("LANGUAGE/notes.txt", "");
    start();
    auto& options = *find<TFSoftOptions>("FSoftOptions");
    options.show();

    // Seven entries sorted ignoring case; Deutsch.lng and notes.txt are absent.
    EXPECT_EQ(options.SL_Languages,
              (std::vector<std::string>{"b.lng", "C.lng", "d.lng", "e.lng", "English.lng", "f.lng",
                                        "italiano.lng"}));
    // Seven entries at six a page give two pages; English is fifth, so it sits in slot 5 of page
    // one.
    EXPECT_EQ(child<QLabel>(&options, "L_Page")->text(), "Page 1 / 2");
    EXPECT_TRUE(child<QPushButton>(&options, "Btn_Previous")->isHidden());
    EXPECT_FALSE(child<QPushButton>(&options, "Btn_Next")->isHidden());
    EXPECT_EQ(child<QToolButton>(&options, "L_Lang5")->text(), "English");

    QTest::mouseClick(child<QPushButton>(&options, "Btn_Next"), Qt::LeftButton);
    // Page two holds only italiano, in slot 1; the slots after it are hidden, as is Next on the
    // last page.
    EXPECT_EQ(child<QLabel>(&options, "L_Page")->text(), "Page 2 / 2");
    EXPECT_FALSE(child<QToolButton>(&options, "L_Lang1")->isHidden());
    EXPECT_EQ(child<QToolButton>(&options, "L_Lang1")->text(), "italiano");
    EXPECT_TRUE(child<QToolButton>(&options, "L_Lang2")->isHidden());
    EXPECT_FALSE(child<QPushButton>(&options, "Btn_Previous")->isHidden());
    EXPECT_TRUE(child<QPushButton>(&options, "Btn_Next")->isHidden());
    EXPECT_TRUE(
        child<ClickableLabel>(&options, "Img_Flag1")->isHidden()); // no flag and no default flag
    options.reject();
}

TEST_F(SoftOptions, ConnectionControlsEnableInChain) {
    start();
    auto& options = *find<TFSoftOptions>("FSoftOptions");
    options.show();
    // With the connection off, both the update box and its button are disabled.
    EXPECT_FALSE(child<QCheckBox>(&options, "CB_Update")->isEnabled());
    EXPECT_FALSE(child<QPushButton>(&options, "Btn_Check_Update")->isEnabled());

    child<QCheckBox>(&options, "CB_En_Con")->setChecked(true);
    EXPECT_TRUE(child<QCheckBox>(&options, "CB_Update")->isEnabled());
    // The check button needs both boxes ticked, not the connection alone.
    EXPECT_FALSE(child<QPushButton>(&options, "Btn_Check_Update")->isEnabled());
    child<QCheckBox>(&options, "CB_Update")->setChecked(true);
    EXPECT_TRUE(child<QPushButton>(&options, "Btn_Check_Update")->isEnabled());

    // Unchecking the connection disables both, but the update box keeps its mark and is stored.
    child<QCheckBox>(&options, "CB_En_Con")->setChecked(false);
    EXPECT_FALSE(child<QPushButton>(&options, "Btn_Check_Update")->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(&options, "CB_Update")->isChecked());
    child<QCheckBox>(&options, "CB_Soft_Set_Jump_Table")->setChecked(true);
    // When the dialog is opened again through Btn_Options, the update box is ticked and OK
    // pressed.
    onDialog = [](QDialog& dialog) {
        child<QCheckBox>(&dialog, "CB_Update")->setChecked(true);
        QTest::mouseClick(child<QPushButton>(&dialog, "Btn_OK"), Qt::LeftButton);
    };
    options.reject();
    QTest::mouseClick(find<QAbstractButton>("Btn_Options"), Qt::LeftButton);
    // After OK the connection is off while updates stay on, and the timer stays stopped; the
    // update choice is in the file as well.
    EXPECT_FALSE(state.Enable_Internet);
    EXPECT_TRUE(state.Enable_Update);
    EXPECT_FALSE(find<QTimer>("Timer_Update")->isActive());
    EXPECT_TRUE(read_settings(workspace.path() / "Kestrion.xml").settings.Enable_Update);
}

TEST_F(SoftOptions, ChosenLanguageShowsAtOnceButOnlyOkKeepsIt) {
    // Only the first step's caption is translated, plus the label that names the chosen language.
    workspace.write("LANGUAGE/Italiano.lng",
                    "STR0015 = Nuova Configurazione\nSTR0304 = \xB6Lingua : \xB6\n");
    start();
    // Captures this to set the yes answer inside the dialog, right before the language slot asks
    // its question.
    onDialog = [this](QDialog& dialog) {
        prompter.yesNoAnswers = {true};
        // English is offered in slot 1, so Italiano sits in slot 2.
        QTest::mouseClick(child<QToolButton>(&dialog, "L_Lang2"), Qt::LeftButton);
        EXPECT_EQ(child<QLabel>(&dialog, "L_Selected_Language")->text(), "Lingua : Italiano");
        dialog.reject();
    };
    QTest::mouseClick(find<QAbstractButton>("Btn_Options"), Qt::LeftButton);
    // The question names the language in use and the one picked.
    EXPECT_EQ(prompter.texts("yesNo"),
              QStringList{"Do you want to change the Language from English to Italiano?"});
    // Cancelled: the new texts stay on screen, the setting does not change.
    EXPECT_EQ(find<QAbstractButton>("Btn_New_Configuration")->text(), "Nuova Configurazione");
    EXPECT_EQ(state.Language, "English");
    // Closing writes the settings, which must still name English.
    window->close();
    EXPECT_EQ(read_settings(workspace.path() / "Kestrion.xml").settings.Language, "English");

    onDialog = [this](QDialog& dialog) {
        prompter.yesNoAnswers = {true};
        QTest::mouseClick(child<QToolButton>(&dialog, "L_Lang2"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&dialog, "Btn_OK"), Qt::LeftButton);
    };
    QTest::mouseClick(find<QAbstractButton>("Btn_Options"), Qt::LeftButton);
    EXPECT_EQ(state.Language, "Italiano");
    // OK alone writes the file; no close is needed to find Italiano stored.
    EXPECT_EQ(read_settings(workspace.path() / "Kestrion.xml").settings.Language, "Italiano");
}

TEST_F(SoftOptions, DecliningTheQuestionChangesNothing) {
    workspace.write("LANGUAGE/Italiano.lng", "STR0015 = Nuova Configurazione\n");
    start();
    auto& options = *find<TFSoftOptions>("FSoftOptions");
    options.show();
    prompter.yesNoAnswers = {false};
    // From the keyboard: the slot takes the focus and Space picks it.
    child<QToolButton>(&options, "L_Lang2")->setFocus();
    QTest::keyClick(child<QToolButton>(&options, "L_Lang2"), Qt::Key_Space);
    // One question is asked; No leaves the language in use and the checked caption as they were.
    ASSERT_EQ(prompter.texts("yesNo").size(), 1);
    EXPECT_EQ(options.Language_In_Use, "English");
    EXPECT_EQ(find<QAbstractButton>("Btn_New_Configuration")->text(), "New Configuration");
    options.reject();
}

// English needs no file: it is always offered, so a user who picked another language can
// go back even when the LANGUAGE folder holds no English.lng.
TEST_F(SoftOptions, EnglishIsAlwaysOfferedToGoBackTo) {
    workspace.write("LANGUAGE/Italiano.lng", "STR0015 = Nuova Configurazione\n");
    Settings s;
    s.Language = "Italiano";
    workspace.write("Kestrion.xml", settings_xml(s));
    start();
    EXPECT_EQ(find<QAbstractButton>("Btn_New_Configuration")->text(), "Nuova Configurazione");
    onDialog = [this](QDialog& dialog) {
        auto& options = static_cast<TFSoftOptions&>(dialog);
        // English.lng is listed though no such file was written.
        EXPECT_EQ(options.SL_Languages, (std::vector<std::string>{"English.lng", "Italiano.lng"}));
        EXPECT_EQ(child<QToolButton>(&dialog, "L_Lang1")->text(), "English");
        prompter.yesNoAnswers = {true};
        // Slot 1 is English; choosing it, answering yes and pressing OK restores the English
        // captions.
        QTest::mouseClick(child<QToolButton>(&dialog, "L_Lang1"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&dialog, "Btn_OK"), Qt::LeftButton);
    };
    QTest::mouseClick(find<QAbstractButton>("Btn_Options"), Qt::LeftButton);
    EXPECT_EQ(find<QAbstractButton>("Btn_New_Configuration")->text(), "New Configuration");
    EXPECT_EQ(state.Language, "English");
}

} // namespace kestrion::gui
