#include "gui/table/RuleTableView.h"

#include "gui/common/LangWindow.h"
#include "gui/common/Prompter.h"
#include "gui/common/QtText.h"
#include "gui/table/CellDelegates.h"
#include "gui/table/ColumnFit.h"
#include "gui/table/RuleTableModel.h"
#include "gui/table/TableHistory.h"
#include "table/TabText.h"
#include "texts/MessageFormat.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QTabWidget>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <array>
#include <functional>

namespace kestrion::gui {

RuleTableView::RuleTableView(const Options& options, QWidget* parent)
    : QTableView(parent), options_(options) {
    // A block of cells is selected for copying; the row operations act on the focused cell.
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    // A click on the focused cell edits it too, but through clickEdit_: Qt's own delayed
    // click edit refuses every key while it waits, and the key then went to type-to-find.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    // Tab leaves the grid like any other control; cells are walked with the arrows and Enter.
    setTabKeyNavigation(false);
    setTextElideMode(Qt::ElideMiddle);
    // Rows of one height: thousands of rows are laid out without measuring each.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setHighlightSections(false);
    // The fitting fills the width; a stretched last section would widen a one-digit column.
    horizontalHeader()->setStretchLastSection(false);
    horizontalHeader()->setTextElideMode(Qt::ElideRight);
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
        if (options_.Double_Click_Auto_Size) resizeColumnToContents(section);
    });
    // A row number focuses its row in the column the focus was in (the view's own handling
    // would move it to the first column); with Shift it extends the selection to that row.
    disconnect(verticalHeader(), SIGNAL(sectionPressed(int)), this, SLOT(selectRow(int)));
    connect(verticalHeader(), &QHeaderView::sectionPressed, this, [this](int row) {
        if (picking_) {
            selectRow(row);
            return;
        }
        const QModelIndex current = currentIndex();
        if (current.isValid() && (QGuiApplication::keyboardModifiers() & Qt::ShiftModifier) &&
            model_ && row >= 0 && row < model_->rowCount()) {
            selectionModel()->select(QItemSelection(model_->index(std::min(row, current.row()), 0),
                                                    model_->index(std::max(row, current.row()),
                                                                  model_->columnCount() - 1)),
                                     QItemSelectionModel::ClearAndSelect);
            return;
        }
        focusRow(row);
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (model_) emit cellDoubleClicked(index.row(), model_->tableColumn(index.column()));
    });
}

void RuleTableView::setDoubleClickOpensWindow(int tableColumn) {
    windowColumns_.push_back(tableColumn);
}

bool RuleTableView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (trigger == DoubleClicked) clickEdit_.stop();
    if (trigger == DoubleClicked && model_ &&
        std::find(windowColumns_.begin(), windowColumns_.end(),
                  model_->tableColumn(index.column())) != windowColumns_.end())
        return false;
    return QTableView::edit(index, trigger, event);
}

void RuleTableView::setRuleModel(RuleTableModel* model) {
    model_ = model;
    setModel(model);
    kept_.assign(static_cast<std::size_t>(model->columnCount()), false);
    fitted_.assign(static_cast<std::size_t>(model->columnCount()),
                   horizontalHeader()->defaultSectionSize());
    // New content, new widths (the kept ones stay).
    connect(model, &QAbstractItemModel::modelReset, this, &RuleTableView::fitColumnsLater);
    connect(model, &QAbstractItemModel::dataChanged, this, &RuleTableView::fitColumnsLater);
    connect(model, &QAbstractItemModel::headerDataChanged, this, &RuleTableView::fitColumnsLater);
    connect(model, &RuleTableModel::restored, this, &RuleTableView::showRestored);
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

void RuleTableView::keyboardSearch(const QString& search) {
    if (picking_) QTableView::keyboardSearch(search);
}

void RuleTableView::keyPressEvent(QKeyEvent* event) {
    // A key before a pending click edit opens the editor now, with the key in it.
    clickEdit_.stop();
    if (event->matches(QKeySequence::Copy)) {
        copySelection();
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        pasteClipboard();
        event->accept();
        return;
    }
    const bool openList = event->key() == Qt::Key_F4 ||
                          (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier));
    if (openList && !picking_ && isChoice(currentIndex()) &&
        state() != QAbstractItemView::EditingState) {
        openChoiceList(currentIndex());
        event->accept();
        return;
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !picking_ && options_.Enable_Jump_Field &&
        state() != QAbstractItemView::EditingState) {
        jumpFromCurrent();
        event->accept(); // the grid does not also act on it
        return;
    }
    QTableView::keyPressEvent(event);
}

namespace {

constexpr int kTextCopy = 2310;
constexpr int kTextPaste = 2311;
constexpr int kTextPasteEmpty = 2312;
constexpr int kTextPasteTooWide = 2313;
constexpr int kTextPasteTooLong = 2314;
constexpr int kTextPasteNotAChoice = 2315;
constexpr int kTextPasteNotACheck = 2316;
constexpr int kTextPasteTooManyChars = 2317;
constexpr int kTextPasteNothingEditable = 2318;

} // namespace

void RuleTableView::copySelection() {
    if (!model_) return;
    const QModelIndexList selected =
        selectionModel() ? selectionModel()->selectedIndexes() : QModelIndexList();
    QModelIndex first = currentIndex(), last = currentIndex();
    if (!selected.isEmpty()) {
        int top = selected.front().row(), bottom = top;
        int left = selected.front().column(), right = left;
        for (const QModelIndex& index : selected) {
            top = std::min(top, index.row());
            bottom = std::max(bottom, index.row());
            left = std::min(left, index.column());
            right = std::max(right, index.column());
        }
        first = model_->index(top, left);
        last = model_->index(bottom, right);
    }
    if (!first.isValid()) return;
    const CellBlock block = copy_block(model_->table(), model_->shownColumns(), first.row(),
                                       last.row(), first.column(), last.column());
    QGuiApplication::clipboard()->setText(qText(tab_text(block)));
}

void RuleTableView::pasteClipboard() {
    if (!model_ || picking_ || !model_->history()) return;
    // An edit still open is stored first, as if the user had left the cell.
    finishEditing();
    const QModelIndex at = currentIndex();
    const int row = at.isValid() ? at.row() : 0;
    const int column = at.isValid() ? at.column() : 0;
    const PastePlan plan =
        model_->paste(row, column, read_tab_text(utf8Text(QGuiApplication::clipboard()->text())));
    if (plan.refusal) {
        TableHistory& history = *model_->history();
        history.prompter().error(history.window(), pasteRefusal(*plan.refusal));
        const int refused = model_->viewColumn(plan.refusal->column);
        if (refused >= 0) setCurrentIndex(model_->index(plan.refusal->row, refused));
        return;
    }
    if (plan.writes.empty()) return;
    // The cells the block set stay selected.
    int left = column, right = column;
    for (const CellWrite& write : plan.writes) {
        left = std::min(left, model_->viewColumn(write.column));
        right = std::max(right, model_->viewColumn(write.column));
    }
    const QItemSelection block(model_->index(row, left),
                               model_->index(plan.writes.back().row, right));
    selectionModel()->select(block, QItemSelectionModel::ClearAndSelect);
}

QString RuleTableView::pasteRefusal(const PasteRefusal& refusal) const {
    const GlobalState& state = model_->history()->state();
    const int view = model_->viewColumn(refusal.column);
    const std::string caption =
        utf8Text(model_->headerData(std::max(view, 0), Qt::Horizontal, Qt::DisplayRole).toString());
    const long long row = refusal.row + 1LL;
    std::string text;
    switch (refusal.why) {
    case PasteRefusal::Why::Empty:
        text = state.text(kTextPasteEmpty);
        break;
    case PasteRefusal::Why::TooWide:
        text = format_message(state.text(kTextPasteTooWide),
                              {static_cast<long long>(refusal.needed), caption,
                               static_cast<long long>(refusal.room)});
        break;
    case PasteRefusal::Why::TooLong:
        text = format_message(
            state.text(kTextPasteTooLong),
            {static_cast<long long>(refusal.needed), row, static_cast<long long>(refusal.room)});
        break;
    case PasteRefusal::Why::NotAChoice: {
        std::string choices;
        for (const std::string& choice : model_->table().column(refusal.column).choices)
            choices += (choices.empty() ? "" : ", ") + choice;
        text =
            format_message(state.text(kTextPasteNotAChoice), {row, caption, refusal.text, choices});
        break;
    }
    case PasteRefusal::Why::NotACheck:
        text = format_message(state.text(kTextPasteNotACheck), {row, caption, refusal.text});
        break;
    case PasteRefusal::Why::TooManyChars:
        text = format_message(state.text(kTextPasteTooManyChars),
                              {row, caption, refusal.text, static_cast<long long>(refusal.limit)});
        break;
    case PasteRefusal::Why::NothingEditable:
        text = format_message(state.text(kTextPasteNothingEditable), {row, caption});
        break;
    }
    return qText(text);
}

void RuleTableView::setRowActions(QList<QAction*> actions) {
    rowActions_ = std::move(actions);
}

QMenu* RuleTableView::makeContextMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName("TableMenu");
    TableHistory* history = model_ ? model_->history() : nullptr;
    if (!history) return menu;
    const GlobalState& state = history->state();
    if (!picking_) {
        menu->addAction(history->undoAction());
        menu->addAction(history->redoAction());
        menu->addSeparator();
    }
    QAction* copy = menu->addAction(T(state, kTextCopy), this, &RuleTableView::copySelection);
    copy->setObjectName("Act_Copy");
    copy->setShortcut(QKeySequence::Copy);
    if (!picking_) {
        QAction* paste =
            menu->addAction(T(state, kTextPaste), this, &RuleTableView::pasteClipboard);
        paste->setObjectName("Act_Paste");
        paste->setShortcut(QKeySequence::Paste);
        paste->setEnabled(!QGuiApplication::clipboard()->text().isEmpty());
    }
    if (!rowActions_.isEmpty()) {
        menu->addSeparator();
        menu->addActions(rowActions_);
    }
    return menu;
}

void RuleTableView::contextMenuEvent(QContextMenuEvent* event) {
    // A grid outside any window's history (a list to pick from) has no menu of its own.
    if (!model_ || !model_->history()) {
        QTableView::contextMenuEvent(event);
        return;
    }
    finishEditing();
    QMenu* menu = makeContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
    event->accept();
}

void RuleTableView::showRestored(int first, int last) {
    if (!model_ || first < 0 || first >= model_->rowCount()) return;
    // The page of the window the grid lies on comes to the front.
    for (QWidget* w = this; w && w->parentWidget(); w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack) continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(w);
        else
            stack->setCurrentWidget(w);
    }
    const int column = std::max(currentIndex().column(), 0);
    setCurrentIndex(model_->index(first, column));
    selectionModel()->select(
        QItemSelection(model_->index(first, 0), model_->index(last, model_->columnCount() - 1)),
        QItemSelectionModel::ClearAndSelect);
    scrollTo(model_->index(first, column));
}

void RuleTableView::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    if (hint == QAbstractItemDelegate::EditNextItem ||
        hint == QAbstractItemDelegate::EditPreviousItem) {
        // Tab in an editor: the edit is stored, and the focus leaves the grid.
        QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
        QTableView::focusNextPrevChild(hint == QAbstractItemDelegate::EditNextItem);
        return;
    }
    // Enter in an editor ends the edit with SubmitModelCache; with jumping on it also moves.
    // The view itself closes an editor with the same hint when the focus moves to another
    // row (a click there): that is no Enter, and the focus stays where it was put.
    const bool byEnter = qobject_cast<QAbstractItemDelegate*>(sender()) != nullptr;
    const bool jump =
        byEnter && hint == QAbstractItemDelegate::SubmitModelCache && options_.Enable_Jump_Field;
    QTableView::closeEditor(editor, jump ? QAbstractItemDelegate::NoHint : hint);
    if (jump) jumpFromCurrent();
}

bool RuleTableView::isChoice(const QModelIndex& index) const {
    return model_ && index.isValid() && (index.flags() & Qt::ItemIsEditable) &&
           model_->table().column(model_->tableColumn(index.column())).kind == ColumnKind::Choice;
}

void RuleTableView::openChoiceList(const QModelIndex& index) {
    if (!indexWidget(index)) edit(index, AllEditTriggers, nullptr);
    if (auto* combo = qobject_cast<QComboBox*>(indexWidget(index))) combo->showPopup();
}

void RuleTableView::focusRow(int row) {
    if (!model_ || row < 0 || row >= model()->rowCount() || model()->columnCount() == 0) return;
    clickEdit_.stop();
    const int column = currentIndex().isValid() ? currentIndex().column() : 0;
    selectionModel()->setCurrentIndex(model()->index(row, column),
                                      QItemSelectionModel::ClearAndSelect |
                                          QItemSelectionModel::Rows);
    setFocus(Qt::MouseFocusReason);
}

void RuleTableView::mousePressEvent(QMouseEvent* event) {
    clickEdit_.stop();
    const QModelIndex hit = indexAt(event->position().toPoint());
    pressOnCurrent_ = hit.isValid() && hit == currentIndex() && selectionModel()->isSelected(hit) &&
                      state() != EditingState && event->modifiers() == Qt::NoModifier;
    QTableView::mousePressEvent(event);
    pressIndex_ = event->button() == Qt::LeftButton ? hit : QModelIndex();
}

void RuleTableView::mouseReleaseEvent(QMouseEvent* event) {
    const QModelIndex hit = indexAt(event->position().toPoint());
    const bool sameCell = hit.isValid() && hit == pressIndex_;
    const bool onCurrent = sameCell && pressOnCurrent_;
    pressIndex_ = QModelIndex();
    pressOnCurrent_ = false;
    QTableView::mouseReleaseEvent(event);
    // A click with Shift or Ctrl selects cells to copy: it opens no list and no editor.
    if (picking_ || !sameCell || event->button() != Qt::LeftButton || hit != currentIndex() ||
        state() == EditingState || !(hit.flags() & Qt::ItemIsEditable) ||
        event->modifiers() != Qt::NoModifier)
        return;
    if (isChoice(hit)) {
        openChoiceList(hit); // one click opens a fixed list
    } else if (onCurrent) {
        clickIndex_ = hit;
        clickEdit_.start(QApplication::doubleClickInterval(), this);
    }
}

void RuleTableView::mouseDoubleClickEvent(QMouseEvent* event) {
    clickEdit_.stop();
    QTableView::mouseDoubleClickEvent(event);
}

void RuleTableView::timerEvent(QTimerEvent* event) {
    if (event->timerId() != clickEdit_.timerId()) {
        QTableView::timerEvent(event);
        return;
    }
    clickEdit_.stop();
    if (clickIndex_.isValid() && clickIndex_ == currentIndex() && state() != EditingState)
        edit(clickIndex_, AllEditTriggers, nullptr);
}

bool RuleTableView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::Resize) fitColumnsLater();
    if (event->type() == QEvent::ToolTip) {
        // A cell whose text is cut shows the whole of it, above its own note if it has one.
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
        const QString text = index.data(Qt::DisplayRole).toString();
        const QRect cell = visualRect(index);
        if (!text.isEmpty() && sizeHintForIndex(index).width() > cell.width()) {
            QString tip = text;
            const QString note = index.data(Qt::ToolTipRole).toString();
            if (!note.isEmpty()) tip += QLatin1Char('\n') + note;
            QToolTip::showText(help->globalPos(), tip, viewport(), cell);
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}

void RuleTableView::showEvent(QShowEvent* event) {
    QTableView::showEvent(event);
    fitColumnsLater();
}

int RuleTableView::cellMargin() const {
    // The room the item delegate leaves beside a text, and the grid line.
    return 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1) +
           (showGrid() ? 1 : 0);
}

int RuleTableView::widestTextRow(int column, int* width) const {
    // Ranked by the sum of their letters' advances (a table lookup for plain ASCII), then only
    // the leaders measured as drawn: tens of thousands of cells fit at the speed of a scan.
    const QFontMetrics metrics(font());
    std::array<int, 128> advance{};
    for (int c = 32; c < 127; ++c)
        advance[static_cast<std::size_t>(c)] = metrics.horizontalAdvance(QLatin1Char(char(c)));
    const RuleTable& table = model_->table();
    const int tableColumn = model_->tableColumn(column);
    std::vector<std::pair<int, int>> ranked; // estimate, row
    ranked.reserve(static_cast<std::size_t>(table.row_count()));
    for (int row = 0; row < table.row_count(); ++row) {
        const std::string& text = table.cell(row, tableColumn);
        if (text.empty()) continue;
        int sum = 0;
        for (const char c : text) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte >= 128) {
                sum = metrics.horizontalAdvance(qText(text));
                break;
            }
            sum += advance[byte];
        }
        ranked.emplace_back(sum, row);
    }
    // Kerning moves a sum of advances by a pixel or two: the few leaders decide.
    constexpr std::size_t kLeaders = 16;
    const auto leaders =
        ranked.begin() + static_cast<std::ptrdiff_t>(std::min(kLeaders, ranked.size()));
    std::partial_sort(ranked.begin(), leaders, ranked.end(), std::greater<>());
    int widestRow = -1;
    *width = 0;
    for (auto it = ranked.begin(); it != leaders; ++it) {
        const int exact = metrics.horizontalAdvance(qText(table.cell(it->second, tableColumn)));
        if (exact > *width) {
            *width = exact;
            widestRow = it->second;
        }
    }
    return widestRow;
}

int RuleTableView::cellsWidth(int column) const {
    if (!model_) return 0;
    const Column& kind = model_->table().column(model_->tableColumn(column));
    if (kind.kind == ColumnKind::CheckBox) {
        QStyleOptionButton box;
        return style()->subElementRect(QStyle::SE_CheckBoxIndicator, &box, this).width() +
               cellMargin();
    }
    // The widest text, then the delegate's own measure of that one cell.
    const QFontMetrics metrics(font());
    const int grid = showGrid() ? 1 : 0; // the grid line is part of the column's width
    int widest = 0;
    const int widestRow = widestTextRow(column, &widest);
    const int cells =
        widestRow < 0 ? 0 : sizeHintForIndex(model()->index(widestRow, column)).width() + grid;
    if (kind.kind != ColumnKind::Choice) return cells;
    // A list cell is as wide as its list editor with its longest entry.
    int entry = 0;
    for (const std::string& choice : kind.choices)
        entry = std::max(entry, metrics.horizontalAdvance(QString::fromStdString(choice)));
    QStyleOptionComboBox combo;
    combo.initFrom(this);
    const QSize editor = style()->sizeFromContents(
        QStyle::CT_ComboBox, &combo, QSize(std::max(entry, widest), metrics.height()), this);
    return std::max(cells, editor.width() + grid);
}

int RuleTableView::sizeHintForColumn(int column) const {
    return model_ ? cellsWidth(column) : QTableView::sizeHintForColumn(column);
}

void RuleTableView::fitColumnsLater() {
    if (fitPending_) return;
    fitPending_ = true;
    QTimer::singleShot(0, this, &RuleTableView::fitColumns);
}

void RuleTableView::fitColumns() {
    fitPending_ = false;
    if (!model_ || !isVisible()) return; // shown later: fitted then
    const int columns = model()->columnCount();
    kept_.resize(static_cast<std::size_t>(columns), false);
    // A width other than the one the fitting left (or the first one) was set by someone, also
    // where no signal told (a header state restored): it stays.
    fitted_.resize(static_cast<std::size_t>(columns), -1);
    for (int v = 0; v < columns; ++v)
        if (fitted_[static_cast<std::size_t>(v)] >= 0 &&
            fitted_[static_cast<std::size_t>(v)] != columnWidth(v))
            kept_[static_cast<std::size_t>(v)] = true;
    const QHeaderView* header = horizontalHeader();
    std::vector<ColumnNeed> needs(static_cast<std::size_t>(columns));
    for (int v = 0; v < columns; ++v) {
        ColumnNeed& need = needs[static_cast<std::size_t>(v)];
        need.kept = kept_[static_cast<std::size_t>(v)] || isColumnHidden(v);
        need.width = columnWidth(v);
        if (need.kept) continue;
        const Column& column = model_->table().column(model_->tableColumn(v));
        need.heading = header->isHidden() ? 0 : header->sectionSizeHint(v);
        need.cells = cellsWidth(v);
        const bool freeText =
            column.kind == ColumnKind::Text || column.kind == ColumnKind::ReadOnly;
        // Names and file names: text wider than its heading.
        need.long_text = freeText && need.cells > need.heading;
        need.share = need.cells - need.heading; // the more a text outgrows, the more it gets
        if (column.kind == ColumnKind::Text && column.max_length > 0 && column.max_length <= 40)
            // Room for the longest text the cell takes (an address), before it is typed.
            need.cells = std::max(need.cells, cellMargin() + fontMetrics().horizontalAdvance(
                                                                 QString(column.max_length, u'0')));
        need.least = fontMetrics().averageCharWidth() * 16;
    }
    // No long text yet (an empty table): the columns to type free text into share the room
    // alike.
    if (std::none_of(needs.begin(), needs.end(), [](const ColumnNeed& n) { return n.long_text; }))
        for (int v = 0; v < columns; ++v) {
            ColumnNeed& need = needs[static_cast<std::size_t>(v)];
            if (!need.kept &&
                model_->table().column(model_->tableColumn(v)).kind == ColumnKind::Text) {
                need.long_text = true;
                need.share = 1;
            }
        }
    const std::vector<int> widths = fitColumnWidths(needs, viewport()->width());
    for (int v = 0; v < columns; ++v) {
        const auto c = static_cast<std::size_t>(v);
        if (!needs[c].kept) setColumnWidth(v, widths[c]);
        fitted_[c] = needs[c].kept ? -1 : columnWidth(v);
    }
}

} // namespace kestrion::gui
