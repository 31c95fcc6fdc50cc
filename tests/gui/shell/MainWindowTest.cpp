/*
 * Exercises the main window end to end through MainWindowFixture: each test writes settings,
 * projects or language files into the workspace, calls start(), then presses buttons or keys and
 * checks what followed. Results are read from four places: dialogsRun lists the dialogs that ran
 * by object name, prompter records each message with its kind, state holds the active project and
 * options, and the workspace shows the files written. Prompter answers and the onDialog callback
 * are set before the press that needs them, since onDialog runs while the opened dialog is still
 * showing. The second block reuses the same fixture as FirstUse for keyboard, layout and about-box
 * checks.
 */
#include "gui/common/QtText.h"
#include "gui/common/Style.h"
#include "gui/common/WebLinks.h"
#include "gui/image/TFBoot.h"
#include "GuiTestSupport.h"

#include <fstream>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace kestrion::gui {
namespace fs = std::filesystem;

namespace {

// Presses a button found by object name below root with the left mouse button, so the step runs
// through the same clicked signal a user would fire.
void click(QWidget* root, const char* objectName) {
    QTest::mouseClick(child<QAbstractButton>(root, objectName), Qt::LeftButton);
}

// Reads the caption of a named label below root; used for the two lines that report the active
// configuration.
QString text(const QWidget* root, const char* label) {
    return child<QLabel>(root, label)->text();
}

} // namespace

using MainWindow = MainWindowFixture;

// No settings file is written, so start() leaves no project active and each listed step must
// refuse with the same error.
TEST_F(MainWindow, StepsTwoToSixAreRefusedWithoutAProject) {
    start();
    for (const char* step :
         {"Btn_Set_Communication", "Btn_IOLink_Set_Access", "Btn_Set_BACnet_Access",
          "Btn_Set_BDT_Access", "Btn_BACnet_EDE_File", "Btn_Update_Device"}) {
        // Cleared before each press so errors() holds only this step's message; without it the
        // second step would compare two errors against one.
        prompter.asked.clear();
        click(window.get(), step);
        // Streaming the object name identifies the refusing step when a comparison fails.
        EXPECT_EQ(prompter.errors(), QStringList{"Error! Project not Valid"}) << step;
    }
    // A refused step opens none of its dialogs.
    EXPECT_TRUE(dialogsRun.empty());

    // The first step and the three picture buttons still work.
    for (const char* button :
         {"Btn_New_Configuration", "Btn_Open_Configuration", "Btn_Information", "Btn_Options"})
        click(window.get(), button);
    // The order follows the presses: each of these four buttons runs its own dialog even with no
    // project active.
    EXPECT_EQ(dialogsRun,
              (std::vector<QString>{"FNew_Project", "FOpenConf", "FAbout", "FSoftOptions"}));
}

TEST_F(MainWindow, LabelsShowTheActiveConfiguration) {
    Settings s;
    // The remembered project has no folder in the workspace, so after start() the labels report no
    // configuration rather than the name Gone.
    s.Name_Proj = "Gone";
    workspace.write("Kestrion.xml", settings_xml(s));
    start();
    EXPECT_EQ(text(window.get(), "L_Conf1"), "None Configuration Opened ");
    EXPECT_EQ(text(window.get(), "L_Conf2"), "Use Step1 to open or create new configuration");
    // Relabelling in the current language keeps the no-project hint.
    window->Change_Language();
    EXPECT_EQ(text(window.get(), "L_Conf2"), "Use Step1 to open or create new configuration");
}

TEST_F(MainWindow, ChangeLanguageRelabelsEveryWindow) {
    // Twelve keys: STR0015 is the first step's caption, STR2117 a grid heading, and the other ten
    // give the dialog titles checked below; for example FBoot takes STR1402, Aggiorna.
    workspace.write(
        "LANGUAGE/Italiano.lng",
        "STR0015 = Nuova Configurazione\nSTR0100 = Nuovo\nSTR0200 = Apri\nSTR0300 = Opzioni\n"
        "STR0400 = Comunicazione\nSTR1200 = Canali\nSTR1300 = Catalogo\nSTR2100 = Oggetti\n"
        "STR2200 = Unita\nSTR3900 = Distribuzione\nSTR2117 = Tipo\nSTR1402 = Aggiorna\n");
    start();
    // The table is loaded before Change_Language runs, which then relabels the main window and
    // each of its dialogs from it.
    state.Language = "Italiano";
    Load_Language(state.Lang_Text, state.Path_Language, state.Language);
    window->Change_Language();
    EXPECT_EQ(find<QAbstractButton>("Btn_New_Configuration")->text(), "Nuova Configurazione");
    QStringList titles;
    // The dialogs are looked up, not opened, so the titles show that relabelling reaches dialogs
    // that are not on screen.
    for (const char* name :
         {"FNew_Project", "FOpenConf", "FSoftOptions", "FBoot", "FParGen", "FIO_Link_Set_Access",
          "FIOLink_IODD_Catalog", "FBACnetSlaveSetAccess", "FBACnet_Eng_Unit", "FBACnet_BDT"})
        titles << find<QDialog>(name)->windowTitle();
    EXPECT_EQ(titles, (QStringList{"Nuovo", "Apri", "Opzioni", "Aggiorna", "Comunicazione",
                                   "Canali", "Catalogo", "Oggetti", "Unita", "Distribuzione"}));
    // Grid headings follow too.
    EXPECT_EQ(
        find<QTableView>("ACG_BACnet_in_Read")->model()->headerData(0, Qt::Horizontal).toString(),
        "Tipo");
}

TEST_F(MainWindow, UpdateCompilesAndWritesTheBanksBeforeTheDialogOpens) {
    // BACnet_Type 1 in the project's general parameters must reach the boot dialog, checked
    // through bacnetType below.
    workspace.write("PROJECTS/Plant1/ParGen.xml",
                    "<Par_Gen><BACnet_Type>1</BACnet_Type></Par_Gen>");
    // Naming Plant1 as the last project makes start() open it, so the update step is not refused.
    workspace.write("Kestrion.xml", "<Conf_Settings><lastproj><projectname>Plant1</projectname>"
                                    "</lastproj></Conf_Settings>");
    start();
    const fs::path bin = workspace.path() / "PROJECTS" / "Plant1" / "bin";
    int bacnetType = -1;
    // Runs while FBoot is open: finding the banks here proves they were compiled and written
    // before the dialog was shown.
    onDialog = [&](QDialog& dialog) {
        // The banks are on disk when the dialog opens.
        EXPECT_EQ(fs::file_size(bin / "bank1.bin"), 2048U);
        EXPECT_TRUE(fs::exists(bin / "bank2.bin"));
        // The cast holds because the dialog this step opens is FBoot, of type TFBoot.
        bacnetType = static_cast<TFBoot&>(dialog).BACnetType();
        dialog.reject();
    };
    click(window.get(), "Btn_Update_Device");
    EXPECT_EQ(dialogsRun, std::vector<QString>{"FBoot"});
    EXPECT_EQ(bacnetType, 1);
    // A successful compile asks nothing.
    EXPECT_TRUE(prompter.asked.empty());

    // A project that does not compile shows why; no dialog opens and no bank is written.
    fs::remove_all(bin);
    dialogsRun.clear();
    // The truncated element cannot be parsed, so compiling fails before any bank is produced.
    workspace.write("PROJECTS/Plant1/BACnet_Slave_SetAccess.xml", "<BACnet_Slave");
    click(window.get(), "Btn_Update_Device");
    EXPECT_TRUE(dialogsRun.empty());
    // ASSERT stops the test before front() could be called on an empty list.
    ASSERT_EQ(prompter.errors().size(), 1);
    EXPECT_TRUE(prompter.errors().front().startsWith(
        "Error Compile!! The device image cannot be compiled: "))
        << prompter.errors().front().toStdString();
    EXPECT_FALSE(fs::exists(bin / "bank1.bin"));

    // The reason is said once, after the sentence that the compile failed.
    prompter.asked.clear();
    // This file parses, but Eng_Unit x is not a number, so the compile fails on a value and its
    // reason is added to the message.
    workspace.write("PROJECTS/Plant1/BACnet_Slave_SetAccess.xml",
                    "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" "
                    "Eng_Unit=\"x\" Mnemonic=\"a\" Position=\"0\" Length=\"16\"/>"
                    "</BACnet_in_Read></BACnet_to_Modbus>");
    click(window.get(), "Btn_Update_Device");
    ASSERT_EQ(prompter.asked.size(), 1U);
    const QString told = prompter.asked.front().text;
    // Counting to one catches a reason that repeats the opening sentence of the failure.
    EXPECT_EQ(told.count("cannot be compiled"), 1) << told.toStdString();
    EXPECT_TRUE(told.contains("Eng_Unit \"x\" is not an integer")) << told.toStdString();
}

TEST_F(MainWindow, TheEdeStepSaysWhatItWrote) {
    // Two read rows and one write row make three objects, the count the success message must give.
    workspace.write("PROJECTS/Plant1/BACnet_Slave_SetAccess.xml",
                    "<BACnet_to_Modbus><BACnet_in_Read>"
                    "<row Data_Type=\"Analog Input\" Eng_Unit=\"62\" Mnemonic=\"a\"/>"
                    "<row Data_Type=\"Binary Input\" Eng_Unit=\"95\" Mnemonic=\"b\"/>"
                    "</BACnet_in_Read><BACnet_in_Write>"
                    "<row Data_Type=\"Analog Value\" Eng_Unit=\"98\" Mnemonic=\"c\"/>"
                    "</BACnet_in_Write></BACnet_to_Modbus>");
    workspace.write("Kestrion.xml", "<Conf_Settings><lastproj><projectname>Plant1</projectname>"
                                    "</lastproj></Conf_Settings>");
    start();
    const fs::path project = workspace.path() / "PROJECTS" / "Plant1";
    // The answer has no extension; the message and the file on disk show .csv being added.
    prompter.fileAnswers = {qPath(project / "points")};
    click(window.get(), "Btn_BACnet_EDE_File");
    EXPECT_EQ(prompter.texts("information"),
              QStringList{"The EDE file " + qPath(project / "points.csv") +
                          " was written with 3 objects."});
    EXPECT_TRUE(fs::exists(project / "points.csv"));

    // Declining to overwrite, or a file that cannot be used, reports no success.
    prompter.asked.clear();
    // Choosing the existing points.csv leads to an overwrite question; answering No must write
    // nothing and report no success.
    prompter.fileAnswers = {qPath(project / "points.csv")};
    prompter.yesNoCancelAnswers = {Prompter::Answer::No};
    click(window.get(), "Btn_BACnet_EDE_File");
    EXPECT_TRUE(prompter.texts("information").isEmpty());
    // The unclosed root makes the slave file unreadable, so this run must end in one error and no
    // other.csv.
    workspace.write("PROJECTS/Plant1/BACnet_Slave_SetAccess.xml", "<BACnet_to_Modbus>");
    prompter.fileAnswers = {qPath(project / "other")};
    click(window.get(), "Btn_BACnet_EDE_File");
    EXPECT_TRUE(prompter.texts("information").isEmpty());
    // asked was last cleared before the declined overwrite, so one error here also shows that
    // declining raised none.
    EXPECT_EQ(prompter.errors().size(), 1);
    EXPECT_FALSE(fs::exists(project / "other.csv"));
}

TEST_F(MainWindow, TheEdeStepOffersTheOfficialLayoutAndAsksAboutFindings) {
    // Device instance 5000000 lies outside the range named in the first finding.
    workspace.write("PROJECTS/Plant1/ParGen.xml",
                    "<Par_Gen><BACnet_DEV_IDE>5000000</BACnet_DEV_IDE></Par_Gen>");
    // Both rows use mnemonic a, which yields the second finding and its proposed free name a_2.
    workspace.write("PROJECTS/Plant1/BACnet_Slave_SetAccess.xml",
                    "<BACnet_to_Modbus><BACnet_in_Read>"
                    "<row Data_Type=\"Analog Input\" Eng_Unit=\"62\" Mnemonic=\"a\"/>"
                    "</BACnet_in_Read><BACnet_in_Write>"
                    "<row Data_Type=\"Analog Value\" Eng_Unit=\"98\" Mnemonic=\"a\"/>"
                    "</BACnet_in_Write></BACnet_to_Modbus>");
    workspace.write("Kestrion.xml", "<Conf_Settings><lastproj><projectname>Plant1</projectname>"
                                    "</lastproj></Conf_Settings>");
    start();
    const fs::path project = workspace.path() / "PROJECTS" / "Plant1";
    const QString findings =
        "Warning EDE!! The device instance \"5000000\" is not a number from 0 to 4194302\n"
        "Warning EDE!! Row 1 of [BACnet in Write]: the object name \"a\" is already the name "
        "of row 1 of [BACnet in Read] (names are cut to 16 characters); \"a_2\" would be free"
        "\n\nWrite the EDE file all the same?";

    // The own layout is shown first; the official one with commas is taken; the findings
    // come first, and declining them writes nothing.
    prompter.fileAnswers = {qPath(project / "Plant1_EDE")};
    // Index 2 picks the third offered layout, the comma-separated one whose caption is checked
    // below.
    prompter.typeAnswers = {2};
    // Declining the findings must stop before any file is written.
    prompter.yesNoAnswers = {false};
    click(window.get(), "Btn_BACnet_EDE_File");
    // On first use the dialog preselects the first layout, index 0.
    EXPECT_EQ(prompter.shownType, 0);
    // Asserted so the index below stays in range.
    ASSERT_EQ(prompter.offeredTypes.size(), 3);
    EXPECT_EQ(prompter.offeredTypes[2],
              "EDE B.I.G.-EU layout 2.2, fields separated by commas (*.csv)");
    EXPECT_EQ(prompter.texts("yesNo"), QStringList{findings});
    EXPECT_FALSE(fs::exists(project / "Plant1_EDE.csv"));
    EXPECT_TRUE(prompter.texts("information").isEmpty());

    // The layout taken last is offered first; going on writes the four files.
    prompter.asked.clear();
    prompter.fileAnswers = {qPath(project / "Plant1_EDE")};
    prompter.yesNoAnswers = {true};
    click(window.get(), "Btn_BACnet_EDE_File");
    // The second run preselects index 2, the layout taken in the first run.
    EXPECT_EQ(prompter.shownType, 2);
    // Two rows give two objects; this layout also writes three companion files beside the main
    // one, all named in the message.
    EXPECT_EQ(prompter.texts("information"),
              QStringList{"The EDE file " + qPath(project / "Plant1_EDE.csv") +
                          " was written with 2 objects, its companion files Plant1_ObjTypes.csv, "
                          "Plant1_Units.csv and Plant1_StateTexts.csv beside it."});
    for (const char* file :
         {"Plant1_EDE.csv", "Plant1_ObjTypes.csv", "Plant1_Units.csv", "Plant1_StateTexts.csv"})
        EXPECT_TRUE(fs::exists(project / file)) << file;
    // Binary mode keeps the carriage return of each line ending, so the first line read ends in
    // one.
    std::ifstream main(project / "Plant1_EDE.csv", std::ios::binary);
    std::string first;
    std::getline(main, first);
    EXPECT_EQ(first, "#Engineering-Data-Exchange - B.I.G.-EU,,,,,,,,,,,,,,,\r");
}

TEST_F(MainWindow, NewConfigurationCreatesAndActivatesTheProject) {
    start();
    // Types a name into the dialog and confirms, as a user would.
    onDialog = [](QDialog& dialog) {
        QTest::keyClicks(child<QLineEdit>(&dialog, "E_New_Proj"), "Plant1");
        click(&dialog, "Btn_OK");
    };
    click(window.get(), "Btn_New_Configuration");
    // The new project folder gets its bin subfolder at once.
    EXPECT_TRUE(fs::is_directory(workspace.path() / "PROJECTS" / "Plant1" / "bin"));
    EXPECT_TRUE(state.project_active());
    EXPECT_EQ(text(window.get(), "L_Conf1"), "Opened Configuration of the Converter : ");
    EXPECT_EQ(text(window.get(), "L_Conf2"), "Plant1");

    // The same name again, then an empty name confirmed with Enter: the dialog stays open.
    std::vector<bool> stayedOpen;
    // The dialog runs once here: the taken name is refused first, then an empty name sent with
    // Return; each refusal leaves it open.
    onDialog = [&](QDialog& dialog) {
        auto* name = child<QLineEdit>(&dialog, "E_New_Proj");
        EXPECT_TRUE(name->text().isEmpty()); // emptied at each showing
        QTest::keyClicks(name, "Plant1");
        click(&dialog, "Btn_OK");
        name->clear();
        QTest::keyClick(name, Qt::Key_Return);
        // Recorded after both refusals, so a single true shows the dialog survived both.
        stayedOpen.push_back(dialog.isVisible());
    };
    prompter.asked.clear();
    click(window.get(), "Btn_New_Configuration");
    // The errors come in the order of the two attempts.
    EXPECT_EQ(prompter.errors(),
              (QStringList{"Error! Name project is not valid because directory already exists",
                           "Error! Name Project is not valid"}));
    EXPECT_EQ(stayedOpen, std::vector<bool>{true});
}

TEST_F(MainWindow, OpenConfigurationPreselectsTheActiveProjectWithoutRegardToCase) {
    // Two projects; the settings remember Beta as active.
    fs::create_directories(workspace.path() / "PROJECTS" / "alpha");
    fs::create_directories(workspace.path() / "PROJECTS" / "Beta");
    Settings s;
    s.Name_Proj = "Beta";
    workspace.write("Kestrion.xml", settings_xml(s));
    start();
    // The folder on disk differs in case from the remembered name.
    state.Path_Proj = state.Path_Projects / "BETA";
    fs::rename(workspace.path() / "PROJECTS" / "Beta", workspace.path() / "PROJECTS" / "BETA");

    QString preselected;
    onDialog = [&](QDialog& dialog) {
        // Reads the item the dialog selected before any user input, then accepts it.
        preselected = child<QListWidget>(&dialog, "ListBox1")->currentItem()->text();
        dialog.accept();
    };
    click(window.get(), "Btn_Open_Configuration");
    EXPECT_EQ(preselected, "BETA");
    // Accepting takes the spelling found on disk into Name_Proj.
    EXPECT_EQ(state.Name_Proj, "BETA");
}

TEST_F(MainWindow, OpenWithoutActiveProjectTakesTheFirstAndEmptyListLeavesNone) {
    start();
    // With no project folders the list is empty, and accepting it must leave no project active.
    onDialog = [](QDialog& d) { d.accept(); };
    click(window.get(), "Btn_Open_Configuration");
    EXPECT_FALSE(state.project_active());
    EXPECT_EQ(text(window.get(), "L_Conf1"), "None Configuration Opened ");

    // One folder now: Return in the list accepts with its first item, since no project was active
    // to preselect.
    fs::create_directories(workspace.path() / "PROJECTS" / "Only");
    onDialog = [](QDialog& dialog) {
        QTest::keyClick(child<QListWidget>(&dialog, "ListBox1"), Qt::Key_Return);
    };
    click(window.get(), "Btn_Open_Configuration");
    EXPECT_TRUE(state.project_active());
    EXPECT_EQ(text(window.get(), "L_Conf2"), "Only");
}

TEST_F(MainWindow, CloseWritesTheSettingsAndSurvivesAWriteFailure) {
    start();
    // A value changed in state after start() must reach the file when the window closes.
    state.Last_IP_Address = "10.1.2.3";
    window->close();
    EXPECT_EQ(read_settings(workspace.path() / "Kestrion.xml").settings.Last_IP_Address,
              "10.1.2.3");

    fs::remove(workspace.path() / "Kestrion.xml");
    // Writing a file inside Kestrion.xml makes that path a folder, so saving the settings there
    // fails.
    workspace.write("Kestrion.xml/blocker", "x");
    // Shown again because the earlier close hid the window.
    window->show();
    // The close still succeeds; the failure is only reported, as one warning.
    EXPECT_TRUE(window->close());
    ASSERT_EQ(prompter.texts("warning").size(), 1);
    EXPECT_TRUE(prompter.texts("warning")[0].startsWith("The settings could not be saved: "));
}

TEST_F(MainWindow, UpdateTimerFollowsBothInternetOptions) {
    Settings s;
    s.Enable_Internet = true;
    s.Enable_Update = true;
    workspace.write("Kestrion.xml", settings_xml(s));
    start();
    // Both options set means the timer runs; 60000 ms is one minute.
    EXPECT_TRUE(find<QTimer>("Timer_Update")->isActive());
    EXPECT_EQ(find<QTimer>("Timer_Update")->interval(), 60000);
    EXPECT_TRUE(find<QLabel>("LL_Update")->isHidden());
}

} // namespace kestrion::gui

namespace kestrion::gui {

using FirstUse = MainWindowFixture;

TEST_F(FirstUse, EnterOrReturnOnAFocusedStepButtonPressesIt) {
    start();
    window->show();
    window->activateWindow();
    // Key events reach the focused button only in the active window, so the test stops here if it
    // never becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Return and the keypad's Enter are both tried, one on each button.
    const std::pair<const char*, Qt::Key> presses[] = {{"Btn_New_Configuration", Qt::Key_Return},
                                                       {"Btn_Open_Configuration", Qt::Key_Enter}};
    for (const auto& [name, key] : presses) {
        auto* button = find<QAbstractButton>(name);
        button->setFocus();
        QTest::keyClick(button, key);
    }
    EXPECT_EQ(dialogsRun, (std::vector<QString>{"FNew_Project", "FOpenConf"}));
    // Steps refused without a project are refused from the keyboard alike.
    find<QAbstractButton>("Btn_Set_Communication")->setFocus();
    QTest::keyClick(find<QAbstractButton>("Btn_Set_Communication"), Qt::Key_Return);
    // prompter is not cleared, so this single error also shows the two presses above raised none.
    EXPECT_EQ(prompter.errors(), QStringList{"Error! Project not Valid"});
}

TEST_F(FirstUse, TabReachesTheWebLinkAndEnterOrSpaceOpensIt) {
    // Created before start() so it catches every link the window opens; opened collects them in
    // order.
    UrlCatcher browser;
    start();
    window->show();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    find<QWidget>("Btn_Update_Device")->setFocus();
    // Tab from the last step button must land on the web link label.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    auto* link = find<QLabel>("L_Tavrin");
    ASSERT_EQ(QApplication::focusWidget(), link);
    QTest::keyClick(link, Qt::Key_Return);
    QTest::keyClick(link, Qt::Key_Space);
    QTest::mouseClick(link, Qt::LeftButton, {}, link->rect().center());
    // Return, Space and a click each open the home page once, giving three entries.
    EXPECT_EQ(browser.opened, (std::vector<QUrl>(3, homePageUrl())));
}

TEST_F(FirstUse, TooLongNamesAndCaptionsAreCutAndShownWholeInTheTooltip) {
    // The 80 W characters make the name too wide for its label.
    const std::string longName = "Plant \xC3\xA9 " + std::string(80, 'W') + " end";
    fs::create_directories(workspace.path() / "PROJECTS" / longName);
    Settings s;
    s.Name_Proj = longName;
    workspace.write("Kestrion.xml", settings_xml(s));
    // A 40-character caption for the first step, too wide for its button.
    workspace.write("LANGUAGE/Lang.lng", "STR0015 = " + std::string(40, 'N') + "\n");
    start();
    auto* name = find<QLabel>("L_Conf2");
    EXPECT_TRUE(name->text().endsWith(QChar(0x2026))) << name->text().toStdString();
    // The tooltip holds the whole name, converted with qText.
    EXPECT_EQ(name->toolTip(), qText(longName));
    // The cut text fits within the label width.
    EXPECT_LE(name->fontMetrics().horizontalAdvance(name->text()), name->width());
    EXPECT_TRUE(find<QLabel>("L_Conf1")->toolTip().isEmpty()); // fits: no tooltip

    auto* step = find<QAbstractButton>("Btn_New_Configuration");
    EXPECT_EQ(step->text(), "New Configuration");
    EXPECT_EQ(step->toolTip(), "Create a new configuration for the device");
    state.Language = "Lang";
    Load_Language(state.Lang_Text, state.Path_Language, state.Language);
    window->Change_Language();
    EXPECT_TRUE(step->text().endsWith(QChar(0x2026))) << step->text().toStdString();
    // The cut caption fits the width left beside the icon.
    EXPECT_LE(step->fontMetrics().horizontalAdvance(step->text()),
              step->width() - step->iconSize().width());
    // The tooltip puts the whole caption first, then the button's usual hint after a newline.
    EXPECT_EQ(step->toolTip(), QString(40, 'N') + "\nCreate a new configuration for the device");
}

TEST_F(FirstUse, MainWindowStartsCentredOnTheScreen) {
    start();
    const QRect free = window->screen()->availableGeometry();
    // The window centre lies within 2 pixels, counted as x plus y distance, of the centre of the
    // free screen area.
    EXPECT_LE((window->geometry().center() - free.center()).manhattanLength(), 2);
}

TEST_F(FirstUse, AboutBoxLogoAndAddressOpenTheMakersPage) {
    UrlCatcher browser;
    start();
    auto* about = find<QDialog>("FAbout");
    // The about box uses the shared window background colour.
    EXPECT_EQ(about->palette().color(QPalette::Window), windowBackground());
    about->show();
    auto* logo = child<QAbstractButton>(about, "Img_Logo");
    EXPECT_TRUE(logo->isVisible());
    QTest::mouseClick(logo, Qt::LeftButton);
    QTest::keyClick(child<QLabel>(about, "L_Web"), Qt::Key_Enter);
    // A logo click and Enter on the address label each open the home page, giving two entries.
    EXPECT_EQ(browser.opened, (std::vector<QUrl>(2, homePageUrl())));
    EXPECT_EQ(child<QLabel>(about, "Version")->text(), "1.100");

    // Where the workspace is, and a link that opens it in the file manager.
    EXPECT_EQ(child<QLabel>(about, "L_Workspace")->text(), "Workspace :");
    EXPECT_EQ(child<QLabel>(about, "Workspace")->text(), qPath(workspace.path()));
    // Cleared so only the workspace link is compared below.
    browser.opened.clear();
    QTest::keyClick(child<QLabel>(about, "L_Open_Workspace"), Qt::Key_Enter);
    // The workspace opens as a local file URL.
    EXPECT_EQ(browser.opened, std::vector<QUrl>{QUrl::fromLocalFile(qPath(workspace.path()))});
    about->reject();
}

} // namespace kestrion::gui
