/*
 * A dialog that asks for a project name, has create_project make it under state_.Path_Projects,
 * and then makes it the active project. Each showing starts with an empty, focused name field. The
 * OK button and Enter in the field both run Btn_OKClick; Cancel only rejects. Every visible text
 * comes from the text table through Set_Lang, which runs once at the end of construction.
 */
#include "gui/shell/TFNew_Project.h"

#include "gui/common/DialogFrame.h"
#include "gui/common/Prompter.h"
#include "gui/common/QtText.h"
#include "gui/common/TitlePanel.h"
#include "workspace/Projects.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestrion::gui {

TFNew_Project::TFNew_Project(GlobalState& state, Prompter& prompter, QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter) {
    setObjectName("FNew_Project");
    DialogFrame frame(this, QSize(331, 162));
    title_ = frame.title();
    L_Name_Proj_ = new QLabel(frame.body());
    E_New_Proj_ = new QLineEdit(frame.body());
    E_New_Proj_->setObjectName("E_New_Proj");
    frame.addRow(L_Name_Proj_, E_New_Proj_);
    Btn_OK_ = frame.addButton("Btn_OK");
    Btn_Cancel_ = frame.addButton("Btn_Cancel");

    connect(Btn_OK_, &QPushButton::clicked, this, &TFNew_Project::Btn_OKClick);
    connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the name field confirms, like the OK button.
    connect(E_New_Proj_, &QLineEdit::returnPressed, this, &TFNew_Project::Btn_OKClick);
    Set_Lang();
}

void TFNew_Project::Set_Lang() {
    setWindowTitle(T(state_, 100));
    title_->setDescription(T(state_, 101));
    L_Name_Proj_->setText(T(state_, 102));
    Btn_OK_->setText(T(state_, 103));
    Btn_Cancel_->setText(T(state_, 104));
    E_New_Proj_->setToolTip(T(state_, 108));
    Btn_OK_->setToolTip(T(state_, 109));
    Btn_Cancel_->setToolTip(T(state_, 110));
}

void TFNew_Project::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    E_New_Proj_->clear();
    E_New_Proj_->setFocus();
}

void TFNew_Project::Btn_OKClick() {
    // The name is taken as typed: blanks are part of it.
    const std::string name = utf8Text(E_New_Proj_->text());
    // A return of 0 means the project was made; any other value is used as a text number for the
    // error message. On error the dialog stays open and the typed name stays in the field, so the
    // user can correct it.
    if (const int refusal = create_project(state_.Path_Projects, name); refusal != 0) {
        prompter_.error(this, T(state_, refusal));
        return;
    }
    // The project is activated only after it was created, and accept() then closes the dialog with
    // the Accepted result.
    state_.activate_project(name);
    accept();
}

} // namespace kestrion::gui
