// The IODD catalog dialog over a scratch catalog folder, answered by a scripted prompter.
#include "gui/iodd/TFIOLink_IODD_Catalog.h"
#include "gui/table/RuleTableView.h"
#include "GuiTestSupport.h"

#include <algorithm>
#include <fstream>
#include <QHeaderView>
#include <QPushButton>
#include <QTest>
#include <sys/stat.h>

namespace kestrion::gui {
namespace fs = std::filesystem;

namespace {

const fs::path Fixtures = fs::path(KESTRION_TEST_DATA) / "iodd";

struct IoddCatalog : ::testing::Test {
    TempWorkspace workspace;
    GlobalState state;
    ScriptedPrompter prompter;

    IoddCatalog() { state.Path_IODD_Catalog = workspace.path() / "IODD_Catalog"; }

    std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The dialog's table, found as users' tools find it: by its name.
    static RuleTableView* table(const TFIOLink_IODD_Catalog& d) {
        return child<RuleTableView>(&d, "ASG_IODD_Cat");
    }
    static QModelIndex at(const TFIOLink_IODD_Catalog& d, int row, int column) {
        return table(d)->model()->index(row, column);
    }
    static int rowCount(const TFIOLink_IODD_Catalog& d) { return table(d)->model()->rowCount(); }
    // The table's rows as vendor | device | file, as shown.
    static std::vector<std::string> rows(const TFIOLink_IODD_Catalog& d) {
        std::vector<std::string> out;
        for (int r = 0; r < rowCount(d); ++r) {
            std::string row;
            for (int c = 0; c < 3; ++c)
                row += (c ? " | " : "") + at(d, r, c).data().toString().toStdString();
            out.push_back(row);
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(IoddCatalog, EmptyCatalogShowsOneEmptyRowAndOkGivesNoFile) {
    TFIOLink_IODD_Catalog dialog(state, prompter);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "IO-Link IODD Catalog");
    EXPECT_EQ(table(dialog)->model()->headerData(2, Qt::Horizontal).toString(), "FileName");
    EXPECT_FALSE(table(dialog)->model()->flags(at(dialog, 0, 0)) & Qt::ItemIsEditable);
    EXPECT_EQ(rows(dialog), std::vector<std::string>{" |  | "});
    QTest::mouseClick(child<QPushButton>(&dialog, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Selected_File(), "");
}

TEST_F(IoddCatalog, ListsNamesAndKeepsGoingPastBadFiles) {
    fs::create_directories(state.Path_IODD_Catalog);
    fs::copy_file(Fixtures / "device-rules.xml", state.Path_IODD_Catalog / "acme.xml");
    fs::copy_file(Fixtures / "device-bom.xml", state.Path_IODD_Catalog / "bom.xml");
    workspace.write("IODD_Catalog/broken.xml", "<IODevice>");
    workspace.write("IODD_Catalog/readme.txt", "not listed");
    TFIOLink_IODD_Catalog dialog(state, prompter);
    dialog.show();
    EXPECT_EQ(rows(dialog),
              (std::vector<std::string>{" |  | broken.xml",
                                        "Acme Sensors | Level Sensor \"L1\" – Ω | acme.xml",
                                        "Bom Vendor | Gerät mit BOM | bom.xml"}));
    // The bad file's row says why, in its tooltip.
    for (int r = 0; r < rowCount(dialog); ++r) {
        const QModelIndex file = at(dialog, r, 2);
        EXPECT_EQ(file.data(Qt::ToolTipRole).toString().contains("XML"),
                  file.data().toString() == "broken.xml");
    }

    // A click selects the whole row; a double click picks it; Cancel picks nothing.
    int acme = 0;
    while (at(dialog, acme, 2).data().toString() != "acme.xml")
        ++acme;
    const QRect cell = table(dialog)->visualRect(at(dialog, acme, 0));
    QTest::mouseClick(table(dialog)->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(table(dialog)->selectionModel()->selectedIndexes().size(), 3);
    EXPECT_EQ(dialog.Selected_File(), "acme.xml");
    QTest::mouseDClick(table(dialog)->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Selected_File(), "acme.xml");

    dialog.show();
    QTest::mouseClick(child<QPushButton>(&dialog, "Btn_Cancel"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);

    // From the keyboard: Enter picks the selected row, also with Enter set to move on.
    state.Enable_Jump_Field = true;
    dialog.show();
    table(dialog)->setFocus();
    table(dialog)->selectRow(acme);
    QTest::keyClick(table(dialog), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Selected_File(), "acme.xml");
}

TEST_F(IoddCatalog, AddCopiesAndAsksBeforeReplacing) {
    const fs::path source = Fixtures / "device-rules.xml";
    TFIOLink_IODD_Catalog dialog(state, prompter);
    dialog.show();

    // Cancelled file dialog: nothing happens but a refill.
    prompter.fileAnswers = {QString()};
    QTest::mouseClick(child<QPushButton>(&dialog, "Btn_Add_IODD"), Qt::LeftButton);
    EXPECT_FALSE(fs::exists(state.Path_IODD_Catalog / "device-rules.xml"));

    // A new file is copied without a question (the catalog folder is made if missing).
    prompter.fileAnswers = {QString::fromStdString(source.string())};
    QTest::mouseClick(child<QPushButton>(&dialog, "Btn_Add_IODD"), Qt::LeftButton);
    EXPECT_EQ(read(state.Path_IODD_Catalog / "device-rules.xml"), read(source));
    EXPECT_TRUE(prompter.texts("yesNoCancel").isEmpty());
    EXPECT_EQ(rows(dialog).size(), 1u);
    EXPECT_EQ(dialog.Entries.at(0).Vendor, "Acme Sensors");

    // The same name again: only Yes replaces the catalog's file.
    const std::pair<Prompter::Answer, bool> answers[] = {{Prompter::Answer::No, false},
                                                         {Prompter::Answer::Cancel, false},
                                                         {Prompter::Answer::Yes, true}};
    for (const auto& [answer, replaced] : answers) {
        workspace.write("IODD_Catalog/device-rules.xml", "old");
        prompter.asked.clear();
        prompter.fileAnswers = {QString::fromStdString(source.string())};
        prompter.yesNoCancelAnswers = {answer};
        QTest::mouseClick(child<QPushButton>(&dialog, "Btn_Add_IODD"), Qt::LeftButton);
        EXPECT_EQ(
            prompter.texts("yesNoCancel"),
            QStringList{"IODD File already exists in Catalog, Do you want to overwrite file?"});
        EXPECT_EQ(read(state.Path_IODD_Catalog / "device-rules.xml") == "old", !replaced);
    }

    // A file that cannot be read is reported; the catalog stays as it was.
    prompter.asked.clear();
    prompter.fileAnswers = {QString::fromStdString((workspace.path() / "gone.xml").string())};
    QTest::mouseClick(child<QPushButton>(&dialog, "Btn_Add_IODD"), Qt::LeftButton);
    ASSERT_EQ(prompter.errors().size(), 1);
    EXPECT_TRUE(prompter.errors()[0].startsWith("The IODD File could not be added"));
    EXPECT_EQ(catalog_file_names(state.Path_IODD_Catalog).size(), 1u);
}

// Records what the dialog reports and presses Cancel after `stopAfter` steps.
struct RecordingProgress final : ProgressReporter {
    struct Log {
        int begun = 0, ended = 0, total = 0;
        std::vector<int> steps;
        QString label;
    };
    Log& log;
    int stopAfter;
    RecordingProgress(Log& l, int stop) : log(l), stopAfter(stop) {}
    void begin(QWidget*, const QString& label, const QString&, int total) override {
        ++log.begun;
        log.total = total;
        log.label = label;
    }
    bool advance(int done) override {
        log.steps.push_back(done);
        return done < stopAfter;
    }
    void end() override { ++log.ended; }
};

TEST_F(IoddCatalog, LongListingsGoThroughTheProgressWindowAndCanBeCancelled) {
    const int files = static_cast<int>(TFIOLink_IODD_Catalog::Progress_Threshold) + 5;
    for (int i = 0; i < files; ++i)
        workspace.write(
            "IODD_Catalog/d" + std::to_string(i) + ".xml",
            "<IODevice><ProfileBody><DeviceIdentity vendorName=\"V\"/></ProfileBody></IODevice>");
    TFIOLink_IODD_Catalog dialog(state, prompter);

    RecordingProgress::Log whole;
    dialog.Set_Progress_Reporter(std::make_unique<RecordingProgress>(whole, files + 1));
    dialog.show();
    EXPECT_EQ(whole.begun, 1);
    EXPECT_EQ(whole.ended, 1);
    EXPECT_EQ(whole.total, files);
    EXPECT_EQ(whole.label, "Reading the IODD Catalog...");
    ASSERT_EQ(static_cast<int>(whole.steps.size()), files);
    EXPECT_EQ(whole.steps.front(), 1);
    EXPECT_EQ(whole.steps.back(), files);
    EXPECT_EQ(rowCount(dialog), files);

    // Cancel after ten files: the listing stops there and shows what it has read.
    RecordingProgress::Log cancelled;
    dialog.Set_Progress_Reporter(std::make_unique<RecordingProgress>(cancelled, 10));
    dialog.Read_Catalog();
    EXPECT_EQ(cancelled.steps.size(), 10u);
    EXPECT_EQ(cancelled.ended, 1);
    EXPECT_EQ(rowCount(dialog), 10);

    // A short listing shows no progress window.
    for (int i = 0; i < files - 3; ++i)
        fs::remove(state.Path_IODD_Catalog / ("d" + std::to_string(i) + ".xml"));
    RecordingProgress::Log shortList;
    dialog.Set_Progress_Reporter(std::make_unique<RecordingProgress>(shortList, 0));
    dialog.Read_Catalog();
    EXPECT_EQ(shortList.begun, 0);
    EXPECT_EQ(rowCount(dialog), 3);
}

// What the file dialog may hand back that is no file to copy: refused at once with the
// reason, before any question, and the catalog stays as it was. A name in the catalog
// that is a link in a loop is asked about, never thrown out of the click.
TEST_F(IoddCatalog, AddRefusesWhatIsNoFileAndSurvivesBrokenCatalogEntries) {
    fs::create_directories(state.Path_IODD_Catalog);
    const fs::path fifo = workspace.path() / "fifo.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(workspace.path() / "folder.xml");
    // The catalog already has a fifo.xml, so checking the name first would ask first.
    workspace.write("IODD_Catalog/fifo.xml", "old");
    TFIOLink_IODD_Catalog dialog(state, prompter);
    dialog.show();

    const std::pair<fs::path, QString> refused[] = {
        {fifo, QString::fromStdString(fifo.string() + ": not a regular file")},
        {workspace.path() / "folder.xml",
         QString::fromStdString((workspace.path() / "folder.xml").string() + ": Is a directory")},
    };
    for (const auto& [source, reason] : refused) {
        SCOPED_TRACE(source.string());
        prompter.asked.clear();
        prompter.fileAnswers = {QString::fromStdString(source.string())};
        QTest::mouseClick(child<QPushButton>(&dialog, "Btn_Add_IODD"), Qt::LeftButton);
        EXPECT_TRUE(prompter.texts("yesNoCancel").isEmpty());
        EXPECT_EQ(prompter.errors(),
                  QStringList{"The IODD File could not be added to the Catalog:\n" + reason});
    }

    // A link in a loop under the chosen name: the name is taken, so the user is asked.
    fs::create_symlink("loop.xml", state.Path_IODD_Catalog / "loop.xml");
    const fs::path source = workspace.path() / "loop.xml";
    workspace.write("loop.xml", read(Fixtures / "device-rules.xml"));
    prompter.asked.clear();
    prompter.fileAnswers = {QString::fromStdString(source.string())};
    prompter.yesNoCancelAnswers = {Prompter::Answer::Yes};
    QTest::mouseClick(child<QPushButton>(&dialog, "Btn_Add_IODD"), Qt::LeftButton);
    EXPECT_EQ(prompter.texts("yesNoCancel").size(), 1);
    // Replaced, or refused with a reason; either way the click comes back.
    if (prompter.errors().isEmpty())
        EXPECT_EQ(read(state.Path_IODD_Catalog / "loop.xml"), read(source));
    else
        EXPECT_TRUE(prompter.errors()[0].startsWith("The IODD File could not be added"));
}

} // namespace
} // namespace kestrion::gui
