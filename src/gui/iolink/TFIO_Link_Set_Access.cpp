/*
 * Runs the IO-Link channel editor: a table of channels above six pages that show the selected
 * channel and its device. FormShow loads the channels, fills the table and records a baseline of
 * settings and device pointers. Every grid edit, and each insert, delete, layout choice or
 * auto-place wrapped in history_->record, ends in recordChannels, which compares the channels with
 * that baseline and turns each difference into a ChannelStep; a change to the auto-placed object
 * file becomes an ObjectsStep. Any step that replaces a channel's lists first calls
 * Show_Data_IODD(-1), so the pages let go of them. OK checks the channels and writes them,
 * together with any moved objects.
 */
#include "gui/iolink/TFIO_Link_Set_Access.h"

#include "array/AutoPlace.h"
#include "gui/common/DialogFrame.h"
#include "gui/common/Prompter.h"
#include "gui/common/TitlePanel.h"
#include "gui/iolink/ChannelTable.h"
#include "gui/iolink/DeviceIdentityPage.h"
#include "gui/iolink/DeviceInstall.h"
#include "gui/iolink/EventTablePage.h"
#include "gui/iolink/IOOptionsPage.h"
#include "gui/iolink/ParameterTablePage.h"
#include "gui/iolink/ProcessDataPage.h"
#include "gui/iolink/ProcessDataTablePage.h"
#include "gui/iolink/TransportLayerPage.h"
#include "gui/table/RuleTableModel.h"
#include "gui/table/RuleTableView.h"
#include "gui/table/TableHistory.h"
#include "image/CompileCheck.h"
#include "iolink/ChannelNames.h"
#include "iolink/ChannelPlacement.h"
#include "iolink/ProcessDataItems.h"
#include "platform/AtomicFile.h"
#include "platform/DecimalSeparator.h"
#include "platform/FileRead.h"
#include "texts/IoddLanguageCode.h"
#include "texts/MessageFormat.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QTabWidget>
#include <QUndoCommand>
#include <QVBoxLayout>

#include <set>
#include <utility>

namespace kestrion::gui {
namespace {

// Numbers of texts looked up through T and state_.text for the dialog's messages and labels.
constexpr int kTextRemoveQuestion = 1243;
constexpr int kTextNotRead = 1738;
constexpr int kTextDeviceSkipped = 1739;
constexpr int kTextChannelsIgnored = 1740;
constexpr int kTextNotInserted = 1741;
constexpr int kTextNotWritten = 1742;
constexpr int kTextReplaceUnreadable = 1743;
constexpr int kTextClassA = 2233;
constexpr int kTextClassB = 2234;
// The background of a Read Pin 2 cell that its port's class locks.
const QColor kLockedCell(0xE0, 0xE0, 0xE0);
constexpr int kTextChannelsKept = 2255;
constexpr int kTextAutoPlace = 2210;
constexpr int kTextAutoPlaceHint = 2211;
constexpr int kTextMovesHeader = 2214;
constexpr int kTextMovesQuestion = 2215;
constexpr int kTextNothingToMove = 2216;
constexpr int kTextNotPossible = 2217;
// Lines of moves (or of objects that stay) shown at most; the rest is summed up as "...".
// A message box cannot scroll: with long item names each line wraps two or three times, and
// the box with its buttons must stay within a small screen.
constexpr std::size_t kShownMoves = 8;

// Channel-table cells that take no edit: a double click there inserts a device.
bool insertsOnDoubleClick(int column) {
    // The four cells that describe the device: name, vendor, device and file name.
    return column == Channel_Col_Name || column == Channel_Col_Vendor ||
           column == Channel_Col_Device || column == Channel_Col_FileName;
}

} // namespace

// One channel changed by one step: its settings before and after, and when its device
// changed, the device that is not in the channel at the moment (they swap at each turn).
struct TFIO_Link_Set_Access::ChannelStep final : QUndoCommand {
    // page is the tab index in force when the step was recorded; undo and redo bring it back.
    ChannelStep(TFIO_Link_Set_Access& window, int channel, TChannel_IOLink before,
                TChannel_IOLink after, bool deviceChanged, std::unique_ptr<TIODD> other, int page)
        : window(window), channel(channel), before(std::move(before)), after(std::move(after)),
          deviceChanged(deviceChanged), other(std::move(other)), page(page) {}
    // restoreChannel swaps other with the channel's device, so after undo other holds the device
    // redo needs, and the other way round; without a device change other is never touched.
    void undo() override {
        window.restoreChannel(channel, before, deviceChanged ? &other : nullptr, page);
    }
    void redo() override {
        window.restoreChannel(channel, after, deviceChanged ? &other : nullptr, page);
    }

    TFIO_Link_Set_Access& window;
    int channel;
    TChannel_IOLink before;
    TChannel_IOLink after;
    bool deviceChanged;
    std::unique_ptr<TIODD> other;
    int page;
};

// The object file auto-place moved, before and after one step: undoing auto-place puts the
// objects back with the items, so that OK never writes objects moved for places undone.
struct TFIO_Link_Set_Access::ObjectsStep final : QUndoCommand {
    ObjectsStep(TFIO_Link_Set_Access& window, std::optional<std::string> before,
                std::optional<std::string> after)
        : window(window), before(std::move(before)), after(std::move(after)) {}
    // Both fields get the same value, so the next recordChannels sees no difference and does not
    // record the undo as a new step.
    void undo() override { window.movedObjects_ = window.recordedObjects_ = before; }
    void redo() override { window.movedObjects_ = window.recordedObjects_ = after; }

    TFIO_Link_Set_Access& window;
    std::optional<std::string> before;
    std::optional<std::string> after;
};

// unsaved_ gets three callbacks: take a snapshot of the channels as loaded, tell whether the
// channels now differ from it, and save through OK. Only channel settings are compared, not the
// device pointers.
TFIO_Link_Set_Access::TFIO_Link_Set_Access(GlobalState& state, Prompter& prompter, QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter),
      unsaved_(*this, prompter, state,
               {[this] { loadedChannels_ = Channels_.channels; },
                [this] { return Channels_.channels != loadedChannels_; },
                [this] { Btn_OKClick(); }}) {
    setObjectName("FIO_Link_Set_Access");
    DialogFrame frame(this, QSize(1270, 700));
    title_ = frame.title();

    auto* splitter = new QSplitter(Qt::Vertical, frame.body());
    splitter->setObjectName("Splitter1");
    auto* top = new QWidget(splitter);
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(0, 0, 0, 0);
    L_Channels_ = new QLabel(top);
    L_Channels_->setObjectName("L_Channels");
    topLayout->addWidget(L_Channels_);
    // The table has no rows until FormShow fills it.
    channelModel_ = new RuleTableModel(channel_table(0), state_.Lang_Text, this);
    // A class-B port cannot read pin 2: its cell is locked and grey, and says why. The
    // port's cell names its class.
    channelModel_->setCellStyle([this](int row, int column) {
        CellStyle style;
        // Rows outside the channel list, for instance while a table reset is under way, keep the
        // default style.
        if (row < 0 || row >= Channels_.Num_Channels()) return style;
        const bool classA = Channels_.channels[static_cast<std::size_t>(row)].TypeA;
        if (column == Channel_Col_Name)
            style.toolTip = T(state_, classA ? kTextClassA : kTextClassB);
        if (column == Channel_Col_ReadPin2 && !classA) {
            style.readOnly = true;
            style.background = kLockedCell;
            style.toolTip = T(state_, kTextClassB);
        }
        return style;
    });
    ACG_IODD_ = new RuleTableView(state_, top);
    ACG_IODD_->setObjectName("ACG_IODD");
    ACG_IODD_->setRuleModel(channelModel_);
    ACG_IODD_->verticalHeader()->hide();
    topLayout->addWidget(ACG_IODD_);

    PageControl1_ = new QTabWidget(splitter);
    PageControl1_->setObjectName("PageControl1");
    processData_ = new ProcessDataPage(state_);
    variables_ = new ParameterTablePage(state_);
    ioOptions_ = new IOOptionsPage(state_);
    events_ = new EventTablePage(state_);
    identity_ = new DeviceIdentityPage(state_);
    transport_ = new TransportLayerPage(state_);
    for (QWidget* page : std::initializer_list<QWidget*>{processData_, variables_, ioOptions_,
                                                         events_, identity_, transport_})
        PageControl1_->addTab(page, {});
    // All eight channel rows in view at first; the pages take the rest and any growth.
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({ACG_IODD_->verticalHeader()->defaultSectionSize() * 9 + 40, 400});
    frame.addRow(splitter);

    Btn_OK_ = frame.addButton("Btn_OK");
    Btn_Cancel_ = frame.addButton("Btn_Cancel");
    Btn_Insert_IODD_ = frame.addButton("Btn_Insert_IODD");
    Btn_Delete_IODD_ = frame.addButton("Btn_Delete_IODD");
    Btn_Auto_Place_ = frame.addButton("Btn_Auto_Place");

    connect(Btn_OK_, &QPushButton::clicked, this, &TFIO_Link_Set_Access::Btn_OKClick);
    connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Insert works on the selected channel only; with no current cell it does nothing.
    connect(Btn_Insert_IODD_, &QPushButton::clicked, this, [this] {
        if (const int channel = selectedChannel(); channel >= 0) Insert_IODD_File(channel);
    });
    connect(Btn_Delete_IODD_, &QPushButton::clicked, this, &TFIO_Link_Set_Access::Delete_IODD_File);
    connect(Btn_Auto_Place_, &QPushButton::clicked, this, &TFIO_Link_Set_Access::autoPlace);
    connect(ACG_IODD_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // A row change shows that channel on the pages; an invalid index, with no current
                // row, leaves them as they are.
                if (current.isValid()) Show_Data_IODD(current.row());
            });
    // In the other columns a double click opens the cell editor instead.
    connect(ACG_IODD_, &RuleTableView::cellDoubleClicked, this, [this](int row, int column) {
        if (insertsOnDoubleClick(column)) Insert_IODD_File(row);
    });
    connect(channelModel_, &RuleTableModel::cellEdited, this, &TFIO_Link_Set_Access::channelEdited);
    connect(processData_, &ProcessDataPage::conditionChosen, this,
            &TFIO_Link_Set_Access::chooseCondition);

    // One history for the window: the tables show the channels, which are what it records.
    history_ = new TableHistory(state_, prompter_, this);
    // All six grids feed the same history, so an edit on any page becomes a step there.
    for (RuleTableView* view :
         {ACG_IODD_, ioOptions_->view(), variables_->view(), processData_->inputPage()->view(),
          processData_->outputPage()->view(), events_->view()})
        history_->attach(view->ruleModel());
    // The history calls the keeper to turn what changed into undo steps.
    history_->setKeeper([this](TableHistory::Pieces& steps) { recordChannels(steps); });
    QList<QAction*> deviceActions;
    for (QPushButton* button : {Btn_Insert_IODD_, Btn_Delete_IODD_}) {
        auto* action = new QAction(button);
        // Each action takes the button's name with Btn_ turned into Act_, and triggering it clicks
        // the button, so the row menu runs the same code as the buttons.
        action->setObjectName(button->objectName().replace("Btn_", "Act_"));
        connect(action, &QAction::triggered, button, &QPushButton::click);
        deviceActions << action;
    }
    ACG_IODD_->setRowActions(deviceActions);
    Set_Lang();
}

TFIO_Link_Set_Access::~TFIO_Link_Set_Access() {
    finishEditingBelow(this);
}

void TFIO_Link_Set_Access::Set_Lang() {
    setWindowTitle(T(state_, 1200));
    title_->setDescription(T(state_, 1201));
    const std::pair<QPushButton*, int> buttons[] = {
        {Btn_OK_, 1202}, {Btn_Cancel_, 1203}, {Btn_Insert_IODD_, 1204}, {Btn_Delete_IODD_, 1205}};
    for (const auto& [button, text] : buttons) {
        button->setText(T(state_, text));
        // Each tooltip text number is its button's number plus 4: OK, with 1202, shows text 1206
        // as its tooltip.
        button->setToolTip(T(state_, text + 4));
        for (QAction* action : button->findChildren<QAction*>())
            action->setText(button->text());
    }
    Btn_Auto_Place_->setText(T(state_, kTextAutoPlace));
    Btn_Auto_Place_->setToolTip(T(state_, kTextAutoPlaceHint));
    history_->setTexts();
    L_Channels_->setText(T(state_, 1210));
    channelModel_->textsChanged();
    // These numbers follow the order in which the constructor added the six tabs.
    const int pages[] = {1248, 1215, 1709, 1716, 1216, 1217};
    for (int k = 0; k < PageControl1_->count(); ++k)
        PageControl1_->setTabText(k, T(state_, pages[k]));
    processData_->setTexts();
    variables_->setTexts();
    ioOptions_->setTexts();
    events_->setTexts();
    identity_->setTexts();
    transport_->setTexts();
}

void TFIO_Link_Set_Access::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A show coming from the window system, such as restoring a minimised window, does not reload;
    // only one made by the program does.
    if (!event->spontaneous()) FormShow();
}

void TFIO_Link_Set_Access::FormShow() {
    // The pages hold the channels of the last showing; they let go before those go.
    Show_Data_IODD(-1);
    // The channel count comes from what is stored in the ParGen file. Every channel starts with
    // Pin4Mode "Disable", which stays for any channel the loaded configuration does not set.
    Channels_ = make_channels(stored_channel_counts(state_.File_ParGen));
    for (TChannel_IOLink& c : Channels_.channels)
        c.Pin4Mode = "Disable";
    const IOLinkLoad load =
        Load_Configuration(Channels_, state_.Path_Proj, state_.Path_IOLink_StaDef,
                           iodd_language_code(state_.Language, state_.Lang_Text));
    // Only a file that exists but could not be read in full makes OK ask before overwriting it; a
    // missing file needs no question.
    askBeforeReplacing_ = !load.missing && !load.problem.ok();
    // Objects moved by auto-place in an earlier showing are dropped with it.
    movedObjects_.reset();
    channelModel_->tableReset([&] {
        RuleTable& table = channelModel_->table();
        table = channel_table(Channels_.Num_Channels());
        for (int k = 0; k < Channels_.Num_Channels(); ++k)
            fill_channel_row(table, Channels_, k);
    });
    PageControl1_->setCurrentWidget(processData_);
    // selectChannel shows channel 0 on the pages even when row 0 was already current.
    selectChannel(0);
    // The snapshot for unsaved changes and the history baseline are both taken after the table is
    // filled, so loading itself counts as no change.
    unsaved_.loaded();
    rememberChannels();
    reportLoad(load);
    // std::exchange empties openingPlace_, so the place asked for is shown at this opening only;
    // it is skipped when it finds nothing in the loaded channels.
    if (const auto where = std::exchange(openingPlace_, {}))
        if (const std::optional<Finding> place = where(Channels_)) showFinding(*place);
}

void TFIO_Link_Set_Access::showAtOpening(
    std::function<std::optional<Finding>(const IOLinkChannels&)> where) {
    openingPlace_ = std::move(where);
}

void TFIO_Link_Set_Access::reportLoad(const IOLinkLoad& load) {
    // Everything the file could not give is told at once, in one message.
    std::vector<Finding> findings;
    if (!load.problem.ok())
        findings.push_back(make_finding(state_.Lang_Text, kTextNotRead, Severity::Error,
                                        {load.problem.message()}));
    for (const SkippedDevice& s : load.skipped)
        findings.push_back(make_finding(state_.Lang_Text, kTextDeviceSkipped, Severity::Warning,
                                        {s.channel + 1LL, s.file, s.why.message()}));
    // Ignored channels give two lines: how many were ignored, and how many channels are kept.
    if (load.ignoredChannels > 0) {
        findings.push_back(make_finding(state_.Lang_Text, kTextChannelsIgnored, Severity::Warning,
                                        {static_cast<long long>(load.ignoredChannels)}));
        findings.push_back(make_finding(state_.Lang_Text, kTextChannelsKept, Severity::Warning,
                                        {static_cast<long long>(Channels_.Num_Channels())}));
    }
    if (findings.empty()) return;
    QStringList lines;
    for (const Finding& f : findings)
        lines << qText(f.message);
    // The whole message is an error when the file could not be read, and only a warning when it
    // was read but some parts were left out.
    if (!load.problem.ok())
        prompter_.error(this, lines.join('\n'));
    else
        prompter_.warning(this, lines.join('\n'));
}

void TFIO_Link_Set_Access::reject() {
    // mayClose asks about unsaved changes; the dialog closes only when that allows it.
    if (unsaved_.mayClose()) QDialog::reject();
}

int TFIO_Link_Set_Access::selectedChannel() const {
    const QModelIndex current = ACG_IODD_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

void TFIO_Link_Set_Access::selectChannel(int channel) {
    if (channel < 0 || channel >= Channels_.Num_Channels()) return;
    // The current column is kept when the row changes, and column 0 is used when there is no
    // current cell.
    const int column = std::max(ACG_IODD_->currentCell().column, 0);
    // Setting the current index to the row already current sends no currentRowChanged, so the
    // pages are refreshed directly.
    if (selectedChannel() == channel)
        Show_Data_IODD(channel);
    else
        ACG_IODD_->setCurrentIndex(channelModel_->index(channel, column));
}

void TFIO_Link_Set_Access::Show_Data_IODD(int channel) {
    // Any index outside the list, -1 among them, gives a null channel and empties every page.
    TChannel_IOLink* c = channel >= 0 && channel < Channels_.Num_Channels()
                             ? &Channels_.channels[static_cast<std::size_t>(channel)]
                             : nullptr;
    const TIODD* device = c ? Channels_.iodd(channel) : nullptr;
    // A channel without a device shows empty device pages, while the I/O options below still show
    // its pins.
    TChannel_IOLink* shown = device ? c : nullptr;
    processData_->showChannel(shown, device);
    variables_->showChannel(shown, device);
    events_->showChannel(shown, device);
    identity_->showDevice(device);
    transport_->showDevice(device);
    // The pins are the channel's own, device or not.
    ioOptions_->showChannel(c);
}

void TFIO_Link_Set_Access::refreshRow(int channel) {
    fill_channel_row(channelModel_->table(), Channels_, channel);
    channelModel_->rowsChanged(channel, channel);
}

void TFIO_Link_Set_Access::channelEdited(int row, int column) {
    // apply_channel_edit returns false when it refuses the text.
    if (!apply_channel_edit(Channels_, row, column, channelModel_->table().cell(row, column))) {
        refreshRow(row); // a refused edit shows the channel's value again
        return;
    }
    // The pin rows follow the mode and Read Pin 2 at once.
    if (row == selectedChannel() &&
        (column == Channel_Col_Pin4Mode || column == Channel_Col_ReadPin2))
        ioOptions_->showChannel(&Channels_.channels[static_cast<std::size_t>(row)]);
}

void TFIO_Link_Set_Access::Insert_IODD_File(int channel) {
    // pickCatalogFile is a callback set from outside; without one, inserting does nothing.
    if (channel < 0 || channel >= Channels_.Num_Channels() || !pickCatalogFile) return;
    const std::optional<std::string> name = pickCatalogFile();
    if (!name || name->empty()) return;
    // Copies other channels use are never replaced by another device of the same name.
    std::set<std::string> others;
    for (int k = 0; k < Channels_.Num_Channels(); ++k)
        if (k != channel) others.insert(Channels_.channels[static_cast<std::size_t>(k)].IODD_File);
    others.erase(std::string());
    auto installed = install_device_file(state_.Path_IODD_Catalog, *name, state_.Path_Proj,
                                         state_.Path_IOLink_StaDef, others,
                                         iodd_language_code(state_.Language, state_.Lang_Text));
    // A failed install leaves the channel and the history as they were, and only reports the
    // reason.
    if (!installed) {
        prompter_.error(this, qText(format_message(state_.text(kTextNotInserted),
                                                   {installed.result().message()})));
        return;
    }
    // The change runs inside record, so the keeper finds the new device and settings afterwards
    // and makes them one undo step.
    history_->record([&] {
        const auto k = static_cast<std::size_t>(channel);
        Show_Data_IODD(-1); // the pages let go of the lists about to be rebuilt
        TChannel_IOLink& c = Channels_.channels[k];
        // The old device is moved to retired_, where recordChannels finds it by pointer and hands
        // it to the ChannelStep.
        retired_.push_back(std::move(Channels_.IODD_List[k])); // kept for undo
        Channels_.IODD_List[k] = std::move(installed->Device);
        c.IODD_File = installed->FileName;
        // A layout the new device does not have would leave the channel without process data.
        if (!process_data_layout(*Channels_.IODD_List[k], c.ProcDataCondition))
            c.ProcDataCondition = 0;
        // The pins' inputs share the status byte after the device's input data: pin 2 at bit 0,
        // pin 4 at bit 1.
        const std::string status = std::to_string(Place_Device_Items(Channels_, channel));
        c.Pin2_Pos = status;
        c.Pin2_Bit = std::to_string(0);
        c.Pin4_Pos = status;
        c.Pin4_Bit = std::to_string(1);
        refreshRow(channel);
        selectChannel(channel);
    });
}

void TFIO_Link_Set_Access::Delete_IODD_File() {
    const int channel = selectedChannel();
    // A row with an empty file name has no device to delete.
    if (channel < 0 || channelModel_->table().cell(channel, Channel_Col_FileName).empty()) return;
    // Any answer but Yes, Cancel included, leaves the channel as it is.
    if (prompter_.yesNoCancel(this, T(state_, kTextRemoveQuestion)) != Prompter::Answer::Yes)
        return;
    history_->record([&] {
        const auto k = static_cast<std::size_t>(channel);
        // The pages let go of the channel's lists before they go.
        Show_Data_IODD(-1);
        TChannel_IOLink& c = Channels_.channels[k];
        retired_.push_back(std::move(Channels_.IODD_List[k])); // kept for undo
        c.IODD_File.clear();
        // Only the device's lists and the file name go; the pins and the other settings of the
        // channel stay.
        c.Var_List.clear();
        c.ProcessData_Erase();
        c.Event_List.clear();
        refreshRow(channel);
        Show_Data_IODD(channel);
    });
}

void TFIO_Link_Set_Access::chooseCondition(int condition) {
    const int channel = selectedChannel();
    const TIODD* device = Channels_.iodd(channel);
    // The choice must name a layout of the selected channel's device; otherwise it is ignored.
    if (!device || !process_data_layout(*device, condition)) return;
    TChannel_IOLink& c = Channels_.channels[static_cast<std::size_t>(channel)];
    // Picking the layout already in force again must not rebuild it: the items would go
    // back to their default places and scaling, losing what the user set.
    if (condition == c.ProcDataCondition) return;
    history_->record([&] {
        // Only the process-data page holds the lists that Rebuild_Process_Data replaces, so only
        // it lets go and shows the channel again.
        processData_->showChannel(nullptr, nullptr);
        c.ProcDataCondition = condition;
        Rebuild_Process_Data(Channels_, channel);
        processData_->showChannel(&c, device);
    });
}

void TFIO_Link_Set_Access::rememberChannels() {
    // Clearing the history here keeps undo from reaching back past a reload or a save point into
    // channels that are gone.
    history_->clear();
    recorded_ = Channels_.channels;
    recordedObjects_ = movedObjects_;
    recordedDevices_.clear();
    for (const auto& device : Channels_.IODD_List)
        recordedDevices_.push_back(device.get());
    retired_.clear();
}

// Compares each channel with the baseline in recorded_ and recordedDevices_, and makes one
// ChannelStep for each channel whose settings or device pointer differ. The baseline then moves to
// the current state, so a later call records only newer changes.
void TFIO_Link_Set_Access::recordChannels(std::vector<std::unique_ptr<QUndoCommand>>& steps) {
    // The current tab goes into each step, so undo and redo return to the page where the change
    // was made.
    const int page = PageControl1_->currentIndex();
    for (int k = 0; k < Channels_.Num_Channels(); ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (i >= recorded_.size()) break;
        const TIODD* device = Channels_.IODD_List[i].get();
        const bool deviceChanged = device != recordedDevices_[i];
        if (!deviceChanged && Channels_.channels[i] == recorded_[i]) continue;
        std::unique_ptr<TIODD> former;
        // The former device is taken from retired_ by matching the baseline pointer; with no
        // match, former stays empty.
        if (deviceChanged)
            for (auto& kept : retired_)
                if (kept && kept.get() == recordedDevices_[i]) former = std::move(kept);
        steps.push_back(std::make_unique<ChannelStep>(*this, k, std::move(recorded_[i]),
                                                      Channels_.channels[i], deviceChanged,
                                                      std::move(former), page));
        recorded_[i] = Channels_.channels[i];
        recordedDevices_[i] = device;
    }
    // Retired devices that no step took are dropped here.
    retired_.clear();
    // A change to the moved objects becomes a step of its own, in the same record as the channel
    // steps.
    if (movedObjects_ != recordedObjects_) {
        steps.push_back(std::make_unique<ObjectsStep>(*this, recordedObjects_, movedObjects_));
        recordedObjects_ = movedObjects_;
    }
}

// Used by undo and redo: it puts settings, and the swapped device if there is one, into the
// channel, and moves the baseline to match, so the keeper does not record the restore again.
void TFIO_Link_Set_Access::restoreChannel(int channel, const TChannel_IOLink& settings,
                                          std::unique_ptr<TIODD>* device, int page) {
    const auto k = static_cast<std::size_t>(channel);
    // The pages let go of the channel's lists before they are replaced.
    Show_Data_IODD(-1);
    Channels_.channels[k] = settings;
    // device is null when the step did not change the device; then only the settings change.
    if (device) std::swap(Channels_.IODD_List[k], *device);
    recorded_[k] = settings;
    recordedDevices_[k] = Channels_.IODD_List[k].get();
    refreshRow(channel);
    // page is the tab index stored in the step; a negative value leaves the current tab as it is.
    if (page >= 0) PageControl1_->setCurrentIndex(page);
    if (selectedChannel() == channel)
        Show_Data_IODD(channel);
    else
        ACG_IODD_->setCurrentIndex(channelModel_->index(channel, 0));
}

// Commits the cell being typed in any grid, so that its text takes part in the checks, the
// placement or the save that follow.
void TFIO_Link_Set_Access::commitOpenEditors() {
    for (RuleTableView* view :
         {ACG_IODD_, ioOptions_->view(), variables_->view(), processData_->inputPage()->view(),
          processData_->outputPage()->view(), events_->view()})
        if (view) view->commitOpenEditor();
}

void TFIO_Link_Set_Access::Btn_OKClick() {
    commitOpenEditors();
    // Findings are handled in order: each warning is shown on its own, and the first error is
    // shown, focused and stops OK.
    const std::vector<Finding> findings =
        Check_Configuration(Channels_, Get_Decimal_Separator(), state_.Lang_Text);
    for (const Finding& f : findings) {
        if (f.is_error()) {
            prompter_.error(this, qText(f.message));
            showFinding(f);
            return;
        }
        prompter_.warning(this, qText(f.message));
    }
    // What the device image cannot take is refused here, not first at the update.
    if (const auto refusal = Check_IOLink_Compile(Channels_, state_.Lang_Text)) {
        prompter_.error(this, qText(refusal->message));
        showFinding(*refusal);
        return;
    }
    if (askBeforeReplacing_ && !prompter_.yesNo(this, T(state_, kTextReplaceUnreadable))) return;
    // The channels get their names just before writing, after all checks have passed.
    Add_Name_to_Configuration(Channels_);
    const Result written = saveFiles();
    if (!written) {
        prompter_.error(this,
                        qText(format_message(state_.text(kTextNotWritten), {written.message()})));
        return;
    }
    // Once written, the file can be read, so a later OK in this showing does not ask again.
    askBeforeReplacing_ = false;
    accept();
}

Result TFIO_Link_Set_Access::saveFiles() {
    // With no moved objects, only the channel file is written.
    if (!movedObjects_) return Save_Configuration(Channels_, state_.Path_Proj);
    // The objects auto-place moved go with the channels, both files or neither.
    const std::string channels = IOLink_SetAccess_xml(Channels_);
    // An oversized channel file goes through Save_Configuration, which refuses it and gives the
    // reason.
    if (channels.size() > Max_Channel_File_Size)
        return Save_Configuration(Channels_, state_.Path_Proj); // refused with its reason
    const std::string channelName = state_.File_IOLink_SetAccess.filename().string();
    const std::string objectName = state_.File_BACnet_Slave_SetAccess.filename().string();
    // Both files are written through write_files_together, so the channels and the objects they
    // refer to go to disk as a pair.
    const NamedBytes files[] = {{channelName, channels}, {objectName, *movedObjects_}};
    Result written = write_files_together(state_.Path_Proj, files);
    // Once written, the moved objects no longer wait to be saved.
    if (written) movedObjects_.reset();
    return written;
}

void TFIO_Link_Set_Access::autoPlace() {
    commitOpenEditors();
    // The channels as OK would write them, with their names for the words of the moves; the
    // names go on a set that borrows the devices, so the edited channels stay as they are.
    IOLinkChannels named;
    named.NChannelsA = Channels_.NChannelsA;
    named.NChannelsB = Channels_.NChannelsB;
    named.channels = Channels_.channels;
    named.IODD_List = std::move(Channels_.IODD_List);
    named.Kept = Channels_.Kept;
    named.Beyond = Channels_.Beyond;
    Add_Name_to_Configuration(named);
    const std::string channels = IOLink_SetAccess_xml(named);
    Channels_.IODD_List = std::move(named.IODD_List);

    // The objects as auto-place left them last, else as stored; a file that cannot be read
    // refuses the whole, as the map leaves it out.
    const auto stored = [this](const std::filesystem::path& file,
                               std::optional<std::string>& bytes) -> Result {
        auto read = read_file(file);
        if (read) {
            bytes = std::move(*read);
            return {};
        }
        // A missing file is no problem: it leaves the bytes empty. Any other read failure is
        // returned.
        return read.result().kind() == Result::Kind::Missing ? Result() : read.result();
    };
    std::optional<std::string> objects = movedObjects_, parGen;
    // The object file is read from disk only when no auto-place result is waiting; ParGen is read
    // only when the objects came through.
    Result problem = objects ? Result() : stored(state_.File_BACnet_Slave_SetAccess, objects);
    if (problem) problem = stored(state_.File_ParGen, parGen);
    if (!problem) {
        prompter_.error(this,
                        qText(format_message(state_.text(kTextNotPossible), {problem.message()})));
        return;
    }
    ArrayProjectBytes bytes;
    bytes.channels = channels;
    if (objects) bytes.objects = *objects;
    if (parGen) bytes.parGen = *parGen;
    // A port's lists count when the editor holds its device, as they are written then.
    const IoddOpener held = [this](const std::string& name, Result& why) -> std::unique_ptr<TIODD> {
        for (int k = 0; k < Channels_.Num_Channels(); ++k)
            if (Channels_.iodd(k) &&
                Channels_.channels[static_cast<std::size_t>(k)].IODD_File == name)
                return std::make_unique<TIODD>();
        why = Result::missing("no device");
        return nullptr;
    };
    const PlacePlan plan = plan_auto_place(bytes, held, state_.Lang_Text);
    if (plan.refused()) {
        prompter_.error(this, qText(plan.refusal.reason()));
        return;
    }
    const std::vector<std::string> lines = place_lines(plan, state_.Lang_Text);
    QStringList text;
    // With no moves, the lines list the objects that stay, and the message only informs.
    if (plan.moves.empty()) {
        text << T(state_, kTextNothingToMove);
        for (std::size_t k = 0; k < lines.size() && k < kShownMoves; ++k)
            text << qText(lines[k]);
        if (lines.size() > kShownMoves) text << "...";
        prompter_.information(this, text.join('\n'));
        return;
    }
    text << qText(
        format_message(state_.text(kTextMovesHeader), {static_cast<long long>(plan.moves.size())}));
    for (std::size_t k = 0; k < lines.size() && k < kShownMoves; ++k)
        text << qText(lines[k]);
    if (lines.size() > kShownMoves) text << "...";
    // A blank line separates the moves from the question.
    text << QString() << T(state_, kTextMovesQuestion);
    if (!prompter_.yesNo(this, text.join('\n'))) return;

    // One step of the history: undone, the items and the objects go back together.
    history_->record([&] {
        // The selected channel is noted first, so it is shown again once the places have changed.
        const int shown = selectedChannel();
        Show_Data_IODD(-1); // the pages let go of the lists while their places change
        apply_place_moves(Channels_, plan.moves);
        // The object file is replaced only when the plan moves objects; otherwise any earlier
        // result stays.
        if (plan.objects_move) movedObjects_ = plan.objects;
        for (int k = 0; k < Channels_.Num_Channels(); ++k)
            refreshRow(k);
        Show_Data_IODD(shown);
    });
}

// A finding carries the channel in page, the checked field in column and the item's place in row
// (0 when absent); without a channel or a field there is nothing to show.
void TFIO_Link_Set_Access::showFinding(const Finding& error) {
    if (!error.page || !error.column) return;
    const int channel = *error.page;
    const int row = error.row.value_or(0);
    const auto field = static_cast<IOLinkCheckField>(*error.column);
    // The channel is selected first, so the page that is then chosen shows that channel.
    selectChannel(channel);
    switch (field) {
    case IOLink_Field_IODD_File:
    case IOLink_Field_TimeOut:
        ACG_IODD_->focusCell(channel, field == IOLink_Field_IODD_File ? Channel_Col_FileName
                                                                      : Channel_Col_TimeOut);
        return;
    case IOLink_Field_Pin2_Pos:
    case IOLink_Field_Pin2_Bit:
    case IOLink_Field_Pin4_Pos:
    case IOLink_Field_Pin4_Bit:
        PageControl1_->setCurrentWidget(ioOptions_);
        ioOptions_->focusField(field);
        return;
    case IOLink_Field_Var_Enable:
    case IOLink_Field_Var_Value:
    case IOLink_Field_Var_Position:
    case IOLink_Field_Var_ReadTime:
    case IOLink_Field_Var_ReadPos:
        PageControl1_->setCurrentWidget(variables_);
        variables_->focusItem(row, field);
        return;
    case IOLink_Field_PdIn_Gradient:
    case IOLink_Field_PdIn_Offset:
    case IOLink_Field_PdIn_Position:
    case IOLink_Field_PdIn_Bit:
    case IOLink_Field_PdOut_Gradient:
    case IOLink_Field_PdOut_Offset:
    case IOLink_Field_PdOut_Position:
    case IOLink_Field_PdOut_Bit:
        PageControl1_->setCurrentWidget(processData_);
        // Fields up to PdIn_Bit in the enumeration are taken as input and the rest as output,
        // which picks the sub-page.
        processData_->focusItem(field <= IOLink_Field_PdIn_Bit, row, field);
        return;
    case IOLink_Field_Event_TimeOut:
    case IOLink_Field_Event_Position:
        PageControl1_->setCurrentWidget(events_);
        events_->focusItem(row, field);
        return;
    }
}

} // namespace kestrion::gui
