// The IODD catalog window over a scratch catalog made in the test from the sample IODD
// files and packages zipped here, answered by a scripted prompter.
#include "gui/iodd/TFIOLink_IODD_Catalog.h"
#include "gui/table/RuleTableView.h"
#include "GuiTestSupport.h"
#include "platform/ZipArchive.h"
#include "SharedFiles.h"
#include "TempDir.h"

#include <algorithm>
#include <fstream>
#include <QBuffer>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <sys/stat.h>

namespace kestrion::gui {
namespace fs = std::filesystem;

namespace {

const fs::path Fixtures = fs::path(KESTRION_TEST_DATA) / "iodd";
const fs::path Shared = fs::path(KESTRION_SHARED_DIR) / "iodd";
constexpr const char* Ifm11 = "ifm-000174-20150804-IODD1.1.xml";
constexpr const char* Cgi = "CGI-PD30CTDR10BPxxIO-20210501-IODD1.1.xml";
constexpr const char* CgiDe = "CGI-PD30CTDR10BPxxIO-20210501-IODD1.1-DE.xml";
constexpr const char* Stego = "STEGO-SmartSensor-CSS014-08-20190726-IODD1.1.xml";
constexpr const char* Balluff = "Balluff-BCM_R15E-002-DI00-20200327-IODD1.1.xml";

std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string png(QColor colour, int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// The same device, released later.
std::string later_release(std::string iodd, const std::string& date, const std::string& now) {
    const std::size_t at = iodd.find("releaseDate=\"" + date + "\"");
    if (at != std::string::npos) iodd.replace(at + 13, date.size(), now);
    return iodd;
}

struct IoddCatalog : ::testing::Test {
    TempWorkspace workspace;
    GlobalState state;
    ScriptedPrompter prompter;
    TempDir sources;

    IoddCatalog() {
        state.Path_IODD_Catalog = workspace.path() / "IODD_Catalog";
        state.Path_IOLink_StaDef = workspace.path() / "IOLink_StaDef";
    }
    bool samples() const { return fs::exists(Shared / Ifm11); }
    fs::path source(const std::string& name, const std::string& bytes) {
        const fs::path file = sources.path() / name;
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    fs::path zip(const std::string& name, const std::vector<ZipWriteEntry>& entries) {
        const fs::path file = sources.path() / name;
        EXPECT_TRUE(write_zip(file, entries));
        return file;
    }
    // A package as makers publish it: the device with its language file and pictures.
    fs::path cgiPackage() {
        return zip("CGI PD30.zip", {{std::string("IODD/") + Cgi, read(Shared / Cgi)},
                                    {std::string("IODD/") + CgiDe, read(Shared / CgiDe)},
                                    {"IODD/CGI-PD30CTDR10BPxxIO-pic.png", png(Qt::red, 200)},
                                    {"IODD/CGI-PD30CTDR10BPxxIO-icon.png", png(Qt::blue, 32)}});
    }

    static RuleTableView* table(const TFIOLink_IODD_Catalog& d) {
        return child<RuleTableView>(&d, "ASG_IODD_Cat");
    }
    static QModelIndex at(const TFIOLink_IODD_Catalog& d, int row, int column) {
        return table(d)->model()->index(row, column);
    }
    static int rowCount(const TFIOLink_IODD_Catalog& d) { return table(d)->model()->rowCount(); }
    // One column as shown, top to bottom.
    static std::vector<std::string> column(const TFIOLink_IODD_Catalog& d, int c) {
        std::vector<std::string> out;
        for (int r = 0; r < rowCount(d); ++r)
            out.push_back(at(d, r, c).data().toString().toStdString());
        return out;
    }
    static QString shown(const TFIOLink_IODD_Catalog& d, const char* label) {
        return child<QLabel>(&d, label)->text();
    }
    void add(TFIOLink_IODD_Catalog& d, const std::vector<fs::path>& files) {
        QStringList chosen;
        for (const fs::path& f : files)
            chosen << QString::fromStdString(f.string());
        prompter.filesAnswers = {chosen};
        QTest::mouseClick(child<QPushButton>(&d, "Btn_Add_IODD"), Qt::LeftButton);
    }
};

TEST_F(IoddCatalog, EmptyCatalogExplainsWhereFilesGoAndOkGivesNoFile) {
    TFIOLink_IODD_Catalog dialog(state, prompter);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "IO-Link IODD Catalog");
    EXPECT_EQ(table(dialog)->model()->headerData(2, Qt::Horizontal).toString(), "FileName");
    EXPECT_EQ(column(dialog, 2), std::vector<std::string>{""});
    const QLabel* note = child<QLabel>(&dialog, "Lbl_Empty");
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(QString::fromStdString(state.Path_IODD_Catalog.string())));
    EXPECT_TRUE(note->text().contains(QString::fromStdString(state.Path_IOLink_StaDef.string())));
    QTest::mouseClick(child<QPushButton>(&dialog, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Selected_File(), "");
}

// Sorted by vendor and device, a heading click sorts by its column, packages listed from
// their folders with their icons, older releases grey, and a bad file keeps its row.
TEST_F(IoddCatalog, ListsSortedWithIconsAndOlderReleasesGreyed) {
    SKIP_WITHOUT_SHARED_FILES(!samples(), "sample IODD files missing");
    workspace.write("IODD_Catalog/stego.xml", read(Shared / Stego));
    workspace.write("IODD_Catalog/balluff.xml", read(Shared / Balluff));
    workspace.write("IODD_Catalog/ifm-old.xml", read(Shared / Ifm11));
    workspace.write("IODD_Catalog/ifm-new.xml",
                    later_release(read(Shared / Ifm11), "2015-08-04", "2019-01-01"));
    workspace.write("IODD_Catalog/broken.xml", "<IODevice>");
    TFIOLink_IODD_Catalog dialog(state, prompter);
    dialog.show();
    add(dialog, {cgiPackage()});
    EXPECT_TRUE(prompter.errors().isEmpty()) << prompter.errors().join("\n").toStdString();
    EXPECT_FALSE(child<QLabel>(&dialog, "Lbl_Empty")->isVisible());

    const std::string cgi = std::string("CGI PD30/IODD/") + Cgi;
    EXPECT_EQ(column(dialog, 2),
              (std::vector<std::string>{"broken.xml", "balluff.xml", cgi, "ifm-new.xml",
                                        "ifm-old.xml", "stego.xml"}));
    // The package's icon beside its device's name; the older ifm release grey and says why.
    EXPECT_FALSE(at(dialog, 2, 1).data(Qt::DecorationRole).value<QIcon>().isNull());
    EXPECT_FALSE(at(dialog, 1, 1).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(at(dialog, 3, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_TRUE(at(dialog, 4, 0).data(Qt::ForegroundRole).isValid());
    EXPECT_EQ(at(dialog, 4, 0).data(Qt::ToolTipRole).toString(),
              "A newer release of this device is in the Catalog");
    EXPECT_TRUE(at(dialog, 0, 2).data(Qt::ToolTipRole).toString().contains("XML"));

    // A click on a heading sorts by that column, a second click the other way round; the
    // selected device stays selected.
    QHeaderView* header = table(dialog)->horizontalHeader();
    table(dialog)->selectRow(5);
    ASSERT_EQ(dialog.Selected_File(), "stego.xml");
    const auto clickHeading = [&](int section) {
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(section) + 5, header->height() / 2));
    };
    clickHeading(2);
    EXPECT_EQ(column(dialog, 2),
              (std::vector<std::string>{"balluff.xml", "broken.xml", cgi, "ifm-new.xml",
                                        "ifm-old.xml", "stego.xml"}));
    clickHeading(2);
    EXPECT_EQ(column(dialog, 2).front(), "stego.xml");
    EXPECT_EQ(dialog.Selected_File(), "stego.xml");
    clickHeading(1);
    const std::vector<std::string> devices = column(dialog, 1);
    EXPECT_TRUE(std::is_sorted(devices.begin() + 1, devices.end(), [](auto& a, auto& b) {
        return QString::fromStdString(a).toLower() < QString::fromStdString(b).toLower();
    })) << devices[1];
}

// The search filters as the user types, without regard to case or accents; the arrow keys
// move in the list from the search field; Enter picks the selected match.
TEST_F(IoddCatalog, SearchFiltersAsTypedAndEnterPicks) {
    fs::create_directories(state.Path_IODD_Catalog);
    fs::copy_file(Fixtures / "device-rules.xml", state.Path_IODD_Catalog / "acme.xml");
    fs::copy_file(Fixtures / "device-bom.xml", state.Path_IODD_Catalog / "bom.xml");
    workspace.write("IODD_Catalog/levels/acme-level.xml", read(Fixtures / "device-rules.xml"));
    TFIOLink_IODD_Catalog dialog(state, prompter);
    dialog.show();
    QLineEdit* search = child<QLineEdit>(&dialog, "Edt_Search");
    EXPECT_TRUE(search->hasFocus() || !QApplication::focusWidget());

    const std::pair<const char*, std::vector<std::string>> queries[] = {
        {"", {"acme.xml", "levels/acme-level.xml", "bom.xml"}},
        {"GERAT", {"bom.xml"}},                                // accents and case
        {"level acme", {"acme.xml", "levels/acme-level.xml"}}, // every word, any order
        {"levels/", {"levels/acme-level.xml"}},                // the file name
        {"nothing like it", {}},
    };
    for (const auto& [query, files] : queries) {
        SCOPED_TRACE(query);
        search->clear();
        QTest::keyClicks(search, query);
        std::vector<std::string> shown = column(dialog, 2);
        std::sort(shown.begin(), shown.end());
        std::vector<std::string> expected = files;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
    }
    // No match: Enter picks nothing.
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());

    search->clear();
    QTest::keyClicks(search, "acme");
    ASSERT_EQ(rowCount(dialog), 2);
    EXPECT_EQ(table(dialog)->selectedRow(), 0);
    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_EQ(table(dialog)->selectedRow(), 1);
    const std::string second = dialog.Selected_File();
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Selected_File(), second);
    EXPECT_EQ(second, column(dialog, 2)[1]);

    // Reopened, a double click picks the row under it.
    dialog.show();
    search->clear();
    const QRect cell = table(dialog)->visualRect(at(dialog, 2, 0));
    QTest::mouseDClick(table(dialog)->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Selected_File(), column(dialog, 2)[2]);
}

// A file of the folder that is no device (a language file) lists without names, first; the
// choice after typing is the first device all the same, so Enter picks a device.
TEST_F(IoddCatalog, EnterAfterTypingPicksADeviceNotAFileListedBeforeIt) {
    fs::create_directories(state.Path_IODD_Catalog);
    fs::copy_file(Fixtures / "device-rules.xml", state.Path_IODD_Catalog / "acme.xml");
    workspace.write("IODD_Catalog/acme-de.xml", "<ExternalTextDocument/>");
    TFIOLink_IODD_Catalog dialog(state, prompter);
    dialog.show();
    QLineEdit* search = child<QLineEdit>(&dialog, "Edt_Search");
    QTest::keyClicks(search, "acme");
    ASSERT_EQ(column(dialog, 2), (std::vector<std::string>{"acme-de.xml", "acme.xml"}));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Selected_File(), "acme.xml");
}

TEST_F(IoddCatalog, DetailsShowPictureVariantsProcessDataVersionAndLanguages) {
    SKIP_WITHOUT_SHARED_FILES(!samples(), "sample IODD files missing");
    workspace.write("IODD_Catalog/stego.xml", read(Shared / Stego));
    TFIOLink_IODD_Catalog dialog(state, prompter);
    dialog.show();
    add(dialog, {cgiPackage()});
    ASSERT_EQ(dialog.Selected_File(), std::string("CGI PD30/IODD/") + Cgi); // the one added

    EXPECT_FALSE(child<QLabel>(&dialog, "Img_Device")->pixmap().isNull());
    EXPECT_LE(child<QLabel>(&dialog, "Img_Device")->pixmap().width(), 128);
    EXPECT_EQ(shown(dialog, "L_Details_Languages"), "en, de");
    EXPECT_TRUE(shown(dialog, "L_Details_Version").startsWith("1.1\nRelease "));
    EXPECT_TRUE(shown(dialog, "L_Details_Version").contains("2021-05-01"));
    EXPECT_TRUE(shown(dialog, "L_Details_Process_Data").startsWith("In: "));
    EXPECT_TRUE(shown(dialog, "L_Details_Variants").startsWith("5709870398693  "));
    EXPECT_EQ(shown(dialog, "L_Details_Variants").count('\n'), 1);

    // Another row, another device; a device without pictures says so.
    child<QLineEdit>(&dialog, "Edt_Search")->setText("stego");
    EXPECT_EQ(dialog.Selected_File(), "stego.xml");
    EXPECT_TRUE(child<QLabel>(&dialog, "Img_Device")->pixmap().isNull());
    EXPECT_EQ(child<QLabel>(&dialog, "Img_Device")->text(), "No picture");
    // Two layouts, each with the condition that selects it.
    EXPECT_EQ(shown(dialog, "L_Details_Process_Data"),
              "In: 48 bits, Out: 0 bits (when V_PDI_TempMode = 0)\n"
              "In: 48 bits, Out: 0 bits (when V_PDI_TempMode = 1)");
    EXPECT_EQ(shown(dialog, "L_Details_Languages"), "en");

    // A click on a row shows that row's device.
    child<QLineEdit>(&dialog, "Edt_Search")->clear();
    ASSERT_EQ(column(dialog, 2),
              (std::vector<std::string>{std::string("CGI PD30/IODD/") + Cgi, "stego.xml"}));
    for (const int row : {0, 1, 0}) {
        QTest::mouseClick(table(dialog)->viewport(), Qt::LeftButton, {},
                          table(dialog)->visualRect(at(dialog, row, 1)).center());
        EXPECT_EQ(dialog.Selected_File(), column(dialog, 2)[row]);
        EXPECT_EQ(shown(dialog, "L_Details_Device").toStdString(), column(dialog, 1)[row]);
    }
}

TEST_F(IoddCatalog, DetailsAtTheSmallestSizeInLongTextsShowEveryLineWhole) {
    // Each value of the details gets the height its wrapped lines need beside long
    // captions in a narrow pane; the pane scrolls instead of cutting a line off.
    SKIP_WITHOUT_SHARED_FILES(!samples(), "sample IODD files missing");
    for (int n = 0; n < 4000; ++n) { // every text longer, vowels doubled
        std::string longer;
        for (const char c : state.text(n)) {
            longer += c;
            if (std::string_view("aeiouAEIOU").find(c) != std::string_view::npos) longer += c;
        }
        state.Lang_Text.set(n, longer);
    }
    workspace.write("IODD_Catalog/cgi.xml", read(Shared / Cgi));
    workspace.write("IODD_Catalog/stego.xml", read(Shared / Stego));
    workspace.write("IODD_Catalog/ifm.xml", read(Shared / Ifm11));
    workspace.write("IODD_Catalog/tcc.xml", read(Shared / "ifm-000469-20210201-IODD1.1.xml"));
    TFIOLink_IODD_Catalog dialog(state, prompter);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    for (const bool smallest : {false, true}) {
        if (smallest) dialog.resize(dialog.minimumSizeHint());
        // The ifm devices one after the other by the arrow keys, the last with many variants.
        for (const char* device : {"cgi", "stego", "ifm", "ifm", "ifm"}) {
            QLineEdit* search = child<QLineEdit>(&dialog, "Edt_Search");
            if (search->text() == device)
                QTest::keyClick(search, Qt::Key_Down);
            else
                search->setText(device);
            const char* const values[] = {"L_Details_Version", "L_Details_Process_Data",
                                          "L_Details_Languages", "L_Details_Variants"};
            const auto whole = [&](const char* name) {
                const QLabel* label = child<QLabel>(&dialog, name);
                return label->height() >= label->heightForWidth(label->width());
            };
            // The layouts settle in posted events: waited for, however busy the machine.
            const bool settled = QTest::qWaitFor(
                [&] { return std::all_of(std::begin(values), std::end(values), whole); }, 2000);
            for (const char* name : values)
                EXPECT_TRUE(settled && whole(name))
                    << (smallest ? "smallest " : "") << device << " " << name << ": "
                    << child<QLabel>(&dialog, name)->text().toStdString();
            // Nothing wider than the pane at its first size; when the window is made
            // smaller, what cannot wrap (a long product id) scrolls sideways, never cut off.
            const auto* side = child<QScrollArea>(&dialog, "SA_Details");
            if (!smallest || !side->horizontalScrollBar()->isVisible()) {
                EXPECT_LE(side->widget()->width(), side->viewport()->width())
                    << (smallest ? "smallest " : "") << device;
            }
        }
    }
}

// Several files at once (IODD files and packages), a folder with its sub-folders,
// duplicates told, a hostile package refused with its reason and nothing written, and the
// overwrite question of a file whose name the catalog has.
TEST_F(IoddCatalog, AddTakesFilesPackagesAndFoldersAndTellsWhatItDidNotAdd) {
    SKIP_WITHOUT_SHARED_FILES(!samples(), "sample IODD files missing");
    TFIOLink_IODD_Catalog dialog(state, prompter);
    dialog.show();

    // Cancelled: nothing happens but a refill.
    prompter.filesAnswers = {QStringList()};
    QTest::mouseClick(child<QPushButton>(&dialog, "Btn_Add_IODD"), Qt::LeftButton);
    EXPECT_TRUE(dialog.Records().empty());

    const fs::path stego = source(Stego, read(Shared / Stego));
    const fs::path hostile =
        zip("evil.zip", {{Ifm11, read(Shared / Ifm11)}, {"../escape.png", "x"}});
    add(dialog, {stego, cgiPackage(), hostile});
    EXPECT_EQ(prompter.errors(),
              QStringList{"The IODD File could not be added to the Catalog:\nevil.zip: the "
                          "entry \"../escape.png\" leaves the folder it is unpacked into"});
    EXPECT_EQ(dialog.Records().size(), 2u);
    EXPECT_FALSE(fs::exists(state.Path_IODD_Catalog / "evil"));
    EXPECT_TRUE(fs::exists(state.Path_IODD_Catalog / "CGI PD30/IODD" / CgiDe));

    // The same again, and a folder holding a copy and a new device in a sub-folder.
    prompter.asked.clear();
    source("more/a/copy.xml", read(Shared / Stego));
    source("more/b/c/balluff.xml", read(Shared / Balluff));
    add(dialog, {stego});
    prompter.fileAnswers = {QString::fromStdString((sources.path() / "more").string())};
    QTest::mouseClick(child<QPushButton>(&dialog, "Btn_Add_Folder"), Qt::LeftButton);
    const QStringList told = prompter.texts("information");
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told[0],
              QString::fromStdString("Already in the Catalog, not added again:\n" + stego.string() +
                                     " (in the Catalog as " + Stego + ")"));
    EXPECT_TRUE(told[1].contains("copy.xml (in the Catalog as")) << told[1].toStdString();
    EXPECT_TRUE(prompter.errors().isEmpty());
    EXPECT_EQ(dialog.Records().size(), 3u);
    EXPECT_EQ(dialog.Selected_File(), "balluff.xml");

    // A newer release of a device under the name of the catalog's older one goes beside it,
    // unasked: the older stays, greyed, for the projects made with it.
    const fs::path newer = source("again/" + std::string(Stego),
                                  later_release(read(Shared / Stego), "2019-07-26", "2022-02-02"));
    prompter.asked.clear();
    add(dialog, {newer});
    EXPECT_TRUE(prompter.texts("yesNoCancel").isEmpty());
    const std::string beside = "STEGO-SmartSensor-CSS014-08-20190726-IODD1.1 (2).xml";
    EXPECT_EQ(dialog.Selected_File(), beside);
    EXPECT_EQ(read(state.Path_IODD_Catalog / beside), read(newer));
    EXPECT_EQ(read(state.Path_IODD_Catalog / Stego), read(Shared / Stego));

    // Any other file of a name the catalog has (here an older release): only Yes replaces it.
    const fs::path older = source("old/" + std::string(Stego),
                                  later_release(read(Shared / Stego), "2019-07-26", "2018-01-01"));
    const std::pair<Prompter::Answer, bool> answers[] = {{Prompter::Answer::No, false},
                                                         {Prompter::Answer::Cancel, false},
                                                         {Prompter::Answer::Yes, true}};
    for (const auto& [answer, replaced] : answers) {
        prompter.asked.clear();
        prompter.yesNoCancelAnswers = {answer};
        add(dialog, {older});
        EXPECT_EQ(
            prompter.texts("yesNoCancel"),
            QStringList{"IODD File already exists in Catalog, Do you want to overwrite file?"});
        EXPECT_EQ(read(state.Path_IODD_Catalog / Stego) == read(older), replaced);
    }

    // What is no file to copy is refused with the reason, before any question.
    const fs::path fifo = sources.path() / "fifo.xml";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    prompter.asked.clear();
    add(dialog, {fifo, sources.path() / "gone.xml"});
    EXPECT_TRUE(prompter.texts("yesNoCancel").isEmpty());
    ASSERT_EQ(prompter.errors().size(), 1);
    EXPECT_EQ(prompter.errors()[0],
              QString::fromStdString("The IODD File could not be added to the Catalog:\n" +
                                     fifo.string() + ": not a regular file\n" +
                                     (sources.path() / "gone.xml").string() +
                                     ": No such file or directory"));

    // A device description under another name is listed under that name and ".xml"; a
    // file of another name that is none is refused, not copied where the list never shows it.
    prompter.asked.clear();
    add(dialog, {source("device.iodd",
                        read(Shared / Balluff)
                            .replace(read(Shared / Balluff).find("2020-03-27"), 10, "2021-01-01")),
                 source("notes.txt", "<Notes/>")});
    EXPECT_EQ(dialog.Selected_File(), "device.iodd.xml");
    ASSERT_EQ(prompter.errors().size(), 1);
    EXPECT_TRUE(prompter.errors()[0].contains("notes.txt")) << prompter.errors()[0].toStdString();
    EXPECT_FALSE(fs::exists(state.Path_IODD_Catalog / "notes.txt"));

    // A device file with its language file beside it takes that along, into a folder of its
    // own, as a package of one device would bring it.
    prompter.asked.clear();
    const fs::path german = source("german/" + std::string(Ifm11), read(Shared / Ifm11));
    source("german/ifm-000174-20150804-IODD1.1-de.xml", read(Shared / CgiDe));
    add(dialog, {german});
    EXPECT_TRUE(prompter.errors().isEmpty());
    const std::string own = "ifm-000174-20150804-IODD1.1";
    EXPECT_EQ(dialog.Selected_File(), own + "/" + Ifm11);
    EXPECT_EQ(read(state.Path_IODD_Catalog / own / (own + "-de.xml")), read(Shared / CgiDe));
}

// Many new files: the list shows what the index knows at once and takes in the rest when
// the background reading is done; closing the window while it reads is safe.
TEST_F(IoddCatalog, NewFilesAreReadInTheBackgroundWithAProgressBar) {
    const auto device = [](int i) {
        return "<IODevice><ProfileBody><DeviceIdentity vendorName=\"V\" vendorId=\"1\" "
               "deviceId=\"" +
               std::to_string(i) +
               "\"><DeviceName textId=\"N\"/></DeviceIdentity>"
               "</ProfileBody><ExternalTextCollection><PrimaryLanguage "
               "xml:lang=\"en\"><Text id=\"N\" value=\"Device " +
               std::to_string(i) + "\"/></PrimaryLanguage></ExternalTextCollection></IODevice>";
    };
    const int files = static_cast<int>(TFIOLink_IODD_Catalog::Background_Threshold) * 3;
    for (int i = 0; i < 10; ++i)
        workspace.write("IODD_Catalog/known" + std::to_string(i) + ".xml", device(i));
    {
        TFIOLink_IODD_Catalog first(state, prompter);
        first.show(); // ten files: read at once, and the index written
        EXPECT_FALSE(first.Refreshing());
        EXPECT_EQ(rowCount(first), 10);
    }
    for (int i = 0; i < files; ++i)
        workspace.write("IODD_Catalog/pack/new" + std::to_string(i) + ".xml", device(100 + i));

    TFIOLink_IODD_Catalog dialog(state, prompter);
    dialog.show();
    EXPECT_GE(rowCount(dialog), 10);
    if (dialog.Refreshing()) {
        EXPECT_TRUE(child<QProgressBar>(&dialog, "PB_Reading")->isVisible());
        EXPECT_EQ(child<QProgressBar>(&dialog, "PB_Reading")->maximum(), files);
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Refreshing(); }, 20000));
    EXPECT_EQ(rowCount(dialog), files + 10);
    EXPECT_FALSE(child<QProgressBar>(&dialog, "PB_Reading")->isVisible());
    EXPECT_TRUE(prompter.asked.empty());

    // Closed while reading: the reader stops, and the next opening reads the rest.
    for (int i = 0; i < files; ++i)
        workspace.write("IODD_Catalog/pack2/new" + std::to_string(i) + ".xml", device(500 + i));
    {
        TFIOLink_IODD_Catalog closing(state, prompter);
        closing.show();
    }
    TFIOLink_IODD_Catalog again(state, prompter);
    again.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !again.Refreshing(); }, 20000));
    EXPECT_EQ(rowCount(again), 2 * files + 10);
}

} // namespace
} // namespace kestrion::gui
