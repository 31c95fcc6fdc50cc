/*
 * A dialog that lists the project folders each time it is shown and keeps the picked name in
 * Name_Conf, which the caller reads after the dialog is accepted. Load_Existing_Configuration
 * fills SL and the list in the same order, so a row number indexes SL directly. ListBox1Click
 * keeps Name_Conf in step with the current row. OK, a double click and Enter all only accept; the
 * dialog opens nothing itself.
 */
#include "gui/shell/TFOpenConf.h"

#include "gui/common/DialogFrame.h"
#include "gui/common/QtText.h"
#include "gui/common/TitlePanel.h"
#include "workspace/Projects.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kestrion::gui {

TFOpenConf::TFOpenConf(const GlobalState& state, QWidget* parent) : QDialog(parent), state_(state) {
    setObjectName("FOpenConf");
    DialogFrame frame(this, QSize(377, 351));
    title_ = frame.title();
    L_List_ = new QLabel(frame.body());
    ListBox1_ = new QListWidget(frame.body());
    ListBox1_->setObjectName("ListBox1");
    frame.addRow(L_List_);
    frame.addRow(ListBox1_);
    Btn_OK_ = frame.addButton("Btn_OK");
    Btn_Cancel_ = frame.addButton("Btn_Cancel");
    // Enter opens the selected configuration, as OK does.
    Btn_OK_->setDefault(true);

    connect(ListBox1_, &QListWidget::currentRowChanged, this, &TFOpenConf::ListBox1Click);
    connect(ListBox1_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(Btn_OK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFOpenConf::Set_Lang() {
    setWindowTitle(T(state_, 200));
    title_->setDescription(T(state_, 201));
    L_List_->setText(T(state_, 202));
    Btn_OK_->setText(T(state_, 203));
    Btn_Cancel_->setText(T(state_, 204));
    ListBox1_->setToolTip(T(state_, 205));
    Btn_OK_->setToolTip(T(state_, 206));
    Btn_Cancel_->setToolTip(T(state_, 207));
}

void TFOpenConf::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Load_Existing_Configuration();
}

void TFOpenConf::Load_Existing_Configuration() {
    SL = list_projects(state_.Path_Projects);
    // The blocker lasts to the end of the method, so clear, addItem and setCurrentRow emit no
    // currentRowChanged. That is why Name_Conf is assigned by hand below instead of through
    // ListBox1Click.
    const QSignalBlocker quiet(ListBox1_);
    ListBox1_->clear();
    for (const auto& name : SL)
        ListBox1_->addItem(qText(name));

    // Preselect the active project, else the first one; with no projects the earlier
    // choice stays.
    int row = Search_Open_Conf(SL, active_project_name(state_.Path_Projects, state_.Path_Proj));
    // A negative row means the active project is not in the list. Example: SL = {"A", "B"} with no
    // match gives row 0 and Name_Conf "A". With SL empty nothing is selected.
    if (row < 0 && !SL.empty()) row = 0;
    if (row >= 0) {
        ListBox1_->setCurrentRow(row);
        Name_Conf = SL[static_cast<size_t>(row)];
    }
    ListBox1_->setFocus();
}

void TFOpenConf::ListBox1Click() {
    const int row = ListBox1_->currentRow();
    // The range check drops row -1, which the list reports when it has no current item.
    if (row >= 0 && row < static_cast<int>(SL.size())) Name_Conf = SL[static_cast<size_t>(row)];
}

} // namespace kestrion::gui
