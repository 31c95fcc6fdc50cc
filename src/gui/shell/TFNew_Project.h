#pragma once
#include "gui/common/LangWindow.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrion::gui {

class Prompter;
class TitlePanel;

// Step 1, "New Configuration": asks for a name and creates the project folder with its
// empty "bin" folder, then makes it the active project.
class TFNew_Project : public QDialog, public LangWindow {
    Q_OBJECT
public:
    TFNew_Project(GlobalState& state, Prompter& prompter, QWidget* parent = nullptr);
    void Set_Lang() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Btn_OKClick();

    GlobalState& state_;
    Prompter& prompter_;
    TitlePanel* title_;
    QLabel* L_Name_Proj_;
    QLineEdit* E_New_Proj_;
    QPushButton* Btn_OK_;
    QPushButton* Btn_Cancel_;
};

} // namespace kestrion::gui
