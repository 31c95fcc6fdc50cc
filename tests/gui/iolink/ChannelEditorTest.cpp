/*
 * These tests drive the IO-Link channel editor end to end through the main window. Each test
 * writes project files into the fixture's workspace, starts the window, opens the editor with its
 * button and works its channel table, catalog, pages and history. It then checks the channel data,
 * the messages the prompter recorded and the files left on disk. String helpers build small IODD
 * device documents and IOLink_SetAccess.xml channel elements. Checks inside the openEditor
 * callback run while the editor is open. Checks after it see only what OK or Cancel wrote.
 */
#include "base/ModelIdentity.h"
#include "gui/iolink/ChannelTable.h"
#include "gui/iolink/IOOptionsPage.h"
#include "gui/iolink/ProcessDataLayouts.h"
#include "gui/iolink/ProcessDataPage.h"
#include "gui/iolink/ProcessDataTablePage.h"
#include "gui/iolink/TFIO_Link_Set_Access.h"
#include "gui/table/RuleTableModel.h"
#include "gui/table/RuleTableView.h"
#include "gui/table/TableHistory.h"
#include "GuiTestSupport.h"
#include "iodd/TIODD.h"
#include "iolink/EventTable.h"
#include "iolink/ParameterTable.h"
#include "iolink/ProcessDataTable.h"
#include "SharedFiles.h"

#include <fstream>
#include <QAbstractButton>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTabWidget>
#include <QTest>

namespace kestrion::gui {
namespace fs = std::filesystem;

namespace {

// Standard-definition folder from the test data. startWith hands it to the state, and the
// layout-name test hands it to its TIODD before decoding, so every device decodes against the same
// definitions.
const fs::path kStdDef = fs::path(KESTRION_TEST_DATA) / "iodd" / "stddef";

// A small device: one parameter, `inBits` of process-data input and `outBits` of output
// (0: no such part), and `events` events.
std::string device(const std::string& name, int inBits, int outBits, int events) {
    // Builds one ProcessDataIn or ProcessDataOut element whose datatype has the same bit length as
    // the element. For example, part("ProcessDataIn", "PI", 16) gives a 16-bit UIntegerT named by
    // TN_PD. Zero bits give an empty string, so the ProcessData element simply lacks that part.
    const auto part = [](const char* tag, const char* id, int bits) {
        if (bits == 0) return std::string();
        return std::string("<") + tag + " id=\"" + id + "\" bitLength=\"" + std::to_string(bits) +
               "\"><Datatype xsi:type=\"UIntegerT\" bitLength=\"" + std::to_string(bits) +
               "\"/><Name textId=\"TN_PD\"/></" + tag + ">";
    };
    // Event codes count up from 6000, so three events give codes 6000, 6001 and 6002. The OK test
    // expects code 6001 in its error for event row 1 for this reason.
    std::string eventList;
    for (int k = 0; k < events; ++k)
        eventList += "<Event code=\"" + std::to_string(6000 + k) +
                     "\" type=\"Warning\"><Name textId=\"TN_Ev\"/></Event>";
    // The device always has one read-write 8-bit variable at index 64 named Level, vendor name
    // Maker, a single variant P-1 and bitrate COM2. The tests read these back as table cells,
    // labels and error texts. `name` fills TN_Name for both the device name and the variant name,
    // so an empty `name` leaves every name empty.
    return "<IODevice xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
           "<ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader>"
           "<ProfileBody><DeviceIdentity vendorId=\"26\" vendorName=\"Maker\" deviceId=\"7\">"
           "<DeviceName textId=\"TN_Name\"/><DeviceVariantCollection>"
           "<DeviceVariant productId=\"P-1\"><Name textId=\"TN_Name\"/></DeviceVariant>"
           "</DeviceVariantCollection></DeviceIdentity><DeviceFunction>"
           "<VariableCollection><Variable id=\"V_Level\" index=\"64\" accessRights=\"rw\">"
           "<Datatype xsi:type=\"UIntegerT\" bitLength=\"8\"/><Name textId=\"TN_Level\"/>"
           "</Variable></VariableCollection>"
           "<ProcessDataCollection><ProcessData id=\"P\">" +
           part("ProcessDataIn", "PI", inBits) + part("ProcessDataOut", "PO", outBits) +
           "</ProcessData></ProcessDataCollection><EventCollection>" + eventList +
           "</EventCollection></DeviceFunction></ProfileBody>"
           "<CommNetworkProfile><TransportLayers><PhysicalLayer bitrate=\"COM2\" "
           "minCycleTime=\"2300\" sioSupported=\"true\" mSequenceCapability=\"11\"/>"
           "</TransportLayers></CommNetworkProfile><ExternalTextCollection>"
           "<PrimaryLanguage xml:lang=\"en\"><Text id=\"TN_Name\" value=\"" +
           name +
           "\"/><Text id=\"TN_Level\" value=\"Level\"/><Text id=\"TN_PD\" value=\"Data\"/>"
           "<Text id=\"TN_Ev\" value=\"Event\"/></PrimaryLanguage></ExternalTextCollection>"
           "</IODevice>";
}

// The channel elements of IOLink_SetAccess.xml around `channels`.
std::string channel_file(const std::string& channels) {
    // Channel elements follow one another in port order, and the editor shows them as rows in that
    // order.
    return "<IO-Link><IO-Link_Channels>" + channels + "</IO-Link_Channels></IO-Link>";
}

std::string channel(const std::string& file, const std::string& mode,
                    const std::string& more = "") {
    // `more` is spliced in as raw attribute text. The element always ends with the ten characters
    // "</Channel>", which withData and the event builder cut off to add child elements inside the
    // channel.
    return "<Channel><IODD_File FileName=\"" + file + "\" Pin4Mode=\"" + mode + "\" " + more +
           "/></Channel>";
}

void click(QWidget* root, const char* objectName) {
    // The click is delivered synchronously, so the button's handlers, including any dialog it
    // runs, finish before this returns.
    QTest::mouseClick(child<QAbstractButton>(root, objectName), Qt::LeftButton);
}

// The project Plant1, active, with the files given; the editor is opened with the step
// button and `onEditor` acts on it.
struct ChannelEditor : MainWindowFixture {
    // Plant1 must also be the project named in Kestrion.xml, which startWith writes so that
    // start() opens it as the active project.
    fs::path project() const { return workspace.path() / "PROJECTS" / "Plant1"; }
    void startWith(const std::vector<std::pair<std::string, std::string>>& files) {
        // Files are written before start() so the main window finds them when it loads the
        // project.
        fs::create_directories(project());
        for (const auto& [name, bytes] : files)
            workspace.write(fs::path("PROJECTS/Plant1") / name, bytes);
        workspace.write("Kestrion.xml", "<Conf_Settings><lastproj><projectname>Plant1</projectname>"
                                        "</lastproj></Conf_Settings>");
        start();
        // A fatal assertion inside this helper returns only from the helper, not from the calling
        // test.
        ASSERT_TRUE(state.project_active());
        // Set after start, so every editor opened later decodes devices with the test standard
        // definitions.
        state.Path_IOLink_StaDef = kStdDef;
    }
    // Catalog files go under IODD_Catalog at the workspace root, outside the project. Insertion
    // copies them into the project's IODD folder, which the tests check separately.
    void catalogFile(const std::string& name, const std::string& bytes) {
        workspace.write(fs::path("IODD_Catalog") / name, bytes);
    }
    std::string file(const fs::path& relative) const {
        // The whole file is read in binary mode. A file that cannot be opened yields an empty
        // string.
        std::ifstream in(project() / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // What the catalog dialog does when the editor runs it.
    std::function<void(QDialog&)> onCatalog;
    // Runs the editor; `act` gets it open and its channel table.
    void openEditor(const std::function<void(TFIO_Link_Set_Access&, RuleTableView&)>& act) {
        // onDialog sees every dialog the main window runs. The editor is told apart by its object
        // name, and any other dialog goes to onCatalog if that is set. `ran` records that the
        // button really opened the editor, so a test whose callback never ran fails at the
        // assertion below.
        bool ran = false;
        onDialog = [&](QDialog& d) {
            if (d.objectName() != "FIO_Link_Set_Access") {
                if (onCatalog) onCatalog(d);
                return;
            }
            ran = true;
            auto& editor = static_cast<TFIO_Link_Set_Access&>(d);
            // The callback gets the editor's channel grid, found by its object name. It runs while
            // the editor is still open, which is why visibility and selection can be checked
            // inside it.
            act(editor, *child<RuleTableView>(&d, "ACG_IODD"));
        };
        click(window.get(), "Btn_IOLink_Set_Access");
        ASSERT_TRUE(ran);
    }
};

QString cell(RuleTableView& view, int row, int column) {
    RuleTableModel* model = view.ruleModel();
    // `column` is a logical column number. viewColumn maps it to the model's column, while the row
    // is used as is. The result is the display text.
    return model->index(row, model->viewColumn(column)).data().toString();
}

bool setCell(RuleTableView& view, int row, int column, const QVariant& value,
             int role = Qt::EditRole) {
    RuleTableModel* model = view.ruleModel();
    // The result is setData's own answer. Tests use it to tell a cell that takes an edit from one
    // that refuses it.
    return model->setData(model->index(row, model->viewColumn(column)), value, role);
}

const TChannel_IOLink& ch(const TFIO_Link_Set_Access& editor, int k) {
    // The reference points into the editor's own channel list, so later checks through it see the
    // edits made after it was taken.
    return editor.channels().channels[static_cast<std::size_t>(k)];
}

} // namespace

TEST_F(ChannelEditor, InsertThroughTheCatalogAndDeleteWithTheQuestion) {
    // One catalog device with 16 input bits, 8 output bits and 3 events. The project starts
    // without any channel file.
    catalogFile("level.xml", device("Level Sensor", 16, 8, 3));
    startWith({});
    openEditor([&](TFIO_Link_Set_Access& editor, RuleTableView& table) {
        ASSERT_EQ(table.model()->rowCount(), 8); // no parameter file: eight class-A ports
        EXPECT_EQ(cell(table, 7, 0), "Channel #08 (A)");
        EXPECT_EQ(editor.selectedChannel(), 0);

        // The catalog runs as the main window's dialog; Cancel there changes nothing.
        onCatalog = [&](QDialog& d) { click(&d, "Btn_Cancel"); };
        // With Cancel in the catalog, the selected row 0 keeps an empty file-name cell (column 5).
        click(&editor, "Btn_Insert_IODD");
        EXPECT_EQ(cell(table, 0, 5), "");

        // Row 1 (channel 2) becomes the insert target. Its time-out is typed first to show that
        // insertion keeps it.
        table.setCurrentIndex(table.model()->index(1, 0));
        EXPECT_TRUE(setCell(table, 1, 6, "5"));
        onCatalog = [&](QDialog& d) {
            EXPECT_EQ(d.objectName(), "FIOLink_IODD_Catalog");
            click(&d, "Btn_OK");
        };
        click(&editor, "Btn_Insert_IODD");
        // Columns 3 to 6 are vendor, device name, file name and time-out.
        EXPECT_EQ(cell(table, 1, 3), "Maker");
        EXPECT_EQ(cell(table, 1, 4), "Level Sensor");
        EXPECT_EQ(cell(table, 1, 5), "level.xml");
        EXPECT_EQ(cell(table, 1, 6), "5"); // the time-out shown is the one the channel keeps
        // The project's copy is byte for byte the catalog file.
        EXPECT_EQ(file("IODD/level.xml"), device("Level Sensor", 16, 8, 3));
        const TChannel_IOLink& c = ch(editor, 1);
        EXPECT_EQ(c.IODD_File, "level.xml");
        ASSERT_TRUE(c.ProcDataIn_List && c.ProcDataOut_List);
        // Channel 1 before it takes its status byte: input from byte 1, output from 0;
        // the pins at the status byte after the input, the events on the byte after that.
        EXPECT_EQ(c.ProcDataIn_List->front().position, "1");
        EXPECT_EQ(c.ProcDataOut_List->front().position, "0");
        // The 16 input bits from byte 1 fill bytes 1 and 2. The pin status byte is therefore byte
        // 3, with pin 2 on bit 0 and pin 4 on bit 1, and the first event goes to byte 4 bit 0.
        EXPECT_EQ((std::vector<std::string>{c.Pin2_Pos, c.Pin2_Bit, c.Pin4_Pos, c.Pin4_Bit}),
                  (std::vector<std::string>{"3", "0", "3", "1"}));
        ASSERT_EQ(c.Event_List.size(), 3u);
        EXPECT_EQ(c.Event_List[0].Position + "." + c.Event_List[0].Bit, "4.0");
        EXPECT_EQ(c.Var_List.size(), 1u);
        // The device data show for the selected channel.
        EXPECT_EQ(child<QLabel>(&editor, "L_Device_Name")->text(), "Level Sensor");
        EXPECT_EQ(child<QLabel>(&editor, "L_BitRate")->text(), "COM2");
        auto* variants = child<RuleTableView>(&editor, "SG_Device_Variants");
        // isHidden reflects only the widget's own flag, so the variant grid counts as shown even
        // though its tab is not current.
        EXPECT_FALSE(variants->isHidden()); // its page is not the one in front
        EXPECT_EQ(cell(*variants, 0, 1), "Level Sensor");

        // Delete asks; No and Cancel keep the device, Yes removes it but keeps the copy.
        prompter.yesNoCancelAnswers = {Prompter::Answer::No, Prompter::Answer::Cancel,
                                       Prompter::Answer::Yes};
        // The three clicks use the three answers in order. No and Cancel keep the device, and only
        // the third click, answered Yes, removes it.
        for (int k = 0; k < 3; ++k)
            click(&editor, "Btn_Delete_IODD");
        EXPECT_EQ(prompter.texts("yesNoCancel"),
                  QStringList(3, "Do you really want to remove the IO-Link device?"));
        // After Yes, the device columns and the channel's device lists are cleared, but the pin 2
        // place stays at byte 3. The copied file stays in the project.
        EXPECT_EQ(cell(table, 1, 5), "");
        EXPECT_EQ(cell(table, 1, 3), "");
        EXPECT_EQ(c.IODD_File, "");
        EXPECT_TRUE(c.Var_List.empty() && c.Event_List.empty() && !c.ProcDataIn_List);
        EXPECT_EQ(c.Pin2_Pos, "3");
        EXPECT_EQ(child<QLabel>(&editor, "L_Device_Name")->text(), "");
        EXPECT_TRUE(variants->isHidden());
        EXPECT_TRUE(fs::exists(project() / "IODD" / "level.xml"));
        // A row without a device asks nothing.
        click(&editor, "Btn_Delete_IODD");
        // The question count is still three after a fourth delete on the emptied row.
        EXPECT_EQ(prompter.texts("yesNoCancel").size(), 3);
    });
}

TEST_F(ChannelEditor, AFileThatIsNoDeviceIsRefusedAndChangesNothing) {
    // broken.xml is not well-formed (its IODevice element is never closed). good.xml is a proper
    // 8-bit device.
    catalogFile("broken.xml", "<IODevice><ProfileBody/>");
    catalogFile("good.xml", device("Good", 8, 0, 0));
    startWith({});
    openEditor([&](TFIO_Link_Set_Access& editor, RuleTableView& table) {
        // pickCatalogFile replaces the catalog dialog. It returns a name relative to the catalog
        // folder.
        editor.pickCatalogFile = [] { return std::optional<std::string>("good.xml"); };
        click(&editor, "Btn_Insert_IODD");
        ASSERT_EQ(cell(table, 0, 5), "good.xml");
        const std::string before = file("IODD/good.xml");
        // Three refusals: a file that does not parse, a file that does not exist, and a name
        // leading out of the catalog folder. Each must give one error and leave row 0's device and
        // its copy as they were.
        for (const char* name : {"broken.xml", "gone.xml", "../good.xml"}) {
            editor.pickCatalogFile = [name] { return std::optional<std::string>(name); };
            click(&editor, "Btn_Insert_IODD");
            ASSERT_FALSE(prompter.errors().isEmpty()) << name;
            EXPECT_TRUE(prompter.errors().back().startsWith(
                "Error IO-Link!! The IODD file could not be inserted: "))
                << name;
            EXPECT_EQ(cell(table, 0, 5), "good.xml") << name;
            EXPECT_EQ(ch(editor, 0).IODD_File, "good.xml") << name;
        }
        // Exactly one error per refused name.
        EXPECT_EQ(prompter.errors().size(), 3);
        EXPECT_FALSE(fs::exists(project() / "IODD" / "broken.xml"));
        EXPECT_EQ(file("IODD/good.xml"), before);
    });
}

// A device from a package's folder: its copy goes beside the others in the project's IODD
// folder, with the pictures and language file it names; the channel keeps the plain name.
TEST_F(ChannelEditor, APackagedDeviceIsCopiedWithItsFilesUnderItsOwnName) {
    std::string level = device("Level Sensor", 16, 8, 3);
    // 15 is the length of productId="P-1", so this replacement adds a deviceSymbol naming the
    // picture to the variant.
    level.replace(level.find("productId=\"P-1\""), 15,
                  "productId=\"P-1\" deviceSymbol=\"level-pic.png\"");
    // The package folder holds the device, its German language file, the picture it names and a
    // picture it does not name. Only the named files may be copied.
    catalogFile("Maker pack/IODD/level.xml", level);
    catalogFile("Maker pack/IODD/level-de.xml", "<ExternalTextDocument/>");
    catalogFile("Maker pack/IODD/level-pic.png", "picture");
    catalogFile("Maker pack/IODD/other.png", "not named");
    startWith({});
    openEditor([&](TFIO_Link_Set_Access& editor, RuleTableView& table) {
        editor.pickCatalogFile = [] {
            return std::optional<std::string>("Maker pack/IODD/level.xml");
        };
        click(&editor, "Btn_Insert_IODD");
        EXPECT_TRUE(prompter.errors().isEmpty());
        EXPECT_EQ(cell(table, 0, 5), "level.xml");
        EXPECT_EQ(ch(editor, 0).IODD_File, "level.xml");
        EXPECT_EQ(file("IODD/level.xml"), level);
        EXPECT_EQ(file("IODD/level-de.xml"), "<ExternalTextDocument/>");
        EXPECT_EQ(file("IODD/level-pic.png"), "picture");
        EXPECT_FALSE(fs::exists(project() / "IODD" / "other.png"));
        // The copies go flat into IODD. No package subfolder is created.
        EXPECT_FALSE(fs::exists(project() / "IODD" / "Maker pack"));

        // Another maker's package names its device alike: channel 1's copy stays, the new
        // one takes a free name with its language file. The same channel takes a newer copy
        // under its own name.
        const std::string flow = device("Flow Meter", 8, 0, 0);
        // A second package has a device file with the same name, level.xml, plus its French
        // language file.
        catalogFile("Other pack/level.xml", flow);
        catalogFile("Other pack/level-fr.xml", "<ExternalTextDocument>fr</ExternalTextDocument>");
        editor.pickCatalogFile = [] { return std::optional<std::string>("Other pack/level.xml"); };
        table.setCurrentIndex(table.model()->index(1, 0));
        click(&editor, "Btn_Insert_IODD");
        // Channel 2 cannot take level.xml, which channel 1 holds, so it gets the free name "level
        // (2).xml". The language file is renamed to match as "level (2)-fr.xml".
        EXPECT_EQ(ch(editor, 1).IODD_File, "level (2).xml");
        EXPECT_EQ(file("IODD/level (2).xml"), flow);
        EXPECT_EQ(file("IODD/level (2)-fr.xml"), "<ExternalTextDocument>fr</ExternalTextDocument>");
        EXPECT_EQ(file("IODD/level.xml"), level);
        table.setCurrentIndex(table.model()->index(0, 0));
        // Inserting into channel 1 again overwrites its own level.xml with the newer device rather
        // than making another copy.
        click(&editor, "Btn_Insert_IODD");
        EXPECT_EQ(ch(editor, 0).IODD_File, "level.xml");
        EXPECT_EQ(file("IODD/level.xml"), flow);
        EXPECT_TRUE(prompter.errors().isEmpty());
    });
}

TEST_F(ChannelEditor, InsertedItemsStartAfterTheChannelsBeforeIt) {
    // Channel 1: two input bytes, one output byte, three events; channel 2: no device,
    // pin 4 a digital output.
    catalogFile("b.xml", device("B", 8, 8, 1));
    // Channel 1 has device A (16 input bits, 8 output bits, 3 events). Channel 2 has no device and
    // drives pin 4 as a digital output. Device B (8 input bits, 8 output bits, 1 event) is
    // inserted into row 2 next.
    startWith({{"IODD/a.xml", device("A", 16, 8, 3)},
               {"IOLink_SetAccess.xml",
                channel_file(channel("a.xml", "IO-Link") + channel("", "DOut"))}});
    openEditor([&](TFIO_Link_Set_Access& editor, RuleTableView& table) {
        EXPECT_EQ(cell(table, 0, 5), "a.xml");
        EXPECT_EQ(cell(table, 1, 1), "DOut");
        editor.pickCatalogFile = [] { return std::optional<std::string>("b.xml"); };
        // A double click on a cell that takes no edit inserts into that row.
        emit table.cellDoubleClicked(2, 5);
        // Row 2 is channel 3. Column 5, the file name, takes no edit, so the double click above
        // inserted B there.
        const TChannel_IOLink& c = ch(editor, 2);
        ASSERT_TRUE(c.ProcDataIn_List && c.ProcDataOut_List);
        // Channels 1 and 2 use input bytes 0 to 4 and output bytes 0 to 1. B's one input byte is
        // therefore byte 5, followed by its status byte 6 and its event byte 7.
        EXPECT_EQ(c.ProcDataIn_List->front().position, "5");
        EXPECT_EQ(c.ProcDataOut_List->front().position, "2");
        EXPECT_EQ(c.Pin2_Pos, "6");
        EXPECT_EQ(c.Event_List.front().Position, "7");
        // Inserting into channel 1 starts at byte 0 of both areas and leaves the others.
        table.setCurrentIndex(table.model()->index(0, 0));
        click(&editor, "Btn_Insert_IODD");
        // Channel 1 now holds B. Channel 3's places, read through `c`, do not move.
        EXPECT_EQ(ch(editor, 0).ProcDataIn_List->front().position, "0");
        EXPECT_EQ(ch(editor, 0).ProcDataOut_List->front().position, "0");
        EXPECT_EQ(c.ProcDataIn_List->front().position, "5");
        // A double click on an editable cell edits it instead.
        emit table.cellDoubleClicked(3, 6);
        // Column 6, the time-out, takes an edit, so this double click leaves channel 4 without a
        // device.
        EXPECT_EQ(ch(editor, 3).IODD_File, "");
    });
}

TEST_F(ChannelEditor, ADeviceWithoutDeviceNameIsNamedByItsFirstVariant) {
    std::ifstream in(fs::path(KESTRION_TEST_DATA) / "iodd" / "device-101-product-name.xml",
                     std::ios::binary);
    // A device file from the test data; its vendor and first variant name are read from it.
    const std::string old101{std::istreambuf_iterator<char>(in), {}};
    startWith({{"IODD/old.xml", old101},
               {"IODD/bare.xml", device("", 8, 0, 0)},
               {"IOLink_SetAccess.xml",
                channel_file(channel("old.xml", "IO-Link") + channel("bare.xml", "IO-Link"))}});
    openEditor([&](TFIO_Link_Set_Access&, RuleTableView& table) {
        EXPECT_EQ(cell(table, 0, 3), "Old Maker");
        EXPECT_EQ(cell(table, 0, 4), "Level Sensor OM-100");
        // Names that are empty everywhere leave the file name.
        EXPECT_EQ(cell(table, 1, 4), "bare.xml");
    });
}

TEST_F(ChannelEditor, ReadPin2IsForClassAPortsOnly) {
    // The hardware code with this suffix gives four ports. The test expects rows 0 and 1 to be
    // class B and rows 2 and 3 to be class A.
    startWith({{"ParGen.xml", "<Par_Gen><IOLink_SelectDevice>" + Get_HW_Code() +
                                  "-A1-2A-2B</IOLink_SelectDevice></Par_Gen>"}});
    openEditor([&](TFIO_Link_Set_Access& editor, RuleTableView& table) {
        ASSERT_EQ(table.model()->rowCount(), 4);
        for (int row = 0; row < 4; ++row) {
            const bool classA = row >= 2;
            EXPECT_EQ(ch(editor, row).TypeA, classA);
            // The port's cell names its class; a class-B box is grey and says why.
            const QModelIndex port = table.model()->index(row, 0);
            EXPECT_EQ(port.data().toString(),
                      QString("Channel #0%1 (%2)").arg(row + 1).arg(classA ? 'A' : 'B'));
            EXPECT_EQ(port.data(Qt::ToolTipRole).toString(),
                      classA ? "Class A port: pin 2 can be read as a digital input"
                             : "Class B port: pin 2 carries the additional power supply and "
                               "cannot be read");
            const QModelIndex box = table.model()->index(row, 2);
            // Column 2 is Read Pin 2. Only a class-A port's box is checkable. A class-B box gets a
            // background colour and repeats the port's tooltip.
            EXPECT_EQ(bool(box.flags() & Qt::ItemIsUserCheckable), classA) << row;
            EXPECT_EQ(box.data(Qt::BackgroundRole).isValid(), !classA) << row;
            EXPECT_EQ(box.data(Qt::ToolTipRole).toString(),
                      classA ? QString() : port.data(Qt::ToolTipRole).toString())
                << row;
            // Checking a class-B box is ignored, so its channel keeps ReadPin2 "N". A class-A box
            // stores "Y".
            setCell(table, row, 2, Qt::Checked, Qt::CheckStateRole);
            EXPECT_EQ(ch(editor, row).ReadPin2, classA ? "Y" : "N") << row;
            EXPECT_EQ(box.data(Qt::CheckStateRole).value<Qt::CheckState>(),
                      classA ? Qt::Checked : Qt::Unchecked)
                << row;
        }
        // Pin 4 mode and time-out go into the channel as chosen and typed.
        EXPECT_TRUE(setCell(table, 0, 1, "DIn"));
        // A time-out that is not a number is taken as typed at edit time.
        EXPECT_TRUE(setCell(table, 0, 6, "abc"));
        EXPECT_EQ(ch(editor, 0).Pin4Mode, "DIn");
        EXPECT_EQ(ch(editor, 0).TimeOut, "abc");
    });
}

TEST_F(ChannelEditor, IOOptionsRowsFollowModeReadPin2AndPortClass) {
    startWith({{"ParGen.xml", "<Par_Gen><IOLink_SelectDevice>" + Get_HW_Code() +
                                  "-A1-2A-2B</IOLink_SelectDevice></Par_Gen>"},
               {"IOLink_SetAccess.xml",
                channel_file(channel("", "DIn", "ReadPin2=\"Y\" Pin2Pos=\"9\"") +
                             channel("", "IO-Link", "ReadPin2=\"Y\" Pin2Pos=\"8\"") +
                             channel("", "DOut", "ReadPin2=\"Y\" Pin2Pos=\"7\" Pin4Pos=\"6\"") +
                             channel("", "IO-Link", "ReadPin2=\"N\" Pin2Pos=\"5\""))}});
    // Each case gives which IO-option rows are shown, the expected pin 2 position text, the
    // expected pin 4 access and input-type texts, and whether a pin 2 mnemonic edit is taken.
    struct Case {
        int channel;
        bool pin2Shown, pin4Shown;
        QString pin2Position, pin4Access, pin4InputType;
        bool pin2Editable;
    };
    // Channels 1 and 2 are class B, 3 and 4 class A.
    const Case cases[] = {
        {0, false, true, "", "Read", "PNP (Pull Down)", false}, // class B: no pin 2 input
        {1, true, false, "8", "", "", false},                   // shown, edits refused
        {2, true, true, "7", "Write", "", true},
        {3, true, false, "", "", "", false}, // IO-Link, pin 2 not read: empty and locked
    };
    openEditor([&](TFIO_Link_Set_Access& editor, RuleTableView& table) {
        auto& pins = *child<RuleTableView>(&editor, "ACG_IO_Options");
        for (const Case& c : cases) {
            // Selecting a channel rebuilds the IO options page for it. Row 0 is read as pin 2 and
            // row 1 as pin 4.
            editor.selectChannel(c.channel);
            SCOPED_TRACE(c.channel);
            EXPECT_EQ(!pins.isRowHidden(IOOptionsPage::Row_Pin2), c.pin2Shown);
            EXPECT_EQ(!pins.isRowHidden(IOOptionsPage::Row_Pin4), c.pin4Shown);
            EXPECT_EQ(cell(pins, 0, IOOptionsPage::Col_Position), c.pin2Position);
            EXPECT_EQ(cell(pins, 1, IOOptionsPage::Col_Access), c.pin4Access);
            EXPECT_EQ(cell(pins, 1, IOOptionsPage::Col_InType), c.pin4InputType);
            // A refused edit must leave the mnemonic exactly as it was before.
            const std::string before = ch(editor, c.channel).Pin2_Mne;
            EXPECT_EQ(setCell(pins, 0, IOOptionsPage::Col_Mne, "P2"), c.pin2Editable);
            EXPECT_EQ(ch(editor, c.channel).Pin2_Mne, c.pin2Editable ? "P2" : before);
        }
        // Pin 4 edits go into the channel; its input type is fixed by the mode.
        editor.selectChannel(2);
        // On channel 3 (class A, DOut), pin 4 position and invert are taken, and invert is stored
        // as "Y". The input type is refused because the mode fixes it.
        EXPECT_TRUE(setCell(pins, 1, IOOptionsPage::Col_Position, "12"));
        EXPECT_TRUE(setCell(pins, 1, IOOptionsPage::Col_Invert, Qt::Checked, Qt::CheckStateRole));
        EXPECT_FALSE(setCell(pins, 1, IOOptionsPage::Col_InType, "None"));
        EXPECT_EQ(ch(editor, 2).Pin4_Pos, "12");
        EXPECT_EQ(ch(editor, 2).Pin4_Inv, "Y");
        // A new mode shows at once.
        EXPECT_TRUE(setCell(table, 2, 1, "DIn"));
        // A mode change in the channel grid updates the IO options page at once. DIn reads pin 4,
        // and Disable hides its row.
        EXPECT_EQ(cell(pins, 1, IOOptionsPage::Col_Access), "Read");
        EXPECT_TRUE(setCell(table, 2, 1, "Disable"));
        EXPECT_TRUE(pins.isRowHidden(IOOptionsPage::Row_Pin4));
    });
}

TEST_F(ChannelEditor, LayoutChoiceRebuildsOnlyTheProcessData) {
    // A conditional process-data device from the shared files. The test is skipped when that file
    // is absent.
    const fs::path conditional = fs::path(KESTRION_SHARED_DIR) / "iodd" /
                                 "IO-Link-22-ConditionalProcessDataDevice-20240824-IODD1.1.xml";
    SKIP_WITHOUT_SHARED_FILES(!fs::exists(conditional), "no conditional process-data device");
    std::ifstream in(conditional, std::ios::binary);
    catalogFile("cond.xml", {std::istreambuf_iterator<char>(in), {}});
    catalogFile("single.xml", device("Single", 8, 0, 2));
    startWith({});
    openEditor([&](TFIO_Link_Set_Access& editor, RuleTableView&) {
        auto* panel = child<QWidget>(&editor, "P_PD_Condition");
        auto* list = child<QComboBox>(&editor, "CB_PD_ConditionList");
        auto& page = *child<ProcessDataPage>(&editor, "TS_Process_Data");
        editor.pickCatalogFile = [] { return std::optional<std::string>("single.xml"); };
        click(&editor, "Btn_Insert_IODD");
        // A device with a single layout keeps the condition panel hidden.
        EXPECT_FALSE(panel->isVisibleTo(&editor));

        editor.selectChannel(1);
        editor.pickCatalogFile = [] { return std::optional<std::string>("cond.xml"); };
        click(&editor, "Btn_Insert_IODD");
        EXPECT_TRUE(panel->isVisibleTo(&editor));
        // The conditional device lists three layouts. Item 1 names its condition, and index 0 is
        // selected after insertion.
        ASSERT_EQ(list->count(), 3);
        EXPECT_TRUE(list->itemText(1).startsWith("Var Name : ")) << list->itemText(1).toStdString();
        EXPECT_TRUE(list->itemText(1).endsWith(", SubIndex : 0, Value : 1"));
        EXPECT_EQ(list->currentIndex(), 0);

        const TChannel_IOLink& c = ch(editor, 1);
        const auto events = c.Event_List;
        const auto pins = c.Pin2_Pos;
        list->setCurrentIndex(2);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand as a user's
        // choice would emit it.
        emit list->activated(2);
        // The channel records the chosen layout's index. Only its process data are rebuilt: events
        // and pin places stay as they were.
        EXPECT_EQ(c.ProcDataCondition, 2);
        ASSERT_TRUE(c.ProcDataIn_List && !c.ProcDataIn_List->empty());
        EXPECT_EQ(c.ProcDataIn_List->front().variableId, "PI_PDin2");
        // After channel 1: its input byte, its status byte and its event byte.
        EXPECT_EQ(c.ProcDataIn_List->front().position, "3");
        EXPECT_EQ(c.Event_List.size(), events.size());
        EXPECT_EQ(c.Pin2_Pos, pins);
        // The sub-pages show as the tables say the layout has each part.
        EXPECT_TRUE(page.inputPage()->hasPart());
        // The input tab always shows here. The output tab shows only when the output table reports
        // a part.
        EXPECT_TRUE(page.subPages()->isTabVisible(0));
        EXPECT_EQ(page.subPages()->isTabVisible(1), page.outputPage()->hasPart());

        // Picking the layout already in force again is no change: the edits made stay.
        ASSERT_TRUE(setCell(*page.inputPage()->view(), 0, PD_Gradient, "2.5"));
        // A gradient edit is made before the same layout is chosen again. Since the layout is
        // already in force, the edit must survive.
        ASSERT_EQ(c.ProcDataIn_List->front().gradient, "2.5");
        emit list->activated(2);
        EXPECT_EQ(c.ProcDataIn_List->front().gradient, "2.5");
    });
}

TEST_F(ChannelEditor, OkWithAnErrorShowsTheFailingChannelAndCell) {
    // Channel 1 is disabled. Channel 2 is in IO-Link mode without a file. Channel 3 has pin 4 at
    // byte 2000.
    startWith({{"IOLink_SetAccess.xml",
                channel_file(channel("", "Disable") + channel("", "IO-Link") +
                             channel("", "DIn", "Pin4Pos=\"2000\" Pin4Bit=\"0\""))}});
    openEditor([&](TFIO_Link_Set_Access& editor, RuleTableView& table) {
        // OK stops at the first failing channel. It selects that channel and its file-name cell
        // (row 1, column 5), and the editor stays open.
        click(&editor, "Btn_OK");
        EXPECT_EQ(prompter.errors(),
                  QStringList{"Error in Channel #02!! Must Select an IODD file for use this "
                              "channel"});
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.selectedChannel(), 1);
        EXPECT_EQ(table.currentCell(), (Cell{1, 5}));

        // Disabling channel 2 clears its error, so the next OK reaches channel 3. Its pin 4
        // position of 2000 lies outside 0..1438, so the IO options tab comes to the front with
        // that cell current.
        EXPECT_TRUE(setCell(table, 1, 1, "Disable"));
        click(&editor, "Btn_OK");
        EXPECT_EQ(prompter.errors().back(),
                  "Error in Channel #03!! I/O Options, Pin 4, Position must be a valid value "
                  "[0..1438]");
        EXPECT_EQ(editor.selectedChannel(), 2);
        auto* pages = child<QTabWidget>(&editor, "PageControl1");
        EXPECT_EQ(pages->currentWidget()->objectName(), "TS_IO_Options");
        EXPECT_EQ(child<RuleTableView>(&editor, "ACG_IO_Options")->currentCell(),
                  (Cell{IOOptionsPage::Row_Pin4, IOOptionsPage::Col_Position}));
        EXPECT_TRUE(editor.isVisible());
    });
    // OK never passed, so the channel file is still byte for byte what the test wrote.
    EXPECT_EQ(file("IOLink_SetAccess.xml"),
              channel_file(channel("", "Disable") + channel("", "IO-Link") +
                           channel("", "DIn", "Pin4Pos=\"2000\" Pin4Bit=\"0\"")));
}

TEST_F(ChannelEditor, OkWithAnItemErrorOpensItsPageAndCell) {
    // Single has 8 input bits and two events with codes 6000 and 6001.
    catalogFile("single.xml", device("Single", 8, 0, 2));
    startWith({});
    openEditor([&](TFIO_Link_Set_Access& editor, RuleTableView& table) {
        editor.pickCatalogFile = [] { return std::optional<std::string>("single.xml"); };
        click(&editor, "Btn_Insert_IODD");
        EXPECT_TRUE(setCell(table, 0, 1, "IO-Link"));
        auto& variables = *child<RuleTableView>(&editor, "ASG_Var");
        auto& events = *child<RuleTableView>(&editor, "ACG_Events");
        auto* pages = child<QTabWidget>(&editor, "PageControl1");
        const auto pageHolding = [&](RuleTableView& view) {
            return pages->currentWidget()->isAncestorOf(&view);
        };
        // Parameter 0 is the 8-bit variable at index 64. A value of 300 exceeds 8 bits. Event row
        // 1 gets the time-out "soon".
        EXPECT_TRUE(setCell(variables, 0, Par_Enable, Qt::Checked, Qt::CheckStateRole));
        EXPECT_TRUE(setCell(variables, 0, Par_Value, "300"));
        EXPECT_TRUE(setCell(events, 1, Ev_TimeOut, "soon"));
        click(&editor, "Btn_OK");
        // Each OK reports only the first error. Here the parameter error comes first, and its page
        // comes to the front with the value cell current.
        ASSERT_EQ(prompter.errors().size(), 1);
        EXPECT_EQ(prompter.errors().back(),
                  "Error in Channel #01!! Variable Index 64 and SubIndex  Value Error");
        EXPECT_TRUE(pageHolding(variables));
        EXPECT_EQ(variables.currentCell(), (Cell{0, Par_Value}));

        // 255 fits in 8 bits, so the next OK reaches event 6001's time-out.
        EXPECT_TRUE(setCell(variables, 0, Par_Value, "255"));
        click(&editor, "Btn_OK");
        ASSERT_EQ(prompter.errors().size(), 2);
        EXPECT_EQ(prompter.errors().back(), "Error in Channel #01!! Event Code 6001, TimeOut must "
                                            "be beetwen 0 and 100000000");
        EXPECT_TRUE(pageHolding(events));
        EXPECT_EQ(events.currentCell(), (Cell{1, Ev_TimeOut}));
        EXPECT_TRUE(editor.isVisible());
    });
    // No OK ever succeeded, so no channel file exists.
    EXPECT_FALSE(fs::exists(project() / "IOLink_SetAccess.xml"));
}

// A port's record counts its enabled parameters in one byte: OK refuses more than 255 at the
// first one beyond, before anything is written, as the compile would refuse them.
TEST_F(ChannelEditor, OkRefusesMoreEnabledParametersThanAPortTakes) {
    std::string many = device("Many", 8, 0, 0);
    // The replacement runs from "<VariableCollection>" up to, but not including, its closing tag.
    // This drops V_Level and puts 260 read-only 8-bit variables at indices 64 to 323 in its place.
    const auto from = many.find("<VariableCollection>");
    const auto to = many.find("</VariableCollection>");
    std::string variables = "<VariableCollection>";
    for (int k = 0; k < 260; ++k)
        variables += "<Variable id=\"V_" + std::to_string(k) + "\" index=\"" +
                     std::to_string(64 + k) +
                     "\" accessRights=\"ro\"><Datatype xsi:type=\"UIntegerT\" bitLength=\"8\"/>"
                     "<Name textId=\"TN_Level\"/></Variable>";
    many.replace(from, to - from, variables);
    catalogFile("many.xml", many);
    startWith({});
    openEditor([&](TFIO_Link_Set_Access& editor, RuleTableView& table) {
        editor.pickCatalogFile = [] { return std::optional<std::string>("many.xml"); };
        click(&editor, "Btn_Insert_IODD");
        EXPECT_TRUE(setCell(table, 0, 1, "IO-Link"));
        auto& parameters = *child<RuleTableView>(&editor, "ASG_Var");
        // 256 enabled parameters is one more than a port's one-byte count can hold.
        for (int row = 0; row < 256; ++row)
            ASSERT_TRUE(setCell(parameters, row, Par_Enable, Qt::Checked, Qt::CheckStateRole));
        click(&editor, "Btn_OK");
        ASSERT_EQ(prompter.errors().size(), 1);
        EXPECT_EQ(prompter.errors().back(),
                  "Error in Channel #01!! 256 enabled parameters, more than the 255 a port of the "
                  "device takes: the device image cannot be compiled");
        // The cell made current is row 255, the first enabled parameter beyond the 255 that fit.
        EXPECT_EQ(parameters.currentCell(), (Cell{255, Par_Enable}));
        EXPECT_TRUE(editor.isVisible());

        // Unchecking any one row leaves 255. OK then closes without a new error and writes the
        // file.
        ASSERT_TRUE(setCell(parameters, 100, Par_Enable, Qt::Unchecked, Qt::CheckStateRole));
        click(&editor, "Btn_OK");
        EXPECT_EQ(prompter.errors().size(), 1);
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_TRUE(fs::exists(project() / "IOLink_SetAccess.xml"));
}

TEST_F(ChannelEditor, OkWritesTheFileAndCancelWritesNothing) {
    startWith({});
    openEditor([&](TFIO_Link_Set_Access& editor, RuleTableView& table) {
        EXPECT_TRUE(setCell(table, 0, 6, "12"));
        prompter.yesNoCancelAnswers = {Prompter::Answer::No}; // discard
        // Cancel after an edit asks yes/no/cancel, and the No answer discards the edit and closes
        // the editor.
        click(&editor, "Btn_Cancel");
    });
    // Exactly one question was asked. The list is cleared so that the second run can be checked
    // for asking nothing.
    EXPECT_EQ(prompter.texts("yesNoCancel").size(), 1U);
    prompter.asked.clear();
    EXPECT_FALSE(fs::exists(project() / "IOLink_SetAccess.xml"));
    openEditor([&](TFIO_Link_Set_Access& editor, RuleTableView& table) {
        EXPECT_EQ(cell(table, 0, 6), ""); // the cancelled edit is gone
        EXPECT_TRUE(setCell(table, 0, 6, "12"));
        EXPECT_TRUE(setCell(table, 1, 1, "DOut"));
        editor.selectChannel(1);
        auto& pins = *child<RuleTableView>(&editor, "ACG_IO_Options");
        // Channel 2 is now DOut, so its pin 4 row takes a position of 4 and a bit of 3.
        EXPECT_TRUE(setCell(pins, 1, IOOptionsPage::Col_Position, "4"));
        EXPECT_TRUE(setCell(pins, 1, IOOptionsPage::Col_Bit, "3"));
        click(&editor, "Btn_OK");
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_TRUE(prompter.asked.empty());
    const std::string saved = file("IOLink_SetAccess.xml");
    // Channel 1 is written with every attribute, including defaults: Disable mode, N flags, None
    // input type, empty places and the typed time-out of 12.
    EXPECT_NE(saved.find("<IODD_File FileName=\"\" Pin4Mode=\"Disable\" ReadPin2=\"N\" "
                         "Pin2Pos=\"\" Pin2Bit=\"\" Pin2Inv=\"N\" Pin2InType=\"None\" "
                         "Pin2Mne=\"\" Pin4Pos=\"\" Pin4Bit=\"\" Pin4Inv=\"N\" Pin4Mne=\"\" "
                         "TimeOut=\"12\""),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("Pin4Mode=\"DOut\""), std::string::npos);
    EXPECT_NE(saved.find("Pin4Pos=\"4\" Pin4Bit=\"3\""), std::string::npos);
}

TEST_F(ChannelEditor, AutoPlaceAsksThenMovesItemsAndTheObjectsGoWithTheChannelsOnOk) {
    // Two devices whose input data are in the wrong order; a read object over channel 2's.
    const auto withData = [](const std::string& c, const char* position) {
        // Cuts the ten characters "</Channel>" and appends stored process data: one 16-bit input
        // record at `position`, bit 0, with layout condition 0.
        return c.substr(0, c.size() - 10) +
               "<ProcessData><processDataCondition>0</processDataCondition><ProcessDataIn>"
               "<PD_Record VariableId=\"PI\" SubIndex=\"\" BitLength=\"16\" Gradient=\"1\" "
               "Offset=\"0\" UnitCode=\"-1\" Position=\"" +
               position + "\" Bit=\"0\"/></ProcessDataIn></ProcessData></Channel>";
    };
    const std::string channels = channel_file(withData(channel("a.xml", "IO-Link"), "10") +
                                              withData(channel("a.xml", "IO-Link"), "0"));
    // One BACnet read object, two bytes long at byte 0. It lies over channel 2's stored input
    // data.
    const std::string objects =
        "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"95\" "
        "Position=\"0\" Bit=\"\" Length=\"2\" Swap=\"N\" SwapWord=\"N\" Mnemonic=\"B\"/>"
        "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>";
    startWith({{"IODD/a.xml", device("A", 16, 0, 0)},
               {"IOLink_SetAccess.xml", channels},
               {"BACnet_Slave_SetAccess.xml", objects}});

    // Declined: nothing changes. Accepted and then cancelled: neither file changes.
    openEditor([&](TFIO_Link_Set_Access& editor, RuleTableView&) {
        // A No answer to the auto-place question changes nothing, so channel 1 stays at byte 10.
        prompter.yesNoAnswers = {false};
        click(&editor, "Btn_Auto_Place");
        EXPECT_EQ(ch(editor, 0).ProcDataIn_List->front().position, "10");
        prompter.yesNoAnswers = {true};
        click(&editor, "Btn_Auto_Place");
        // Accepted, channel 1 moves to byte 0 and channel 2 to byte 3. Channel 1's pin 2 place
        // becomes empty.
        EXPECT_EQ(ch(editor, 0).ProcDataIn_List->front().position, "0");
        EXPECT_EQ(ch(editor, 0).Pin2_Pos, "");
        EXPECT_EQ(ch(editor, 1).ProcDataIn_List->front().position, "3");
        prompter.yesNoCancelAnswers = {Prompter::Answer::No}; // discard
        click(&editor, "Btn_Cancel");
    });
    const QStringList questions = prompter.texts("yesNo");
    ASSERT_EQ(questions.size(), 2);
    // The question lists each move, the object's move included, and counts three places.
    EXPECT_TRUE(questions[0].startsWith("Auto-place moves 3 place(s):\n"
                                        "channel 1 process data in \"Data\": byte 10 bit 0 -> "
                                        "byte 0 bit 0\n"
                                        "channel 2 process data in \"Data\": byte 0 bit 0 -> "
                                        "byte 3 bit 0\n"
                                        "read object 1 (Analog Input) \"B\": byte 0 bit 0 -> "
                                        "byte 3 bit 0\n\nApply these moves?"))
        << questions[0].toStdString();
    // Cancel with No discarded the accepted moves, so neither file changed.
    EXPECT_EQ(file("IOLink_SetAccess.xml"), channels);
    EXPECT_EQ(file("BACnet_Slave_SetAccess.xml"), objects);

    // Accepted, undone and saved: the items and the objects go back together, nothing moves.
    openEditor([&](TFIO_Link_Set_Access& editor, RuleTableView&) {
        prompter.yesNoAnswers = {true};
        click(&editor, "Btn_Auto_Place");
        // The undo brings back both the channel items and the object, so OK saves the objects file
        // unchanged.
        editor.findChild<TableHistory*>()->undo();
        EXPECT_EQ(ch(editor, 0).ProcDataIn_List->front().position, "10");
        click(&editor, "Btn_OK");
    });
    EXPECT_EQ(file("BACnet_Slave_SetAccess.xml"), objects);

    // Accepted (undone and redone) and saved with OK: both files, the object still over
    // channel 2's data.
    prompter.asked.clear();
    // With the prompter cleared, the information texts checked below come only from this run.
    openEditor([&](TFIO_Link_Set_Access& editor, RuleTableView&) {
        prompter.yesNoAnswers = {true};
        click(&editor, "Btn_Auto_Place");
        editor.findChild<TableHistory*>()->undo();
        editor.findChild<TableHistory*>()->redo();
        EXPECT_EQ(ch(editor, 0).ProcDataIn_List->front().position, "0");
        EXPECT_EQ(file("BACnet_Slave_SetAccess.xml"), objects); // not before OK
        // Placed once, nothing more to move.
        click(&editor, "Btn_Auto_Place");
        // After the moves are applied, a second auto place finds nothing to move and says so once.
        EXPECT_EQ(prompter.texts("information"),
                  QStringList{"Nothing to move: every item has its place already."});
        click(&editor, "Btn_OK");
        EXPECT_FALSE(editor.isVisible());
    });
    EXPECT_TRUE(prompter.errors().isEmpty()) << prompter.errors().join('\n').toStdString();
    // After OK, both files hold byte 3: channel 2's input record and the object over it.
    EXPECT_NE(file("IOLink_SetAccess.xml").find("Position=\"3\" Bit=\"0\""), std::string::npos);
    EXPECT_NE(file("BACnet_Slave_SetAccess.xml").find("Position=\"3\" Bit=\"\" Length=\"2\""),
              std::string::npos);
}

namespace {

// Whether `text`, in a message box as the program shows it, keeps the box and its buttons on
// the screen (a message box cannot scroll).
bool fits_the_screen(const QString& text) {
    // The box must be shown before it lays itself out to its text. Only then can its frame height,
    // title bar included, be compared with the primary screen's usable height.
    QMessageBox box(QMessageBox::Question, "Kestrion", text, QMessageBox::Yes | QMessageBox::No);
    box.show(); // the box sizes itself to its text when shown
    const int height = box.frameGeometry().height();
    box.hide();
    return height <= QGuiApplication::primaryScreen()->availableGeometry().height();
}

} // namespace

TEST_F(ChannelEditor, AutoPlaceMessagesFitTheScreenWhenHundredsOfPlacesMoveOrStay) {
    // Eight devices of 40 events each, every event stored at byte 900: hundreds of moves, each
    // named as devices name their events, in sentences.
    std::string named = device("A", 16, 0, 40);
    // Only the first match is replaced. In device() this is the TN_Ev text, which names every
    // event, so all 40 events get the long sentence as their name.
    const std::string plain = "value=\"Event\"";
    named.replace(named.find(plain), plain.size(),
                  "value=\"Temperature difference exceeds calibration check limit. Device "
                  "Status = 2 (value out of range)\"");
    std::string channels;
    // Eight channels times 40 events, all stored at byte 900, give the 320 moves the question
    // counts.
    for (int k = 0; k < 8; ++k) {
        std::string events;
        for (int e = 0; e < 40; ++e)
            events += "<Event Enable=\"True\" Code=\"" + std::to_string(6000 + e) +
                      "\" TimeOut=\"0\" Position=\"900\" Bit=\"0\"/>";
        const std::string c = channel("a.xml", "IO-Link");
        channels += c.substr(0, c.size() - 10) + "<Events>" + events + "</Events></Channel>";
    }
    // Placed already, but 300 objects over no IO-Link place: each stays, and is told.
    std::string objects = "<BACnet_to_Modbus><BACnet_in_Read>";
    // Device B has no events, and channel 1 covers only a few bytes. The 300 objects at byte 1200
    // therefore cover no IO-Link place, and each is listed as staying.
    for (int k = 0; k < 300; ++k)
        objects += "<row Data_Type=\"Analog Input\" Eng_Unit=\"95\" Position=\"1200\" Bit=\"\" "
                   "Length=\"2\" Swap=\"N\" SwapWord=\"N\" Mnemonic=\"Level of the tank\"/>";
    objects += "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>";
    startWith({{"IODD/a.xml", named},
               {"IODD/b.xml", device("B", 16, 0, 0)},
               {"IOLink_SetAccess.xml", channel_file(channels)},
               {"BACnet_Slave_SetAccess.xml", objects}});
    openEditor([&](TFIO_Link_Set_Access& editor, RuleTableView&) {
        // The question is declined. Only its text is checked, for its count and its height on
        // screen.
        prompter.yesNoAnswers = {false};
        click(&editor, "Btn_Auto_Place");
    });
    const QStringList questions = prompter.texts("yesNo");
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions[0].startsWith("Auto-place moves 320 place(s):"))
        << questions[0].toStdString();
    EXPECT_TRUE(fits_the_screen(questions[0])) << questions[0].toStdString();

    // A single channel with device B replaces the eight. Its items need no move, so auto place
    // only informs about the objects.
    workspace.write("PROJECTS/Plant1/IOLink_SetAccess.xml",
                    channel_file(channel("b.xml", "IO-Link")));
    openEditor(
        [&](TFIO_Link_Set_Access& editor, RuleTableView&) { click(&editor, "Btn_Auto_Place"); });
    const QStringList told = prompter.texts("information");
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith("Nothing to move: every item has its place already.\n"
                                   "read object 1 (Analog Input) \"Level of the tank\" covers no "
                                   "IO-Link place and stays at byte 1200 bit 0\n"))
        << told[0].toStdString();
    EXPECT_TRUE(fits_the_screen(told[0])) << told[0].toStdString();
}

TEST_F(ChannelEditor, WhatTheFileCouldNotGiveIsToldOnce) {
    std::string channels;
    // Nine channels: the first names a missing file, the second a path leading out of the IODD
    // folder, and the rest have no device. Eight ports are shown, so the ninth element lies beyond
    // them.
    for (int k = 0; k < 9; ++k)
        channels += channel(k == 0 ? "gone.xml" : k == 1 ? "../outside.xml" : "", "IO-Link");
    startWith({{"IOLink_SetAccess.xml", channel_file(channels)}});
    openEditor([&](TFIO_Link_Set_Access&, RuleTableView& table) {
        EXPECT_EQ(cell(table, 0, 5), "gone.xml"); // the name stays, without a device
    });
    // All load problems are gathered into a single warning, one line each: the two channel files
    // plus the two lines about the ignored element.
    ASSERT_EQ(prompter.asked.size(), 1u);
    EXPECT_EQ(prompter.asked[0].kind, "warning");
    const QStringList lines = prompter.asked[0].text.split('\n');
    ASSERT_EQ(lines.size(), 4) << prompter.asked[0].text.toStdString();
    EXPECT_TRUE(lines[0].startsWith("Warning in Channel #01!! The IODD file \"gone.xml\""));
    EXPECT_TRUE(lines[1].startsWith("Warning in Channel #02!! The IODD file \"../outside.xml\""));
    EXPECT_EQ(lines[2], "Warning IO-Link!! 1 Channel element(s) beyond the ports of the device "
                        "variant are ignored");
    EXPECT_EQ(lines[3], "They are kept unchanged in IOLink_SetAccess.xml, after the 8 channel(s) "
                        "shown, and come back with a device variant that has their ports.");
}

TEST_F(ChannelEditor, ASmallerVariantHidesChannelsButOkKeepsThem) {
    // Eight channels configured, then the parameters changed to the two-port variant.
    std::vector<std::string> stored;
    // Eight stored channels: channel 5 holds sensor.xml with a time-out of 7, and the others are
    // DIn with pin 4 at byte k.
    for (int k = 0; k < 8; ++k)
        stored.push_back(
            k == 4 ? channel("sensor.xml", "IO-Link", "TimeOut=\"7\"")
                   : channel("", "DIn", "Pin4Pos=\"" + std::to_string(k) + "\" Pin4Bit=\"0\""));
    std::string all;
    for (const std::string& c : stored)
        all += c;
    // With this device string the grid shows two rows. The six channels beyond them are hidden but
    // kept.
    startWith({{"ParGen.xml",
                "<Par_Gen><IOLink_SelectDevice>GX30412-A1-2A</IOLink_SelectDevice></Par_Gen>"},
               {"IOLink_SetAccess.xml", channel_file(all)},
               {"IODD/sensor.xml", device("Sensor", 8, 0, 1)}});
    openEditor([&](TFIO_Link_Set_Access& editor, RuleTableView& table) {
        EXPECT_EQ(table.model()->rowCount(), 2);
        // Only channel 2's time-out is edited. OK passes without asking anything more.
        EXPECT_TRUE(setCell(table, 1, 6, "12"));
        click(&editor, "Btn_OK");
        EXPECT_FALSE(editor.isVisible());
    });
    const QStringList told = prompter.texts("warning");
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].startsWith("Warning IO-Link!! 6 Channel element(s) beyond"))
        << told[0].toStdString();
    EXPECT_TRUE(prompter.texts("yesNo").isEmpty());

    // The two channels shown are written as edited, the six others as they were.
    const std::string saved = file("IOLink_SetAccess.xml");
    std::string hidden;
    for (std::size_t k = 2; k < stored.size(); ++k)
        hidden += stored[k];
    // Channel 2's element must end right before the six hidden elements, copied verbatim and
    // followed by the closing tag.
    EXPECT_NE(saved.find("TimeOut=\"12\"/></Channel>" + hidden + "</IO-Link_Channels>"),
              std::string::npos)
        << saved;

    // With the eight ports back, the device and its settings are there again.
    workspace.write("PROJECTS/Plant1/ParGen.xml",
                    "<Par_Gen><IOLink_SelectDevice>GX30412-A1-8A</IOLink_SelectDevice></Par_Gen>");
    // With the eight-port string, channel 5's device is decoded again with its time-out. Channel 2
    // keeps its edit, and nothing is warned.
    prompter.asked.clear();
    openEditor([&](TFIO_Link_Set_Access& editor, RuleTableView& table) {
        ASSERT_EQ(table.model()->rowCount(), 8);
        EXPECT_EQ(cell(table, 4, 5), "sensor.xml");
        EXPECT_EQ(cell(table, 4, 6), "7");
        EXPECT_EQ(cell(table, 1, 6), "12");
        ASSERT_NE(editor.channels().iodd(4), nullptr);
    });
    EXPECT_TRUE(prompter.asked.empty()) << prompter.asked[0].text.toStdString();
}

TEST_F(ChannelEditor, AnUnreadableFileIsReplacedOnlyWhenConfirmedAndAFailedWriteIsTold) {
    // A folder where the file should be: it can be neither read nor replaced.
    startWith({});
    // A folder under the file's name makes reading fail when the editor opens, and writing fail
    // later.
    fs::create_directories(project() / "IOLink_SetAccess.xml");
    openEditor([&](TFIO_Link_Set_Access& editor, RuleTableView&) {
        ASSERT_EQ(prompter.errors().size(), 1);
        EXPECT_TRUE(prompter.errors()[0].startsWith(
            "Error IO-Link!! The file IOLink_SetAccess.xml could not be read: "));
        // OK first asks whether to replace the unreadable file. False keeps the editor open with
        // no new error. True attempts the write, which fails with an error while the editor stays
        // open.
        prompter.yesNoAnswers = {false, true};
        click(&editor, "Btn_OK");
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(prompter.errors().size(), 1);
        click(&editor, "Btn_OK");
        EXPECT_EQ(prompter.texts("yesNo").size(), 2);
        ASSERT_EQ(prompter.errors().size(), 2);
        EXPECT_TRUE(prompter.errors()[1].startsWith(
            "Error IO-Link!! The file IOLink_SetAccess.xml could not be written: "));
        EXPECT_TRUE(editor.isVisible());
    });
}

TEST(ProcessDataLayoutNames, NameTheConditionOrWhatIdentifiesIt) {
    // Three layouts: one on a known variable, one on a variable the device does not have,
    // one without a condition.
    const std::string xml =
        "<IODevice xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
        "<ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader><ProfileBody>"
        "<DeviceIdentity vendorName=\"V\"/><DeviceFunction><VariableCollection>"
        "<Variable id=\"V_Mode\" index=\"70\" accessRights=\"rw\"><Datatype "
        "xsi:type=\"UIntegerT\" bitLength=\"8\"/><Name textId=\"TN_Mode\"/></Variable>"
        "</VariableCollection><ProcessDataCollection>"
        "<ProcessData id=\"P0\"><Condition variableId=\"V_Mode\" subindex=\"2\" "
        "value=\"5\"/></ProcessData>"
        "<ProcessData id=\"P1\"><Condition variableId=\"V_Gone\" value=\"1\"/></ProcessData>"
        "<ProcessData id=\"P2\"/></ProcessDataCollection></DeviceFunction></ProfileBody>"
        "<CommNetworkProfile><TransportLayers><PhysicalLayer bitrate=\"COM2\"/>"
        "</TransportLayers></CommNetworkProfile><ExternalTextCollection>"
        "<PrimaryLanguage xml:lang=\"en\"><Text id=\"TN_Mode\" value=\"Mode\"/>"
        "</PrimaryLanguage></ExternalTextCollection></IODevice>";
    // Three layouts: P0 has a condition on the known V_Mode with subindex 2 and value 5. P1 has a
    // condition on V_Gone, which the device lacks, with no subindex. P2 has no condition.
    TIODD device;
    device.StandardDef_Path = kStdDef;
    ASSERT_TRUE(device.Decode_IODD_Bytes(xml, false).ok());
    // A known variable is named by its text with subindex and value. An unknown one is named by
    // its id, subindex and value, with a missing subindex shown as 0. A layout without a condition
    // is named by its id.
    EXPECT_EQ(
        process_data_layout_names(device),
        (std::vector<std::string>{"Var Name : Mode, SubIndex : 2, Value : 5", "V_Gone 0 1", "P2"}));
}

} // namespace kestrion::gui

namespace kestrion::gui {

// One history for the channel editor: each step changes the channels through one of its
// tables or buttons, and undo and redo walk back and forth over them, the device included.
// After each step: channel 1's time-out, then channel 2's device file, pin 4 mode and Read
// Pin 2, parameter value, event time-out, pin 2 position and first process-data input place.
TEST_F(ChannelEditor, UndoAndRedoRetraceEveryTableOfTheWindow) {
    // One catalog device with 16 input bits, 8 output bits and 1 event. It is the only catalog
    // file, so the catalog's OK inserts it.
    catalogFile("level.xml", device("Level Sensor", 16, 8, 1));
    startWith({});
    openEditor([&](TFIO_Link_Set_Access& editor, RuleTableView& table) {
        // The editor owns a single TableHistory that records edits from every one of its tables.
        auto* history = editor.findChild<TableHistory*>();
        ASSERT_NE(history, nullptr);
        // Builds, in the order the leading comment lists, the values that each step's expected
        // string spells out. A dash stands for an empty list. An empty field means an empty value.
        const auto shown = [&] {
            const TChannel_IOLink& c = ch(editor, 1);
            return QString::fromStdString(
                ch(editor, 0).TimeOut + "|" + c.IODD_File + "|" + c.Pin4Mode + " " + c.ReadPin2 +
                "|" + (c.Var_List.empty() ? "-" : c.Var_List[0].Value) + "|" +
                (c.Event_List.empty() ? "-" : c.Event_List[0].TimeOut) + "|" + c.Pin2_Pos + "|" +
                (c.ProcDataIn_List ? c.ProcDataIn_List->front().position : "-"));
        };
        // Puts the text on the clipboard, makes the logical cell current through viewColumn and
        // pastes. A paste counts as one history step, even when it spans several cells.
        const auto paste = [&](const char* view, int row, int column, const char* text) {
            auto* grid = child<RuleTableView>(&editor, view);
            QGuiApplication::clipboard()->setText(text);
            grid->setCurrentIndex(grid->model()->index(row, grid->ruleModel()->viewColumn(column)));
            grid->pasteClipboard();
        };
        const auto undo = [&] { history->undo(); };
        onCatalog = [&](QDialog& d) { click(&d, "Btn_OK"); };
        // `what` names the step in a failure message. `expected` is shown()'s string after `act`.
        struct Step {
            const char* what;
            std::function<void()> act;
            const char* expected;
        };
        const Step steps[] = {
            {"insert a device",
             [&] {
                 // Inserting into channel 2 places its input at byte 1, its pin 2 at byte 3 and
                 // its event time-out at 0. The parameter value stays empty.
                 editor.selectChannel(1);
                 click(&editor, "Btn_Insert_IODD");
             },
             "|level.xml|Disable N||0|3|1"},
            {"a parameter value", [&] { paste("ASG_Var", 0, Par_Value, "12"); },
             "|level.xml|Disable N|12|0|3|1"},
            {"an event time-out", [&] { paste("ACG_Events", 0, Ev_TimeOut, "7"); },
             "|level.xml|Disable N|12|7|3|1"},
            {"a time-out of another channel",
             [&] { EXPECT_TRUE(setCell(table, 0, Channel_Col_TimeOut, "9")); },
             "9|level.xml|Disable N|12|7|3|1"},
            {"mode and Read Pin 2 in one paste",
             [&] { paste("ACG_IODD", 1, Channel_Col_Pin4Mode, "io-link\ty\n"); },
             "9|level.xml|IO-Link Y|12|7|3|1"},
            {"the pin 2 place",
             [&] { paste("ACG_IO_Options", 0, IOOptionsPage::Col_Position, "20"); },
             "9|level.xml|IO-Link Y|12|7|20|1"},
            {"a process-data place", [&] { paste("ACG_ProcessDataIn", 0, PD_Position, "30"); },
             "9|level.xml|IO-Link Y|12|7|20|30"},
            {"undo four steps", [&] { undo(), undo(), undo(), undo(); },
             "|level.xml|Disable N|12|7|3|1"},
            {"undo the event", undo, "|level.xml|Disable N|12|0|3|1"},
            {"redo the event", [&] { history->redo(); }, "|level.xml|Disable N|12|7|3|1"},
            {"undo the event, the value and the device", [&] { undo(), undo(), undo(); },
             "||Disable N|-|-||-"},
            {"redo the device", [&] { history->redo(); }, "|level.xml|Disable N||0|3|1"},
        };
        // Steps run in order, and each expected string depends on all the steps before it. The
        // undo steps walk back over exactly the last entries recorded.
        for (const Step& step : steps) {
            step.act();
            EXPECT_EQ(shown(), step.expected) << step.what;
        }
        EXPECT_TRUE(prompter.errors().isEmpty());
        // The device put back is the one taken out, shown with its channel.
        EXPECT_EQ(editor.selectedChannel(), 1);
        // The redone insertion restores the decoded device and the channel's selection, not only
        // the file name.
        EXPECT_EQ(cell(table, 1, 4), "Level Sensor");
        EXPECT_NE(editor.channels().iodd(1), nullptr);
        undo();
        // One more undo removes the device as well. Nothing is left to undo, so the editor is as
        // loaded.
        EXPECT_FALSE(history->canUndo());
        // As loaded again: Cancel closes without the question.
        static_cast<QDialog&>(editor).reject();
        // With the history at its start, rejecting the editor closes it without the discard
        // question.
        EXPECT_FALSE(editor.isVisible());
        EXPECT_TRUE(prompter.texts("yesNoCancel").isEmpty());
    });
}

} // namespace kestrion::gui
