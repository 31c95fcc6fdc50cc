/*
 * Builds and runs the general parameters dialog: a stack of panels of captioned fields, loaded
 * from the parameter file each time the dialog is shown and written back on OK. The constructor
 * builds every widget, links the octet fields of each address group so that "." and pasted dotted
 * addresses move across them, and sets validators before translating. Set_Lang also widens the
 * label column to its longest caption. Btn_OKClick checks the values, asks about channels a
 * smaller IO-Link variant would hide and about replacing an unreadable file, and only then saves.
 * Closing compares the XML of the shown values with that taken at loading, so edits are not lost
 * without a question.
 */
#include "gui/params/TFParGen.h"

#include "gui/common/CategoryPanelStack.h"
#include "gui/common/DialogFrame.h"
#include "gui/common/NumberFieldValidator.h"
#include "gui/common/Prompter.h"
#include "gui/common/TitlePanel.h"
#include "gui/common/WindowMemory.h"
#include "iolink/ChannelSet.h"
#include "params/ParGenCheck.h"
#include "params/ParGenFile.h"
#include "texts/MessageFormat.h"

#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <vector>

namespace kestrion::gui {
namespace {

// Columns and sizes of the rows inside a panel.
constexpr int kLabelX = 14;
constexpr int kLabelWidth = 172;
constexpr int kFieldX = 191;
constexpr int kFieldWidth = 238;
// This is the width of a check box that spans the label and field columns: 191 + 238 - 14 = 415,
// so it ends where a field ends.
constexpr int kWideWidth = kFieldX + kFieldWidth - kLabelX;
// Each octet field is 55 wide and the next one starts 61 further on, so the dots sit in the
// 6-pixel gaps at 247, 308 and 369.
constexpr int kOctetX[4] = {191, 252, 313, 374};
constexpr int kDotX[3] = {247, 308, 369};
constexpr int kOctetWidth = 55;
constexpr int kEditHeight = 21;
constexpr int kListHeight = 22;
constexpr int kCheckHeight = 17;
// Labels are 13 high and sit 3 lower than their field, so their text lines up with a 21-high edit
// on the same row.
constexpr int kLabelBelowField = 3;

// Texts of the file notices (1130 to 1132 and 1135 come with each notice).
constexpr int kTextReplacedOnlyOnOk = 1133;
constexpr int kTextNotWritten = 1134;
constexpr int kTextReplaceUnreadable = 1136;
constexpr int kTextSmallerVariant = 2253;
constexpr int kTextChannelHolds = 2256;

// fieldY is the row of the field the label captions. The label starts at kLabelWidth wide, and
// fitLabelColumn may widen it later.
QLabel* makeLabel(QWidget* parent, const QString& name, int fieldY) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(kLabelX, fieldY + kLabelBelowField, kLabelWidth, 13);
    return label;
}

QLineEdit* makeEdit(QWidget* parent, const char* name, int y, int maxLength = 0) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(kFieldX, y, kFieldWidth, kEditHeight);
    // A length of 0 or less leaves QLineEdit's own limit in place.
    if (maxLength > 0) edit->setMaxLength(maxLength);
    return edit;
}

QComboBox* makeList(QWidget* parent, const char* name, int y) {
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setGeometry(kFieldX, y, kFieldWidth, kListHeight);
    return list;
}

// Check boxes default to the wide width. The gateway check boxes pass kLabelWidth instead, because
// each is the caption of an octet row whose fields lie to its right.
QCheckBox* makeCheck(QWidget* parent, const char* name, int y, int width = kWideWidth) {
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    box->setGeometry(kLabelX, y, width, kCheckHeight);
    return box;
}

template <size_t N> void fillList(QComboBox* list, const std::array<std::string_view, N>& names) {
    for (std::string_view name : names)
        list->addItem(qText(name));
}

// Caption of a row, then one hint per octet field.
void setOctetTexts(const GlobalState& state, const TFParGen::OctetRow& row, int caption,
                   int firstHint) {
    // When the caption is a check box (the gateway rows), the cast fails and only the four hints
    // are set; the check box gets its text through setTexts. For example, firstHint 1095 gives the
    // fields the hints 1095 to 1098.
    if (auto* label = qobject_cast<QLabel*>(row.caption)) label->setText(T(state, caption));
    for (int i = 0; i < 4; ++i)
        row.field[static_cast<size_t>(i)]->setToolTip(T(state, firstHint + i));
}

// A caption and its tooltip are neighbouring texts: caption 1086 gives the label the text 1086 and
// both widgets the tooltip 1087. The label may be a check box, which then takes the caption as its
// own text; field is null for lone check boxes.
void setTexts(const GlobalState& state, QWidget* label, QWidget* field, int caption) {
    if (auto* l = qobject_cast<QLabel*>(label)) l->setText(T(state, caption));
    if (auto* c = qobject_cast<QCheckBox*>(label)) c->setText(T(state, caption));
    label->setToolTip(T(state, caption + 1));
    if (field) field->setToolTip(T(state, caption + 1));
}

// BACnet device names hold letters and digits only and the converter compares them in
// lower case, so typed letters become lower case at once.
void lowerCaseAsTyped(QLineEdit* edit) {
    // textEdited fires only for the user's edits, not for setText, so setting the lower-case text
    // here does not run the lambda again. The cursor is put back because setText moves it to the
    // end.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString lower = text.toLower();
        if (lower == text) return;
        const int cursor = edit->cursorPosition();
        edit->setText(lower);
        edit->setCursorPosition(cursor);
    });
}

} // namespace

// unsaved_ captures this before any widget exists. Its lambdas run only later, when the dialog is
// shown, closed or saved.
TFParGen::TFParGen(const GlobalState& state, Prompter& prompter, QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter),
      unsaved_(*this, prompter, state,
               UnsavedChanges::byText([this] { return ParGen_xml(Values()); },
                                      [this] { Btn_OKClick(); })) {
    setObjectName("FParGen");
    // The panels place their rows for this width; a language with longer captions widens
    // the label column and the window with it (fitLabelColumn).
    DialogFrame frame(this, QSize(ClientWidth, 700));
    // The panels scroll: on a low screen the window is made lower rather than maximised.
    WindowMemory::setFitPolicy(this, FitPolicy::Shrink);
    setMinimumSize(ClientWidth, TitlePanel::Height + 40 + CategoryPanel::HeaderHeight * 3);
    title_ = frame.title();
    CPG = new CategoryPanelStack(frame.body());
    CPG->setObjectName("CPG");
    frame.fillBody(CPG);
    Btn_OK = frame.addButton("Btn_OK");
    Btn_Cancel = frame.addButton("Btn_Cancel");

    buildEthernetConnection();
    buildIOLink();
    buildBACnetSlave();
    buildEthernet();
    buildWebServer();
    // Each chain makes "." in the last field of one row move on to the first field of the next
    // row: the primary DNS row continues into the secondary one, and an IP row into its mask and
    // gateway rows.
    chainOctets({&EthConn_Pri_DNS, &EthConn_Sec_DNS});
    chainOctets({&Ethernet_IP, &Ethernet_SM, &Ethernet_GAT});
    chainOctets({&BACnet_IP_Slave_IP, &BACnet_IP_Slave_SM, &BACnet_IP_Slave_GAT});
    // The validators need every field built above to exist already.
    limitNumberFields();

    connect(Btn_OK, &QPushButton::clicked, this, &TFParGen::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // On_TypeChange ignores changes made while showingValues_ is set, so filling the list from the
    // file does not reset the IO-Link device.
    connect(CB_BACnet_Slave_Type, &QComboBox::currentIndexChanged, this, &TFParGen::On_TypeChange);
    connect(CB_EthConn_En_DHCP_Cable, &QCheckBox::toggled, this, &TFParGen::RePosition_Objects_412);

    // The device list depends on the BACnet type list filled in buildBACnetSlave. Set_Lang comes
    // last because fitLabelColumn measures the translated captions.
    IOLink_Set_Device_List();
    Order_TAB_Panels_412();
    RePosition_Objects_412();
    Set_Lang();
}

TFParGen::OctetRow TFParGen::makeOctetRow(QWidget* parent, const QString& stem, QWidget* caption,
                                          int y) {
    OctetRow row;
    // A caption passed in (a gateway check box) is used as it is; otherwise a label named L_<stem>
    // is made, such as L_Ethernet_IP.
    row.caption = caption ? caption : makeLabel(parent, "L_" + stem, y);
    for (size_t i = 0; i < 4; ++i) {
        auto* field = new QLineEdit(parent);
        // Fields are named E_<stem>1 to E_<stem>4, and the event filter catches "." typed into
        // them (see eventFilter).
        field->setObjectName(QStringLiteral("E_%1%2").arg(stem).arg(i + 1));
        field->setGeometry(kOctetX[i], y, kOctetWidth, kEditHeight);
        field->installEventFilter(this);
        row.field[i] = field;
    }
    for (size_t i = 0; i < 3; ++i) {
        auto* dot = new QLabel(QStringLiteral("."), parent);
        dot->setObjectName(QStringLiteral("L_%1_Dot%2").arg(stem).arg(i + 1));
        dot->setGeometry(kDotX[i], y + kLabelBelowField, 4, 13);
        row.dot[i] = dot;
    }
    return row;
}

// Links each field to the one after it across all the rows given, so the last field of a row leads
// to the first field of the next. The last field of the last row has no successor, so a "." typed
// there moves nowhere.
void TFParGen::chainOctets(std::initializer_list<const OctetRow*> rows) {
    QLineEdit* previous = nullptr;
    for (const OctetRow* row : rows) {
        for (QLineEdit* field : row->field) {
            if (previous) nextOctet_.insert(previous, field);
            previous = field;
        }
    }
}

void TFParGen::limitNumberFields() {
    // Typing is held to what the check can pass; a value loaded from the file is shown as
    // it stands (setText does not ask the validator), so the check can still name it on OK.
    const auto limit = [this](NumberRange range, std::initializer_list<QLineEdit*> fields) {
        auto* validator = new NumberFieldValidator(range.low, range.high, this);
        for (QLineEdit* field : fields)
            field->setValidator(validator);
    };
    // An octet field also takes a dotted address pasted into it, as many parts as there are
    // fields from it to the end of its row, and hands the parts on to those fields.
    std::array<NumberFieldValidator*, 4> octet{};
    // The validator for position i accepts up to 4 - i parts: 4 in the first field and 1 in the
    // last. Each of the four validators is shared by the same position in every row.
    for (size_t i = 0; i < 4; ++i)
        octet[i] = new NumberFieldValidator(Octet_Range.low, Octet_Range.high, this,
                                            static_cast<int>(4 - i));
    for (const OctetRow* row :
         {&EthConn_Pri_DNS, &EthConn_Sec_DNS, &BACnet_IP_Slave_IP, &BACnet_IP_Slave_SM,
          &BACnet_IP_Slave_GAT, &Ethernet_IP, &Ethernet_SM, &Ethernet_GAT}) {
        for (size_t i = 0; i < 4; ++i) {
            row->field[i]->setValidator(octet[i]);
            connect(row->field[i], &QLineEdit::textEdited, this,
                    [this, row, i](const QString& text) {
                        if (text.contains('.')) spreadAddress(*row, i);
                    });
        }
    }
    limit(BACnet_Port_Range, {E_BACnet_IP_Slave_Port});
    limit(Device_Identifier_Range,
          {E_BACnet_IP_Slave_Device_Identifier, E_BACnet_MSTP_Slave_Device_Instance});
    limit(MAC_Address_Range, {E_BACnet_MSTP_Slave_MAC_Address});
    limit(Max_Master_Range, {E_BACnet_MSTP_Slave_Max_Master});
    limit(Max_Info_Frames_Range, {E_BACnet_MSTP_Slave_Max_Info_Frame});
    limit(Network_Range, {E_BACnet_MSTP_Slave_Network});
}

// Example: "10.0.5" pasted into the second field (first = 1) gives three parts and count min(3, 3)
// = 3. Fields 2 to 4 then get 10, 0 and 5, and focus ends in field 4. The source field's own text
// is replaced by its first part.
void TFParGen::spreadAddress(const OctetRow& row, size_t first) {
    const QStringList parts = row.field[first]->text().split('.');
    // The validator let in no more parts than there are fields left in the row.
    const size_t count = std::min(static_cast<size_t>(parts.size()), 4 - first);
    for (size_t i = 0; i < count; ++i)
        row.field[first + i]->setText(parts[static_cast<qsizetype>(i)]);
    // split always yields at least one part, so count is at least 1 and this index stays inside
    // the row. end(false) puts the cursor at the end without selecting anything.
    QLineEdit* last = row.field[first + count - 1];
    last->setFocus(Qt::OtherFocusReason);
    last->end(false);
}

void TFParGen::buildEthernetConnection() {
    CP_Ethernet_Connection = CPG->addPanel("CP_Ethernet_Connection");
    QWidget* p = CP_Ethernet_Connection->content();
    L_EthConn_Device_Name = makeLabel(p, "L_EthConn_Device_Name", 9);
    E_EthConn_Device_Name = makeEdit(p, "E_EthConn_Device_Name", 9, Max_Host_Name);
    CB_EthConn_En_DHCP_Cable = makeCheck(p, "CB_EthConn_En_DHCP_Cable", 40);
    CB_EthConn_En_DHCP_WiFi = makeCheck(p, "CB_EthConn_En_DHCP_WiFi", 68);
    CB_EthConn_Enable_DNS = makeCheck(p, "CB_EthConn_Enable_DNS", 96);
    EthConn_Pri_DNS = makeOctetRow(p, "EthConn_Pri_DNS_IP", nullptr, 121);
    EthConn_Sec_DNS = makeOctetRow(p, "EthConn_Sec_DNS_IP", nullptr, 149);
}

void TFParGen::buildIOLink() {
    CP_IOLink = CPG->addPanel("CP_IOLink");
    QWidget* p = CP_IOLink->content();
    L_IOLink_SelectDevice = makeLabel(p, "L_IOLink_SelectDevice", 9);
    CB_IOLink_SelectDevice = makeList(p, "CB_IOLink_SelectDevice", 9);
}

void TFParGen::buildBACnetSlave() {
    CP_BACnet_Slave = CPG->addPanel("CP_BACnet_Slave");
    QWidget* p = CP_BACnet_Slave->content();
    L_BACnet_Slave_Type = makeLabel(p, "L_BACnet_Slave_Type", 9);
    CB_BACnet_Slave_Type = makeList(p, "CB_BACnet_Slave_Type", 9);
    fillList(CB_BACnet_Slave_Type, BACnet_Type_Names);

    BACnet_IP_Slave_IP = makeOctetRow(p, "BACnet_IP_Slave_IP", nullptr, 37);
    BACnet_IP_Slave_SM = makeOctetRow(p, "BACnet_IP_Slave_SM", nullptr, 65);
    // The gateway check box sits 2 below its octet row (96 against 94), so its 17-high box is
    // centred on the 21-high fields. It is only label-wide, so it does not cover those fields.
    CB_BACnet_IP_Slave_GAT = makeCheck(p, "CB_BACnet_IP_Slave_GAT", 96, kLabelWidth);
    BACnet_IP_Slave_GAT = makeOctetRow(p, "BACnet_IP_Slave_GAT", CB_BACnet_IP_Slave_GAT, 94);
    L_BACnet_IP_Slave_Port = makeLabel(p, "L_BACnet_IP_Slave_Port", 121);
    E_BACnet_IP_Slave_Port = makeEdit(p, "E_BACnet_IP_Slave_Port", 121);
    L_BACnet_IP_Slave_Device_Name = makeLabel(p, "L_BACnet_IP_Slave_Device_Name", 149);
    E_BACnet_IP_Slave_Device_Name =
        makeEdit(p, "E_BACnet_IP_Slave_Device_Name", 149, Max_BACnet_Device_Name);
    L_BACnet_IP_Slave_Device_Identifier = makeLabel(p, "L_BACnet_IP_Slave_Device_Identifier", 177);
    E_BACnet_IP_Slave_Device_Identifier = makeEdit(p, "E_BACnet_IP_Slave_Device_Identifier", 177);

    // The MS/TP rows are placed by the relayout, into the room the BACnet/IP rows leave.
    L_BACnet_MSTP_Slave_Baudrate = makeLabel(p, "L_BACnet_MSTP_Slave_Baudrate", 0);
    CB_BACnet_MSTP_Slave_Baudrate = makeList(p, "CB_BACnet_MSTP_Slave_Baudrate", 0);
    fillList(CB_BACnet_MSTP_Slave_Baudrate, Baudrate_Names);
    L_BACnet_MSTP_Slave_Parity = makeLabel(p, "L_BACnet_MSTP_Slave_Parity", 0);
    CB_BACnet_MSTP_Slave_Parity = makeList(p, "CB_BACnet_MSTP_Slave_Parity", 0);
    fillList(CB_BACnet_MSTP_Slave_Parity, Parity_Names);
    L_BACnet_MSTP_Slave_Device_Name = makeLabel(p, "L_BACnet_MSTP_Slave_Device_Name", 0);
    E_BACnet_MSTP_Slave_Device_Name =
        makeEdit(p, "E_BACnet_MSTP_Slave_Device_Name", 0, Max_BACnet_Device_Name);
    L_BACnet_MSTP_Slave_MAC_Address = makeLabel(p, "L_BACnet_MSTP_Slave_MAC_Address", 0);
    E_BACnet_MSTP_Slave_MAC_Address = makeEdit(p, "E_BACnet_MSTP_Slave_MAC_Address", 0);
    L_BACnet_MSTP_Slave_Max_Master = makeLabel(p, "L_BACnet_MSTP_Slave_Max_Master", 0);
    E_BACnet_MSTP_Slave_Max_Master = makeEdit(p, "E_BACnet_MSTP_Slave_Max_Master", 0);
    L_BACnet_MSTP_Slave_Max_Info_Frame = makeLabel(p, "L_BACnet_MSTP_Slave_Max_Info_Frame", 0);
    E_BACnet_MSTP_Slave_Max_Info_Frame = makeEdit(p, "E_BACnet_MSTP_Slave_Max_Info_Frame", 0);
    L_BACnet_MSTP_Slave_Device_Instance = makeLabel(p, "L_BACnet_MSTP_Slave_Device_Instance", 0);
    E_BACnet_MSTP_Slave_Device_Instance = makeEdit(p, "E_BACnet_MSTP_Slave_Device_Instance", 0);
    L_BACnet_MSTP_Slave_Network = makeLabel(p, "L_BACnet_MSTP_Slave_Network", 0);
    E_BACnet_MSTP_Slave_Network = makeEdit(p, "E_BACnet_MSTP_Slave_Network", 0);

    CB_BACnet_Slave_Desc_32_Chars = makeCheck(p, "CB_BACnet_Slave_Desc_32_Chars", 0);
    CB_BACnet_Slave_Enable_BBMD = makeCheck(p, "CB_BACnet_Slave_Enable_BBMD", 0);
    CB_BACnet_Slave_Enable_Accept_FDR = makeCheck(p, "CB_BACnet_Slave_Enable_Accept_FDR", 0);

    // Only the two BACnet device names are lower-cased as typed; the Ethernet connection device
    // name is left as entered.
    lowerCaseAsTyped(E_BACnet_IP_Slave_Device_Name);
    lowerCaseAsTyped(E_BACnet_MSTP_Slave_Device_Name);
}

void TFParGen::buildEthernet() {
    CP_Ethernet = CPG->addPanel("CP_Ethernet");
    QWidget* p = CP_Ethernet->content();
    Ethernet_IP = makeOctetRow(p, "Ethernet_IP", nullptr, 9);
    Ethernet_SM = makeOctetRow(p, "Ethernet_SM", nullptr, 37);
    CB_Ethernet_En_GAT = makeCheck(p, "CB_Ethernet_En_GAT", 68, kLabelWidth);
    Ethernet_GAT = makeOctetRow(p, "Ethernet_GAT", CB_Ethernet_En_GAT, 66);
}

void TFParGen::buildWebServer() {
    CP_WebServer = CPG->addPanel("CP_WebServer");
    QWidget* p = CP_WebServer->content();
    L_WebServer_Username = makeLabel(p, "L_WebServer_Username", 9);
    E_WebServer_Username = makeEdit(p, "E_WebServer_Username", 9, Max_WebServer_Text);
    L_WebServer_Password = makeLabel(p, "L_WebServer_Password", 37);
    E_WebServer_Password = makeEdit(p, "E_WebServer_Password", 37, Max_WebServer_Text);
}

// Runs from the constructor and again on each language change. Every run measures the captions
// anew and moves the label column to fit them.
void TFParGen::Set_Lang() {
    setWindowTitle(T(state_, 400));
    title_->setDescription(T(state_, 401));
    Btn_OK->setText(T(state_, 402));
    Btn_Cancel->setText(T(state_, 403));
    Btn_OK->setToolTip(T(state_, 404));
    Btn_Cancel->setToolTip(T(state_, 405));

    setTexts(state_, L_EthConn_Device_Name, E_EthConn_Device_Name, 1086);
    setTexts(state_, CB_EthConn_En_DHCP_Cable, nullptr, 1088);
    setTexts(state_, CB_EthConn_En_DHCP_WiFi, nullptr, 1090);
    setTexts(state_, CB_EthConn_Enable_DNS, nullptr, 1092);
    setOctetTexts(state_, EthConn_Pri_DNS, 1094, 1095);
    setOctetTexts(state_, EthConn_Sec_DNS, 1099, 1100);

    setTexts(state_, L_IOLink_SelectDevice, CB_IOLink_SelectDevice, 1041);

    setTexts(state_, L_BACnet_Slave_Type, CB_BACnet_Slave_Type, 775);
    setOctetTexts(state_, BACnet_IP_Slave_IP, 777, 778);
    setOctetTexts(state_, BACnet_IP_Slave_SM, 782, 783);
    // On the gateway row the check box is the caption: 787 becomes its text and 788 its tooltip.
    // setOctetTexts below then gives the four fields only the hints 789 to 792.
    setTexts(state_, CB_BACnet_IP_Slave_GAT, nullptr, 787);
    setOctetTexts(state_, BACnet_IP_Slave_GAT, 787, 789);
    setTexts(state_, L_BACnet_IP_Slave_Port, E_BACnet_IP_Slave_Port, 793);
    setTexts(state_, L_BACnet_IP_Slave_Device_Name, E_BACnet_IP_Slave_Device_Name, 795);
    setTexts(state_, L_BACnet_IP_Slave_Device_Identifier, E_BACnet_IP_Slave_Device_Identifier, 797);
    setTexts(state_, L_BACnet_MSTP_Slave_Baudrate, CB_BACnet_MSTP_Slave_Baudrate, 799);
    setTexts(state_, L_BACnet_MSTP_Slave_Parity, CB_BACnet_MSTP_Slave_Parity, 801);
    setTexts(state_, L_BACnet_MSTP_Slave_Device_Name, E_BACnet_MSTP_Slave_Device_Name, 803);
    setTexts(state_, L_BACnet_MSTP_Slave_MAC_Address, E_BACnet_MSTP_Slave_MAC_Address, 805);
    setTexts(state_, L_BACnet_MSTP_Slave_Max_Master, E_BACnet_MSTP_Slave_Max_Master, 807);
    setTexts(state_, L_BACnet_MSTP_Slave_Max_Info_Frame, E_BACnet_MSTP_Slave_Max_Info_Frame, 809);
    setTexts(state_, L_BACnet_MSTP_Slave_Device_Instance, E_BACnet_MSTP_Slave_Device_Instance, 811);
    setTexts(state_, L_BACnet_MSTP_Slave_Network, E_BACnet_MSTP_Slave_Network, 813);
    setTexts(state_, CB_BACnet_Slave_Desc_32_Chars, nullptr, 815);
    setTexts(state_, CB_BACnet_Slave_Enable_BBMD, nullptr, 1126);
    setTexts(state_, CB_BACnet_Slave_Enable_Accept_FDR, nullptr, 1128);

    setOctetTexts(state_, Ethernet_IP, 434, 435);
    setOctetTexts(state_, Ethernet_SM, 439, 440);
    // As with the BACnet gateway, the check box takes 444 as its text and 445 as its tooltip, and
    // the octet fields take the hints 446 to 449.
    setTexts(state_, CB_Ethernet_En_GAT, nullptr, 444);
    setOctetTexts(state_, Ethernet_GAT, 444, 446);

    setTexts(state_, L_WebServer_Username, E_WebServer_Username, 1071);
    setTexts(state_, L_WebServer_Password, E_WebServer_Password, 1073);

    fitLabelColumn();
    // The panel titles carry their numbers; renumbering also picks up the new language.
    Order_TAB_Panels_412();
}

void TFParGen::fitLabelColumn() {
    // Labels and check boxes start at the left of the label column; fields and dots lie to
    // the right of it and move with its edge.
    std::vector<QWidget*> controls;
    for (CategoryPanel* panel :
         {CP_Ethernet_Connection, CP_IOLink, CP_BACnet_Slave, CP_Ethernet, CP_WebServer})
        for (auto* w : panel->content()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            controls.push_back(w);
    const auto isGateway = [this](const QWidget* w) {
        return w == CB_BACnet_IP_Slave_GAT || w == CB_Ethernet_En_GAT;
    };
    int labelWidth = kLabelWidth;
    int checkWidth = kWideWidth;
    for (const QWidget* w : controls) {
        // Only widgets starting at the label column are measured. Labels and gateway check boxes
        // set the label width, other check boxes set the check box width, and neither width ever
        // drops below its default.
        if (w->x() != kLabelX) continue;
        if (qobject_cast<const QLabel*>(w) || isGateway(w))
            labelWidth = std::max(labelWidth, w->sizeHint().width());
        else if (qobject_cast<const QCheckBox*>(w))
            checkWidth = std::max(checkWidth, w->sizeHint().width());
    }
    const int shift = labelWidth - kLabelWidth;
    // A wide check box must still reach the right edge of the fields after they have moved.
    checkWidth = std::max(checkWidth, kWideWidth + shift);
    for (QWidget* w : controls) {
        if (w->x() > kLabelX) {
            // labelShift_ holds the shift already applied, so only the difference moves. For
            // example, a first language needing 200 moves the fields by 28, and a later one
            // needing 180 moves them by 8 - 28 = -20.
            w->move(w->x() + shift - labelShift_, w->y());
        } else if (qobject_cast<QLabel*>(w) || isGateway(w)) {
            w->resize(labelWidth, w->height());
        } else if (qobject_cast<QCheckBox*>(w)) {
            w->resize(checkWidth, w->height());
        }
    }
    labelShift_ = shift;
    // The room right of the fields (margin and scroll bar) stays as the panels were made for.
    const int contentWidth = kLabelX + std::max(checkWidth, kWideWidth + shift);
    // Example: a shift of 28 with no wider check box gives contentWidth 14 + 443 = 457, so the
    // minimum width grows by 457 - 429 = 28.
    setMinimumWidth(ClientWidth + contentWidth - (kLabelX + kWideWidth));
}

void TFParGen::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, such as restoring a minimised window.
    // Only the dialog's own show reloads the file, so each opening starts from what is stored.
    if (!event->spontaneous()) FormShow();
}

void TFParGen::FormShow() {
    const ParGenLoad load = load_ParGen(state_.File_ParGen);
    // When the file is unreadable, the dialog still shows the values the load returns, but OK asks
    // before overwriting the file.
    askBeforeReplacing_ = load.source == ParGenSource::Unreadable;
    Show_Values(load.values);
    // The baseline for unsaved changes is taken after the values are shown, so it is the XML of
    // exactly what the fields hold.
    unsaved_.loaded();
    CPG->ensureVisible(0, 0);
    // The notices are listed one per line, followed by one closing line.
    if (load.notices.empty()) return;
    QStringList lines;
    for (const ParGenNotice& notice : load.notices)
        lines << qText(describe(notice, state_.Lang_Text).message);
    lines << T(state_, kTextReplacedOnlyOnOk);
    prompter_.warning(this, lines.join('\n'));
}

void TFParGen::Btn_OKClick() {
    const ParGen values = Values();
    // The check runs on the values as typed. A failure shows its message and the dialog stays open
    // without any further question.
    if (const auto error = Controllo_Dati(values, state_.Lang_Text)) {
        prompter_.error(this, qText(error->message));
        return;
    }
    // The channel question comes before the replace question, and the file is written only after
    // both have been answered Yes or skipped.
    if (!smallerVariantConfirmed(values)) return;
    // No keeps the dialog open with the values typed, and the file as it is.
    if (askBeforeReplacing_ && !prompter_.yesNo(this, T(state_, kTextReplaceUnreadable))) return;
    const Result written = save_ParGen(state_.File_ParGen, values);
    if (!written.ok()) {
        prompter_.error(this, T(state_, kTextNotWritten) + qText(written.message()));
        return;
    }
    askBeforeReplacing_ = false;
    accept();
}

bool TFParGen::smallerVariantConfirmed(const ParGen& values) {
    // The ports the IO-Link editor shows today against those it will show.
    const int shown = stored_channel_counts(state_.File_ParGen).total();
    const int ports = Channels_Of_Device(values.IOLink_SelectDevice).total();
    // An equal or larger variant hides no channel, so nothing is asked.
    if (ports >= shown) return true;
    const std::vector<ConfiguredChannel> hidden =
        configured_channels(state_.File_IOLink_SetAccess, ports, shown);
    if (hidden.empty()) return true;
    QStringList lines;
    for (const ConfiguredChannel& c : hidden)
        lines << qText(format_message(state_.text(kTextChannelHolds),
                                      {c.channel + 1LL, c.file.empty() ? c.pin4Mode : c.file}));
    // A No answer returns false, and Btn_OKClick then leaves the dialog open with the values
    // typed.
    return prompter_.yesNo(
        this, qText(format_message(state_.text(kTextSmallerVariant),
                                   {values.IOLink_SelectDevice, static_cast<long long>(ports),
                                    utf8Text(lines.join('\n'))})));
}

void TFParGen::reject() {
    // If mayClose refuses, the dialog stays open and keeps its edits.
    if (unsaved_.mayClose()) QDialog::reject();
}

void TFParGen::On_TypeChange() {
    // Without this guard, loading a type would rebuild the device list and replace the loaded
    // IO-Link device with the first entry.
    if (showingValues_) return;
    IOLink_Set_Device_List();
    Order_TAB_Panels_412();
    RePosition_Objects_412();
}

void TFParGen::IOLink_Set_Device_List() {
    // Which devices are listed depends on the BACnet type index. Rebuilding the list always
    // selects the first device, so a type change drops the earlier choice.
    CB_IOLink_SelectDevice->clear();
    for (const std::string& name : IOLink_Device_List(CB_BACnet_Slave_Type->currentIndex()))
        CB_IOLink_SelectDevice->addItem(qText(name));
    CB_IOLink_SelectDevice->setCurrentIndex(0);
}

bool TFParGen::eventFilter(QObject* watched, QEvent* event) {
    // "." in an address moves on to the next octet instead of entering the text.
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->text() == QStringLiteral(".")) {
        auto* next = nextOctet_.value(static_cast<QLineEdit*>(watched));
        // If the next field is hidden or disabled, the focus stays where it is.
        if (next && next->isVisible() && next->isEnabled()) next->setFocus(Qt::TabFocusReason);
        // The "." is swallowed even when there is no next field, so an octet field never receives
        // a typed dot. Pasted dots arrive through textEdited instead.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kestrion::gui
