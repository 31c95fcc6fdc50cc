/*
 * Lets the user pick a BACnet engineering unit by group and name, with the code held as text in an
 * edit beside its name. Prepare fills the edit from a cell, and each showing refills the unit list
 * for the current group without touching the edit. Only user choices in the lists, or the button,
 * write a code into the edit. Selected returns the edit's text unchecked.
 */
#include "gui/bacnet/TFBACnet_Eng_Unit.h"

#include "bacnet/EngineeringUnits.h"
#include "base/StringUtil.h"
#include "gui/common/DialogFrame.h"
#include "gui/common/TitlePanel.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kestrion::gui {
namespace {

// A sunken horizontal rule that separates the current unit from the lists below.
QFrame* line(QWidget* parent) {
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    return rule;
}

// Sets the object name and returns the same widget, so creation and naming fit on one line.
template <typename W> W* named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

} // namespace

TFBACnet_Eng_Unit::TFBACnet_Eng_Unit(const GlobalState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
    setObjectName("FBACnet_Eng_Unit");
    DialogFrame frame(this, QSize(548, 306));
    title_ = frame.title();
    auto* rows = new QWidget(frame.body());
    auto* grid = new QGridLayout(rows);
    grid->setContentsMargins(0, 0, 0, 0);
    L_Selected_ = named(new QLabel(rows), "L_Selected");
    E_Selected_EU_ = named(new QLineEdit(rows), "E_Selected_EU");
    E_Selected_EU_->setFixedWidth(60);
    Label5_ = named(new QLabel(rows), "Label5");
    L_New_ = named(new QLabel(rows), "L_New");
    L_Type_ = named(new QLabel(rows), "L_Type");
    CB_Select_Type_ = named(new QComboBox(rows), "CB_Select_Type");
    L_Unit_ = named(new QLabel(rows), "L_Unit");
    CB_Select_Unit_ = named(new QComboBox(rows), "CB_Select_Unit");
    Btn_Select_Eng_Unit_ = named(new QPushButton(rows), "Btn_Select_Eng_Unit");
    grid->addWidget(L_Selected_, 0, 0);
    auto* selected = new QHBoxLayout;
    selected->addWidget(E_Selected_EU_);
    selected->addWidget(Label5_, 1);
    grid->addLayout(selected, 0, 1);
    grid->addWidget(line(rows), 1, 0, 1, 2);
    grid->addWidget(L_New_, 2, 0, 1, 2);
    grid->addWidget(L_Type_, 3, 0);
    grid->addWidget(CB_Select_Type_, 3, 1);
    grid->addWidget(L_Unit_, 4, 0);
    grid->addWidget(CB_Select_Unit_, 4, 1);
    grid->addWidget(Btn_Select_Eng_Unit_, 5, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    frame.addRow(rows);
    Btn_OK_ = frame.addButton("Btn_OK");
    Btn_Cancel_ = frame.addButton("Btn_Cancel");

    // The group list mirrors Eng_Unit_Groups in order, so a combo index is also an index into that
    // vector.
    for (const UnitGroup& group : Eng_Unit_Groups())
        CB_Select_Type_->addItem(qText(group.name));
    CB_Select_Type_->setCurrentIndex(0);
    CB_Select_Unit_->setMaxVisibleItems(20);
    // Long unit names widen the open list, not the window.
    for (QComboBox* list : {CB_Select_Type_, CB_Select_Unit_}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        list->setMinimumContentsLength(24);
    }

    // A unit the user picks in the lists becomes the selected unit at once, so OK returns
    // what the lists show; a group picked alone selects its first unit. The button takes
    // the lists' unit again after a code was typed into the edit.
    connect(CB_Select_Type_, &QComboBox::activated, this, [this](int group) {
        CB_Select_TypeSelect(group);
        Btn_Select_Eng_UnitClick();
    });
    connect(CB_Select_Unit_, &QComboBox::activated, this,
            &TFBACnet_Eng_Unit::Btn_Select_Eng_UnitClick);
    connect(Btn_Select_Eng_Unit_, &QPushButton::clicked, this,
            &TFBACnet_Eng_Unit::Btn_Select_Eng_UnitClick);
    connect(Btn_OK_, &QPushButton::clicked, this, &QDialog::accept);
    connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFBACnet_Eng_Unit::Set_Lang() {
    setWindowTitle(T(state_, 2200));
    title_->setDescription(T(state_, 2201));
    Btn_OK_->setText(T(state_, 2202));
    Btn_Cancel_->setText(T(state_, 2203));
    L_Selected_->setText(T(state_, 2204));
    L_New_->setText(T(state_, 2205));
    L_Type_->setText(T(state_, 2206));
    L_Unit_->setText(T(state_, 2207));
    Btn_Select_Eng_Unit_->setText(T(state_, 2208));
}

// The name is derived from the text through number_or_minus_one, so a text that is not a number
// still gets a label.
void TFBACnet_Eng_Unit::Prepare(const QString& unitText) {
    E_Selected_EU_->setText(unitText);
    showName(number_or_minus_one(utf8Text(unitText)));
}

QString TFBACnet_Eng_Unit::Selected() const {
    return E_Selected_EU_->text();
}

void TFBACnet_Eng_Unit::showEvent(QShowEvent* event) {
    // The group chosen last time stays, with its first unit chosen again.
    CB_Select_TypeSelect(CB_Select_Type_->currentIndex());
    QDialog::showEvent(event);
}

void TFBACnet_Eng_Unit::CB_Select_TypeSelect(int group) {
    const auto& groups = Eng_Unit_Groups();
    // The list is emptied first, so an out-of-range group, such as -1 from an empty group list,
    // leaves no units.
    CB_Select_Unit_->clear();
    if (group < 0 || group >= static_cast<int>(groups.size())) return;
    for (const int code : groups[static_cast<size_t>(group)].codes)
        CB_Select_Unit_->addItem(qText(Desc_Unit(code)));
    CB_Select_Unit_->setCurrentIndex(0);
}

void TFBACnet_Eng_Unit::Btn_Select_Eng_UnitClick() {
    const auto& groups = Eng_Unit_Groups();
    const int group = CB_Select_Type_->currentIndex();
    const int unit = CB_Select_Unit_->currentIndex();
    // An empty unit list gives index -1, and then the edit is left as it is.
    if (group < 0 || group >= static_cast<int>(groups.size()) || unit < 0) return;
    const auto& codes = groups[static_cast<size_t>(group)].codes;
    if (unit >= static_cast<int>(codes.size())) return;
    const int code = codes[static_cast<size_t>(unit)];
    // The code is written as decimal digits, the same form Prepare reads back, and its name is
    // shown beside it.
    E_Selected_EU_->setText(QString::number(code));
    showName(code);
}

void TFBACnet_Eng_Unit::showName(long long code) {
    Label5_->setText("-> " + qText(Desc_Unit(code)));
}

} // namespace kestrion::gui
