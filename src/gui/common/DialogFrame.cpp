/*
 * Builds the frame shared by the dialogs inside the given QDialog: one vertical layout holding the
 * title panel, a body whose rows layout ends in a stretch, and a 40-pixel button strip that begins
 * with a stretch. addRow inserts each widget just above the body's trailing stretch, so rows keep
 * their call order. addButton appends after the strip's stretch, so buttons sit at the right in
 * call order. fillBody is used instead of rows and drops the body's margins and spacing first.
 */
#include "gui/common/DialogFrame.h"

#include "gui/common/Style.h"
#include "gui/common/TitlePanel.h"
#include "gui/common/WindowMemory.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kestrion::gui {
namespace {

constexpr int Button_Min_Width = 110;
constexpr int Button_Height = 28;

} // namespace

DialogFrame::DialogFrame(QDialog* dialog, QSize clientSize) {
    dialog->setFont(baseFont());
    QPalette pal = dialog->palette();
    pal.setColor(QPalette::Window, windowBackground());
    dialog->setPalette(pal);
    dialog->setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    dialog->setSizeGripEnabled(true);
    if (clientSize.isValid()) dialog->resize(clientSize);
    new WindowMemory(dialog);

    auto* outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    title_ = new TitlePanel(dialog);
    outer->addWidget(title_);

    body_ = new QWidget(dialog);
    rows_ = new QVBoxLayout(body_);
    rows_->setContentsMargins(16, 12, 16, 6);
    // Rows sit at the top; a list or table that wants the room takes it instead.
    rows_->addStretch(1);
    outer->addWidget(body_, 1);

    auto* strip = new QWidget(dialog);
    strip->setFixedHeight(40);
    buttons_ = new QHBoxLayout(strip);
    buttons_->setContentsMargins(8, 6, 8, 6);
    buttons_->addStretch(1);
    outer->addWidget(strip);
}

void DialogFrame::addRow(QWidget* label, QWidget* field) {
    addRow(label);
    addRow(field);
}

void DialogFrame::addRow(QWidget* wide) {
    // The trailing stretch is always the last item, so count minus one puts the widget just above
    // it: with two rows already, count is 3 and the widget goes to index 2.
    const int stretchIndex = rows_->count() - 1;
    const bool grows = wide->sizePolicy().verticalPolicy() & QSizePolicy::ExpandFlag;
    rows_->insertWidget(stretchIndex, wide, grows ? 1 : 0);
    // After the insert the stretch is last again; setting it to 0 gives all free height to the
    // growing widget instead of sharing it.
    if (grows) rows_->setStretch(rows_->count() - 1, 0);
}

void DialogFrame::fillBody(QWidget* filler) {
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(0);
    addRow(filler);
    // Forces stretch 1 on the filler even when its size policy does not expand vertically.
    rows_->setStretchFactor(filler, 1);
}

QPushButton* DialogFrame::addButton(const char* objectName) {
    // Parented to the dialog; adding it to the strip's layout reparents it into the strip.
    auto* button = new QPushButton(body_->parentWidget());
    button->setObjectName(objectName);
    button->setMinimumWidth(Button_Min_Width);
    button->setFixedHeight(Button_Height);
    // Enter belongs to the fields; each dialog decides what Enter does.
    button->setAutoDefault(false);
    buttons_->addWidget(button);
    return button;
}

} // namespace kestrion::gui
