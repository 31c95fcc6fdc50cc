/*
 * Runs the update dialog. The user types a four-part address, an update option and a read-back
 * choice. Btn_UpdateClick checks the needed files and the updater program, tests the address with
 * an echo request, stores the choices in GlobalState, writes the update parameter file and starts
 * the updater. While the echo test and the start run, BusySpell disables the dialog, and
 * closeEvent and reject refuse to close it. UnsavedChanges compares typedState() with what
 * FormShow loaded, and keepTyped stores the typed values when the user keeps them on closing.
 */
#include "gui/image/TFBoot.h"

#include "base/PathText.h"
#include "gui/common/DialogFrame.h"
#include "gui/common/ProgramStarter.h"
#include "gui/common/Prompter.h"
#include "gui/common/QtText.h"
#include "gui/common/TitlePanel.h"
#include "image/UpdateFile.h"
#include "platform/IcmpEcho.h"
#include "table/NumberText.h"
#include "texts/MessageFormat.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kestrion::gui {
namespace {

constexpr int Ip_Panel_Height = 49;
constexpr int Options_Panel_Height = 72;
constexpr int Button_Strip_Height = 40;
// The text number of the question asked when the dialog closes with unsaved changes.
constexpr int kTextKeepTyped = 2251;

// While it lives, the dialog takes no input (a second press cannot start a second update)
// and the cursor shows that the program is busy; windows keep repainting.
class BusySpell {
public:
    BusySpell(QWidget* dialog, bool& busy) : dialog_(dialog), busy_(busy) {
        busy_ = true;
        dialog_->setEnabled(false);
        QApplication::setOverrideCursor(Qt::BusyCursor);
    }
    ~BusySpell() { end(); }
    BusySpell(const BusySpell&) = delete;
    BusySpell& operator=(const BusySpell&) = delete;
    // Ends at most once, whether called early or from the destructor: the shared busy flag tells
    // whether the spell is still on, so the cursor override is restored exactly once.
    void end() {
        if (!busy_) return;
        QApplication::restoreOverrideCursor();
        dialog_->setEnabled(true);
        busy_ = false;
    }

private:
    QWidget* dialog_;
    bool& busy_;
};

// The clock of the echo test: the event loop runs while it waits.
PingClock event_loop_clock() {
    // The first function reads the steady clock. The second waits one step in a nested event loop
    // that a single-shot timer quits, so the dialog keeps repainting during the echo test.
    return {[] { return std::chrono::steady_clock::now(); },
            [](std::chrono::milliseconds step) {
                QEventLoop loop;
                QTimer::singleShot(static_cast<int>(step.count()), &loop, &QEventLoop::quit);
                loop.exec();
            }};
}

} // namespace

TFBoot::TFBoot(GlobalState& state, Prompter& prompter, QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter), echo_(make_system_echo_client()),
      unsaved_(*this, prompter, state,
               UnsavedChanges::byText([this] { return typedState(); }, [this] { keepTyped(); }),
               kTextKeepTyped) {
    setObjectName("FBoot");
    // The client height is the sum of the four strips, 69 + 49 + 72 + 40 = 230, with a width of
    // 449.
    DialogFrame frame(this, QSize(449, TitlePanel::Height + Ip_Panel_Height + Options_Panel_Height +
                                           Button_Strip_Height));
    title_ = frame.title();

    auto* panels = new QWidget(frame.body());
    auto* stack = new QVBoxLayout(panels);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);

    auto* ipPanel = new QWidget(panels);
    ipPanel->setObjectName("P_IP");
    ipPanel->setFixedHeight(Ip_Panel_Height);
    auto* ipRows = new QVBoxLayout(ipPanel);
    ipRows->setContentsMargins(16, 4, 16, 2);
    ipRows->setSpacing(2);
    L_IP_ = new QLabel(ipPanel);
    L_IP_->setObjectName("L_IP");
    ipRows->addWidget(L_IP_);
    auto* fields = new QHBoxLayout();
    fields->setSpacing(4);
    for (int i = 0; i < 4; ++i) {
        if (i > 0) fields->addWidget(new QLabel(QStringLiteral("."), ipPanel));
        E_IP_[i] = new QLineEdit(ipPanel);
        E_IP_[i]->setObjectName(QStringLiteral("E_IP%1").arg(i + 1));
        E_IP_[i]->setMaxLength(3);
        E_IP_[i]->setFixedWidth(44);
        E_IP_[i]->setAlignment(Qt::AlignCenter);
        // The dialog filters each field's key presses so that "." moves focus to the next field
        // instead.
        E_IP_[i]->installEventFilter(this);
        fields->addWidget(E_IP_[i]);
    }
    fields->addStretch(1);
    ipRows->addLayout(fields);
    stack->addWidget(ipPanel);

    auto* optionsPanel = new QWidget(panels);
    optionsPanel->setObjectName("P_Options");
    optionsPanel->setFixedHeight(Options_Panel_Height);
    auto* optionRows = new QVBoxLayout(optionsPanel);
    optionRows->setContentsMargins(16, 4, 16, 4);
    optionRows->setSpacing(2);
    L_Options_ = new QLabel(optionsPanel);
    L_Options_->setObjectName("L_Options");
    optionRows->addWidget(L_Options_);
    CB_Update_Options_ = new QComboBox(optionsPanel);
    CB_Update_Options_->setObjectName("CB_Update_Options");
    CB_Update_Options_->setMinimumWidth(260);
    CB_Update_Options_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    optionRows->addWidget(CB_Update_Options_, 0, Qt::AlignLeft);
    CB_Read_Back_ = new QCheckBox(optionsPanel);
    CB_Read_Back_->setObjectName("CB_Read_Back");
    optionRows->addWidget(CB_Read_Back_);
    stack->addWidget(optionsPanel);
    frame.fillBody(panels);

    Btn_Update_ = frame.addButton("Btn_Update");
    // The caption is longer than the strip's usual buttons.
    Btn_Update_->setMinimumWidth(180);
    Btn_Cancel_ = frame.addButton("Btn_Cancel");

    setTabOrder(E_IP_[0], E_IP_[1]);
    setTabOrder(E_IP_[1], E_IP_[2]);
    setTabOrder(E_IP_[2], E_IP_[3]);
    setTabOrder(E_IP_[3], CB_Update_Options_);
    setTabOrder(CB_Update_Options_, CB_Read_Back_);
    setTabOrder(CB_Read_Back_, Btn_Update_);
    setTabOrder(Btn_Update_, Btn_Cancel_);

    connect(Btn_Update_, &QPushButton::clicked, this, &TFBoot::Btn_UpdateClick);
    connect(Btn_Cancel_, &QPushButton::clicked, this, &TFBoot::reject);
    Set_Lang();
}

TFBoot::~TFBoot() = default;

void TFBoot::setEchoClient(std::unique_ptr<EchoClient> client) {
    echo_ = std::move(client);
}

int TFBoot::Open(int bacnetType) {
    setBACnetType(bacnetType);
    return exec();
}

// Clearing and refilling the combo box resets its index to 0, so FormShow calls this before it
// restores the stored option.
void TFBoot::Set_Lang() {
    setWindowTitle(T(state_, 1402));
    title_->setDescription(T(state_, 1403));
    L_IP_->setText(T(state_, 1406));
    L_Options_->setText(T(state_, 1414));
    CB_Update_Options_->clear();
    CB_Update_Options_->addItems({T(state_, 1415), T(state_, 1416), T(state_, 1417)});
    CB_Update_Options_->setCurrentIndex(0);
    CB_Read_Back_->setText(T(state_, 1418));
    Btn_Cancel_->setText(T(state_, 1419));
    Btn_Update_->setText(T(state_, 1420));
    for (int i = 0; i < 4; ++i)
        E_IP_[i]->setToolTip(T(state_, 1421 + i));
    CB_Update_Options_->setToolTip(T(state_, 1432));
    CB_Read_Back_->setToolTip(T(state_, 1433));
    Btn_Cancel_->setToolTip(T(state_, 1434));
    Btn_Update_->setToolTip(T(state_, 1435));
}

void TFBoot::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TFBoot::FormShow() {
    Set_Lang();
    // An address that is not four numbers 0..255 leaves the fields as they were.
    if (const auto parts = Split_IP_Address(state_.Last_IP_Address))
        for (int i = 0; i < 4; ++i) {
            QString part = qText((*parts)[static_cast<std::size_t>(i)]);
            // A field holds three characters and would cut "0002" to "000"; such a part
            // is shown as the number it stands for.
            if (part.size() > E_IP_[i]->maxLength()) part = QString::number(part.toInt());
            E_IP_[i]->setText(part);
        }
    // A stored option outside the combo box's items, such as a negative value, falls back to the
    // first item.
    const int option = state_.Update_Option;
    CB_Update_Options_->setCurrentIndex(option >= 0 && option < CB_Update_Options_->count() ? option
                                                                                            : 0);
    CB_Read_Back_->setChecked(state_.Update_Read_Back);
    E_IP_[0]->setFocus();
    // Called last, after every field is filled, so the remembered state is what the user sees; a
    // value set after this call would itself count as a change.
    unsaved_.loaded();
}

bool TFBoot::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Period) {
        // "." moves on to the next byte of the address and is never typed into a field.
        for (int i = 0; i < 3; ++i)
            if (watched == E_IP_[i]) E_IP_[i + 1]->setFocus(Qt::TabFocusReason);
        // The filter is installed only on the four fields; in the last field "." is swallowed
        // without moving focus.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TFBoot::closeEvent(QCloseEvent* event) {
    // The echo test and the updater's run finish first; the dialog closes afterwards.
    if (busy_) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TFBoot::reject() {
    // busy_ is checked first, so Escape during an update neither asks about unsaved changes nor
    // closes the dialog.
    if (!busy_ && unsaved_.mayClose()) QDialog::reject();
}

std::string TFBoot::typedState() const {
    return utf8Text(typedAddress()) + '\n' + std::to_string(CB_Update_Options_->currentIndex()) +
           (CB_Read_Back_->isChecked() ? "\nY" : "\nN");
}

// The save hook of UnsavedChanges. An address that does not split into four parts shows an error
// and keeps the dialog open.
void TFBoot::keepTyped() {
    const std::string address = utf8Text(typedAddress());
    if (!Split_IP_Address(address)) {
        prompter_.error(this, T(state_, 1437));
        E_IP_[0]->setFocus();
        return;
    }
    state_.Last_IP_Address = address;
    state_.Update_Option = CB_Update_Options_->currentIndex();
    state_.Update_Read_Back = CB_Read_Back_->isChecked();
    // loaded() first, so the stored values become the new baseline; then QDialog::reject() is
    // called directly, skipping this class's reject() and its question.
    unsaved_.loaded();
    QDialog::reject();
}

QString TFBoot::typedAddress() const {
    return QStringList{E_IP_[0]->text(), E_IP_[1]->text(), E_IP_[2]->text(), E_IP_[3]->text()}.join(
        '.');
}

QString TFBoot::updaterProgram() const {
    // A non-empty updaterProgram_ takes precedence; otherwise the path comes from updater_program
    // under Path_App.
    return updaterProgram_.isEmpty() ? qPath(updater_program(state_.Path_App)) : updaterProgram_;
}

QString TFBoot::message(int number, const std::vector<std::string>& values) const {
    std::vector<MessageArg> args(values.begin(), values.end());
    return qText(format_message(state_.text(number), args));
}

void TFBoot::Btn_UpdateClick() {
    if (busy_) return;
    const std::string address = utf8Text(typedAddress());
    const UpdateRequest request{address,
                                CB_Update_Options_->currentIndex(),
                                CB_Read_Back_->isChecked(),
                                BACnetType_,
                                state_.Path_Master,
                                state_.Path_Proj};

    // What the updater needs is checked before anything is sent or written: an updater
    // started without one of its files would stop half-way through the device.
    if (const auto missing = missing_update_file(request)) {
        prompter_.error(this, message(1439, {path_text(*missing)}));
        return;
    }
    const QString program = updaterProgram();
    if (!QFileInfo(program).isFile()) {
        prompter_.error(this, message(1441, {utf8Text(program)}));
        return;
    }

    // From here the dialog is disabled and closing is refused until busy.end() or the end of this
    // method.
    BusySpell busy(this, busy_);
    // Send_Ping waits through event_loop_clock with timing_, so the event loop keeps running
    // during the test.
    const PingOutcome ping = Send_Ping(*echo_, address, event_loop_clock(), timing_);
    ping_res_ = ping.ping_res;
    if (!ping.answered) {
        // The busy state ends before any message, so the cursor is restored and the dialog usable
        // while the user reads it.
        busy.end();
        // A refused request shows its reason in text 1438. A ping_res_ of 2 gives only a warning.
        // Any other error appends its reason to text 1437, and a failure without an error shows
        // 1437 alone.
        if (ping.error.kind() == Result::Kind::Refused)
            prompter_.error(this, message(1438, {ping.error.reason()}));
        else if (ping_res_ == 2)
            prompter_.warning(this, T(state_, 1436));
        else if (!ping.error.ok())
            prompter_.error(this, T(state_, 1437) + "\n\n" + qText(ping.error.reason()));
        else
            prompter_.error(this, T(state_, 1437));
        return;
    }

    // The typed values are stored before the parameter file is written, so they remain even if
    // writing fails.
    state_.Last_IP_Address = address;
    state_.Update_Option = request.option;
    state_.Update_Read_Back = request.read_back;
    // What the update used is what the next opening shows: nothing left to keep.
    unsaved_.loaded();
    if (Result written = write_update_parameter_file(state_.Path_App, request); !written) {
        busy.end();
        prompter_.error(this, message(1440, {path_text(update_parameter_file(state_.Path_App)),
                                             written.reason()}));
        return;
    }
    // Reached only after the parameter file is written; updaterTimeoutMs_ is passed to
    // Start_Program.
    const ProgramStart started = Start_Program(program, QString(), false, updaterTimeoutMs_);
    // The busy state lasts until Start_Program returns; the dialog is not closed here, whether or
    // not the updater started.
    busy.end();
    if (!started.started)
        prompter_.error(this, message(1442, {utf8Text(program), utf8Text(started.reason)}));
}

} // namespace kestrion::gui
