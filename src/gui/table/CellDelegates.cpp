/*
 * Three table cell delegates. TextCellDelegate edits free text with an optional length limit.
 * ChoiceCellDelegate picks from a fixed list and commits as soon as an entry is chosen.
 * CheckCellDelegate draws a check box centred in the cell and flips Qt::CheckStateRole when the
 * cell is clicked or the space bar is pressed. Only text and choice cells open an editor; check
 * cells are changed in editorEvent without one.
 */
#include "gui/table/CellDelegates.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace kestrion::gui {

TextCellDelegate::TextCellDelegate(int maxLength, QObject* parent)
    : QStyledItemDelegate(parent), maxLength_(maxLength) {}

QWidget* TextCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                        const QModelIndex&) const {
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    // A limit of zero or below leaves the line edit's own default limit.
    if (maxLength_ > 0) editor->setMaxLength(maxLength_);
    return editor;
}

ChoiceCellDelegate::ChoiceCellDelegate(QStringList choices, QObject* parent)
    : QStyledItemDelegate(parent), choices_(std::move(choices)) {}

QWidget* ChoiceCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                          const QModelIndex&) const {
    auto* editor = new QComboBox(parent);
    editor->addItems(choices_);
    editor->setMaxVisibleItems(20);
    // Commit as soon as an entry is picked, so rules that follow a choice run at once.
    connect(editor, &QComboBox::activated, this,
            [this, editor] { emit const_cast<ChoiceCellDelegate*>(this)->commitData(editor); });
    return editor;
}

void ChoiceCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* combo = static_cast<QComboBox*>(editor);
    // indexOf gives -1 for a text that is not in the list, so the combo shows no entry, and
    // setModelData then writes nothing.
    combo->setCurrentIndex(choices_.indexOf(index.data(Qt::EditRole).toString()));
}

void ChoiceCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                      const QModelIndex& index) const {
    const auto* combo = static_cast<QComboBox*>(editor);
    if (combo->currentIndex() < 0) return; // nothing chosen: the cell keeps its text
    model->setData(index, combo->currentText(), Qt::EditRole);
}

namespace {

QRect centred_indicator(const QStyleOptionViewItem& option) {
    // Without a view widget the application style is used.
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    QStyleOptionButton box;
    const QRect indicator =
        style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, option.widget);
    // Only the indicator's size comes from the style; it is then centred on the cell. Example: in
    // a 100x20 cell at (0,0), a 13x13 indicator lands at (43,3).
    QRect centred(QPoint(), indicator.size());
    centred.moveCenter(option.rect.center());
    return centred;
}

} // namespace

void CheckCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const {
    QStyleOptionViewItem base = option;
    initStyleOption(&base, index);
    // The built-in check indicator is removed, so the style draws only the background, selection
    // and focus, and the box is not drawn twice.
    base.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &base, painter, option.widget);

    QStyleOptionButton box;
    box.rect = centred_indicator(option);
    box.state =
        QStyle::State_Enabled |
        (index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked ? QStyle::State_On
                                                                               : QStyle::State_Off);
    // Cells that cannot be checked draw the box in its disabled look.
    if (!(index.flags() & Qt::ItemIsUserCheckable)) box.state &= ~QStyle::State_Enabled;
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
}

bool CheckCellDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                    const QStyleOptionViewItem& option, const QModelIndex& index) {
    // Returning false for non-checkable cells leaves the event to the view's normal handling.
    if (!(index.flags() & Qt::ItemIsUserCheckable)) return false;
    bool toggle = false;
    if (event->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The release of a left click anywhere in the cell toggles, not only a click on the box.
        toggle =
            mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint());
    } else if (event->type() == QEvent::MouseButtonDblClick) {
        // Returning true also keeps the view from acting on the double click itself.
        return true; // a double click is two clicks already
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        toggle = key == Qt::Key_Space || key == Qt::Key_Select;
    }
    if (!toggle) return false;
    const bool checked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    // The new state is the opposite of the stored one. The result of setData is returned, so a
    // model that refuses the change leaves the event unhandled.
    return model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

} // namespace kestrion::gui
