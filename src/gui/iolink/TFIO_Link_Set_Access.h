#pragma once
#include "base/Finding.h"
#include "gui/common/LangWindow.h"
#include "gui/common/UnsavedChanges.h"
#include "iolink/ChannelFile.h"

#include <functional>
#include <memory>
#include <optional>
#include <QDialog>
#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;
class QUndoCommand;

namespace kestrion::gui {

class DeviceIdentityPage;
class EventTablePage;
class IOOptionsPage;
class ParameterTablePage;
class ProcessDataPage;
class Prompter;
class RuleTableModel;
class RuleTableView;
class TableHistory;
class TitlePanel;
class TransportLayerPage;

// The IO-Link channel editor: one row per port of the IO-Link master with its pin uses and
// its device, and pages with the selected channel's device data. Every opening builds the
// channels afresh from the device variant and IOLink_SetAccess.xml; OK checks them and
// writes the file, Cancel discards the edits.
class TFIO_Link_Set_Access : public QDialog, public LangWindow {
    Q_OBJECT
public:
    TFIO_Link_Set_Access(GlobalState& state, Prompter& prompter, QWidget* parent = nullptr);
    ~TFIO_Link_Set_Access() override;

    void Set_Lang() override;

    // Runs the IODD catalog and gives the file name picked, nothing when the user cancelled.
    // The main window runs its catalog window; tests answer it from a script.
    std::function<std::optional<std::string>()> pickCatalogFile;

    // The channels as edited so far (for tests and benchmarks).
    const IOLinkChannels& channels() const { return Channels_; }
    // The selected channel, counted from 0; -1 when none.
    int selectedChannel() const;
    // Selects channel `channel` and shows its device data.
    void selectChannel(int channel);
    // The next opening, once loaded, shows the cell `where` finds in the channels (its
    // channel, page and cell, as a check's finding points at them); later openings do not.
    void showAtOpening(std::function<std::optional<Finding>(const IOLinkChannels&)> where);

protected:
    void showEvent(QShowEvent* event) override;
    // Escape, Cancel and the close button: edits are not thrown away without a question.
    void reject() override;

private:
    struct ChannelStep;
    struct ObjectsStep;

    void FormShow();
    void reportLoad(const IOLinkLoad& load);
    void Show_Data_IODD(int channel);
    void Insert_IODD_File(int channel);
    void Delete_IODD_File();
    void chooseCondition(int condition);
    void channelEdited(int row, int column);
    void refreshRow(int channel);
    void Btn_OKClick();
    void showFinding(const Finding& error);
    void commitOpenEditors();
    void autoPlace();
    Result saveFiles();
    // The history's record of the channels: a step for each channel that differs from what
    // was last recorded, and the channel put back as a step left it.
    void recordChannels(std::vector<std::unique_ptr<QUndoCommand>>& steps);
    void rememberChannels();
    void restoreChannel(int channel, const TChannel_IOLink& settings,
                        std::unique_ptr<TIODD>* device, int page);

    GlobalState& state_;
    Prompter& prompter_;
    IOLinkChannels Channels_;
    // The channels as loaded, to tell whether anything was changed. A copy costs the opening
    // far less than the file's text of a large configuration would.
    std::vector<TChannel_IOLink> loadedChannels_;
    UnsavedChanges unsaved_;
    TableHistory* history_;
    // The channels and devices as the history last recorded them, and the devices taken out
    // of a channel since, kept for undo.
    std::vector<TChannel_IOLink> recorded_;
    std::vector<const TIODD*> recordedDevices_;
    std::vector<std::unique_ptr<TIODD>> retired_;
    // The stored file could not be read: replacing it is asked for first.
    bool askBeforeReplacing_ = false;
    // BACnet_Slave_SetAccess.xml with the objects moved by auto-place. It is written only
    // together with the channel file, on OK: objects and items never part.
    std::optional<std::string> movedObjects_;
    std::optional<std::string> recordedObjects_; // as the history last recorded it
    std::function<std::optional<Finding>(const IOLinkChannels&)> openingPlace_;

    TitlePanel* title_;
    QLabel* L_Channels_;
    RuleTableModel* channelModel_;
    RuleTableView* ACG_IODD_;
    QTabWidget* PageControl1_;
    ProcessDataPage* processData_;
    ParameterTablePage* variables_;
    IOOptionsPage* ioOptions_;
    EventTablePage* events_;
    DeviceIdentityPage* identity_;
    TransportLayerPage* transport_;
    QPushButton* Btn_OK_;
    QPushButton* Btn_Cancel_;
    QPushButton* Btn_Insert_IODD_;
    QPushButton* Btn_Delete_IODD_;
    QPushButton* Btn_Auto_Place_;
};

} // namespace kestrion::gui
