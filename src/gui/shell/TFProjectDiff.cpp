/*
 * A dialog that shows the difference lines between two named projects. showDifferences stores the
 * names and lines and then calls Set_Lang. Set_Lang builds the caption by putting both names into
 * text kTextCaption. An empty list is shown as one placeholder row, marked in Qt::UserRole.
 * Set_Lang gives that row the kTextEqual text, so it follows language changes. lines() returns
 * what is shown, placeholder included.
 */
#include "gui/shell/TFProjectDiff.h"

#include "gui/common/DialogFrame.h"
#include "gui/common/TitlePanel.h"
#include "texts/MessageFormat.h"

#include <QListWidget>
#include <QPushButton>

namespace kestrion::gui {
namespace {

constexpr int kTextEqual = 2281;
constexpr int kTextCaption = 2293;
constexpr int kTextClose = 2295;

} // namespace

TFProjectDiff::TFProjectDiff(const GlobalState& state, QWidget* parent)
    : QDialog(parent), state_(state) {
    setObjectName("FProjectDiff");
    DialogFrame frame(this, QSize(760, 420));
    title_ = frame.title();
    LB_Differences_ = new QListWidget(frame.body());
    LB_Differences_->setObjectName("LB_Differences");
    LB_Differences_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    frame.addRow(LB_Differences_);
    Btn_Close_ = frame.addButton("Btn_Close");
    Btn_Close_->setDefault(true);
    connect(Btn_Close_, &QPushButton::clicked, this, &QDialog::accept);
    Set_Lang();
}

void TFProjectDiff::Set_Lang() {
    // Before the first showDifferences, first_ and second_ are empty, so the constructor's call
    // puts two empty names into the caption.
    const QString caption =
        qText(format_message(state_.text(kTextCaption), {utf8Text(first_), utf8Text(second_)}));
    setWindowTitle(caption);
    title_->setDescription(caption);
    Btn_Close_->setText(T(state_, kTextClose));
    // Only the marked placeholder is translated again. Real difference lines come from the caller
    // and keep their text. When there are real lines the mark is never set, so one real line is
    // left alone.
    if (LB_Differences_->count() == 1 && LB_Differences_->item(0)->data(Qt::UserRole).toBool())
        LB_Differences_->item(0)->setText(T(state_, kTextEqual));
}

void TFProjectDiff::showDifferences(const QString& first, const QString& second,
                                    const QStringList& lines) {
    first_ = first;
    second_ = second;
    LB_Differences_->clear();
    LB_Differences_->addItems(lines);
    if (lines.isEmpty()) {
        // The row gets its text from Set_Lang, called just below.
        LB_Differences_->addItem(QString());
        LB_Differences_->item(0)->setData(Qt::UserRole, true); // the "equal" line
    }
    Set_Lang();
}

QStringList TFProjectDiff::lines() const {
    QStringList out;
    for (int i = 0; i < LB_Differences_->count(); ++i)
        out << LB_Differences_->item(i)->text();
    return out;
}

} // namespace kestrion::gui
