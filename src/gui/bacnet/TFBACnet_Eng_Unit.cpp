#include "gui/bacnet/TFBACnet_Eng_Unit.h"

#include "bacnet/EngineeringUnits.h"
#include "base/StringUtil.h"
#include "gui/common/Style.h"
#include "gui/common/TitlePanel.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace kestrion::gui {
namespace {

QFrame* line(QWidget* parent, int y) {
    auto* rule = new QFrame(parent);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);
    rule->setGeometry(0, y, 548, 2);
    return rule;
}

template <typename W> W* placed(W* widget, const char* name, QRect where) {
    widget->setObjectName(name);
    widget->setGeometry(where);
    return widget;
}

} // namespace

TFBACnet_Eng_Unit::TFBACnet_Eng_Unit(const GlobalState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
    setObjectName("FBACnet_Eng_Unit");
    setFont(baseFont());
    QPalette pal = palette();
    pal.setColor(QPalette::Window, windowBackground());
    setPalette(pal);
    setFixedSize(548, 306);

    title_ = new TitlePanel(this);
    title_->setGeometry(0, 0, 548, TitlePanel::Height);
    L_Selected_ = placed(new QLabel(this), "L_Selected", {12, 72, 200, 16});
    E_Selected_EU_ = placed(new QLineEdit(this), "E_Selected_EU", {218, 69, 49, 21});
    Label5_ = placed(new QLabel(this), "Label5", {274, 72, 266, 16});
    line(this, 100);
    L_New_ = placed(new QLabel(this), "L_New", {12, 112, 520, 16});
    L_Type_ = placed(new QLabel(this), "L_Type", {12, 152, 200, 16});
    CB_Select_Type_ = placed(new QComboBox(this), "CB_Select_Type", {218, 149, 318, 22});
    L_Unit_ = placed(new QLabel(this), "L_Unit", {12, 184, 200, 16});
    CB_Select_Unit_ = placed(new QComboBox(this), "CB_Select_Unit", {218, 181, 318, 22});
    Btn_Select_Eng_Unit_ = placed(new QPushButton(this), "Btn_Select_Eng_Unit", {12, 215, 524, 28});
    line(this, 256);
    Btn_OK_ = placed(new QPushButton(this), "Btn_OK", {12, 272, 110, 28});
    Btn_Cancel_ = placed(new QPushButton(this), "Btn_Cancel", {130, 272, 110, 28});

    for (const UnitGroup& group : Eng_Unit_Groups())
        CB_Select_Type_->addItem(qText(group.name));
    CB_Select_Type_->setCurrentIndex(0);
    CB_Select_Unit_->setMaxVisibleItems(20);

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
    if (const QScreen* where = screen())
        move(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                 where->availableGeometry())
                 .topLeft());
    QDialog::showEvent(event);
}

void TFBACnet_Eng_Unit::CB_Select_TypeSelect(int group) {
    const auto& groups = Eng_Unit_Groups();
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
    if (group < 0 || group >= static_cast<int>(groups.size()) || unit < 0) return;
    const auto& codes = groups[static_cast<size_t>(group)].codes;
    if (unit >= static_cast<int>(codes.size())) return;
    const int code = codes[static_cast<size_t>(unit)];
    E_Selected_EU_->setText(QString::number(code));
    showName(code);
}

void TFBACnet_Eng_Unit::showName(long long code) {
    Label5_->setText("-> " + qText(Desc_Unit(code)));
}

} // namespace kestrion::gui
