// Which panels and rows of the parameter dialog are shown, and where, for the chosen BACnet
// type and the cable DHCP box: the only two inputs the layout depends on.
#include "gui/common/CategoryPanelStack.h"
#include "gui/params/TFParGen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace kestrion::gui {
namespace {

// Vertical distance between rows: the description box goes 28 below the Device Identifier label,
// BBMD 56 below, and FDR 84 below.
constexpr int kRowPitch = 28;
// A label sits this far below the top of its field, so a field at y=40 gets its label at 43.
constexpr int kLabelBelowField = 3;

// The caption, all four fields and all three dots are hidden or shown together; every pointer in
// the row must be set, as none is checked.
void setRowShown(const TFParGen::OctetRow& row, bool shown) {
    row.caption->setHidden(!shown);
    for (QWidget* w : row.field)
        w->setHidden(!shown);
    for (QWidget* w : row.dot)
        w->setHidden(!shown);
}

// The gateway check box goes with its fields; a plain label stays as it is.
void setRowEnabled(const TFParGen::OctetRow& row, bool enabled) {
    // qobject_cast gives null for a plain label, so only a gateway check box follows the fields;
    // the dots are never disabled.
    if (qobject_cast<QCheckBox*>(row.caption)) row.caption->setEnabled(enabled);
    for (QWidget* w : row.field)
        w->setEnabled(enabled);
}

// Only y changes; the column, including any labelShift_, stays as it is.
void moveTo(QWidget* w, int y) {
    w->move(w->x(), y);
}

} // namespace

void TFParGen::Order_TAB_Panels_412() {
    // The Ethernet panel is shown only for MS/TP, and it is hidden before arrange so the stack
    // lays out the final set of visible panels.
    const bool mstp = CB_BACnet_Slave_Type->currentIndex() != 0;
    CP_Ethernet->setHidden(!mstp);
    CPG->arrange({CP_Ethernet_Connection, CP_IOLink, CP_BACnet_Slave, CP_Ethernet, CP_WebServer});

    const std::pair<CategoryPanel*, int> titles[] = {{CP_Ethernet_Connection, 1085},
                                                     {CP_IOLink, 1040},
                                                     {CP_BACnet_Slave, 774},
                                                     {CP_Ethernet, 433},
                                                     {CP_WebServer, 1070}};
    int number = 0;
    // Numbers count only visible panels, so for BACnet/IP the web server panel is titled "4."
    // instead of "5.".
    for (const auto& [panel, text] : titles) {
        if (panel->isHidden()) continue;
        panel->setTitle(QStringLiteral("%1. %2").arg(++number).arg(T(state_, text)));
    }
}

// Everything here depends only on the type combo and the cable DHCP box, so it can be rerun after
// either one changes.
void TFParGen::RePosition_Objects_412() {
    const bool mstp = CB_BACnet_Slave_Type->currentIndex() != 0;
    const bool dhcp = CB_EthConn_En_DHCP_Cable->isChecked();

    CB_EthConn_En_DHCP_WiFi->setEnabled(false); // no Wi-Fi on this hardware
    CP_Ethernet_Connection->fitToContent();
    CP_IOLink->fitToContent();

    QWidget* const ipRows[] = {L_BACnet_IP_Slave_Port,
                               E_BACnet_IP_Slave_Port,
                               L_BACnet_IP_Slave_Device_Name,
                               E_BACnet_IP_Slave_Device_Name,
                               L_BACnet_IP_Slave_Device_Identifier,
                               E_BACnet_IP_Slave_Device_Identifier};
    const std::pair<QWidget*, QWidget*> mstpRows[] = {
        {L_BACnet_MSTP_Slave_Baudrate, CB_BACnet_MSTP_Slave_Baudrate},
        {L_BACnet_MSTP_Slave_Parity, CB_BACnet_MSTP_Slave_Parity},
        {L_BACnet_MSTP_Slave_Device_Name, E_BACnet_MSTP_Slave_Device_Name},
        {L_BACnet_MSTP_Slave_MAC_Address, E_BACnet_MSTP_Slave_MAC_Address},
        {L_BACnet_MSTP_Slave_Max_Master, E_BACnet_MSTP_Slave_Max_Master},
        {L_BACnet_MSTP_Slave_Max_Info_Frame, E_BACnet_MSTP_Slave_Max_Info_Frame},
        {L_BACnet_MSTP_Slave_Device_Instance, E_BACnet_MSTP_Slave_Device_Instance},
        {L_BACnet_MSTP_Slave_Network, E_BACnet_MSTP_Slave_Network}};

    for (const OctetRow* row : {&BACnet_IP_Slave_IP, &BACnet_IP_Slave_SM, &BACnet_IP_Slave_GAT})
        setRowShown(*row, !mstp);
    for (QWidget* w : ipRows)
        w->setHidden(mstp);
    for (const auto& [label, field] : mstpRows) {
        label->setHidden(!mstp);
        field->setHidden(!mstp);
    }
    // With cable DHCP on, the address rows stay visible but disabled, and this is done for hidden
    // rows too.
    for (const OctetRow* row : {&BACnet_IP_Slave_IP, &BACnet_IP_Slave_SM, &BACnet_IP_Slave_GAT})
        setRowEnabled(*row, !dhcp);
    if (!mstp) {
        const int descY = L_BACnet_IP_Slave_Device_Identifier->y() + kRowPitch;
        moveTo(CB_BACnet_Slave_Desc_32_Chars, descY);
        moveTo(CB_BACnet_Slave_Enable_BBMD, descY + kRowPitch);
        moveTo(CB_BACnet_Slave_Enable_Accept_FDR, descY + 2 * kRowPitch);
        CB_BACnet_Slave_Enable_BBMD->setHidden(false);
        CB_BACnet_Slave_Enable_Accept_FDR->setHidden(false);
    } else {
        // The MS/TP rows move up into the room of the hidden BACnet/IP rows.
        int fieldY = BACnet_IP_Slave_IP.field[0]->y();
        // Each MS/TP pair moves one pitch down from the IP row's field. With that field at 40, the
        // baud rate field goes to 40 with its label at 43, and the network field goes to 236 with
        // its label at 239, so the description box lands at 267.
        for (const auto& [label, field] : mstpRows) {
            moveTo(field, fieldY);
            moveTo(label, fieldY + kLabelBelowField);
            fieldY += kRowPitch;
        }
        moveTo(CB_BACnet_Slave_Desc_32_Chars, L_BACnet_MSTP_Slave_Network->y() + kRowPitch);
        CB_BACnet_Slave_Enable_BBMD->setHidden(true);
        CB_BACnet_Slave_Enable_Accept_FDR->setHidden(true);
    }
    // The description box shows for both types, and fitToContent runs only after every move and
    // hide, so the panel fits the final rows.
    CB_BACnet_Slave_Desc_32_Chars->setHidden(false);
    CP_BACnet_Slave->fitToContent();

    // The Ethernet rows follow the DHCP box even while their panel is hidden for BACnet/IP.
    for (const OctetRow* row : {&Ethernet_IP, &Ethernet_SM, &Ethernet_GAT})
        setRowEnabled(*row, !dhcp);
    CP_Ethernet->fitToContent();
    CP_WebServer->fitToContent();
}

} // namespace kestrion::gui
