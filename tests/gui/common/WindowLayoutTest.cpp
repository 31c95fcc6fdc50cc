// Windows fit the screen, remember how the user left them, and give their captions the room
// a longer language needs.
#include "gui/common/CaptionButton.h"
#include "gui/common/ElidingLabel.h"
#include "gui/common/WindowMemory.h"
#include "GuiTestSupport.h"
#include "platform/FileRead.h"
#include "texts/DefaultTexts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTableView>
#include <QTabWidget>

namespace kestrion::gui {
namespace fs = std::filesystem;
namespace {

// The dialogs the user edits in, each created once by the main window.
const char* const kDialogs[] = {"FNew_Project",
                                "FOpenConf",
                                "FSoftOptions",
                                "FBoot",
                                "FParGen",
                                "FIO_Link_Set_Access",
                                "FIOLink_IODD_Catalog",
                                "FBACnet_Eng_Unit",
                                "FBACnetSlaveSetAccess",
                                "FBACnet_BDT",
                                "FArrayMap"};

// The primary screen's available area, which leaves out the parts of the screen that windows may
// not use; every window check here measures against it.
QRect screenArea() {
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The window, its frame around it, lies on the screen; or it is maximised.
bool fitsTheScreen(const QWidget& window) {
    // The window's geometry leaves out its frame, so Frame_Allowance is added around it before it
    // is compared with the area; a maximised window passes without that comparison.
    return window.isMaximized() ||
           screenArea().contains(window.geometry().marginsAdded(Frame_Allowance));
}

void settle() {
    // Three passes are made because handling one event can post more, as a show posts layout and
    // resize events; reading sizes after one pass could see them before they are final.
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Builds on MainWindowFixture, which supplies workspace, window, state, start() and find();
// useProject writes language into the settings, so a test sets language before calling it.
struct WindowFixture : MainWindowFixture {
    void useProject() {
        // Creates the project folder and writes a settings file that names project P and the
        // chosen language, so the next start() reads both.
        fs::create_directories(workspace.path() / "PROJECTS" / "P");
        Settings s;
        s.Name_Proj = "P";
        s.Language = language;
        workspace.write("Kestrion.xml", settings_xml(s));
    }
    QDialog& open(const char* name) {
        // A dialog with this object name must exist, as the result is dereferenced without a
        // check.
        auto* dialog = find<QDialog>(name);
        dialog->show();
        settle();
        return *dialog;
    }
    void restart() {
        // The window is closed before it is destroyed, so it goes through its normal close;
        // start() then builds a fresh main window that reads its state back from the workspace
        // files.
        window->close();
        window.reset();
        start();
    }
    std::string language = "English";
};

} // namespace

// Where a window opens on a 1280 x 720 screen and beside it on a second one.
TEST(PlaceWindow, OwnSizeFitsOrMaximisesAndRememberedPlacesComeBackOnScreen) {
    // Frame_Allowance takes 8 off the left, right and bottom of the screen and 32 off the top,
    // since 1280 - 16 = 1264 and 720 - 40 = 680; that is the room a window may fill.
    const QRect laptop(0, 0, 1280, 720);
    const QRect room = laptop.marginsRemoved(Frame_Allowance); // 8, 32, 1264 x 680
    const QRect right(1280, 0, 1920, 1080);
    struct Case {
        const char* what;
        QSize own;
        QSize minimum;
        std::optional<WindowRect> was;
        bool wasMaximized;
        QList<QRect> areas;
        QRect geometry;
        bool maximized;
    };
    // The own size centred in the room: the room's centre is (639, 371) and a 920 x 337 rect's
    // centre is (459, 168), so centred is (180, 203, 920, 337).
    const QRect centred =
        QRect(QPoint(0, 0), QSize(920, 337))
            .translated(room.center() - QRect(QPoint(0, 0), QSize(920, 337)).center());
    // The remembered cases show how a place is pulled back. "right of the screen" ends at 372 +
    // 900 = 1272, the room's right edge. "second screen gone" moves left and up until 1272 and 112
    // + 600 = 712 are the room's right and bottom edges. "across both screens" covers 280 pixels
    // of the laptop and 720 of the right screen, so it goes to the right screen's room, whose left
    // edge is 1280 + 8. A 1270 x 700 window or a 1300-wide minimum exceeds 1264 x 680, so the
    // window is maximised.
    const Case cases[] = {
        {"fits: centred", {920, 337}, {300, 200}, {}, false, {laptop}, centred, false},
        {"too large: maximised, fitted normal size",
         {1270, 700},
         {300, 200},
         {},
         false,
         {laptop},
         room,
         true},
        {"remembered on screen",
         {920, 337},
         {300, 200},
         WindowRect{100, 90, 900, 500},
         false,
         {laptop},
         {100, 90, 900, 500},
         false},
        {"remembered maximised",
         {920, 337},
         {300, 200},
         WindowRect{100, 90, 900, 500},
         true,
         {laptop},
         {100, 90, 900, 500},
         true},
        {"right of the screen",
         {920, 337},
         {300, 200},
         WindowRect{3000, 90, 900, 500},
         false,
         {laptop},
         {372, 90, 900, 500},
         false},
        {"above the screen",
         {920, 337},
         {300, 200},
         WindowRect{100, -400, 900, 500},
         false,
         {laptop},
         {100, 32, 900, 500},
         false},
        {"on the second screen",
         {920, 337},
         {300, 200},
         WindowRect{1500, 200, 1000, 600},
         false,
         {laptop, right},
         {1500, 200, 1000, 600},
         false},
        {"second screen gone",
         {920, 337},
         {300, 200},
         WindowRect{1500, 200, 1000, 600},
         false,
         {laptop},
         {272, 112, 1000, 600},
         false},
        {"across both screens goes to the larger part",
         {920, 337},
         {300, 200},
         WindowRect{1000, 100, 1000, 600},
         false,
         {laptop, right},
         {1288, 100, 1000, 600},
         false},
        {"larger than the screen now",
         {920, 337},
         {300, 200},
         WindowRect{0, 0, 1900, 1000},
         false,
         {laptop},
         room,
         false},
        {"minimum does not fit", {920, 337}, {1300, 200}, {}, false, {laptop}, centred, true},
    };
    // 460 x 680 centred in the room gives (410, 32, 460, 680): its height fills the room, so its
    // top is the room's top.
    const QRect tall =
        QRect(QPoint(0, 0), QSize(460, 680))
            .translated(room.center() - QRect(QPoint(0, 0), QSize(460, 680)).center());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WindowLayout layout;
        layout.geometry = c.was;
        layout.maximized = c.wasMaximized;
        const bool remembered = c.was.has_value();
        // Only a case with a remembered rect passes the layout; the other cases pass nullptr, so
        // place_window places them from the own size alone.
        const Placement p = place_window(c.own, c.minimum, remembered ? &layout : nullptr, c.areas);
        EXPECT_EQ(p.geometry, c.geometry);
        EXPECT_EQ(p.maximized, c.maximized);
    }
    // A window that scrolls its content is shrunk to the screen instead.
    const Placement shrunk =
        place_window({460, 700}, {460, 200}, nullptr, {laptop}, FitPolicy::Shrink);
    // The height of 700 is cut to the room's 680 while the width of 460 stays, and the window is
    // not maximised.
    EXPECT_EQ(shrunk.geometry, tall);
    EXPECT_FALSE(shrunk.maximized);
}

// On the smallest screen the windows are made for, each opens where all of it can be
// reached: its own size when that fits, maximised otherwise, its buttons inside.
TEST_F(WindowFixture, EveryWindowFitsA1280By720Screen) {
    // The expected numbers below are those of a 1280 x 720 screen, so any other screen stops the
    // test rather than reporting failures that mean nothing.
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1280, 720));
    useProject();
    start();
    for (const char* name : kDialogs) {
        SCOPED_TRACE(name);
        QDialog& dialog = open(name);
        EXPECT_TRUE(fitsTheScreen(dialog)) << dialog.geometry().x() << "," << dialog.geometry().y()
                                           << " " << dialog.width() << "x" << dialog.height();
        // The larger of the layout's minimum hint and any minimum size that was set is the size
        // the dialog cannot shrink below.
        const QSize minimum = dialog.minimumSizeHint().expandedTo(dialog.minimumSize());
        // expandedTo leaves the room's size unchanged only when the minimum is no larger in either
        // direction; a 1300 x 200 minimum would turn 1264 x 680 into 1300 x 680 and fail.
        EXPECT_TRUE(screenArea().marginsRemoved(Frame_Allowance).size().expandedTo(minimum) ==
                    screenArea().marginsRemoved(Frame_Allowance).size())
            << minimum.width() << "x" << minimum.height();
        for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
            if (!button->isVisible()) continue;
            // Each visible button is mapped into dialog coordinates, so a button in a nested
            // layout is judged against the dialog's own rect.
            const QRect inWindow(button->mapTo(&dialog, QPoint(0, 0)), button->size());
            EXPECT_TRUE(dialog.rect().contains(inWindow)) << button->objectName().toStdString();
        }
        dialog.reject();
    }
    // The IO-Link editor is larger than the screen's room: it opens maximised.
    EXPECT_TRUE(open("FIO_Link_Set_Access").isMaximized());
    find<QDialog>("FIO_Link_Set_Access")->reject();
    // The table takes the room a larger window gives.
    QDialog& bdt = open("FBACnet_BDT");
    // 824 x 337 is this dialog's own size when it first opens.
    EXPECT_EQ(bdt.size(), QSize(824, 337));
    const QSize table = child<QTableView>(&bdt, "ACG")->size();
    bdt.resize(1100, 637);
    settle();
    // The window grows by 1100 - 824 = 276 and by 637 - 337 = 300, and the table must take all of
    // that growth.
    EXPECT_EQ(child<QTableView>(&bdt, "ACG")->size(), table + QSize(276, 300));
    bdt.reject();
}

// Close, open again, start again: the window is as the user left it.
TEST_F(WindowFixture, SizePlaceSplitterAndColumnWidthsAreRemembered) {
    useProject();
    start();
    QDialog* editor = &open("FIO_Link_Set_Access");
    // The editor opens maximised on this screen, so it is made normal before a place and size are
    // set.
    editor->showNormal();
    editor->setGeometry(60, 50, 1000, 600);
    settle();
    auto* splitter = child<QSplitter>(editor, "Splitter1");
    // The total of the two parts stays the same while the first part gets 150, so parts of 400 and
    // 600 become 150 and 850.
    splitter->setSizes({150, splitter->sizes().value(0) + splitter->sizes().value(1) - 150});
    // The sizes are read back after setSizes rather than taken from the list that was passed in,
    // because the splitter may adjust the sizes it is given.
    const QList<int> parts = splitter->sizes();
    child<QTableView>(editor, "ACG_IODD")->horizontalHeader()->resizeSection(4, 333);
    editor->reject();

    // Each call reopens the editor and compares all four remembered values with those set above.
    const auto expectAsLeft = [&](const char* when) {
        SCOPED_TRACE(when);
        editor = &open("FIO_Link_Set_Access");
        EXPECT_FALSE(editor->isMaximized());
        EXPECT_EQ(editor->geometry(), QRect(60, 50, 1000, 600));
        EXPECT_EQ(child<QSplitter>(editor, "Splitter1")->sizes(), parts);
        EXPECT_EQ(child<QTableView>(editor, "ACG_IODD")->horizontalHeader()->sectionSize(4), 333);
        editor->reject();
    };
    expectAsLeft("opened again");
    // Kept in a file of its own; the settings file stays as it is made.
    restart();
    EXPECT_TRUE(fs::exists(workspace.path() / "Kestrion_Layout.xml"));
    // The layout has to go into its own file, so the settings file must not contain the text
    // "Layout" anywhere.
    EXPECT_EQ(read_file(workspace.path() / "Kestrion.xml").value().find("Layout"),
              std::string::npos);
    expectAsLeft("after a restart");

    // Maximised stays maximised, and comes back to the size it had before.
    editor = &open("FIO_Link_Set_Access");
    // The editor is maximised only after its normal geometry (60, 50, 1000, 600) was remembered,
    // so that geometry must come back as normalGeometry after the restart.
    editor->showMaximized();
    settle();
    editor->reject();
    restart();
    editor = &open("FIO_Link_Set_Access");
    EXPECT_TRUE(editor->isMaximized());
    EXPECT_EQ(editor->normalGeometry(), QRect(60, 50, 1000, 600));
    editor->reject();
}

// Whatever is wrong with the layout file, the window opens at its own size on the screen.
TEST_F(WindowFixture, DamagedMissingOrOffScreenLayoutsGiveTheOwnSizeOnScreen) {
    struct Case {
        const char* what;
        std::optional<std::string> file;
        QSize size;
    };
    // A broken file falls back to 800 x 400, the catalog's own size, while the off-screen file
    // keeps its remembered 700 x 350 size but not its place.
    const Case cases[] = {
        {"missing", std::nullopt, {800, 400}},
        {"not XML", "<Window_Layouts><window name=\"FIOLink_IODD_Catalog\"><geom", {800, 400}},
        {"bad numbers",
         "<Window_Layouts><window name=\"FIOLink_IODD_Catalog\"><geometry>1 2 x 4</geometry>"
         "<sizes name=\"ASG_IODD_Cat\">-5 7</sizes></window></Window_Layouts>",
         {800, 400}},
        {"off screen",
         "<Window_Layouts><window name=\"FIOLink_IODD_Catalog\"><geometry>5000 -3000 700 350"
         "</geometry></window></Window_Layouts>",
         {700, 350}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ignored;
        // Errors are ignored, so whether the previous case left a file or not, every case starts
        // from the same state.
        fs::remove(workspace.path() / "Kestrion_Layout.xml", ignored);
        if (c.file) workspace.write("Kestrion_Layout.xml", *c.file);
        // A fresh main window is built so that it reads the file written for this case.
        window.reset();
        start();
        QDialog& catalog = open("FIOLink_IODD_Catalog");
        EXPECT_EQ(catalog.size(), c.size);
        EXPECT_FALSE(catalog.isMaximized());
        EXPECT_TRUE(screenArea().contains(catalog.geometry().marginsAdded(Frame_Allowance)));
        catalog.reject();
    }
}

// A language whose every text is 40 % longer than English: no caption of any window is
// cut or runs under its neighbour, on any page, and every window still fits the screen.
TEST_F(WindowFixture, LongerLanguageFitsInEveryWindow) {
    std::string lng = "\xEF\xBB\xBF";
    for (const DefaultText& t : default_texts()) {
        const std::string text(t.text);
        // Texts with a line break, which could not go on one line of the file, or with "/#/" are
        // left out of the file.
        if (text.find_first_of("\n\r") != std::string::npos ||
            text.find("/#/") != std::string::npos)
            continue;
        // end is the position of the last character that is not a space; trailing spaces are put
        // back after the added letters, so the text keeps its spacing.
        const std::size_t end = text.find_last_not_of(' ');
        // A text that is empty or holds only spaces is skipped.
        if (end == std::string::npos) continue;
        std::string longer = text.substr(0, end + 1);
        // 40 % of the text's length in bytes, trailing spaces included, rounded up: a 12-byte text
        // gets (48 + 9) / 10 = 5 letters, where 4.8 is the exact figure.
        const std::size_t letters = (text.size() * 4 + 9) / 10;
        for (std::size_t i = 0; i < letters; ++i)
            longer += "\xC3\xB6"; // ö
        longer += text.substr(end + 1);
        char number[8];
        // The number is zero-padded to four digits, so 7 gives STR0007; the buffer holds seven
        // characters and the terminator.
        std::snprintf(number, sizeof number, "%04d", t.number);
        // Each line is written as STRnnnn = text, with the same two-byte mark on each side of the
        // text.
        lng += "STR" + std::string(number) + " = \xC2\xB6" + longer + "\xC2\xB6\n";
    }
    workspace.write("LANGUAGE/Long.lng", lng);
    language = "Long";
    useProject();
    // No project open: the main window shows its two longest labels.
    fs::remove_all(workspace.path() / "PROJECTS" / "P");
    start();
    ASSERT_EQ(state.Language, "Long");
    ASSERT_FALSE(state.project_active());

    QStringList cut;
    int looked = 0;
    // Collects each cut caption as "window: widget ..." and counts each widget looked at. Widgets
    // whose window() is a different window are left to that window's own check.
    const auto check = [&cut, &looked](const QWidget& window) {
        const QString where = window.objectName() + ": ";
        for (const QAbstractButton* b : window.findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || b->text().isEmpty() || b->window() != &window) continue;
            ++looked;
            // A CaptionButton that shortened its text shows something other than its caption. One
            // that did not shorten it falls through to the size-hint check, like any other button.
            if (const auto* step = qobject_cast<const CaptionButton*>(b);
                step && step->text() != step->caption())
                cut << where + b->objectName() + " \"" + step->caption() + "\"";
            else if (b->sizeHint().width() > b->width())
                cut << where + b->objectName() +
                           QStringLiteral(" \"%1\" needs %2, has %3")
                               .arg(b->text())
                               .arg(b->sizeHint().width())
                               .arg(b->width());
        }
        for (const QLabel* l : window.findChildren<QLabel*>()) {
            // Labels that wrap their words are skipped, because they can grow in height instead of
            // width.
            if (!l->isVisible() || l->text().isEmpty() || l->wordWrap() || l->window() != &window)
                continue;
            ++looked;
            // An ElidingLabel counts as cut only when the text it shows differs from fullText; the
            // !e below keeps eliding labels out of the size-hint check.
            if (const auto* e = qobject_cast<const ElidingLabel*>(l);
                e && e->text() != e->fullText())
                cut << where + l->objectName() + " \"" + e->fullText() + "\"";
            else if (!e && l->sizeHint().width() > l->width())
                cut << where + l->objectName() +
                           QStringLiteral(" \"%1\" needs %2, has %3")
                               .arg(l->text())
                               .arg(l->sizeHint().width())
                               .arg(l->width());
        }
        for (const QTabBar* bar : window.findChildren<QTabBar*>()) {
            if (!bar->isVisible() || bar->window() != &window) continue;
            // All tabs side by side in full, without scrolling or cutting.
            if (bar->sizeHint().width() > bar->width())
                cut << where + "tabs \"" + bar->tabText(0) + "\"...";
        }
        if (!fitsTheScreen(window)) cut << where + "larger than the screen";
    };
    // Every page of every tab control is looked at.
    const auto checkPages = [&](QWidget& window) {
        check(window);
        // Tab widgets that belong to nested windows are skipped. Each page is made current, given
        // time to lay out, and then checked.
        for (QTabWidget* tabs : window.findChildren<QTabWidget*>()) {
            if (tabs->window() != &window) continue;
            for (int i = 0; i < tabs->count(); ++i) {
                tabs->setCurrentIndex(i);
                settle();
                check(window);
            }
            // The tab widget is set back to its first page, so the window is left as it opened.
            tabs->setCurrentIndex(0);
        }
    };
    window->show();
    settle();
    checkPages(*window);
    for (const char* name : kDialogs) {
        QDialog& dialog = open(name);
        checkPages(dialog);
        if (dialog.objectName() == "FParGen") {
            // The MS/TP rows have captions of their own.
            child<QComboBox>(&dialog, "CB_BACnet_Slave_Type")->setCurrentIndex(1);
            settle();
            check(dialog);
        }
        dialog.done(QDialog::Rejected); // closed as it is, without the question about changes
    }
    // A widget that is cut is reported again on each page check of its window, so only one report
    // of each is kept.
    cut.removeDuplicates();
    // A lower bound on the number of widgets looked at, so a run that finds almost nothing cannot
    // pass because it found nothing cut.
    EXPECT_GT(looked, 250);
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
}

} // namespace kestrion::gui
