/*
 * The options dialog with three tabs: language choice, internet and update check, and two table
 * settings. Each showing reloads the controls from state_ and copies state_.Language into
 * Language_In_Use. Only Btn_OKClick writes state_ back. Languages are shown LanguagePaging::Slots
 * at a time; Show_Page selects the page and Update_Lang_Page fills the slots. A version check runs
 * through VersionChecker, which answers with Check_Version_Done; checkPending_ links that answer
 * to a click made here.
 */
#include "gui/shell/TFSoftOptions.h"

#include "gui/common/ClickableLabel.h"
#include "gui/common/DialogFrame.h"
#include "gui/common/Prompter.h"
#include "gui/common/QtText.h"
#include "gui/common/TitlePanel.h"
#include "gui/common/VersionChecker.h"
#include "gui/common/WebLinks.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace kestrion::gui {

TFSoftOptions::TFSoftOptions(GlobalState& state, Prompter& prompter, VersionChecker& checker,
                             QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter), checker_(checker) {
    setObjectName("FSoftOptions");
    DialogFrame frame(this, QSize(509, 373));
    title_ = frame.title();
    pages_ = new QTabWidget(frame.body());
    pages_->setObjectName("PageControl");
    frame.addRow(pages_);
    // The pages must be built before Set_Lang, which sets tab texts by position: 0 language, 1
    // connection, 2 settings.
    buildLanguagePage();
    buildConnectionPage();
    buildSettingsPage();
    Btn_OK_ = frame.addButton("Btn_OK");
    Btn_Cancel_ = frame.addButton("Btn_Cancel");
    connect(Btn_OK_, &QPushButton::clicked, this, &TFSoftOptions::Btn_OKClick);
    connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // The connection lasts the dialog's whole life. checkDone ignores answers that no click here
    // asked for.
    connect(&checker_, &VersionChecker::Check_Version_Done, this, &TFSoftOptions::checkDone);
    Set_Lang();
}

void TFSoftOptions::buildLanguagePage() {
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    L_Selected_Language_ = new QLabel(page);
    L_Selected_Language_->setObjectName("L_Selected_Language");
    L_Page_ = new QLabel(page);
    L_Page_->setObjectName("L_Page");
    auto* top = new QHBoxLayout;
    top->addWidget(L_Selected_Language_, 1);
    top->addWidget(L_Page_);
    layout->addLayout(top);

    auto* grid = new QGridLayout;
    // Two languages per grid row, each a flag and a name. Example: k = 3 goes to row 1, flag in
    // column 2, name in column 3.
    for (int k = 0; k < LanguagePaging::Slots; ++k) {
        Img_Flag_[k] = new ClickableLabel(page);
        Img_Flag_[k]->setObjectName(QStringLiteral("Img_Flag%1").arg(k + 1));
        Img_Flag_[k]->setFixedSize(48, 32);
        Img_Flag_[k]->setScaledContents(true);
        Img_Flag_[k]->setCursor(Qt::PointingHandCursor);
        // A flat button rather than a label: a language can be picked from the keyboard too.
        L_Lang_[k] = new QToolButton(page);
        L_Lang_[k]->setObjectName(QStringLiteral("L_Lang%1").arg(k + 1));
        L_Lang_[k]->setAutoRaise(true);
        L_Lang_[k]->setCursor(Qt::PointingHandCursor);
        // Slots are numbered from 1 for LangClick, so array index k becomes slot k + 1.
        connect(Img_Flag_[k], &ClickableLabel::clicked, this, [this, k] { LangClick(k + 1); });
        connect(L_Lang_[k], &QToolButton::clicked, this, [this, k] { LangClick(k + 1); });
        grid->addWidget(Img_Flag_[k], k / 2, (k % 2) * 2);
        grid->addWidget(L_Lang_[k], k / 2, (k % 2) * 2 + 1);
    }
    layout->addLayout(grid);
    layout->addStretch(1);

    Btn_Previous_ = new QPushButton(page);
    Btn_Previous_->setObjectName("Btn_Previous");
    Btn_Next_ = new QPushButton(page);
    Btn_Next_->setObjectName("Btn_Next");
    connect(Btn_Previous_, &QPushButton::clicked, this, [this] { Btn_NextClick(false); });
    connect(Btn_Next_, &QPushButton::clicked, this, [this] { Btn_NextClick(true); });
    auto* nav = new QHBoxLayout;
    nav->addWidget(Btn_Previous_);
    nav->addStretch(1);
    nav->addWidget(Btn_Next_);
    layout->addLayout(nav);
    pages_->addTab(page, QString());
}

void TFSoftOptions::buildConnectionPage() {
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    CB_En_Con_ = new QCheckBox(page);
    CB_En_Con_->setObjectName("CB_En_Con");
    CB_Update_ = new QCheckBox(page);
    CB_Update_->setObjectName("CB_Update");
    Btn_Check_Update_ = new QPushButton(page);
    Btn_Check_Update_->setObjectName("Btn_Check_Update");
    LL_Check_Update_ = new QLabel(page);
    LL_Check_Update_->setObjectName("LL_Check_Update");
    connect(LL_Check_Update_, &QLabel::linkActivated, this,
            [](const QString& link) { openUrl(QUrl(link)); });
    layout->addWidget(CB_En_Con_);
    auto* indented = new QHBoxLayout;
    indented->addSpacing(20);
    indented->addWidget(CB_Update_);
    layout->addLayout(indented);
    auto* check = new QHBoxLayout;
    check->addWidget(Btn_Check_Update_);
    check->addWidget(LL_Check_Update_, 1);
    layout->addLayout(check);
    layout->addStretch(1);
    // Either box toggling re-runs the enabling rules, so unticking the connection greys out the
    // update box and the check button.
    for (QCheckBox* box : {CB_En_Con_, CB_Update_})
        connect(box, &QCheckBox::toggled, this, &TFSoftOptions::Update_CheckBox);
    connect(Btn_Check_Update_, &QPushButton::clicked, this, &TFSoftOptions::Btn_Check_UpdateClick);
    pages_->addTab(page, QString());
}

void TFSoftOptions::buildSettingsPage() {
    auto* page = new QWidget(pages_);
    auto* layout = new QVBoxLayout(page);
    CB_Soft_Set_Jump_Table_ = new QCheckBox(page);
    CB_Soft_Set_Jump_Table_->setObjectName("CB_Soft_Set_Jump_Table");
    CB_DoubleClick_Auto_Size_ = new QCheckBox(page);
    CB_DoubleClick_Auto_Size_->setObjectName("CB_DoubleClick_Auto_Size");
    layout->addWidget(CB_Soft_Set_Jump_Table_);
    layout->addWidget(CB_DoubleClick_Auto_Size_);
    layout->addStretch(1);
    pages_->addTab(page, QString());
}

void TFSoftOptions::Set_Lang() {
    setWindowTitle(T(state_, 300));
    title_->setDescription(T(state_, 301));
    pages_->setTabText(0, T(state_, 302));
    pages_->setTabText(1, T(state_, 303));
    pages_->setTabText(2, T(state_, 319));
    Btn_Previous_->setText(T(state_, 307));
    Btn_Next_->setText(T(state_, 308));
    CB_En_Con_->setText(T(state_, 309));
    CB_Update_->setText(T(state_, 310));
    Btn_Check_Update_->setText(T(state_, 311));
    Btn_OK_->setText(T(state_, 312));
    Btn_Cancel_->setText(T(state_, 313));
    CB_Soft_Set_Jump_Table_->setText(T(state_, 320));
    CB_DoubleClick_Auto_Size_->setText(T(state_, 321));
}

void TFSoftOptions::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The values are read again on every showing, so unsaved changes from a cancelled showing are
    // dropped.
    Language_In_Use = state_.Language;
    Create_Lang_List();
    // A result from an earlier check is hidden until a new check finishes.
    LL_Check_Update_->hide();
    pages_->setCurrentIndex(0);
    CB_En_Con_->setChecked(state_.Enable_Internet);
    CB_Update_->setChecked(state_.Enable_Update);
    CB_Soft_Set_Jump_Table_->setChecked(state_.Enable_Jump_Field);
    CB_DoubleClick_Auto_Size_->setChecked(state_.Double_Click_Auto_Size);
    // This call is needed because setChecked emits toggled only when the state actually changes.
    Update_CheckBox();
}

void TFSoftOptions::Create_Lang_List() {
    SL_Languages = offered_languages(state_.Path_Language);
    // The list always opens on its first page.
    Show_Page = 1;
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::Update_Lang_Page(int Num_Page) {
    const LanguagePaging paging = this->paging();
    L_Selected_Language_->setText(T(state_, 304) + qText(Language_In_Use));
    L_Page_->setText(T(state_, 305) + QString::number(Num_Page) + T(state_, 306) +
                     QString::number(paging.pages()));
    // With one page or fewer, both navigation buttons are hidden.
    Btn_Previous_->setVisible(Num_Page != 1);
    Btn_Next_->setVisible(Num_Page != paging.pages());

    const QString folder = qPath(state_.Path_Language) + '/';
    for (int k = 1; k <= LanguagePaging::Slots; ++k) {
        // Slot k is shown only if the page holds at least k languages. On the last page the slots
        // after its count stay hidden.
        const bool shown = paging.shown_on(Num_Page) >= k;
        L_Lang_[k - 1]->setVisible(shown);
        // The flag is hidden first. It shows only if the language's own .bmp or DefaultFlag.bmp
        // exists in the language folder, tried in that order.
        Img_Flag_[k - 1]->setVisible(false);
        if (!shown) continue;
        // index_of turns a page and a 1-based slot into a position in SL_Languages.
        const QString name = qText(language_name(
            SL_Languages[static_cast<size_t>(LanguagePaging::index_of(Num_Page, k))]));
        L_Lang_[k - 1]->setText(name);
        for (const QString& flag : {folder + name + ".bmp", folder + "DefaultFlag.bmp"}) {
            if (!QFile::exists(flag)) continue;
            Img_Flag_[k - 1]->setPixmap(QPixmap(flag));
            Img_Flag_[k - 1]->setVisible(true);
            break;
        }
    }
}

void TFSoftOptions::Btn_NextClick(bool next) {
    // Show_Page stays within 1 to paging().pages(): a step past either end is ignored.
    if (next && Show_Page + 1 <= paging().pages()) ++Show_Page;
    if (!next && Show_Page - 1 > 0) --Show_Page;
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::LangClick(int slot) {
    const int index = LanguagePaging::index_of(Show_Page, slot);
    // Slots beyond the list are ignored, so no out-of-range entry is read.
    if (index < 0 || index >= static_cast<int>(SL_Languages.size())) return;
    const std::string name = language_name(SL_Languages[static_cast<size_t>(index)]);
    const QString question =
        T(state_, 316) + qText(Language_In_Use) + T(state_, 317) + qText(name) + T(state_, 318);
    if (!prompter_.yesNo(this, question)) return;
    // The texts change at once; the setting itself only on OK. A file that cannot be read
    // leaves English, and English is then the language in use.
    std::string language = name;
    Load_Language(state_.Lang_Text, state_.Path_Language, language);
    Language_In_Use = language;
    // Update_Lang_Page is called again afterwards because its two labels are built from several
    // texts and Set_Lang does not set them.
    Change_Language_Of_All_Windows();
    Update_Lang_Page(Show_Page);
}

void TFSoftOptions::Update_CheckBox() {
    CB_Update_->setEnabled(CB_En_Con_->isChecked());
    // The check can start only when the connection is allowed, update checks are ticked, and no
    // check is running.
    Btn_Check_Update_->setEnabled(CB_Update_->isEnabled() && CB_Update_->isChecked() &&
                                  !checkPending_);
}

void TFSoftOptions::Btn_Check_UpdateClick() {
    // The flag is set before Check_Version, so checkDone accepts the answer even if it arrives
    // during that call. The flag also keeps the button disabled meanwhile.
    checkPending_ = true;
    Update_CheckBox();
    // One busy cursor is pushed per check. The checkPending_ guard makes sure checkDone pops it
    // exactly once.
    QApplication::setOverrideCursor(Qt::BusyCursor);
    checker_.Check_Version();
}

void TFSoftOptions::checkDone(bool newer) {
    // An answer to a check started elsewhere changes nothing here and pops no cursor.
    if (!checkPending_) return;
    checkPending_ = false;
    QApplication::restoreOverrideCursor();
    if (newer) {
        LL_Check_Update_->setTextFormat(Qt::RichText);
        // The translated text is HTML-escaped, so markup characters in a translation show as
        // written inside the link.
        LL_Check_Update_->setText(
            QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(downloadPageUrl().toString(), T(state_, 314).toHtmlEscaped()));
    } else {
        // Plain text format, so a translation with markup characters is not read as HTML.
        LL_Check_Update_->setTextFormat(Qt::PlainText);
        LL_Check_Update_->setText(T(state_, 315));
    }
    LL_Check_Update_->show();
    Update_CheckBox();
}

void TFSoftOptions::Btn_OKClick() {
    // This is the only place where the dialog writes to state_. Cancel leaves every setting as it
    // was.
    state_.Language = Language_In_Use;
    state_.Enable_Internet = CB_En_Con_->isChecked();
    state_.Enable_Update = CB_Update_->isChecked();
    state_.Enable_Jump_Field = CB_Soft_Set_Jump_Table_->isChecked();
    state_.Double_Click_Auto_Size = CB_DoubleClick_Auto_Size_->isChecked();
    accept();
}

} // namespace kestrion::gui
