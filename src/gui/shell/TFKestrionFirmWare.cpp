#include "gui/shell/TFKestrionFirmWare.h"

#include "bacnet/EdeOfficial.h"
#include "base/ModelIdentity.h"
#include "base/PathText.h"
#include "base/StringUtil.h"
#include "gui/array/TFArrayMap.h"
#include "gui/bacnet/TFBACnet_BDT.h"
#include "gui/bacnet/TFBACnet_Eng_Unit.h"
#include "gui/bacnet/TFBACnetSlaveSetAccess.h"
#include "gui/common/CaptionButton.h"
#include "gui/common/ElidingLabel.h"
#include "gui/common/LinkLabel.h"
#include "gui/common/Prompter.h"
#include "gui/common/Style.h"
#include "gui/common/VersionChecker.h"
#include "gui/common/WebLinks.h"
#include "gui/common/WindowMemory.h"
#include "gui/image/TFBoot.h"
#include "gui/iodd/TFIOLink_IODD_Catalog.h"
#include "gui/iolink/TFIO_Link_Set_Access.h"
#include "gui/params/TFParGen.h"
#include "gui/shell/ProjectTools.h"
#include "gui/shell/TFAbout.h"
#include "gui/shell/TFNew_Project.h"
#include "gui/shell/TFOpenConf.h"
#include "gui/shell/TFSoftOptions.h"
#include "image/Compile.h"
#include "params/ParGenFile.h"
#include "platform/DecimalSeparator.h"
#include "project/EdeExport.h"
#include "texts/MessageFormat.h"

#include <algorithm>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

namespace kestrion::gui {
namespace {

constexpr int kFirstTimerTickMs = 60000;
constexpr int kTimerRepeatMs = 7200000;
constexpr int kStepRowTop = 112;
constexpr int kStepRowPitch = 44;
// Text shown when the settings file cannot be written at close.
constexpr int kTextSettingsNotSaved = 71;
constexpr int kTextNotCompiled = 1483;
constexpr int kTextBanksNotWritten = 1484;
// Text shown after the EDE file was written: its name and its number of objects.
constexpr int kTextEdeWritten = 2300;
constexpr int kTextEdeOfficialWritten = 2344; // the same with the companion files
// The question after the findings of the check before the EDE file is written.
constexpr int kTextEdeWriteAnyway = 2341;
constexpr int kTextEdeMoreFindings = 2345;
// The file types of the EDE save dialog besides the program's own layout.
constexpr int kTextEdeOfficialSemicolon = 2342;
constexpr int kTextEdeOfficialComma = 2343;
// Findings listed in the question before the EDE file is written; the rest are counted.
constexpr int kEdeFindingsShown = 20;
// Text shown at start when the settings file exists but cannot be read.
constexpr int kTextSettingsNotRead = 72;

struct StepText {
    int caption;
    int hint;
};

} // namespace

TFKestrionFirmWare::TFKestrionFirmWare(GlobalState& state, Prompter& prompter,
                                       const std::filesystem::path& workspace, QWidget* parent)
    : QWidget(parent), state_(state), prompter_(prompter) {
    runDialog = [](QDialog& dialog) { return dialog.exec(); };
    setObjectName("FKestrionFirmWare");
    Timer_Update_ = new QTimer(this);
    Timer_Update_->setObjectName("Timer_Update");
    Timer_Update_->setInterval(kFirstTimerTickMs);
    connect(Timer_Update_, &QTimer::timeout, this, &TFKestrionFirmWare::Timer_UpdateTimer);
    versionChecker_ = new VersionChecker(this);
    connect(versionChecker_, &VersionChecker::Check_Version_Done, this,
            &TFKestrionFirmWare::timerCheckDone);

    buildLayout();
    const StartupReport startup = start_workspace(state_, workspace);
    // The sizes and places the windows had in the last run; a damaged file gives none.
    windowLayouts_ = read_window_layouts(window_layouts_file(state_.Path_App)).layouts;
    WindowMemory::setLayouts(&windowLayouts_);
    applyTimerRule();
    setWindowTitle(qText(SW_Caption));
    Set_Lang();
    createWindows();

    // The file is rewritten at close; the user hears first that what it held was not used.
    if (startup.settings == SettingsSource::Unreadable)
        prompter_.warning(this, T(state_, kTextSettingsNotRead) +
                                    qText(startup.settings_problem.message()));
}

TFKestrionFirmWare::~TFKestrionFirmWare() {
    if (WindowMemory::layouts() == &windowLayouts_) WindowMemory::setLayouts(nullptr);
}

void TFKestrionFirmWare::createWindows() {
    // Every other window is created once, after the texts are loaded. Each one that shows
    // texts joins the language list as it is created, in this order.
    FNew_Project_ = new TFNew_Project(state_, prompter_, this);
    FOpenConf_ = new TFOpenConf(state_, this);
    FAbout_ = new TFAbout(state_, this);
    FSoftOptions_ = new TFSoftOptions(state_, prompter_, *versionChecker_, this);
    FBoot_ = new TFBoot(state_, prompter_, this);
    FParGen_ = new TFParGen(state_, prompter_, this);
    stepDialogs_.emplace_back(Step::SetCommunication, FParGen_);
    FIO_Link_Set_Access_ = new TFIO_Link_Set_Access(state_, prompter_, this);
    stepDialogs_.emplace_back(Step::IOLinkSetAccess, FIO_Link_Set_Access_);
    // The channel editor picks its devices from the catalog, opened from there only.
    FIOLink_IODD_Catalog_ = new TFIOLink_IODD_Catalog(state_, prompter_, this);
    FIO_Link_Set_Access_->pickCatalogFile = [this]() -> std::optional<std::string> {
        if (runDialog(*FIOLink_IODD_Catalog_) != QDialog::Accepted) return std::nullopt;
        return FIOLink_IODD_Catalog_->Selected_File();
    };
    FBACnet_Eng_Unit_ = new TFBACnet_Eng_Unit(state_, this);
    FBACnetSlaveSetAccess_ =
        new TFBACnetSlaveSetAccess(state_, prompter_, *FBACnet_Eng_Unit_, this);
    FBACnetSlaveSetAccess_->runDialog = [this](QDialog& dialog) { return runDialog(dialog); };
    stepDialogs_.emplace_back(Step::SetBACnetAccess, FBACnetSlaveSetAccess_);
    FBACnet_BDT_ = new TFBACnet_BDT(state_, prompter_, this);
    stepDialogs_.emplace_back(Step::SetBDTAccess, FBACnet_BDT_);
    // The map opens the channel editor and the object dialog at the user clicked.
    FArrayMap_ = new TFArrayMap(state_, *FIO_Link_Set_Access_, *FBACnetSlaveSetAccess_, this);
    FArrayMap_->runDialog = [this](QDialog& dialog) { return runDialog(dialog); };
    stepDialogs_.emplace_back(Step::ArrayMap, FArrayMap_);
}

void TFKestrionFirmWare::buildLayout() {
    setFont(baseFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, windowBackground());
    setPalette(pal);
    setAutoFillBackground(true);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // Client area: as high as the last step row plus the space under it.
    setFixedSize(694, kStepRowTop + 5 * kStepRowPitch + 152);
    // The window starts in the middle of the screen's free area (without the task bar).
    if (const QScreen* where = screen())
        move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                 where->availableGeometry())
                 .topLeft());

    auto* code = new QLabel(qText(SW_Code), this);
    code->setObjectName("L_Code");
    code->setFont(codeFont());
    code->setStyleSheet("color: grey");
    code->move(16, 8);
    code->adjustSize();
    auto* desc = new QLabel(qText(SW_Desc), this);
    desc->setObjectName("L_Desc");
    QFont bold = baseFont();
    bold.setBold(true);
    desc->setFont(bold);
    desc->setStyleSheet("color: grey");
    desc->move(16, 42);
    desc->adjustSize();

    LL_Update_ = new LinkLabel(this);
    LL_Update_->setObjectName("LL_Update");
    // Up to the picture buttons.
    LL_Update_->setGeometry(208, 19, 516 - 8 - 208, 16);
    LL_Update_->hide();

    const auto row = [](int i) { return kStepRowTop + i * kStepRowPitch; };
    // Created in the order Tab should take: the steps, the web link, then the picture
    // buttons.
    L_Begin_ = new ElidingLabel(this);
    L_Begin_->setObjectName("L_Begin");
    L_Begin_->setGeometry(16, 84, 60, 16);
    auto* frame = new QFrame(this);
    frame->setObjectName("Frame_Conf");
    frame->setFrameShape(QFrame::Box);
    frame->setGeometry(80, 70, 348, 36);
    L_Conf1_ = new ElidingLabel(this);
    L_Conf1_->setObjectName("L_Conf1");
    L_Conf1_->setGeometry(87, 75, 336, 13);
    L_Conf2_ = new ElidingLabel(this);
    L_Conf2_->setObjectName("L_Conf2");
    L_Conf2_->setGeometry(87, 88, 336, 14);

    for (int i = 0; i < 6; ++i) {
        L_Steps_[i] = new ElidingLabel(this);
        L_Steps_[i]->setObjectName(QStringLiteral("L_Step%1").arg(i + 1));
        L_Steps_[i]->setGeometry(16, kStepRowTop + 16 + i * kStepRowPitch, 60, 16);
    }
    makeStepButton(Step::NewConfiguration, "Btn_New_Configuration", 80, row(0));
    makeStepButton(Step::OpenConfiguration, "Btn_Open_Configuration", 258, row(0));
    makeStepButton(Step::SetCommunication, "Btn_Set_Communication", 80, row(1));
    makeStepButton(Step::IOLinkSetAccess, "Btn_IOLink_Set_Access", 80, row(2));
    // Beside the two editors whose places it shows.
    makeStepButton(Step::ArrayMap, "Btn_Array_Map", 258, row(2));
    makeStepButton(Step::SetBACnetAccess, "Btn_Set_BACnet_Access", 80, row(3));
    makeStepButton(Step::SetBDTAccess, "Btn_Set_BDT_Access", 258, row(3));
    makeStepButton(Step::BACnetEDEFile, "Btn_BACnet_EDE_File", 80, row(4));
    makeStepButton(Step::UpdateDevice, "Btn_Update_Device", 80, row(5));

    L_Tavrin_ = new LinkLabel(this);
    L_Tavrin_->setObjectName("L_Tavrin");
    L_Tavrin_->setLink(homePageUrl(), makerSiteName());
    L_Tavrin_->move(565, row(5) + 16);
    L_Tavrin_->adjustSize();

    Btn_Information_ = makePictureButton("Btn_Information", 516, QStyle::SP_MessageBoxInformation);
    Btn_Options_ = makePictureButton("Btn_Options", 574, QStyle::SP_FileDialogDetailedView);
    Btn_Close_ = makePictureButton("Btn_Close", 632, QStyle::SP_DialogCloseButton);
    connect(Btn_Information_, &QToolButton::clicked, this, [this] { runDialog(*FAbout_); });
    connect(Btn_Options_, &QToolButton::clicked, this, &TFKestrionFirmWare::Options);
    connect(Btn_Close_, &QToolButton::clicked, this, &QWidget::close);
    // Whole projects: archive export and import, comparison; one button with their menu,
    // below the steps.
    Btn_Project_ = makePictureButton("Btn_Project", 16, QStyle::SP_DirIcon);
    Btn_Project_->move(16, row(5) + 61);
    projectTools_ = new ProjectTools(state_, prompter_, this);
    projectTools_->runDialog = [this](QDialog& dialog) { return runDialog(dialog); };
    projectTools_->projectChanged = [this] { showConfigurationLabels(); };
    Btn_Project_->setMenu(projectTools_->menu());
    Btn_Project_->setPopupMode(QToolButton::InstantPopup);

    auto* line = new QFrame(this);
    line->setObjectName("Line_Bottom");
    line->setFrameShape(QFrame::HLine);
    line->setGeometry(10, row(5) + 51, 674, 1);
}

CaptionButton* TFKestrionFirmWare::makeStepButton(Step step, const char* objectName, int left,
                                                  int top) {
    auto* button = new CaptionButton(this);
    button->setObjectName(objectName);
    button->setIcon(style()->standardIcon(QStyle::SP_ArrowRight));
    button->setGeometry(left, top, 170, 36);
    connect(button, &QToolButton::clicked, this, [this, step] { Btn_Click(step); });
    stepButtons_.emplace_back(step, button);
    return button;
}

QToolButton* TFKestrionFirmWare::makePictureButton(const char* objectName, int left, int icon) {
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setGeometry(left, 8, 50, 50);
    button->setAutoRaise(true);
    button->setIconSize(QSize(32, 32));
    button->setIcon(style()->standardIcon(static_cast<QStyle::StandardPixmap>(icon)));
    return button;
}

void TFKestrionFirmWare::Set_Lang() {
    static const std::pair<Step, StepText> texts[] = {
        {Step::NewConfiguration, {15, 22}}, {Step::OpenConfiguration, {16, 23}},
        {Step::SetCommunication, {20, 24}}, {Step::IOLinkSetAccess, {21, 25}},
        {Step::SetBACnetAccess, {29, 30}},  {Step::SetBDTAccess, {63, 64}},
        {Step::BACnetEDEFile, {31, 32}},    {Step::UpdateDevice, {17, 26}}};
    for (const auto& [step, button] : stepButtons_) {
        for (const auto& [textStep, text] : texts) {
            if (textStep != step) continue;
            button->setCaption(T(state_, text.caption), T(state_, text.hint));
        }
    }
    L_Begin_->setFullText(T(state_, 0));
    for (int i = 0; i < 6; ++i)
        L_Steps_[i]->setFullText(T(state_, i + 1));
    Btn_Information_->setToolTip(T(state_, 12));
    Btn_Options_->setToolTip(T(state_, 13));
    Btn_Close_->setToolTip(T(state_, 14));
    Btn_Project_->setToolTip(T(state_, 2285));
    projectTools_->setTexts();
    if (!LL_Update_->isHidden()) showUpdateNotice(true);
    showConfigurationLabels();
    fitToTexts();
}

void TFKestrionFirmWare::fitToTexts() {
    // The places above are those of English; a language with longer captions moves the
    // step columns right and widens the buttons and the window, up to a limit past which a
    // caption is cut and shown whole in its tooltip.
    constexpr int kMaxStepWidth = 260;
    constexpr int kMaxConfigurationWidth = 600;
    int labelWidth = 60;
    for (const ElidingLabel* label :
         {L_Begin_, L_Steps_[0], L_Steps_[1], L_Steps_[2], L_Steps_[3], L_Steps_[4], L_Steps_[5]})
        labelWidth =
            std::max(labelWidth, label->fontMetrics().horizontalAdvance(label->fullText()) + 4);
    int stepWidth = 170;
    for (const auto& [step, button] : stepButtons_)
        stepWidth = std::max(stepWidth, button->captionWidth());
    stepWidth = std::min(stepWidth, kMaxStepWidth);
    int confWidth = 336;
    for (const ElidingLabel* label : {L_Conf1_, L_Conf2_})
        confWidth =
            std::max(confWidth, label->fontMetrics().horizontalAdvance(label->fullText()) + 2);
    confWidth = std::min(confWidth, kMaxConfigurationWidth);

    const int column1 = 16 + labelWidth + 4;
    const int column2 = column1 + stepWidth + 8;
    const int tavrinLeft = column1 + stepWidth + 16;
    const int width = std::max({694, column2 + stepWidth + 16, column1 + confWidth + 28,
                                tavrinLeft + L_Tavrin_->width() + 16});

    L_Begin_->resize(labelWidth, L_Begin_->height());
    for (ElidingLabel* label : L_Steps_)
        label->resize(labelWidth, label->height());
    for (const auto& [step, button] : stepButtons_) {
        const bool second =
            step == Step::OpenConfiguration || step == Step::SetBDTAccess || step == Step::ArrayMap;
        button->setGeometry(second ? column2 : column1, button->y(), stepWidth, button->height());
    }
    findChild<QFrame*>("Frame_Conf")->setGeometry(column1, 70, confWidth + 12, 36);
    L_Conf1_->setGeometry(column1 + 7, 75, confWidth, 13);
    L_Conf2_->setGeometry(column1 + 7, 88, confWidth, 14);
    Btn_Information_->move(width - 178, 8);
    Btn_Options_->move(width - 120, 8);
    Btn_Close_->move(width - 62, 8);
    LL_Update_->setGeometry(208, 19, width - 178 - 8 - 208, 16);
    L_Tavrin_->move(std::max(width - 129, tavrinLeft), L_Tavrin_->y());
    findChild<QFrame*>("Line_Bottom")->resize(width - 20, 1);
    if (width == this->width()) return;
    setFixedSize(width, height());
    // Before the first showing the window is still centred at its new width.
    if (const QScreen* where = screen(); where && !isVisible())
        move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                 where->availableGeometry())
                 .topLeft());
}

void TFKestrionFirmWare::Change_Language() {
    // This window was created first, so its texts change first.
    Change_Language_Of_All_Windows();
}

void TFKestrionFirmWare::showConfigurationLabels() {
    // The map needs a project; without one its button says how to get one.
    constexpr int kTextMap = 3950, kTextMapHint = 3951, kTextMapNeedsProject = 3968;
    for (const auto& [step, button] : stepButtons_)
        if (step == Step::ArrayMap) {
            button->setEnabled(state_.project_active());
            button->setCaption(
                T(state_, kTextMap),
                T(state_, state_.project_active() ? kTextMapHint : kTextMapNeedsProject));
        }
    if (state_.project_active()) {
        L_Conf1_->setFullText(T(state_, 11));
        L_Conf2_->setFullText(qText(state_.Name_Proj));
    } else {
        L_Conf1_->setFullText(T(state_, 9));
        L_Conf2_->setFullText(T(state_, 10));
    }
}

void TFKestrionFirmWare::Btn_Click(Step step) {
    switch (step) {
    case Step::NewConfiguration:
        Create_New_Project();
        return;
    case Step::OpenConfiguration:
        Open_Project();
        return;
    default:
        break;
    }
    // The only check of a project's validity: a project folder is set.
    if (!state_.project_active()) {
        prompter_.error(this, T(state_, 18));
        return;
    }
    if (step == Step::BACnetEDEFile) {
        BACnet_EDE_File();
        return;
    }
    if (step == Step::UpdateDevice) {
        Update_Device();
        return;
    }
    for (const auto& [dialogStep, dialog] : stepDialogs_)
        if (dialogStep == step) runDialog(*dialog);
}

void TFKestrionFirmWare::BACnet_EDE_File() {
    const QStringList types{QStringLiteral("CSV (MS-DOS) (*.csv)"),
                            T(state_, kTextEdeOfficialSemicolon), T(state_, kTextEdeOfficialComma)};
    int type = edeType_;
    const QString chosen =
        prompter_.saveFileOfType(this, T(state_, 31), qPath(state_.Path_Proj), types, type);
    if (chosen.isEmpty()) return;
    edeType_ = std::clamp(type, 0, 2);
    const bool official = edeType_ != 0;
    const std::filesystem::path file = ede_file_name(fsPath(chosen));
    std::error_code ec;
    if (std::filesystem::exists(file, ec)) {
        // Text 70 words the question; it is a blank in the default table, and a blank
        // question box asks nothing, so the shared overwrite question stands in for it.
        const int question = trim(state_.text(70)).empty() ? 1505 : 70;
        if (prompter_.yesNoCancel(this, T(state_, question)) != Prompter::Answer::Yes) return;
    }
    // What an importer would stumble over is shown before anything is written.
    const EdeExport checked = check_ede_export(state_.Path_Proj, state_.Name_Proj, state_.Lang_Text,
                                               official ? EdeLayout::Official : EdeLayout::Own);
    if (checked.failure) {
        prompter_.error(this, qText(checked.failure->message));
        return;
    }
    if (!checked.warnings.empty()) {
        QStringList lines;
        for (const Finding& f : checked.warnings) {
            if (lines.size() == kEdeFindingsShown) {
                lines << qText(format_message(
                    state_.text(kTextEdeMoreFindings),
                    {static_cast<long long>(checked.warnings.size()) - kEdeFindingsShown}));
                break;
            }
            lines << qText(f.message);
        }
        if (!prompter_.yesNo(this, lines.join('\n') + "\n\n" + T(state_, kTextEdeWriteAnyway)))
            return;
    }
    const EdeExport done =
        official ? export_ede_official(state_.Path_Proj, state_.Name_Proj, file, state_.Lang_Text,
                                       edeType_ == 2 ? ',' : ';', current_time_stamp(),
                                       state_.Path_IOLink_StaDef)
                 : export_ede(state_.Path_Proj, state_.Name_Proj, file, state_.Lang_Text);
    if (done.failure) {
        prompter_.error(this, qText(done.failure->message));
        return;
    }
    const auto objects = static_cast<long long>(done.objects);
    if (!official) {
        prompter_.information(
            this, qText(format_message(state_.text(kTextEdeWritten), {path_text(file), objects})));
        return;
    }
    const EdeCompanionNames names = ede_companion_names(path_text(file.filename()));
    prompter_.information(this, qText(format_message(state_.text(kTextEdeOfficialWritten),
                                                     {path_text(file), objects, names.objTypes,
                                                      names.units, names.stateTexts})));
}

void TFKestrionFirmWare::Update_Device() {
    // The banks are compiled from the project files as they are now, and written, before the
    // dialog opens: the updater is never handed banks that do not match the project.
    const auto image = Compile_Configuration(state_, state_.Path_Proj, state_.Path_IOLink_StaDef,
                                             state_.Lang_Text, Get_Decimal_Separator());
    if (!image) {
        prompter_.error(
            this, qText(format_message(state_.text(kTextNotCompiled), {image.result().message()})));
        return;
    }
    if (!image->notices.empty()) {
        QStringList lines;
        for (const Finding& notice : image->notices)
            lines << qText(notice.message);
        prompter_.warning(this, lines.join('\n'));
    }
    if (const Result written = Write_Bin_Files(project_bin_folder(state_.Path_Proj), *image);
        !written) {
        prompter_.error(
            this, qText(format_message(state_.text(kTextBanksNotWritten), {written.message()})));
        return;
    }
    FBoot_->setBACnetType(Get_Type_BACnet(state_.File_ParGen));
    runDialog(*FBoot_);
}

void TFKestrionFirmWare::Create_New_Project() {
    if (runDialog(*FNew_Project_) == QDialog::Accepted) showConfigurationLabels();
}

void TFKestrionFirmWare::Open_Project() {
    if (runDialog(*FOpenConf_) != QDialog::Accepted) return;
    state_.activate_project(FOpenConf_->Name_Conf);
    showConfigurationLabels();
}

void TFKestrionFirmWare::Options() {
    if (runDialog(*FSoftOptions_) != QDialog::Accepted) return;
    Save_Setting();
    applyTimerRule();
}

void TFKestrionFirmWare::applyTimerRule() {
    // Enabling a running timer leaves its wait as it is.
    if (!state_.update_check_allowed())
        Timer_Update_->stop();
    else if (!Timer_Update_->isActive())
        Timer_Update_->start();
}

void TFKestrionFirmWare::Timer_UpdateTimer() {
    Timer_Update_->stop();
    timerCheckPending_ = true;
    versionChecker_->Check_Version();
}

void TFKestrionFirmWare::timerCheckDone(bool newer) {
    // The options dialog asks the same server; only the timer's own check moves the notice.
    if (!timerCheckPending_) return;
    timerCheckPending_ = false;
    showUpdateNotice(newer);
    Timer_Update_->setInterval(kTimerRepeatMs);
    // The user may have switched the check off while the answer was on its way.
    applyTimerRule();
}

void TFKestrionFirmWare::showUpdateNotice(bool newer) {
    if (newer) {
        LL_Update_->setLink(downloadPageUrl(), T(state_, 19));
        LL_Update_->show();
    } else {
        LL_Update_->hide();
    }
}

bool TFKestrionFirmWare::Save_Setting() {
    const Result result = kestrion::Save_Setting(state_);
    if (!result.ok())
        prompter_.warning(this, T(state_, kTextSettingsNotSaved) + qText(result.message()));
    return result.ok();
}

void TFKestrionFirmWare::closeEvent(QCloseEvent* event) {
    // Closing always succeeds; a settings file that cannot be written is only reported.
    Save_Setting();
    // Window sizes are a convenience: a layout file that cannot be written costs the user
    // nothing but the sizes, and is not worth a message at every close.
    (void)write_window_layouts(window_layouts_file(state_.Path_App), windowLayouts_);
    event->accept();
}

} // namespace kestrion::gui
