#pragma once
#include "gui/common/LangWindow.h"
#include "workspace/WindowLayouts.h"

#include <filesystem>
#include <functional>
#include <QWidget>

class QDialog;
class QTimer;
class QToolButton;

namespace kestrion::gui {

class CaptionButton;
class ElidingLabel;
class LinkLabel;
class ProjectTools;
class Prompter;
class TFAbout;
class TFArrayMap;
class TFBACnetSlaveSetAccess;
class TFBACnet_BDT;
class TFBACnet_Eng_Unit;
class TFBoot;
class TFIO_Link_Set_Access;
class TFIOLink_IODD_Catalog;
class TFNew_Project;
class TFOpenConf;
class TFParGen;
class TFSoftOptions;
class VersionChecker;

// The main window: the model's identity, the active configuration and the numbered steps
// from creating a project to updating the device. Its creation performs the start-up of
// the workspace, and it owns every other window for the life of the program.
class TFKestrionFirmWare : public QWidget, public LangWindow {
    Q_OBJECT
public:
    TFKestrionFirmWare(GlobalState& state, Prompter& prompter,
                       const std::filesystem::path& workspace, QWidget* parent = nullptr);
    ~TFKestrionFirmWare() override;

    void Set_Lang() override;
    // Re-applies the texts of every window after the language has changed.
    void Change_Language();
    // Writes the settings file; a failure is reported, never fatal.
    bool Save_Setting();

    // How modal dialogs are run; tests replace it to answer without a real event loop.
    std::function<int(QDialog&)> runDialog;
    // The version server the update timer asks; tests point it at a local server.
    VersionChecker* versionChecker() const { return versionChecker_; }
    // Archive export and import, and the comparison with another project.
    ProjectTools* projectTools() const { return projectTools_; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Step {
        NewConfiguration,
        OpenConfiguration,
        SetCommunication,
        IOLinkSetAccess,
        SetBACnetAccess,
        SetBDTAccess,
        BACnetEDEFile,
        UpdateDevice,
        ArrayMap
    };
    void buildLayout();
    void createWindows();
    CaptionButton* makeStepButton(Step step, const char* objectName, int left, int top);
    QToolButton* makePictureButton(const char* objectName, int left, int icon);
    void Btn_Click(Step step);
    void Create_New_Project();
    void Open_Project();
    void BACnet_EDE_File();
    void Update_Device();
    void Options();
    void showConfigurationLabels();
    void fitToTexts();
    void applyTimerRule();
    void Timer_UpdateTimer();
    void timerCheckDone(bool newer);
    void showUpdateNotice(bool newer);

    GlobalState& state_;
    Prompter& prompter_;
    VersionChecker* versionChecker_;
    bool timerCheckPending_ = false;
    QTimer* Timer_Update_;
    // The EDE layout last chosen in the save dialog (0 the program's own, 1 and 2 the
    // official layout with ";" or ","), offered first at the next export.
    int edeType_ = 0;

    ElidingLabel* L_Begin_;
    ElidingLabel* L_Steps_[6];
    ElidingLabel* L_Conf1_;
    ElidingLabel* L_Conf2_;
    LinkLabel* LL_Update_;
    LinkLabel* L_Tavrin_;
    std::vector<std::pair<Step, CaptionButton*>> stepButtons_;
    QToolButton* Btn_Information_;
    QToolButton* Btn_Options_;
    QToolButton* Btn_Close_;
    QToolButton* Btn_Project_;
    ProjectTools* projectTools_;

    TFNew_Project* FNew_Project_ = nullptr;
    TFOpenConf* FOpenConf_ = nullptr;
    TFAbout* FAbout_ = nullptr;
    TFSoftOptions* FSoftOptions_ = nullptr;
    TFParGen* FParGen_ = nullptr;
    TFIO_Link_Set_Access* FIO_Link_Set_Access_ = nullptr;
    TFIOLink_IODD_Catalog* FIOLink_IODD_Catalog_ = nullptr;
    TFBACnet_Eng_Unit* FBACnet_Eng_Unit_ = nullptr;
    TFBACnetSlaveSetAccess* FBACnetSlaveSetAccess_ = nullptr;
    TFBACnet_BDT* FBACnet_BDT_ = nullptr;
    TFBoot* FBoot_ = nullptr;
    TFArrayMap* FArrayMap_ = nullptr;
    // The sizes and places of the windows, read at start and written at close.
    WindowLayouts windowLayouts_;
    // The window each modal step opens, once it exists.
    std::vector<std::pair<Step, QDialog*>> stepDialogs_;
};

} // namespace kestrion::gui
