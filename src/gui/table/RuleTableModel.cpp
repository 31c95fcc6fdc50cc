/*
 * Serves a core RuleTable to Qt views without copying it. shown_ maps each view column to a table
 * column, skipping hidden ones, and every read and write translates through it. User edits
 * (setData), code edits and pastes all pass through edit(), which hands them to the window's
 * TableHistory when one is set; undo and redo return through applyChange. An optional style
 * callback in table coordinates adds colours, notes and a read-only state that flags() and
 * cellEditable() both honour.
 */
#include "gui/table/RuleTableModel.h"

#include "gui/common/QtText.h"
#include "gui/table/TableHistory.h"

namespace kestrion::gui {

RuleTableModel::RuleTableModel(RuleTable table, const TextTable& texts, QObject* parent)
    : QAbstractTableModel(parent), table_(std::move(table)), texts_(texts) {
    // Hidden is read only here, once: with columns 0, 1 and 2 and column 1 hidden, shown_ is {0,
    // 2}, so view column 1 is table column 2.
    for (int c = 0; c < table_.column_count(); ++c)
        if (!table_.column(c).hidden) shown_.push_back(c);
}

// A linear scan; a hidden table column is not found and gives -1.
int RuleTableModel::viewColumn(int tableColumn) const {
    for (size_t v = 0; v < shown_.size(); ++v)
        if (shown_[v] == tableColumn) return static_cast<int>(v);
    return -1;
}

int RuleTableModel::tableColumn(int viewColumn) const {
    if (viewColumn < 0 || viewColumn >= static_cast<int>(shown_.size())) return -1;
    return shown_[static_cast<size_t>(viewColumn)];
}

void RuleTableModel::setCellStyle(std::function<CellStyle(int, int)> style) {
    style_ = std::move(style);
    // Any cell's colour or editability may differ under the new style, so the views reload
    // everything.
    tableReset();
}

bool RuleTableModel::cellEditable(int row, int column) const {
    // The bounds check comes first, so the style is only asked about cells inside the table.
    if (!table_.contains(row, column) || table_.column(column).kind == ColumnKind::ReadOnly)
        return false;
    return !(style_ && style_(row, column).readOnly);
}

void RuleTableModel::edit(const std::function<void()>& change) {
    if (history_)
        history_->record(change);
    else
        change();
}

void RuleTableModel::applyChange(const TableChange& change, bool undo) {
    // An empty change has no rows to report.
    if (change.empty()) return;
    table_.apply(change, undo);
    rowsChanged(change.front().row, change.back().row);
    // restored lets a view bring the put-back rows into sight, apart from the repaint dataChanged
    // causes.
    emit restored(change.front().row, change.back().row);
}

PastePlan RuleTableModel::paste(int row, int column, const CellBlock& block) {
    PastePlan plan = plan_paste(table_, shown_, row, column, block,
                                [this](int r, int c) { return cellEditable(r, c); });
    // Returning here keeps a refused or empty paste from becoming an empty history step.
    if (plan.refusal || plan.writes.empty()) return plan;
    edit([&] {
        // All writes run inside one edit call, so a single undo takes back the whole block.
        for (CellWrite& write : plan.writes) {
            table_.set_cell(write.row, write.column, write.text);
            emit cellEdited(write.row, write.column);
        }
    });
    rowsChanged(plan.writes.front().row, plan.writes.back().row);
    return plan;
}

void RuleTableModel::tableReset(const std::function<void()>& change) {
    beginResetModel();
    // The change runs between begin and end, so no view reads the table halfway through it.
    if (change) change();
    endResetModel();
}

void RuleTableModel::rowsChanged(int first, int last) {
    // An empty model has no valid index to report.
    if (rowCount() == 0 || columnCount() == 0) return;
    // Clamped to existing rows: with 5 rows, a range of -3..10 becomes 0..4.
    first = std::max(first, 0);
    last = std::min(last, rowCount() - 1);
    if (first > last) return;
    emit dataChanged(index(first, 0), index(last, columnCount() - 1));
}

void RuleTableModel::textsChanged() {
    if (columnCount() > 0) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int RuleTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent has no children.
    return parent.isValid() ? 0 : table_.row_count();
}

int RuleTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

const Column& RuleTableModel::columnAt(const QModelIndex& index) const {
    return table_.column(tableColumn(index.column()));
}

QVariant RuleTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return {};
    const int column = tableColumn(index.column());
    const Column& kind = table_.column(column);
    const std::string& text = table_.cell(index.row(), column);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        // A checkbox cell draws no text, only its check state, while EditRole still returns the
        // stored text.
        if (kind.kind == ColumnKind::CheckBox && role == Qt::DisplayRole) return {};
        return qText(text);
    case Qt::CheckStateRole:
        if (kind.kind != ColumnKind::CheckBox) return {};
        // Only "Y" shows checked; any other text, including an empty one, shows unchecked.
        return text == "Y" ? Qt::Checked : Qt::Unchecked;
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
        if (!style_) return {};
        const CellStyle style = style_(index.row(), column);
        const auto& colour = role == Qt::BackgroundRole ? style.background : style.foreground;
        // An unset colour gives an empty QVariant, so the view keeps its default.
        return colour ? QVariant(*colour) : QVariant();
    }
    case Qt::ToolTipRole: {
        if (!style_) return {};
        QString note = style_(index.row(), column).toolTip;
        return note.isEmpty() ? QVariant() : QVariant(std::move(note));
    }
    default:
        return {};
    }
}

bool RuleTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || !(flags(index) & Qt::ItemIsEnabled))
        return false;
    const int column = tableColumn(index.column());
    const Column& kind = table_.column(column);
    std::string text;
    // A checkbox accepts only CheckStateRole, and other columns only EditRole, and those only when
    // editable.
    if (role == Qt::CheckStateRole && kind.kind == ColumnKind::CheckBox)
        text = check_text(value.value<Qt::CheckState>() == Qt::Checked);
    else if (role == Qt::EditRole && kind.kind != ColumnKind::CheckBox &&
             (flags(index) & Qt::ItemIsEditable))
        text = utf8Text(value.toString());
    else
        return false;
    // Unchanged text counts as success without an edit, so it makes no history step and sends no
    // cellEdited.
    if (table_.cell(index.row(), column) == text) return true;
    edit([&] {
        table_.set_cell(index.row(), column, std::move(text));
        emit dataChanged(index, index);
        // cellEdited carries the table column, while dataChanged above uses the view index.
        emit cellEdited(index.row(), column);
    });
    return true;
}

Qt::ItemFlags RuleTableModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int column = tableColumn(index.column());
    const ColumnKind kind = table_.column(column).kind;
    // Read-only cells stay enabled and selectable so they can still be copied. These checks come
    // before the checkbox case, so a read-only checkbox cannot be toggled.
    if (kind == ColumnKind::ReadOnly) return flags;
    if (style_ && style_(index.row(), column).readOnly) return flags;
    if (kind == ColumnKind::CheckBox) return flags | Qt::ItemIsUserCheckable;
    return flags | Qt::ItemIsEditable;
}

QVariant RuleTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        // The fixed column of row numbers, counted from 1 as the user numbers rules.
        if (role == Qt::DisplayRole && section >= 0 && section < rowCount()) return section + 1;
        return {};
    }
    const int column = tableColumn(section);
    // A section outside shown_ gets no heading.
    if (column < 0) return {};
    const Column& c = table_.column(column);
    if (role == Qt::DisplayRole)
        return c.caption_text ? qText(texts_[c.caption_text]) : qText(c.fixed_caption);
    if (role == Qt::ToolTipRole && c.hint_text) return qText(texts_[c.hint_text]);
    return {};
}

} // namespace kestrion::gui
