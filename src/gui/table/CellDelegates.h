#pragma once
#include <QStringList>
#include <QStyledItemDelegate>

namespace kestrion::gui {

// Free text, edited in a line edit, at most `maxLength` characters when it is set.
class TextCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit TextCellDelegate(int maxLength, QObject* parent = nullptr);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    int maxLength_;
};

// One of a fixed list, chosen in a drop-down list. A text that is not in the list (a
// hand-edited file) stays as it is until another entry is chosen.
class ChoiceCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    ChoiceCellDelegate(QStringList choices, QObject* parent = nullptr);
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

private:
    QStringList choices_;
};

// A check box stored as "Y"/"N": drawn in the middle of the cell and switched by a click
// anywhere in it or by the space bar.
class CheckCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
};

} // namespace kestrion::gui
