/*
 * Declares the options dialog. It offers the program's language page by page, the internet and
 * update check settings, and two table settings, and it stores them in GlobalState only on OK. The
 * public members hold the language list, the page shown and the language picked so far, shared by
 * the paging and choosing methods.
 */
#pragma once
#include "gui/common/LangWindow.h"
#include "texts/LanguageList.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace kestrion::gui {

class ClickableLabel;
class Prompter;
class TitlePanel;
class VersionChecker;

// The options dialog: the program's language, page by page; the internet connection and
// the update check; the two table options. Nothing is stored until OK.
class TFSoftOptions : public QDialog, public LangWindow {
    Q_OBJECT
public:
    TFSoftOptions(GlobalState& state, Prompter& prompter, VersionChecker& checker,
                  QWidget* parent = nullptr);
    void Set_Lang() override;

    void Update_Lang_Page(int Num_Page);
    void LangClick(int slot);
    void Btn_NextClick(bool next);
    void Update_CheckBox();
    void Btn_Check_UpdateClick();
    void Btn_OKClick();

    // Entries as given by offered_languages; language_name turns one into the name shown and
    // loaded.
    std::vector<std::string> SL_Languages;
    // The 1-based page being shown.
    int Show_Page = 1;
    // The language picked in this showing; it is copied to state_.Language only on OK.
    std::string Language_In_Use;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildLanguagePage();
    void buildConnectionPage();
    void buildSettingsPage();
    void Create_Lang_List();
    void checkDone(bool newer);
    // Built from the current list size on every call, so it follows SL_Languages after each
    // reload.
    LanguagePaging paging() const { return {static_cast<int>(SL_Languages.size())}; }

    GlobalState& state_;
    Prompter& prompter_;
    VersionChecker& checker_;
    // True from a click on the check button until checkDone handles the answer.
    bool checkPending_ = false;
    TitlePanel* title_;
    QTabWidget* pages_;
    QLabel* L_Selected_Language_;
    QLabel* L_Page_;
    // One flag and one name button per slot; slot s uses index s - 1.
    ClickableLabel* Img_Flag_[LanguagePaging::Slots];
    QToolButton* L_Lang_[LanguagePaging::Slots];
    QPushButton* Btn_Previous_;
    QPushButton* Btn_Next_;
    QCheckBox* CB_En_Con_;
    QCheckBox* CB_Update_;
    QPushButton* Btn_Check_Update_;
    QLabel* LL_Check_Update_;
    QCheckBox* CB_Soft_Set_Jump_Table_;
    QCheckBox* CB_DoubleClick_Auto_Size_;
    QPushButton* Btn_OK_;
    QPushButton* Btn_Cancel_;
};

} // namespace kestrion::gui
