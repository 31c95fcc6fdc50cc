// The map window over a small project whose two channels overlap by a byte, with objects
// over both sides: what the strips show, what hovering says, which editor a click opens
// and where, and that the list holds the findings of the core.
#include "array/ArrayFindings.h"
#include "bacnet/ObjectTable.h"
#include "gui/array/TFArrayMap.h"
#include "gui/common/CaptionButton.h"
#include "gui/common/ElidingLabel.h"
#include "GuiTestSupport.h"
#include "iodd/TIODD.h"
#include "iolink/ChannelFile.h"
#include "iolink/ChannelNames.h"
#include "iolink/ChannelPlacement.h"

#include <algorithm>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTabWidget>
#include <QTest>

namespace kestrion::gui {
namespace fs = std::filesystem;
namespace {

const fs::path kStdDef = fs::path(KESTRION_TEST_DATA) / "iodd" / "stddef";

// A device with 16 bits of process data each way, the parameters 64 and 65 and the events
// 6000 to 6002.
std::string device() {
    std::string variables, events;
    for (const char* index : {"64", "65"})
        variables += std::string("<Variable id=\"V_") + index + "\" index=\"" + index +
                     "\" accessRights=\"rw\"><Datatype xsi:type=\"UIntegerT\" bitLength=\"8\"/>"
                     "<Name textId=\"TN_Var\"/></Variable>";
    for (int code = 6000; code <= 6002; ++code)
        events += "<Event code=\"" + std::to_string(code) +
                  "\" type=\"Warning\"><Name textId=\"TN_Ev\"/></Event>";
    return "<IODevice xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
           "<ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader>"
           "<ProfileBody><DeviceIdentity vendorId=\"26\" vendorName=\"Maker\" deviceId=\"7\">"
           "<DeviceName textId=\"TN_Name\"/><DeviceVariantCollection>"
           "<DeviceVariant productId=\"P-1\"><Name textId=\"TN_Name\"/></DeviceVariant>"
           "</DeviceVariantCollection></DeviceIdentity><DeviceFunction><VariableCollection>" +
           variables +
           "</VariableCollection><ProcessDataCollection><ProcessData id=\"P\">"
           "<ProcessDataIn id=\"PI\" bitLength=\"16\"><Datatype xsi:type=\"UIntegerT\" "
           "bitLength=\"16\"/><Name textId=\"TN_In\"/></ProcessDataIn>"
           "<ProcessDataOut id=\"PO\" bitLength=\"16\"><Datatype xsi:type=\"UIntegerT\" "
           "bitLength=\"16\"/><Name textId=\"TN_Out\"/></ProcessDataOut>"
           "</ProcessData></ProcessDataCollection><EventCollection>" +
           events +
           "</EventCollection></DeviceFunction></ProfileBody>"
           "<CommNetworkProfile><TransportLayers><PhysicalLayer bitrate=\"COM2\" "
           "minCycleTime=\"2300\" sioSupported=\"true\" mSequenceCapability=\"11\"/>"
           "</TransportLayers></CommNetworkProfile><ExternalTextCollection>"
           "<PrimaryLanguage xml:lang=\"en\"><Text id=\"TN_Name\" value=\"Sensor\"/>"
           "<Text id=\"TN_Var\" value=\"Setting\"/><Text id=\"TN_In\" value=\"Level\"/>"
           "<Text id=\"TN_Out\" value=\"Valve\"/><Text id=\"TN_Ev\" value=\"Alarm\"/>"
           "</PrimaryLanguage></ExternalTextCollection></IODevice>";
}

std::string object_row(const char* type, long long position, int bit, int length) {
    return std::string("<row Data_Type=\"") + type + "\" Eng_Unit=\"95\" Position=\"" +
           std::to_string(position) + "\" Bit=\"" + std::to_string(bit) + "\" Length=\"" +
           std::to_string(length) + "\" Swap=\"N\" SwapWord=\"N\" Mnemonic=\"M\"/>";
}

struct ArrayMap : MainWindowFixture {
    fs::path project() const { return workspace.path() / "PROJECTS" / "Plant1"; }

    // Channels 1 and 2 hold the device as the editor places it, except that channel 2's
    // input is moved onto channel 1's second byte; channel 1 enables its third event and
    // parameter 65 with a write place. Read objects: one over channel 1's input, a binary
    // one over the event's bit. Write objects: one over channel 1's output, one over
    // channel 2's.
    void writeProject() {
        workspace.write("PROJECTS/Plant1/IODD/dev.xml", device());
        workspace.write("PROJECTS/Plant1/ParGen.xml",
                        "<Par_Gen><BACnet_Type>0</BACnet_Type><IOLink_SelectDevice>"
                        "GX30412-A1-8A</IOLink_SelectDevice></Par_Gen>");
        IOLinkChannels set = make_channels({8, 0});
        for (TChannel_IOLink& c : set.channels)
            c.Pin4Mode = "Disable";
        for (const int k : {0, 1}) {
            auto iodd = std::make_unique<TIODD>();
            iodd->StandardDef_Path = kStdDef;
            ASSERT_TRUE(iodd->Decode_IODD(project() / "IODD" / "dev.xml", false));
            TChannel_IOLink& c = set.channels[static_cast<std::size_t>(k)];
            c.IODD_File = "dev.xml";
            c.Pin4Mode = "IO-Link";
            set.IODD_List[static_cast<std::size_t>(k)] = std::move(iodd);
            Place_Device_Items(set, k);
        }
        TChannel_IOLink& one = set.channels[0];
        TChannel_IOLink& two = set.channels[1];
        ASSERT_EQ(one.Event_List.size(), 3U);
        ASSERT_EQ(one.Var_List.size(), 2U);
        (*two.ProcDataIn_List)[0].position = "1";
        one.Event_List[2].Enable = true;
        one.Var_List[1].Enable = true;
        one.Var_List[1].Position = "600";
        one.Var_List[1].Bit = "0";
        Add_Name_to_Configuration(set);
        ASSERT_TRUE(Save_Configuration(set, project()));

        const auto at = [](const std::string& text) { return std::stoll(text); };
        workspace.write(
            "PROJECTS/Plant1/BACnet_Slave_SetAccess.xml",
            "<BACnet_to_Modbus><BACnet_in_Read>" +
                object_row("Analog Input", at((*one.ProcDataIn_List)[0].position), 0, 2) +
                object_row("Binary Input", at(one.Event_List[2].Position),
                           static_cast<int>(at(one.Event_List[2].Bit)), 1) +
                "</BACnet_in_Read><BACnet_in_Write>" +
                object_row("Analog Out", at((*one.ProcDataOut_List)[0].position), 0, 2) +
                object_row("Analog Out", at((*two.ProcDataOut_List)[0].position), 0, 2) +
                "</BACnet_in_Write></BACnet_to_Modbus>");
    }

    void startWithProject() {
        writeProject();
        workspace.write("Kestrion.xml", "<Conf_Settings><lastproj><projectname>Plant1</projectname>"
                                        "</lastproj></Conf_Settings>");
        start();
        ASSERT_TRUE(state.project_active());
        state.Path_IOLink_StaDef = kStdDef;
    }

    // Opens the map with its button; `act` works in it. Any editor it opens goes to
    // `onEditor`.
    void openMap(const std::function<void(TFArrayMap&)>& act) {
        bool ran = false;
        onDialog = [&](QDialog& d) {
            if (d.objectName() == "FArrayMap") {
                ran = true;
                act(static_cast<TFArrayMap&>(d));
            } else if (onEditor) {
                onEditor(d);
            }
        };
        QTest::mouseClick(find<CaptionButton>("Btn_Array_Map"), Qt::LeftButton);
        ASSERT_TRUE(ran);
    }
    std::function<void(QDialog&)> onEditor;

    // The core's own model of the project.
    ArrayModel coreModel() const {
        return build_array_model(project_files(project()), project(), state.Lang_Text);
    }
    static const ArrayUser& user(const ArrayModel& model, ArrayUserKind kind, int channel,
                                 std::size_t row = 0) {
        for (const ArrayUser& u : model.users)
            if (u.kind == kind && u.channel == channel && (channel != 0 || u.row == row)) return u;
        throw std::logic_error("no such user");
    }
};

// The share of a cell's pixels for which `is` holds.
double share(const QImage& image, const QRect& cell, const std::function<bool(QColor)>& is) {
    int hits = 0;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            hits += is(image.pixelColor(x, y)) ? 1 : 0;
    return static_cast<double>(hits) / (cell.width() * cell.height());
}

} // namespace

TEST_F(ArrayMap, StripsColourOwnersAndOverlapsAndHoverNamesTheUsers) {
    startWithProject();
    const ArrayModel model = coreModel();
    const ArrayUser& in1 = user(model, ArrayUserKind::ProcessIn, 1);
    const ArrayUser& in2 = user(model, ArrayUserKind::ProcessIn, 2);
    ASSERT_EQ(in2.first_bit, 8);
    openMap([&](TFArrayMap& map) {
        EXPECT_TRUE(prompter.asked.empty());
        ArrayStrips* strips = map.strips();
        const auto look = [&](MapBit bit) {
            strips->setCurrent(bit);
            const QImage image = strips->viewport()->grab().toImage();
            return std::pair{image, strips->cellRect(bit)};
        };
        const auto red = [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; };
        const auto colourOf = [](int channel) {
            return [channel](QColor c) { return c == channel_colour(channel); };
        };
        const auto white = [](QColor c) { return c == Qt::white; };
        struct Case {
            const char* what;
            MapBit bit;
            std::function<bool(QColor)> is;
        };
        const Case cases[] = {
            {"the shared byte is red", {ArrayArea::Input, 8}, red},
            {"the shared byte is red to its end", {ArrayArea::Input, 15}, red},
            {"channel 1 alone, under its object", {ArrayArea::Input, 0}, colourOf(1)},
            {"channel 2 alone", {ArrayArea::Input, 16}, colourOf(2)},
            {"free", {ArrayArea::Input, 8 * 1400}, white},
            {"channel 2's output",
             {ArrayArea::Output,
              static_cast<int>(user(model, ArrayUserKind::ProcessOut, 2).first_bit)},
             colourOf(2)},
        };
        for (const Case& c : cases) {
            const auto [image, cell] = look(c.bit);
            EXPECT_GT(share(image, cell, c.is), 0.4) << c.what;
        }
        // An object hatches what lies under it: dark lines over channel 1's colour.
        const auto dark = [](QColor c) { return c.lightness() < 80; };
        EXPECT_GT(
            share(look({ArrayArea::Input, 0}).first, strips->cellRect({ArrayArea::Input, 0}), dark),
            0.05);
        EXPECT_EQ(share(look({ArrayArea::Input, 16}).first,
                        strips->cellRect({ArrayArea::Input, 16}), dark),
                  0.0);

        // Hovering names every user of the bit, in the status line and one a line in the
        // tooltip; a free bit says it is free.
        const QString both = QString::fromStdString(in1.words + ", " + in2.words + ", ");
        strips->setCurrent({ArrayArea::Input, 8});
        QTest::mouseMove(strips->viewport(), strips->cellRect({ArrayArea::Input, 8}).center());
        const QString status = child<ElidingLabel>(&map, "L_Status")->fullText();
        EXPECT_TRUE(status.startsWith("Input area byte 1 bit 0: " + both)) << status.toStdString();
        const QStringList lines = strips->describe({ArrayArea::Input, 8}).split('\n');
        EXPECT_EQ(lines.value(1), QString::fromStdString(in1.words));
        EXPECT_EQ(lines.value(2), QString::fromStdString(in2.words));
        EXPECT_EQ(strips->describe({ArrayArea::Output, 8 * 1439 + 7}),
                  "Output area byte 1439 bit 7: free");
    });
}

// A click on a bit opens the editor of its user at the user's row and cell; a bit with
// several users asks which one first.
TEST_F(ArrayMap, ClickOpensTheEditorOfTheUserAtItsRow) {
    startWithProject();
    const ArrayModel model = coreModel();
    struct Case {
        const char* what;
        const ArrayUser& target;
        int bitInUser; // which of its bits is clicked
        const char* editor;
        // For the channel editor: the channel, the page's grid and its row; for the object
        // dialog: the table's page and grid and the row.
        int channelOrPage;
        const char* grid;
        int row;
    };
    const Case cases[] = {
        {"channel 2's input, past the overlap", user(model, ArrayUserKind::ProcessIn, 2), 15,
         "FIO_Link_Set_Access", 1, "ACG_ProcessDataIn", 0},
        {"channel 1's third event (with an object over it: chosen)",
         user(model, ArrayUserKind::Event, 1), 0, "FIO_Link_Set_Access", 0, "ACG_Events", 2},
        {"channel 1's second parameter, write place", user(model, ArrayUserKind::ParameterWrite, 1),
         3, "FIO_Link_Set_Access", 0, "ASG_Var", 1},
        {"the binary read object, over the event (chosen)",
         user(model, ArrayUserKind::ReadObject, 0, 2), 0, "FBACnetSlaveSetAccess", 0,
         "ACG_BACnet_in_Read", 1},
        {"the second write object", user(model, ArrayUserKind::WriteObject, 0, 2), 9,
         "FBACnetSlaveSetAccess", 1, "ACG_BACnet_in_Write", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString opened;
        int channelOrPage = -2, row = -2;
        onEditor = [&](QDialog& editor) {
            opened = editor.objectName();
            auto* pages = child<QTabWidget>(&editor, "PageControl1");
            channelOrPage = pages->currentIndex();
            if (opened == "FIO_Link_Set_Access")
                channelOrPage = child<QTableView>(&editor, "ACG_IODD")->currentIndex().row();
            auto* grid = child<QTableView>(&editor, c.grid);
            EXPECT_TRUE(grid->isVisible());
            row = grid->currentIndex().row();
        };
        std::vector<std::string> offered;
        openMap([&](TFArrayMap& map) {
            map.chooseUser = [&](const std::vector<std::size_t>& users,
                                 QPoint) -> std::optional<std::size_t> {
                std::optional<std::size_t> chosen;
                for (const std::size_t u : users) {
                    offered.push_back(map.model().users[u].key);
                    if (map.model().users[u].key == c.target.key) chosen = u;
                }
                return chosen;
            };
            const MapBit bit{c.target.area, static_cast<int>(c.target.first_bit) + c.bitInUser};
            map.strips()->setCurrent(bit);
            QTest::mouseClick(map.strips()->viewport(), Qt::LeftButton, {},
                              map.strips()->cellRect(bit).center());
        });
        EXPECT_EQ(opened, c.editor);
        EXPECT_EQ(channelOrPage, c.channelOrPage);
        EXPECT_EQ(row, c.row);
        // Only a bit of several users asks which one, offering them all.
        std::vector<std::string> users;
        const std::int64_t bit = c.target.first_bit + c.bitInUser;
        for (const ArrayUser& u : model.users)
            if (u.area == c.target.area && u.first_bit <= bit && bit < u.first_bit + u.bits)
                users.push_back(u.key);
        EXPECT_EQ(offered, users.size() > 1 ? users : std::vector<std::string>{});
    }
    EXPECT_TRUE(prompter.asked.empty());
}

// An editor closed with OK changed the project: the map is rebuilt from the files it wrote.
// The keyboard reaches the same editor as the mouse: Enter on the current bit.
TEST_F(ArrayMap, EditorSavedFromTheMapRebuildsIt) {
    startWithProject();
    const ArrayUser object = user(coreModel(), ArrayUserKind::WriteObject, 0, 2);
    onEditor = [&](QDialog& editor) {
        auto* grid = child<QTableView>(&editor, "ACG_BACnet_in_Write");
        ASSERT_EQ(grid->currentIndex().row(), 1);
        grid->model()->setData(grid->currentIndex(), "1000");
        QTest::mouseClick(child<QPushButton>(&editor, "Btn_OK"), Qt::LeftButton);
        EXPECT_EQ(editor.result(), QDialog::Accepted);
    };
    openMap([&](TFArrayMap& map) {
        ArrayStrips* strips = map.strips();
        strips->setFocus();
        strips->setCurrent({ArrayArea::Output, static_cast<int>(object.first_bit) + 8});
        map.chooseUser = [&](const std::vector<std::size_t>& users, QPoint) {
            return std::optional<std::size_t>(users.back());
        };
        QTest::keyClick(strips, Qt::Key_Return);
        const ArrayUser& moved = user(map.model(), ArrayUserKind::WriteObject, 0, 2);
        EXPECT_EQ(moved.first_bit, 8000);
        EXPECT_TRUE(map.strips()->describe({ArrayArea::Output, 8000}).contains("write object 2"));
        EXPECT_EQ(map.findings(), find_array_findings(coreModel()));
    });
    EXPECT_TRUE(prompter.asked.empty());
}

// The list holds the core's findings in its order, worded; choosing one shows it in the
// strips, and Enter opens one of its users.
TEST_F(ArrayMap, FindingsListMatchesTheCoreAndLeadsToTheStripsAndEditors) {
    startWithProject();
    const ArrayModel model = coreModel();
    const std::vector<ArrayFinding> core = find_array_findings(model);
    ASSERT_FALSE(core.empty());
    ASSERT_EQ(core.front().kind, ArrayFindingKind::Overlap);
    QString opened;
    onEditor = [&](QDialog& editor) {
        opened = editor.objectName();
        EXPECT_EQ(child<QTableView>(&editor, "ACG_IODD")->currentIndex().row(), 1);
    };
    openMap([&](TFArrayMap& map) {
        EXPECT_EQ(map.findings(), core);
        auto* list = child<QListView>(&map, "LB_Findings");
        ASSERT_EQ(list->model()->rowCount(), static_cast<int>(core.size()));
        QStringList expected, shown;
        for (std::size_t i = 0; i < core.size(); ++i) {
            expected << map.findingText(core[i]);
            shown << list->model()->index(static_cast<int>(i), 0).data().toString();
        }
        EXPECT_EQ(shown, expected);
        EXPECT_TRUE(shown.front().startsWith("Overlap (two writers), Input area byte 1 bit 0: "))
            << shown.front().toStdString();
        EXPECT_FALSE(child<QLabel>(&map, "L_No_Findings")->isVisible());

        // Down to the last finding and back up to the overlap: the strips follow.
        list->setFocus();
        list->setCurrentIndex(list->model()->index(static_cast<int>(core.size()) - 1, 0));
        EXPECT_EQ(map.strips()->current().area, core.back().area);
        QTest::keyClick(list, Qt::Key_Home);
        EXPECT_EQ(map.strips()->current(), (MapBit{ArrayArea::Input, 8}));
        map.chooseUser = [&](const std::vector<std::size_t>& users, QPoint) {
            EXPECT_EQ(users, core.front().users);
            return std::optional<std::size_t>(users.back());
        };
        QTest::keyClick(list, Qt::Key_Return);
    });
    EXPECT_EQ(opened, "FIO_Link_Set_Access");
}

// Without a project the button is disabled and says why; opening one through step 1
// enables it, and a project without files maps to nothing.
namespace {

// Whether `text`, wrapped as a tooltip is at the screen's width, stays within its height.
bool fits_the_screen(const QString& text) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QLabel label(text);
    label.setWordWrap(true);
    return label.heightForWidth(screen.width()) <= screen.height();
}

} // namespace

// 2000 write objects over one byte: the words of the finding (the list's tooltip, the line
// under the strips) and of the bit (the strips' tooltip) name the first users and "…", so
// they stay readable on the screen instead of running past it.
TEST_F(ArrayMap, ThousandsOfUsersOverOneByteAreNamedInPart) {
    startWithProject();
    std::string writes;
    for (int k = 0; k < 2000; ++k)
        writes += object_row("Analog Out", 100, 0, 1);
    workspace.write("PROJECTS/Plant1/BACnet_Slave_SetAccess.xml",
                    "<BACnet_to_Modbus><BACnet_in_Read/><BACnet_in_Write>" + writes +
                        "</BACnet_in_Write></BACnet_to_Modbus>");
    openMap([&](TFArrayMap& map) {
        const auto overlap =
            std::find_if(map.findings().begin(), map.findings().end(), [](const ArrayFinding& f) {
                return f.kind == ArrayFindingKind::Overlap && f.area == ArrayArea::Output;
            });
        ASSERT_NE(overlap, map.findings().end());
        ASSERT_EQ(overlap->users.size(), 2000U);
        const QString finding = map.findingText(*overlap);
        EXPECT_TRUE(finding.startsWith("Overlap (two writers), Output area byte 100 bit 0: "
                                       "write object 1 (Analog Out) \"M\", "))
            << finding.toStdString();
        EXPECT_TRUE(finding.endsWith(u'…')) << finding.toStdString();
        EXPECT_TRUE(fits_the_screen(finding)) << finding.toStdString();
        const QString bit = map.strips()->describe({ArrayArea::Output, 800});
        EXPECT_TRUE(bit.endsWith(u'…')) << bit.toStdString();
        EXPECT_TRUE(fits_the_screen(bit)) << bit.toStdString();
    });
}

TEST_F(ArrayMap, ButtonWaitsForAProject) {
    fs::create_directories(project());
    start();
    auto* button = find<CaptionButton>("Btn_Array_Map");
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->toolTip(), "Open or create a configuration first (step 1)");
    onDialog = [](QDialog& dialog) { dialog.accept(); };
    QTest::mouseClick(find<CaptionButton>("Btn_Open_Configuration"), Qt::LeftButton);
    ASSERT_TRUE(state.project_active());
    EXPECT_TRUE(button->isEnabled());
    bool ran = false;
    onDialog = [&](QDialog& dialog) {
        ran = dialog.objectName() == "FArrayMap";
        EXPECT_TRUE(child<QLabel>(&dialog, "L_No_Findings")->isVisible());
        EXPECT_FALSE(child<QLabel>(&dialog, "L_Problems")->isVisible());
    };
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(ran);
}

} // namespace kestrion::gui
