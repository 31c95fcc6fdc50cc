/*
 * Drives the communication-parameter dialog through real widget events (mouse clicks, typed keys,
 * wheel events, pastes) and checks its layout, its field rules and what OK and Cancel do to
 * ParGen.xml. Each test gets a fresh fixture: a temporary workspace, a GlobalState whose
 * File_ParGen points into it, a ScriptedPrompter that records the texts it is shown and answers
 * from queued replies, and a new dialog built on those two. Helpers find child widgets by object
 * name, and octet fields follow the "E_" + row + index naming. What OK writes is compared byte for
 * byte with ParGen_xml of the expected values. One test uses the main-window fixture instead and
 * opens the dialog from its button.
 */
#include "gui/common/CategoryPanelStack.h"
#include "gui/params/TFParGen.h"
#include "GuiTestSupport.h"
#include "params/ParGenFile.h"
#include "platform/FileRead.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include <sys/stat.h>

namespace kestrion::gui {
namespace fs = std::filesystem;

namespace {

// Height of a panel's header strip: a collapsed panel is exactly this high, and each expected
// expanded height below adds it once.
constexpr int kHeader = CategoryPanel::HeaderHeight;

// Shorthand for child<T> that takes the dialog by reference, so every lookup reads as
// ctl<Type>(dialog, "Name").
template <typename T> T* ctl(const QWidget& dialog, const char* name) {
    return child<T>(&dialog, name);
}

// Octet field `index` (1 to 4) of an address row such as "BACnet_IP_Slave_IP".
QLineEdit* octet(const QWidget& dialog, const std::string& row, int index) {
    // Builds the object name from row and index: row "Ethernet_GAT" with index 2 gives
    // "E_Ethernet_GAT2", the same name the number-field cases use directly.
    return ctl<QLineEdit>(dialog, ("E_" + row + std::to_string(index)).c_str());
}

// Titles of the panels the stack "CPG" currently shows, in stack order; hidden panels are left
// out, which is how the tests see the Ethernet panel appear only for MS/TP.
QStringList titles(const TFParGen& d) {
    QStringList out;
    for (const CategoryPanel* panel : ctl<CategoryPanelStack>(d, "CPG")->shownPanels())
        out << panel->title();
    return out;
}

// Every widget of the row, fields and gateway check box, that the DHCP box governs.
std::vector<QWidget*> addressWidgets(const TFParGen& d) {
    // The two gateway check boxes, then 24 octet fields (six rows of four), including the
    // BACnet/IP rows that are hidden while MS/TP is chosen.
    std::vector<QWidget*> out{ctl<QCheckBox>(d, "CB_BACnet_IP_Slave_GAT"),
                              ctl<QCheckBox>(d, "CB_Ethernet_En_GAT")};
    for (const char* row : {"BACnet_IP_Slave_IP", "BACnet_IP_Slave_SM", "BACnet_IP_Slave_GAT",
                            "Ethernet_IP", "Ethernet_SM", "Ethernet_GAT"})
        for (int i = 1; i <= 4; ++i)
            out.push_back(octet(d, row, i));
    return out;
}

// Sets every listed field to a value of its own, with a non-ASCII device name, a mixed-case MS/TP
// name and BACnet_Type 1, so a round trip through the dialog that drops, alters or lower-cases any
// of them changes the written XML.
ParGen every_value_changed() {
    ParGen p;
    p.Eth_Conn_Device_Name = "plant-7 \xC3\xA9";
    p.Eth_Conn_DHCP_Cable = true;
    p.Eth_Conn_Enable_DNS = true;
    p.Eth_Conn_Primary_DNS = {"1", "2", "3", "4"};
    p.Eth_Conn_Secondary_DNS = {"5", "6", "7", "8"};
    p.IOLink_SelectDevice = "GX30412-A1-2A-4B";
    p.Ethernet_IP = {"10", "11", "12", "13"};
    p.Ethernet_SM = {"255", "255", "0", "0"};
    p.Ethernet_GAT = {"10", "11", "12", "1"};
    p.Ethernet_EN_GAT = true;
    p.BACnet_Type = 1;
    p.BACnet_IP = {"172", "16", "1", "2"};
    p.BACnet_SM = {"255", "240", "0", "0"};
    p.BACnet_GAT = {"172", "16", "0", "254"};
    p.BACnet_EN_GAT = true;
    p.BACnet_PORT = "47809";
    p.BACnet_NAME_STA = "ipname";
    p.BACnet_DEV_IDE = "77";
    p.BACnet_Ser_Baudrate = 5;
    p.BACnet_Ser_Parity = 2;
    p.BACnet_Ser_ID = "12";
    p.BACnet_Ser_NAME_STA = "MSTPname";
    p.BACnet_Ser_Max_Master = "127";
    p.BACnet_Ser_Max_Info_Frames = "100";
    p.BACnet_Ser_DEV_IDE = "4194303";
    p.BACnet_Ser_Network = "65534";
    p.BACnet_Desc_Chars_Limit = true;
    p.BACnet_EN_BBMD = true;
    p.BACnet_EN_FDR = true;
    p.WebServer_Username = "admin";
    p.WebServer_Password = "secret";
    return p;
}

// Types into whichever widget has the focus, as a user at the keyboard does.
void typeAtFocus(const QString& keys) {
    // The focus is read again before each character, so when a "." moves it to the next octet
    // field the following digits land there; QTest::keyClicks on one widget would send every
    // character to that first widget.
    for (const QChar c : keys)
        QTest::keyClicks(QApplication::focusWidget(), QString(c));
}

} // namespace

// Members are destroyed in reverse order, so the dialog, which is built on state and prompter,
// goes before them, and the workspace directory outlives everything that uses its path.
struct ParGenDialog : ::testing::Test {
    TempWorkspace workspace;
    GlobalState state;
    ScriptedPrompter prompter;
    std::unique_ptr<TFParGen> dialog;

    void SetUp() override {
        // The path is set before the dialog exists and no file is written here, so a test that
        // never calls writeFile sees a new project with no ParGen.xml.
        state.File_ParGen = workspace.path() / "ParGen.xml";
        dialog = std::make_unique<TFParGen>(state, prompter);
    }
    void open() {
        // The tests call open again after OK or Cancel has closed the dialog; the reopened dialog
        // shows what is in the file at that moment, as the Cancel and unreadable-file tests check.
        dialog->show();
        QCoreApplication::processEvents(); // lets the panel column settle
    }
    void writeFile(const std::string& bytes) const { workspace.write("ParGen.xml", bytes); }
    std::string file() const {
        // An unreadable or missing file yields an empty string, so a comparison with expected XML
        // fails instead of throwing; the tests that need to know whether the file exists use
        // fs::exists.
        const auto bytes = read_file(state.File_ParGen);
        return bytes.ok() ? *bytes : std::string();
    }
    void setType(int index) {
        // Index 0 is BACnet/IP and 1 is MS/TP, as the panel titles in the layout tests show;
        // processing events lets the relayout that the change triggers run before the next check.
        ctl<QComboBox>(*dialog, "CB_BACnet_Slave_Type")->setCurrentIndex(index);
        QCoreApplication::processEvents();
    }
    // Each shown panel starts where the one above it ends.
    void expectStacked() const {
        // y holds the bottom of the panel above, starting at 0, so any gap or overlap between
        // neighbours fails with the panel's object name.
        int y = 0;
        for (const CategoryPanel* panel : ctl<CategoryPanelStack>(*dialog, "CPG")->shownPanels()) {
            EXPECT_EQ(panel->y(), y) << panel->objectName().toStdString();
            y += panel->height();
        }
    }
};

// Default type BACnet/IP: four panels with the Ethernet panel hidden and ten device variants. Rows
// are 28 pixels apart (180, 208, 236, 264), and each field sits 3 pixels above its caption (37
// against 40).
TEST_F(ParGenDialog, BacnetIpLayout) {
    open();
    const TFParGen& d = *dialog;
    EXPECT_EQ(titles(d), (QStringList{"1. Ethernet Connection", "2. IO-Link", "3. BACnet Slave",
                                      "4. WebServer"}));
    EXPECT_TRUE(ctl<CategoryPanel>(d, "CP_Ethernet")->isHidden());
    expectStacked();
    EXPECT_EQ(ctl<QComboBox>(d, "CB_IOLink_SelectDevice")->count(), 10);

    EXPECT_EQ(ctl<QWidget>(d, "L_BACnet_IP_Slave_IP")->y(), 40);
    EXPECT_EQ(octet(d, "BACnet_IP_Slave_IP", 1)->y(), 37);
    EXPECT_EQ(ctl<QLabel>(d, "L_BACnet_IP_Slave_Device_Identifier")->y(), 180);
    EXPECT_EQ(ctl<QCheckBox>(d, "CB_BACnet_Slave_Desc_32_Chars")->y(), 208);
    EXPECT_EQ(ctl<QCheckBox>(d, "CB_BACnet_Slave_Enable_BBMD")->y(), 236);
    EXPECT_EQ(ctl<QCheckBox>(d, "CB_BACnet_Slave_Enable_Accept_FDR")->y(), 264);
    EXPECT_TRUE(ctl<QCheckBox>(d, "CB_BACnet_Slave_Enable_Accept_FDR")->isVisible());
    EXPECT_FALSE(ctl<QComboBox>(d, "CB_BACnet_MSTP_Slave_Baudrate")->isVisible());
    EXPECT_FALSE(ctl<QLineEdit>(d, "E_BACnet_MSTP_Slave_Network")->isVisible());
    // Each panel is as high as its lowest shown control, plus the header and 12 pixels.
    EXPECT_EQ(ctl<CategoryPanel>(d, "CP_BACnet_Slave")->height(), 264 + 17 + kHeader + 12);
    EXPECT_EQ(ctl<CategoryPanel>(d, "CP_Ethernet_Connection")->height(), 149 + 21 + kHeader + 12);
    EXPECT_EQ(ctl<CategoryPanel>(d, "CP_IOLink")->height(), 9 + 22 + kHeader + 12);
    EXPECT_EQ(ctl<CategoryPanel>(d, "CP_WebServer")->height(), 37 + 21 + kHeader + 12);
    // The WiFi DHCP box is disabled in this layout; the cable DHCP test checks it stays so after
    // DHCP is switched on and off.
    EXPECT_FALSE(ctl<QCheckBox>(d, "CB_EthConn_En_DHCP_WiFi")->isEnabled());
}

// MS/TP puts the serial controls in the BACnet panel and adds the Ethernet panel as number 4. The
// description check box moves down to 264, where Accept FDR was, so the BACnet panel keeps the
// same height; the Ethernet panel ends at the fourth gateway octet, 66 + 21. The device list
// shrinks to seven entries.
TEST_F(ParGenDialog, MstpLayoutAndBack) {
    open();
    setType(1);
    const TFParGen& d = *dialog;
    EXPECT_EQ(titles(d), (QStringList{"1. Ethernet Connection", "2. IO-Link", "3. BACnet Slave",
                                      "4. Ethernet", "5. WebServer"}));
    expectStacked();
    EXPECT_EQ(ctl<QLabel>(d, "L_BACnet_MSTP_Slave_Baudrate")->y(), 40);
    EXPECT_EQ(ctl<QComboBox>(d, "CB_BACnet_MSTP_Slave_Baudrate")->y(), 37);
    EXPECT_EQ(ctl<QLabel>(d, "L_BACnet_MSTP_Slave_Parity")->y(), 68);
    EXPECT_EQ(ctl<QLineEdit>(d, "E_BACnet_MSTP_Slave_Device_Instance")->y(), 205);
    EXPECT_EQ(ctl<QLabel>(d, "L_BACnet_MSTP_Slave_Network")->y(), 236);
    EXPECT_EQ(ctl<QCheckBox>(d, "CB_BACnet_Slave_Desc_32_Chars")->y(), 264);
    EXPECT_FALSE(ctl<QCheckBox>(d, "CB_BACnet_Slave_Enable_BBMD")->isVisible());
    EXPECT_FALSE(ctl<QCheckBox>(d, "CB_BACnet_Slave_Enable_Accept_FDR")->isVisible());
    // One widget of each kind that only BACnet/IP uses: an octet field, the gateway check box, a
    // dot label, the port field and a caption.
    for (QWidget* w :
         {static_cast<QWidget*>(octet(d, "BACnet_IP_Slave_IP", 1)),
          static_cast<QWidget*>(ctl<QCheckBox>(d, "CB_BACnet_IP_Slave_GAT")),
          static_cast<QWidget*>(ctl<QLabel>(d, "L_BACnet_IP_Slave_GAT_Dot3")),
          static_cast<QWidget*>(ctl<QLineEdit>(d, "E_BACnet_IP_Slave_Port")),
          static_cast<QWidget*>(ctl<QLabel>(d, "L_BACnet_IP_Slave_Device_Identifier"))})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_EQ(ctl<CategoryPanel>(d, "CP_BACnet_Slave")->height(), 264 + 17 + kHeader + 12);
    EXPECT_EQ(ctl<QCheckBox>(d, "CB_Ethernet_En_GAT")->y(), 68);
    EXPECT_EQ(octet(d, "Ethernet_GAT", 4)->y(), 66);
    EXPECT_EQ(ctl<CategoryPanel>(d, "CP_Ethernet")->height(), 66 + 21 + kHeader + 12);
    EXPECT_EQ(ctl<QComboBox>(d, "CB_IOLink_SelectDevice")->count(), 7);

    // Switching back restores the BACnet/IP positions and panel list, and the panels still stack
    // without gaps.
    setType(0);
    EXPECT_EQ(titles(d), (QStringList{"1. Ethernet Connection", "2. IO-Link", "3. BACnet Slave",
                                      "4. WebServer"}));
    EXPECT_EQ(ctl<QCheckBox>(d, "CB_BACnet_Slave_Desc_32_Chars")->y(), 208);
    EXPECT_TRUE(ctl<QLineEdit>(d, "E_BACnet_IP_Slave_Port")->isVisible());
    expectStacked();
}

// A type change selects the same variant whatever was chosen before, in both directions: a
// BACnet/IP choice and an MS/TP choice both end on it.
TEST_F(ParGenDialog, SwitchingTypeResetsTheDeviceVariant) {
    open();
    ctl<QComboBox>(*dialog, "CB_IOLink_SelectDevice")->setCurrentText("GX30412-A1-2B");
    setType(1);
    EXPECT_EQ(ctl<QComboBox>(*dialog, "CB_IOLink_SelectDevice")->currentText(), "GX30412-A1-4A");
    ctl<QComboBox>(*dialog, "CB_IOLink_SelectDevice")->setCurrentText("GX30412-A1-6A");
    setType(0);
    EXPECT_EQ(ctl<QComboBox>(*dialog, "CB_IOLink_SelectDevice")->currentText(), "GX30412-A1-4A");
}

// The mouse lands 4 pixels from the box's left edge at half its height, where the indicator is, so
// the click goes through the user's path rather than setChecked.
TEST_F(ParGenDialog, CableDhcpDisablesAddressFieldsAndKeepsTheirValues) {
    open();
    setType(1);
    const ParGen before = dialog->Values();
    QTest::mouseClick(ctl<QCheckBox>(*dialog, "CB_EthConn_En_DHCP_Cable"), Qt::LeftButton, {},
                      QPoint(4, ctl<QCheckBox>(*dialog, "CB_EthConn_En_DHCP_Cable")->height() / 2));
    ASSERT_TRUE(ctl<QCheckBox>(*dialog, "CB_EthConn_En_DHCP_Cable")->isChecked());
    for (QWidget* w : addressWidgets(*dialog))
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    // After setType(0) the BACnet/IP rows are shown again, and the loop checks they did not come
    // back enabled while DHCP is still on.
    setType(0); // the BACnet/IP rows come back disabled too
    for (QWidget* w : addressWidgets(*dialog))
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();

    ctl<QCheckBox>(*dialog, "CB_EthConn_En_DHCP_Cable")->click();
    for (QWidget* w : addressWidgets(*dialog))
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    ParGen after = dialog->Values();
    // The setType(0) above changed the type and reset the device variant, so these two are copied
    // from before; every other value must come through the DHCP on and off unchanged.
    after.BACnet_Type = before.BACnet_Type;
    after.IOLink_SelectDevice = before.IOLink_SelectDevice;
    EXPECT_EQ(after, before);
    EXPECT_FALSE(ctl<QCheckBox>(*dialog, "CB_EthConn_En_DHCP_WiFi")->isEnabled());
}

TEST_F(ParGenDialog, DotMovesAlongTheOctetChains) {
    open();
    dialog->activateWindow();
    // hasFocus below is only true in the active window, so the test stops here if the window
    // cannot be activated.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    TFParGen& d = *dialog;
    for (int i = 1; i <= 4; ++i)
        octet(d, "BACnet_IP_Slave_IP", i)->clear();
    octet(d, "BACnet_IP_Slave_IP", 1)->setFocus();
    typeAtFocus("192.168.0.5");
    EXPECT_EQ(d.Values().BACnet_IP, (Octets{"192", "168", "0", "5"}));

    // On through the mask to the gateway, passing its check box; the chain ends there.
    typeAtFocus(".");
    EXPECT_TRUE(octet(d, "BACnet_IP_Slave_SM", 1)->hasFocus());
    octet(d, "BACnet_IP_Slave_SM", 4)->setFocus();
    typeAtFocus(".");
    EXPECT_TRUE(octet(d, "BACnet_IP_Slave_GAT", 1)->hasFocus());
    octet(d, "BACnet_IP_Slave_GAT", 4)->setFocus();
    // Kept so the check after the "." shows the dot was not added to the last field of the chain.
    const QString gateway4 = octet(d, "BACnet_IP_Slave_GAT", 4)->text();
    typeAtFocus(".");
    EXPECT_TRUE(octet(d, "BACnet_IP_Slave_GAT", 4)->hasFocus());
    EXPECT_EQ(octet(d, "BACnet_IP_Slave_GAT", 4)->text(), gateway4);

    // The primary DNS leads on to the secondary DNS.
    octet(d, "EthConn_Pri_DNS_IP", 4)->setFocus();
    typeAtFocus(".");
    EXPECT_TRUE(octet(d, "EthConn_Sec_DNS_IP", 1)->hasFocus());

    // A successor that cannot take the focus (the Ethernet panel is hidden in BACnet/IP)
    // keeps it where it is; in MS/TP the Ethernet chain works.
    octet(d, "Ethernet_IP", 1)->setFocus();
    typeAtFocus(".");
    EXPECT_FALSE(octet(d, "Ethernet_IP", 2)->hasFocus());
    setType(1);
    // Cleared first so the field holds exactly "10" after the dot moves the focus on.
    octet(d, "Ethernet_IP", 1)->clear();
    octet(d, "Ethernet_IP", 1)->setFocus();
    typeAtFocus("10.");
    EXPECT_TRUE(octet(d, "Ethernet_IP", 2)->hasFocus());
    EXPECT_EQ(octet(d, "Ethernet_IP", 1)->text(), "10");
}

// Port 10000 fails the check on OK with text 939: one error, the dialog stays open and no file is
// created. The second half shows a failing check also leaves an existing file byte for byte.
TEST_F(ParGenDialog, FailedOkWritesNothingAndStaysOpen) {
    open();
    ctl<QLineEdit>(*dialog, "E_BACnet_IP_Slave_Port")->setText("10000");
    QTest::mouseClick(ctl<QPushButton>(*dialog, "Btn_OK"), Qt::LeftButton);
    // Comparing with a one-entry list proves exactly one error came up and that it is text 939.
    EXPECT_EQ(prompter.errors(), QStringList{QString::fromStdString(state.text(939))});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(fs::exists(state.File_ParGen));

    const std::string existing = ParGen_xml(ParGen{});
    writeFile(existing);
    ctl<QLineEdit>(*dialog, "E_BACnet_IP_Slave_Device_Name")->setText("a-b");
    // The port is put back to a value that passes, so the last error is the one raised by the name
    // "a-b", text 940; the error list now holds both.
    ctl<QLineEdit>(*dialog, "E_BACnet_IP_Slave_Port")->setText("47808");
    QTest::mouseClick(ctl<QPushButton>(*dialog, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(prompter.errors().last(), QString::fromStdString(state.text(940)));
    EXPECT_EQ(file(), existing);
    EXPECT_TRUE(dialog->isVisible());
}

// A file with every value changed opens, and OK writes exactly the same bytes: no question, the
// dialog accepted, the mixed-case MS/TP name kept and baud rate index 5 shown as 115200.
TEST_F(ParGenDialog, OkWritesExactlyTheValuesShown) {
    const ParGen values = every_value_changed();
    writeFile(ParGen_xml(values));
    open();
    EXPECT_EQ(ctl<QLineEdit>(*dialog, "E_BACnet_MSTP_Slave_Device_Name")->text(),
              "MSTPname"); // no lower-casing
    EXPECT_EQ(ctl<QComboBox>(*dialog, "CB_IOLink_SelectDevice")->currentText(), "GX30412-A1-2A-4B");
    EXPECT_EQ(ctl<QComboBox>(*dialog, "CB_BACnet_MSTP_Slave_Baudrate")->currentText(), "115200");
    QTest::mouseClick(ctl<QPushButton>(*dialog, "Btn_OK"), Qt::LeftButton);
    EXPECT_TRUE(prompter.asked.empty());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(file(), ParGen_xml(values));

    // Reopening the accepted dialog reads the file just written; changing only the password must
    // change only that element.
    open();
    ctl<QLineEdit>(*dialog, "E_WebServer_Password")->setText("other");
    QTest::mouseClick(ctl<QPushButton>(*dialog, "Btn_OK"), Qt::LeftButton);
    ParGen changed = values;
    changed.WebServer_Password = "other";
    EXPECT_EQ(file(), ParGen_xml(changed));
}

// With no file, OK writes the defaults. Then the path points into a directory that does not exist,
// so the write fails: one error with the "could not be written" prefix, and the dialog stays open.
TEST_F(ParGenDialog, OkOnANewProjectWritesTheDefaultsAndAFailedWriteIsReported) {
    open();
    QTest::mouseClick(ctl<QPushButton>(*dialog, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(file(), ParGen_xml(ParGen{}));

    state.File_ParGen = workspace.path() / "gone" / "ParGen.xml";
    open();
    QTest::mouseClick(ctl<QPushButton>(*dialog, "Btn_OK"), Qt::LeftButton);
    ASSERT_EQ(prompter.errors().size(), 1);
    EXPECT_TRUE(prompter.errors()[0].startsWith(
        "Error ParGen!! The file ParGen.xml could not be written: "));
    EXPECT_TRUE(dialog->isVisible());
}

TEST_F(ParGenDialog, CancelWritesNothingAndTheNextOpeningReloads) {
    writeFile(ParGen_xml(ParGen{}));
    open();
    ctl<QLineEdit>(*dialog, "E_EthConn_Device_Name")->setText("typed");
    // Answering No to the yes/no/cancel question discards the typed name; the dialog is rejected
    // and the file is left as it was.
    prompter.yesNoCancelAnswers = {Prompter::Answer::No}; // discard
    QTest::mouseClick(ctl<QPushButton>(*dialog, "Btn_Cancel"), Qt::LeftButton);
    EXPECT_EQ(prompter.texts("yesNoCancel").size(), 1);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(file(), ParGen_xml(ParGen{}));
    // Reopening loads the file again, so the typed name is gone rather than kept from the last
    // session.
    open();
    EXPECT_EQ(ctl<QLineEdit>(*dialog, "E_EthConn_Device_Name")->text(), "");
}

// An unclosed root element is not valid XML: one warning joined from texts 1130 and 1133, the
// dialog shows defaults, the file stays untouched until OK, and OK then writes the defaults over
// it.
TEST_F(ParGenDialog, FileThatIsNotXmlOpensWithDefaultsAndIsKeptUntilOk) {
    const std::string broken = "<Par_Gen><BACnet_Type>1</BACnet_Type>";
    writeFile(broken);
    open();
    ASSERT_EQ(prompter.texts("warning").size(), 1);
    EXPECT_EQ(prompter.texts("warning")[0],
              QString::fromStdString(state.text(1130) + "\n" + state.text(1133)));
    EXPECT_EQ(dialog->Values(), ParGen{});
    EXPECT_EQ(file(), broken);
    QTest::mouseClick(ctl<QPushButton>(*dialog, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(file(), ParGen_xml(ParGen{}));
}

TEST_F(ParGenDialog, UnreadableFileIsReportedAndReplacedOnlyAfterYes) {
    // Too large to be read, but a regular file that a save may replace.
    writeFile("");
    // Growing the empty file past Max_File_Size makes the read refuse it by size while it stays a
    // regular file that a save may replace.
    fs::resize_file(state.File_ParGen, Max_File_Size + 1);
    open();
    EXPECT_EQ(
        prompter.texts("warning"),
        QStringList{"Error ParGen!! The file ParGen.xml could not be read: larger than 16 MB\n"
                    "The file is replaced only when you confirm with OK."});
    EXPECT_EQ(dialog->Values(), ParGen{});

    const QString question = "Warning ParGen!! The file ParGen.xml could not be read. Do you "
                             "want to replace it with the values shown?";
    ctl<QLineEdit>(*dialog, "E_EthConn_Device_Name")->setText("typed");
    // First answer No to the replace question: the dialog stays open, the typed name stays in its
    // field, and the file keeps its size.
    prompter.yesNoAnswers = {false};
    QTest::mouseClick(ctl<QPushButton>(*dialog, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(prompter.texts("yesNo"), QStringList{question});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(ctl<QLineEdit>(*dialog, "E_EthConn_Device_Name")->text(), "typed");
    EXPECT_EQ(fs::file_size(state.File_ParGen), Max_File_Size + 1);

    prompter.yesNoAnswers = {true};
    QTest::mouseClick(ctl<QPushButton>(*dialog, "Btn_OK"), Qt::LeftButton);
    // The recorded list keeps the first question, so two entries mean exactly one more was asked
    // for this OK.
    EXPECT_EQ(prompter.texts("yesNo").size(), 2);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    ParGen typed;
    typed.Eth_Conn_Device_Name = "typed";
    EXPECT_EQ(file(), ParGen_xml(typed));

    // Read again, the file needs no question.
    open();
    QTest::mouseClick(ctl<QPushButton>(*dialog, "Btn_OK"), Qt::LeftButton);
    // Still two: the file now reads back correctly, so this OK asks nothing.
    EXPECT_EQ(prompter.texts("yesNo").size(), 2);
}

// Opening a FIFO for reading can block until a writer appears, so opening the dialog must not wait
// on it. Even after Yes, the save refuses because the path is not a regular file, reports that
// reason at the end of the error, leaves the FIFO in place and keeps the dialog open.
TEST_F(ParGenDialog, FifoInPlaceOfTheFileIsNeverReplacedByAPlainFile) {
    // 0600 gives the owner read and write; mkfifo returns 0 on success.
    ASSERT_EQ(::mkfifo(state.File_ParGen.c_str(), 0600), 0);
    open(); // must not block
    ASSERT_EQ(prompter.texts("warning").size(), 1);
    EXPECT_TRUE(prompter.texts("warning")[0].startsWith(
        "Error ParGen!! The file ParGen.xml could not be read: not a regular file"));
    prompter.yesNoAnswers = {true};
    QTest::mouseClick(ctl<QPushButton>(*dialog, "Btn_OK"), Qt::LeftButton);
    ASSERT_EQ(prompter.errors().size(), 1);
    EXPECT_TRUE(prompter.errors()[0].startsWith(
        "Error ParGen!! The file ParGen.xml could not be written: "));
    EXPECT_TRUE(prompter.errors()[0].endsWith("not a regular file"));
    EXPECT_TRUE(fs::is_fifo(state.File_ParGen));
    EXPECT_TRUE(dialog->isVisible());
}

// BACnet_Type 7 is not an entry of the type list, and the user name is longer than the field's 7
// characters: both are reported in one warning, the type falls back to index 0 and the name is cut
// to its first seven characters.
TEST_F(ParGenDialog, ValuesTheFieldsCannotHoldAreReported) {
    writeFile("<Par_Gen><BACnet_Type>7</BACnet_Type><WebServer_Username>administrator"
              "</WebServer_Username></Par_Gen>");
    open();
    ASSERT_EQ(prompter.texts("warning").size(), 1);
    const QStringList lines = prompter.texts("warning")[0].split('\n');
    // Three parts after splitting on newlines: the first names the type, the second quotes the cut
    // user name.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].contains("BACnet_Type")) << lines[0].toStdString();
    EXPECT_TRUE(lines[1].contains("\"adminis\"")) << lines[1].toStdString();
    EXPECT_EQ(ctl<QComboBox>(*dialog, "CB_BACnet_Slave_Type")->currentIndex(), 0);
    EXPECT_EQ(ctl<QLineEdit>(*dialog, "E_WebServer_Username")->text(), "adminis");
}

// Device names are lower-cased as typed and cut at 15 characters: "Plant-AB12345678901" becomes
// "plant-ab1234567". The password stops at 7 characters and is shown as plain text, not masked.
TEST_F(ParGenDialog, FieldsLimitLengthAndTypeDeviceNamesInLowerCase) {
    open();
    TFParGen& d = *dialog;
    for (QLineEdit* name : {ctl<QLineEdit>(d, "E_BACnet_IP_Slave_Device_Name"),
                            ctl<QLineEdit>(d, "E_BACnet_MSTP_Slave_Device_Name")}) {
        name->clear();
        QTest::keyClicks(name, "Plant-AB12345678901");
        EXPECT_EQ(name->text(), "plant-ab1234567");
    }
    QTest::keyClicks(ctl<QLineEdit>(d, "E_WebServer_Password"), "ABCDEFGHIJ");
    EXPECT_EQ(ctl<QLineEdit>(d, "E_WebServer_Password")->text(), "ABCDEFG");
    EXPECT_EQ(ctl<QLineEdit>(d, "E_WebServer_Password")->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(ctl<QLineEdit>(d, "E_EthConn_Device_Name")->maxLength(), 31);
    EXPECT_EQ(ctl<QLineEdit>(d, "E_WebServer_Username")->maxLength(), 7);
}

// On the 1280 x 720 test screen the dialog opens at ClientWidth, not maximised and at most 700
// high, and it can be shrunk to 700 x 500. Collapsing the BACnet panel through its header button
// leaves only the header, restacks the panels and changes no value.
TEST_F(ParGenDialog, ResizingAndCollapsingKeepValues) {
    open();
    // Not maximised on the test's 1280 x 720 screen: only as high as the screen allows.
    EXPECT_FALSE(dialog->isMaximized());
    EXPECT_EQ(dialog->width(), TFParGen::ClientWidth);
    EXPECT_LE(dialog->height(), 700);
    dialog->resize(700, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog->size(), QSize(700, 500));

    const ParGen before = dialog->Values();
    auto* header =
        ctl<CategoryPanel>(*dialog, "CP_BACnet_Slave")->findChild<QToolButton*>("Header");
    QTest::mouseClick(header, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(ctl<CategoryPanel>(*dialog, "CP_BACnet_Slave")->isExpanded());
    EXPECT_EQ(ctl<CategoryPanel>(*dialog, "CP_BACnet_Slave")->height(), kHeader);
    expectStacked();
    EXPECT_EQ(dialog->Values(), before);
    // A collapsed panel keeps its state when the layout is redone.
    setType(1);
    EXPECT_EQ(ctl<CategoryPanel>(*dialog, "CP_BACnet_Slave")->height(), kHeader);
    QTest::mouseClick(header, Qt::LeftButton);
    EXPECT_EQ(ctl<CategoryPanel>(*dialog, "CP_BACnet_Slave")->height(), 264 + 17 + kHeader + 12);
}

TEST_F(ParGenDialog, WheelOverAListScrollsTheStackWithoutChangingTheList) {
    // Resized before showing, so the panel stack is shorter than its content and has a scroll
    // range.
    dialog->resize(TFParGen::ClientWidth, 300);
    open();
    QScrollBar* bar = ctl<CategoryPanelStack>(*dialog, "CPG")->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    const int index = ctl<QComboBox>(*dialog, "CB_IOLink_SelectDevice")->currentIndex();
    // Angle delta -120 is one notch downwards; the event is sent straight to the device list
    // rather than to the stack.
    QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(ctl<QComboBox>(*dialog, "CB_IOLink_SelectDevice"), &down);
    const int lines = QApplication::wheelScrollLines();
    // The stack scrolls by wheelScrollLines single steps, capped at the maximum: with 3 lines and
    // a step of 20 it moves to 60, or to the maximum if that is less. The list's index must not
    // change.
    EXPECT_EQ(bar->value(), std::min(bar->maximum(), lines * bar->singleStep()));
    EXPECT_EQ(ctl<QComboBox>(*dialog, "CB_IOLink_SelectDevice")->currentIndex(), index);

    QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    // One notch up at the viewport brings the stack back to the top.
    QApplication::sendEvent(ctl<CategoryPanelStack>(*dialog, "CPG")->viewport(), &up);
    EXPECT_EQ(bar->value(), 0);
}

// Captions and tooltips come from the default text table, and the dialog need not be shown for
// that. Replacing three entries and calling Set_Lang applies them; panel titles keep their "1. "
// numbering in front of the new text.
TEST_F(ParGenDialog, TextsComeFromTheTextTable) {
    TFParGen& d = *dialog;
    EXPECT_EQ(d.windowTitle(), "Set Communication");
    EXPECT_EQ(ctl<QLineEdit>(d, "E_BACnet_IP_Slave_Port")->toolTip(),
              "Insert the Ethernet Port for the BACnet, default port is 47808");
    EXPECT_EQ(octet(d, "EthConn_Sec_DNS_IP", 4)->toolTip(), "Insert Fourth byte of Secondary DNS");
    EXPECT_EQ(octet(d, "BACnet_IP_Slave_GAT", 1)->toolTip(),
              "Insert First byte of Default Gateway");
    EXPECT_EQ(ctl<QCheckBox>(d, "CB_BACnet_IP_Slave_GAT")->text(), "Gateway");
    EXPECT_EQ(ctl<QCheckBox>(d, "CB_BACnet_Slave_Enable_Accept_FDR")->text(), "Accept FDR");
    EXPECT_EQ(ctl<QLineEdit>(d, "E_WebServer_Password")->toolTip(),
              "Insert the Password to Access the WebServer (Max. 7 Chars)");
    EXPECT_EQ(ctl<QPushButton>(d, "Btn_Cancel")->toolTip(),
              "Exit and Discard the current configuration");

    state.Lang_Text.set(1085, "Connessione Ethernet");
    state.Lang_Text.set(1092, "Abilita DNS");
    state.Lang_Text.set(402, "Conferma");
    d.Set_Lang();
    EXPECT_EQ(titles(d).front(), "1. Connessione Ethernet");
    EXPECT_EQ(ctl<QCheckBox>(d, "CB_EthConn_Enable_DNS")->text(), "Abilita DNS");
    EXPECT_EQ(ctl<QPushButton>(d, "Btn_OK")->text(), "Conferma");
}

// A caption wider than the label column moves every field and dot right by the same
// amount, so no label runs under its field and the addresses stay in line; the window
// widens with them, and shorter captions bring everything back.
TEST_F(ParGenDialog, LongCaptionsWidenTheLabelColumn) {
    const QString longCaption = "Eindeutige Ger\u00e4tekennung im BACnet-Netzwerk";
    // The left edges of the device-name field and of the first IP octet, read before and after the
    // captions change.
    const auto fieldsLeft = [this] {
        return std::pair{ctl<QLineEdit>(*dialog, "E_EthConn_Device_Name")->x(),
                         octet(*dialog, "BACnet_IP_Slave_IP", 1)->x()};
    };
    const auto [nameX, octetX] = fieldsLeft();
    state.Lang_Text.set(797, utf8Text(longCaption));
    state.Lang_Text.set(444, utf8Text(longCaption + " (Gateway)"));
    dialog->Set_Lang();
    open();
    for (const char* name : {"L_BACnet_IP_Slave_Device_Identifier", "L_EthConn_Device_Name"}) {
        const auto* label = ctl<QLabel>(*dialog, name);
        // Each label is at least as wide as its text needs, and its text ends left of the fields.
        EXPECT_LE(label->sizeHint().width(), label->width()) << name;
        EXPECT_LT(label->x() + label->sizeHint().width(), fieldsLeft().first) << name;
    }
    const auto* gateway = ctl<QCheckBox>(*dialog, "CB_Ethernet_En_GAT");
    EXPECT_LE(gateway->sizeHint().width(), gateway->width());
    EXPECT_LT(gateway->x() + gateway->sizeHint().width(), octet(*dialog, "Ethernet_GAT", 1)->x());
    // Both the plain fields and the octet rows move right by the same amount, and the minimum
    // width grows by at least that amount.
    const int shift = fieldsLeft().first - nameX;
    EXPECT_GT(shift, 0);
    EXPECT_EQ(fieldsLeft().second - octetX, shift);
    EXPECT_EQ(octet(*dialog, "Ethernet_GAT", 1)->x(), octetX + shift);
    EXPECT_GE(dialog->minimumWidth(), TFParGen::ClientWidth + shift);
    EXPECT_GE(dialog->width(), dialog->minimumWidth());

    // With the default texts back, both left edges return exactly to where they were.
    state.Lang_Text.Load_Default_Texts();
    dialog->Set_Lang();
    EXPECT_EQ(fieldsLeft(), std::pair(nameX, octetX));
}

using MainWindow = MainWindowFixture;

// With a project folder and a settings file naming it, the main window's button opens the dialog
// once. The value set in the callback is saved into ParGen.xml inside the project folder and reads
// back from it.
TEST_F(MainWindow, SetCommunicationOpensTheParameterDialog) {
    fs::create_directories(workspace.path() / "PROJECTS" / "Plant");
    Settings s;
    s.Name_Proj = "Plant";
    workspace.write("Kestrion.xml", settings_xml(s));
    start();
    // What to do with the dialog the click opens: set the device identifier and accept with OK.
    onDialog = [](QDialog& dialog) {
        ctl<QLineEdit>(dialog, "E_BACnet_IP_Slave_Device_Identifier")->setText("42");
        QTest::mouseClick(ctl<QPushButton>(dialog, "Btn_OK"), Qt::LeftButton);
    };
    QTest::mouseClick(find<QToolButton>("Btn_Set_Communication"), Qt::LeftButton);
    EXPECT_EQ(dialogsRun, std::vector<QString>{"FParGen"});
    const ParGenLoad saved = load_ParGen(workspace.path() / "PROJECTS" / "Plant" / "ParGen.xml");
    EXPECT_EQ(saved.source, ParGenSource::Read);
    EXPECT_EQ(saved.values.BACnet_DEV_IDE, "42");

    state.Lang_Text.set(400, "Comunicazione");
    window->Change_Language();
    // The dialog is still found after it closed, and the main window's language change retitles it
    // with text 400.
    EXPECT_EQ(find<QDialog>("FParGen")->windowTitle(), "Comunicazione");
}

// A variant with fewer ports hides the channels beyond them from the IO-Link editor and the
// device image: OK names those that hold settings and lets the user go back.
TEST_F(ParGenDialog, ASmallerVariantNamesTheChannelsItHidesBeforeItIsApplied) {
    state.File_IOLink_SetAccess = workspace.path() / "IOLink_SetAccess.xml";
    // Builds one channel element with an IODD file name and a pin 4 mode; an empty name means no
    // file.
    const auto channel = [](const char* file, const char* mode) {
        return std::string("<Channel><IODD_File FileName=\"") + file + "\" Pin4Mode=\"" + mode +
               "\"/></Channel>";
    };
    // Seven channels: files on 1 and 5, DOut on 7, and Disable with no file on the others.
    workspace.write("IOLink_SetAccess.xml",
                    "<IO-Link><IO-Link_Channels>" + channel("front.xml", "IO-Link") +
                        channel("", "Disable") + channel("", "Disable") + channel("", "Disable") +
                        channel("sensor.xml", "IO-Link") + channel("", "Disable") +
                        channel("", "DOut") + "</IO-Link_Channels></IO-Link>");
    ParGen eight;
    eight.IOLink_SelectDevice = "GX30412-A1-4A-4B";
    const struct {
        int type;
        const char* variant; // nullptr: the one the type change selects
        const char* named;   // nullptr: nothing is asked
    } cases[] = {
        {1, nullptr, "Channel #05: sensor.xml\nChannel #07: DOut"}, // MS/TP resets to 4A
        {0, "GX30412-A1-6A", "Channel #07: DOut"},
        {0, "GX30412-A1-8A", nullptr},
        {0, "GX30412-A1-4A-2B", "Channel #07: DOut"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant ? c.variant : "MS/TP");
        // Rewritten each round because the previous case's OK saved another variant; the recorded
        // prompts are cleared so the counts start from zero.
        writeFile(ParGen_xml(eight));
        prompter.asked.clear();
        open();
        setType(c.type);
        if (c.variant) ctl<QComboBox>(*dialog, "CB_IOLink_SelectDevice")->setCurrentText(c.variant);
        const std::string variant =
            utf8Text(ctl<QComboBox>(*dialog, "CB_IOLink_SelectDevice")->currentText());
        if (c.named) {
            // No: back in the dialog, with the choice still made and the file as it was.
            prompter.yesNoAnswers = {false};
            QTest::mouseClick(ctl<QPushButton>(*dialog, "Btn_OK"), Qt::LeftButton);
            ASSERT_EQ(prompter.texts("yesNo").size(), 1);
            const QString question = prompter.texts("yesNo")[0];
            EXPECT_TRUE(question.startsWith(
                QString::fromStdString("Warning!! The device variant " + variant + " has ")))
                << question.toStdString();
            // The channel list follows a colon and newline and is followed by the sentence saying
            // the settings stay in the file.
            EXPECT_TRUE(question.contains(QString(":\n") + c.named + "\nThey stay in the file"))
                << question.toStdString();
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(file(), ParGen_xml(eight));
            prompter.yesNoAnswers = {true};
        }
        QTest::mouseClick(ctl<QPushButton>(*dialog, "Btn_OK"), Qt::LeftButton);
        EXPECT_EQ(prompter.texts("yesNo").size(), c.named ? 2 : 0);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(load_ParGen(state.File_ParGen).values.IOLink_SelectDevice, variant);
    }
}

// Each number field refuses a key whose result could no longer pass the check, but accepts text
// that is still below the range and may grow. "+" and "-" are read as a sign, one at most; digit
// counts are limited too, so "0127" stops at "012". Octets stop at 255.
TEST_F(ParGenDialog, NumberFieldsTakeOnlyWhatTheCheckCanPass) {
    open();
    struct Case {
        const char* field;
        const char* keys;
        const char* text;
    };
    // Each field starts empty; refused keys leave the text as it was.
    const Case cases[] = {
        {"E_BACnet_IP_Slave_Port", "47808", "47808"},
        {"E_BACnet_IP_Slave_Port", "478089", "47808"}, // no sixth digit
        {"E_BACnet_IP_Slave_Port", "65536", "6553"},   // past the top
        {"E_BACnet_IP_Slave_Port", "4a7 8,0x8", "47808"},
        {"E_BACnet_IP_Slave_Port", "+65535", "+65535"}, // the check reads a sign
        {"E_BACnet_IP_Slave_Port", "-1", "-"},
        {"E_BACnet_IP_Slave_Port", "-0", "-0"},
        {"E_BACnet_IP_Slave_Port", "10000", "10000"}, // in range: the check refuses it
        {"E_BACnet_IP_Slave_Device_Identifier", "41943039", "4194303"},
        {"E_BACnet_IP_Slave_Device_Identifier", "4194304", "419430"},
        {"E_BACnet_MSTP_Slave_Device_Instance", "4194304", "419430"},
        {"E_BACnet_MSTP_Slave_MAC_Address", "128", "12"},
        {"E_BACnet_MSTP_Slave_MAC_Address", "0127", "012"},
        {"E_BACnet_MSTP_Slave_Max_Master", "0", "0"}, // below the range: may still grow
        {"E_BACnet_MSTP_Slave_Max_Master", "01", "01"},
        {"E_BACnet_MSTP_Slave_Max_Info_Frame", "101", "10"},
        {"E_BACnet_MSTP_Slave_Max_Info_Frame", "100", "100"},
        {"E_BACnet_MSTP_Slave_Network", "65535", "6553"},
        {"E_BACnet_MSTP_Slave_Network", "+-0", "+0"}, // one sign at most
        {"E_EthConn_Pri_DNS_IP1", "256", "25"},
        {"E_BACnet_IP_Slave_SM4", "2555", "255"},
        {"E_Ethernet_GAT2", "1e2", "12"},
        {"E_BACnet_IP_Slave_GAT4", "19.2", "192"}, // "." is the octet jump, never text
    };
    // Each field is cleared before typing, so a case does not depend on the one before it.
    for (const Case& c : cases) {
        auto* field = ctl<QLineEdit>(*dialog, c.field);
        field->clear();
        QTest::keyClicks(field, c.keys);
        EXPECT_EQ(field->text(), c.text) << c.field << " typed " << c.keys;
    }

    // What a field lets through below its range is still refused by the check on OK.
    setType(1);
    auto* network = ctl<QLineEdit>(*dialog, "E_BACnet_MSTP_Slave_Network");
    network->clear();
    QTest::keyClicks(network, "0");
    QTest::mouseClick(ctl<QPushButton>(*dialog, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(prompter.errors(), QStringList{QString::fromStdString(state.text(946))});
    EXPECT_FALSE(fs::exists(state.File_ParGen));
}

// A port stored with a space is shown as stored, though typing could not produce it, and OK
// refuses it with text 939 and leaves the file alone.
TEST_F(ParGenDialog, AHandEditedNumberIsShownAsStoredAndNamedByTheCheck) {
    ParGen stored;
    stored.BACnet_PORT = "47 808";
    writeFile(ParGen_xml(stored));
    const std::string before = file();
    open();
    auto* port = ctl<QLineEdit>(*dialog, "E_BACnet_IP_Slave_Port");
    EXPECT_EQ(port->text(), "47 808");
    QTest::mouseClick(ctl<QPushButton>(*dialog, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(prompter.errors(), QStringList{QString::fromStdString(state.text(939))});
    EXPECT_EQ(file(), before);

    // The user can mend it in place: keys that still leave it wrong are not refused.
    QTest::keyClick(port, Qt::Key_End);
    // Four backspaces from the end remove " 808", leaving "47"; intermediate texts that still fail
    // the check are accepted while the user mends the value.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(port, Qt::Key_Backspace);
    QTest::keyClicks(port, "808");
    EXPECT_EQ(port->text(), "47808");
    QTest::mouseClick(ctl<QPushButton>(*dialog, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // Still the one error from the first OK, so the mended value passed.
    EXPECT_EQ(prompter.errors().size(), 1);
}

// A dotted address pasted into field N fills that field and the ones after it. Fewer parts leave
// the remaining fields empty. Too many parts for the fields left, an octet above 255, or a part
// that is not a number fills nothing.
TEST_F(ParGenDialog, APastedAddressFillsTheRestOfItsRow) {
    open();
    struct Case {
        int field; // 1 to 4
        const char* pasted;
        Octets row;
    };
    const Case cases[] = {
        {1, "10.1.2.3", {"10", "1", "2", "3"}},
        {1, "10.1.2", {"10", "1", "2", ""}},
        {3, "1.2", {"", "", "1", "2"}},
        {2, "10.1.2.3", {"", "", "", ""}}, // more parts than fields left
        {1, "300.1.1.1", {"", "", "", ""}},
        {1, "10.1.x.3", {"", "", "", ""}},
    };
    for (const Case& c : cases) {
        // All four fields are cleared before each paste, so an empty field in the expected row
        // means the paste did not reach it.
        for (int i = 1; i <= 4; ++i)
            octet(*dialog, "BACnet_IP_Slave_IP", i)->clear();
        QGuiApplication::clipboard()->setText(c.pasted);
        octet(*dialog, "BACnet_IP_Slave_IP", c.field)->paste();
        EXPECT_EQ(dialog->Values().BACnet_IP, c.row) << c.pasted << " into " << c.field;
    }
}

} // namespace kestrion::gui
