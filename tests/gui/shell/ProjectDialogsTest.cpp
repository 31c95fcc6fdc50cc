/*
 * Checks the project dialogs through the main window: the open list's order and default choice,
 * the refusal of new names that are not a single folder name, and the warning when the settings
 * file cannot be read at start. Dialogs are driven from onDialog, set before the step button that
 * opens them is pressed.
 */
#include "gui/shell/TFNew_Project.h"
#include "gui/shell/TFOpenConf.h"
#include "GuiTestSupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace kestrion::gui {
namespace {

namespace fs = std::filesystem;
using MainWindow = MainWindowFixture;

// A missing button fails the test with its name and skips the click instead of using a null
// pointer.
void clickStep(QWidget* window, const char* objectName) {
    auto* button = window->findChild<QAbstractButton*>(objectName);
    ASSERT_NE(button, nullptr) << objectName;
    QTest::mouseClick(button, Qt::LeftButton);
}

TEST_F(MainWindow, OpenListIsSortedWithoutRegardToCase) {
    for (const char* name : {"beta", "Gamma", "alpha", "Delta", "Alpha"})
        fs::create_directories(workspace.path() / "PROJECTS" / name);
    start();
    QStringList shown;
    onDialog = [&](QDialog& d) {
        auto* list = child<QListWidget>(&d, "ListBox1");
        for (int i = 0; i < list->count(); ++i)
            shown << list->item(i)->text();
        d.accept();
    };
    clickStep(window.get(), "Btn_Open_Configuration");
    // Sorted ignoring case, with Alpha kept ahead of alpha.
    EXPECT_EQ(shown, (QStringList{"Alpha", "alpha", "beta", "Delta", "Gamma"}));
    // Without an active project the first of the sorted list is taken.
    EXPECT_EQ(state.Name_Proj, "Alpha");
}

TEST_F(MainWindow, NewConfigurationRefusesNamesThatAreNotOneFolder) {
    start();
    // Parent references, bare dots, blanks, both separators and a tab: each must be refused with
    // the same error while the dialog stays open.
    const QStringList names = {"../Outside", "..", " .. ", "   ", "a/b", "a\\b", "tab\there"};
    std::vector<bool> stayedOpen;
    onDialog = [&](QDialog& d) {
        for (const QString& name : names) {
            child<QLineEdit>(&d, "E_New_Proj")->setText(name);
            QTest::mouseClick(child<QPushButton>(&d, "Btn_OK"), Qt::LeftButton);
            stayedOpen.push_back(d.isVisible());
        }
    };
    clickStep(window.get(), "Btn_New_Configuration");

    const QString refusal = "Error! Name project is not valid: it must not contain / \\ or "
                            "control characters, nor be only dots or blanks";
    EXPECT_EQ(prompter.errors(), QStringList(names.size(), refusal));
    EXPECT_EQ(stayedOpen, std::vector<bool>(static_cast<size_t>(names.size()), true));
    // ../Outside would have landed beside PROJECTS; nothing may be created there or in PROJECTS.
    EXPECT_FALSE(fs::exists(workspace.path() / "Outside"));
    EXPECT_TRUE(fs::is_empty(workspace.path() / "PROJECTS"));
    EXPECT_FALSE(state.project_active());
}

TEST_F(MainWindow, UnreadableSettingsAreReportedAtStart) {
    // A file inside Kestrion.xml turns that path into a folder, which cannot be read as settings;
    // start() warns with the path and the system's reason and falls back to English with no
    // project.
    workspace.write("Kestrion.xml/inner", "x");
    start();
    EXPECT_EQ(prompter.texts("warning"),
              QStringList{"The settings could not be read, the default settings are used: " +
                          QString::fromStdString((workspace.path() / "Kestrion.xml").string()) +
                          ": Is a directory"});
    EXPECT_EQ(state.Language, "English");
    EXPECT_FALSE(state.project_active());
}

} // namespace
} // namespace kestrion::gui
