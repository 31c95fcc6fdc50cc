#include "gui/table/RuleTableView.h"

#include "gui/table/CellDelegates.h"
#include "gui/table/RuleTableModel.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionHeader>

#include <algorithm>

namespace kestrion::gui {

RuleTableView::RuleTableView(const Options& options, QWidget* parent)
    : QTableView(parent), options_(options) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    // Rows of one height: thousands of rows are laid out without measuring each.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    // The last column takes the width the others leave, so no grey strip stays beside it.
    horizontalHeader()->setStretchLastSection(true);
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
        if (!options_.Double_Click_Auto_Size) return;
        // The widest content, with no room added beside it.
        int width = horizontalHeader()->sectionSizeHint(section);
        for (int row = 0; row < model()->rowCount(); ++row)
            width = std::max(width, sizeHintForIndex(model()->index(row, section)).width());
        setColumnWidth(section, width);
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (model_) emit cellDoubleClicked(index.row(), model_->tableColumn(index.column()));
    });
}

void RuleTableView::setDoubleClickOpensWindow(int tableColumn) {
    windowColumns_.push_back(tableColumn);
}

bool RuleTableView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (trigger == DoubleClicked && model_ &&
        std::find(windowColumns_.begin(), windowColumns_.end(),
                  model_->tableColumn(index.column())) != windowColumns_.end())
        return false;
    return QTableView::edit(index, trigger, event);
}

void RuleTableView::setRuleModel(RuleTableModel* model) {
    model_ = model;
    setModel(model);
    for (int v = 0; v < model->columnCount(); ++v) {
        const Column& column = model->table().column(model->tableColumn(v));
        QAbstractItemDelegate* delegate = nullptr;
        switch (column.kind) {
        case ColumnKind::Text:
            delegate = new TextCellDelegate(column.max_length, this);
            break;
        case ColumnKind::Choice: {
            QStringList choices;
            choices.reserve(static_cast<qsizetype>(column.choices.size()));
            for (const auto& c : column.choices)
                choices << QString::fromStdString(c);
            delegate = new ChoiceCellDelegate(choices, this);
            break;
        }
        case ColumnKind::CheckBox:
            delegate = new CheckCellDelegate(this);
            break;
        case ColumnKind::ReadOnly:
            break;
        }
        if (delegate) setItemDelegateForColumn(v, delegate);
    }
}

void RuleTableView::setRowPicking() {
    picking_ = true;
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
}

int RuleTableView::selectedRow() const {
    if (!selectionModel()) return -1;
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

Cell RuleTableView::currentCell() const {
    const QModelIndex index = currentIndex();
    if (!index.isValid() || !model_) return {-1, -1};
    return {index.row(), model_->tableColumn(index.column())};
}

void RuleTableView::focusCell(int row, int tableColumn) {
    if (!model_ || row < 0 || row >= model_->rowCount()) return;
    const int column = std::max(model_->viewColumn(tableColumn), 0);
    const QModelIndex index = model_->index(row, column);
    setCurrentIndex(index);
    scrollTo(index, QAbstractItemView::PositionAtCenter);
    setFocus(Qt::OtherFocusReason);
}

void RuleTableView::setCornerText(const QString& text) {
    cornerText_ = text;
    // The corner is a button of the view's own that draws no text; it paints through here.
    if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        corner->removeEventFilter(this);
        corner->installEventFilter(this);
        corner->update();
    }
}

bool RuleTableView::eventFilter(QObject* watched, QEvent* event) {
    auto* corner = qobject_cast<QAbstractButton*>(watched);
    if (corner && event->type() == QEvent::Paint && !cornerText_.isEmpty()) {
        QStyleOptionHeader option;
        option.initFrom(corner);
        option.rect = corner->rect();
        option.text = cornerText_;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::OnlyOneSection;
        QPainter painter(corner);
        corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void RuleTableView::commitOpenEditor() {
    if (QWidget* editor = indexWidget(currentIndex())) commitData(editor);
}

void RuleTableView::finishEditing() {
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void finishEditingBelow(QWidget* root) {
    for (RuleTableView* view : root->findChildren<RuleTableView*>())
        view->finishEditing();
}

void RuleTableView::jumpFromCurrent() {
    const QModelIndex index = currentIndex();
    if (!index.isValid()) return;
    const Cell next =
        Grid_Enter_Jump({index.row(), index.column()}, model()->rowCount(), model()->columnCount());
    setCurrentIndex(model()->index(next.row, next.column));
}

void RuleTableView::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !picking_ && options_.Enable_Jump_Field &&
        state() != QAbstractItemView::EditingState) {
        jumpFromCurrent();
        event->accept(); // the grid does not also act on it
        return;
    }
    QTableView::keyPressEvent(event);
}

void RuleTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Enter in an editor ends the edit with SubmitModelCache; with jumping on it also moves.
    const bool jump = hint == QAbstractItemDelegate::SubmitModelCache && options_.Enable_Jump_Field;
    QTableView::closeEditor(editor, jump ? QAbstractItemDelegate::NoHint : hint);
    if (jump) jumpFromCurrent();
}

} // namespace kestrion::gui
