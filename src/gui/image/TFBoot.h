#pragma once
#include "gui/common/LangWindow.h"
#include "gui/common/UnsavedChanges.h"
#include "image/DevicePing.h"

#include <memory>
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrion {
class EchoClient;
}

namespace kestrion::gui {

class Prompter;
class TitlePanel;

// Step 6, the device update over Ethernet (FBoot): asks for the device's address and what
// to update, checks with an ICMP echo that the address answers, writes the updater's
// parameter file Ethernet_Update.xml into Path_App and starts the updater from there,
// waiting for it to end.
//
// How the main window opens it, after the banks were compiled and written:
//     FBoot->setBACnetType(Get_Type_BACnet());   // BACnet_Type of ParGen.xml, 0 when unknown
//     runDialog(*FBoot);                         // or FBoot->Open(type), which does both
// The dialog reads Path_App, Path_Master, Path_Proj and the update memory (Last_IP_Address,
// Update_Option, Update_Read_Back) from the global state when it is shown and when the
// update button is pressed; it writes the update memory after a successful echo test. It
// always shows the Ethernet layout (Form_Type 1). Cancel closes it; an update leaves it open.
class TFBoot : public QDialog, public LangWindow {
    Q_OBJECT
public:
    TFBoot(GlobalState& state, Prompter& prompter, QWidget* parent = nullptr);
    ~TFBoot() override;

    // The project's BACnet type: 1 BACnet MS/TP, anything else BACnet/IP. It decides the
    // device identifier the updater is given.
    void setBACnetType(int type) { BACnetType_ = type; }
    int BACnetType() const { return BACnetType_; }
    // Sets the BACnet type and shows the dialog modally until the user closes it.
    int Open(int bacnetType);

    void Set_Lang() override;

    // What the last echo test found: 0 no answer, 1 an answer with data, 2 without data.
    int ping_res() const { return ping_res_; }

    // Seams for tests and for a program that keeps the updater elsewhere.
    void setEchoClient(std::unique_ptr<EchoClient> client);
    void setPingTiming(const PingTiming& timing) { timing_ = timing; }
    // The updater to start; empty (the default) means Ethernet_Update(.exe) in Path_App.
    void setUpdaterProgram(const QString& program) { updaterProgram_ = program; }
    void setUpdaterTimeoutMs(int ms) { updaterTimeoutMs_ = ms; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormShow();
    void Btn_UpdateClick();
    // The four address fields joined with ".", exactly as typed.
    QString typedAddress() const;
    QString updaterProgram() const;
    QString message(int number, const std::vector<std::string>& values) const;
    // The address and choices as shown, to tell whether the user changed them.
    std::string typedState() const;
    // Keeps the address and choices typed for the next update (when the address is one),
    // and closes the dialog.
    void keepTyped();

    GlobalState& state_;
    Prompter& prompter_;
    std::unique_ptr<EchoClient> echo_;
    PingTiming timing_;
    QString updaterProgram_;
    int updaterTimeoutMs_ = 150000;
    int BACnetType_ = 0;
    int ping_res_ = 0;
    bool busy_ = false;
    UnsavedChanges unsaved_;

    TitlePanel* title_;
    QLabel* L_IP_;
    QLineEdit* E_IP_[4];
    QLabel* L_Options_;
    QComboBox* CB_Update_Options_;
    QCheckBox* CB_Read_Back_;
    QPushButton* Btn_Update_;
    QPushButton* Btn_Cancel_;
};

} // namespace kestrion::gui
