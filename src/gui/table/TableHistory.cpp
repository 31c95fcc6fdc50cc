/*
 * Records each change a user makes in a window as one undo step. record() opens a journal on every
 * table added with addTable, runs the change, and then closes the journals into TableStep pieces.
 * It lets the keeper append pieces of its own and pushes them all as one Step onto the QUndoStack.
 * A call nested in another, or one made while a step is being undone or redone, runs its change
 * without starting a step; depth_ and restoring_ track these cases. Undo and redo first close any
 * open cell editor, so that edit is stored before the stack moves.
 */
#include "gui/table/TableHistory.h"

#include "gui/common/LangWindow.h"
#include "gui/table/RuleTableModel.h"
#include "gui/table/RuleTableView.h"

#include <QAction>
#include <QWidget>

namespace kestrion::gui {
namespace {

constexpr int kTextUndo = 2308;
constexpr int kTextRedo = 2309;

// The rows one step changed in one table.
class TableStep final : public QUndoCommand {
public:
    TableStep(RuleTableModel* model, TableChange change)
        : model_(model), change_(std::move(change)) {}
    // One journaled change serves both directions; only the flag given to applyChange differs.
    void undo() override { model_->applyChange(change_, true); }
    void redo() override { model_->applyChange(change_, false); }

private:
    RuleTableModel* model_;
    TableChange change_;
};

// One step of the history: the pieces of every table and of the window. Pushing a command
// runs its redo(); the change is made already then.
class Step final : public QUndoCommand {
public:
    Step(TableHistory::Pieces pieces, bool& restoring)
        : pieces_(std::move(pieces)), restoring_(restoring) {}
    void undo() override {
        // The guard raises the shared flag so that record() calls made by the pieces run without
        // becoming new steps. The pieces are undone in reverse, so later changes are taken back
        // before the earlier ones they may build on.
        const Restoring on(restoring_);
        for (auto it = pieces_.rbegin(); it != pieces_.rend(); ++it)
            (*it)->undo();
    }
    void redo() override {
        // QUndoStack::push calls redo() at once, but record() has already made the change;
        // skipping that first call keeps it from being applied twice.
        if (first_) {
            first_ = false;
            return;
        }
        const Restoring on(restoring_);
        for (auto& piece : pieces_)
            piece->redo();
    }

private:
    // The flag is reset when the guard leaves scope, even if a piece throws.
    struct Restoring {
        bool& flag;
        explicit Restoring(bool& f) : flag(f) { flag = true; }
        ~Restoring() { flag = false; }
    };
    TableHistory::Pieces pieces_;
    bool& restoring_;
    bool first_ = true;
};

} // namespace

TableHistory::TableHistory(const GlobalState& state, Prompter& prompter, QWidget* window)
    : QObject(window), state_(state), prompter_(prompter), window_(window),
      undo_(new QAction(window)), redo_(new QAction(window)) {
    undo_->setObjectName("Act_Undo");
    redo_->setObjectName("Act_Redo");
    // The actions start disabled and then follow the stack's canUndo and canRedo signals.
    undo_->setShortcut(QKeySequence::Undo);
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    for (QAction* action : {undo_, redo_}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        action->setEnabled(false);
        window->addAction(action);
    }
    connect(undo_, &QAction::triggered, this, &TableHistory::undo);
    connect(redo_, &QAction::triggered, this, &TableHistory::redo);
    connect(&stack_, &QUndoStack::canUndoChanged, undo_, &QAction::setEnabled);
    connect(&stack_, &QUndoStack::canRedoChanged, redo_, &QAction::setEnabled);
    setTexts();
}

TableHistory::~TableHistory() = default;

void TableHistory::setTexts() {
    undo_->setText(T(state_, kTextUndo));
    redo_->setText(T(state_, kTextRedo));
}

void TableHistory::addTable(RuleTableModel* model) {
    tables_.push_back(model);
    model->setHistory(this);
}

void TableHistory::attach(RuleTableModel* model) {
    model->setHistory(this);
}

void TableHistory::setKeeper(std::function<void(Pieces&)> end) {
    keeper_ = std::move(end);
}

void TableHistory::record(const std::function<void()>& change) {
    // A nested change lands in the outer journal, and one made during undo or redo lands in none.
    if (restoring_ || depth_ > 0) {
        change();
        return;
    }
    ++depth_;
    for (RuleTableModel* model : tables_)
        model->table().begin_journal();
    // The journals end and the step is pushed even when the change throws.
    struct End {
        TableHistory& h;
        ~End() {
            Pieces pieces;
            for (RuleTableModel* model : h.tables_)
                if (TableChange change = model->table().end_journal(); !change.empty())
                    pieces.push_back(std::make_unique<TableStep>(model, std::move(change)));
            // The keeper runs while depth_ is still raised, so a record() it calls joins this
            // step. Its pieces alone can make a step even when no table changed.
            if (h.keeper_) h.keeper_(pieces);
            --h.depth_;
            // A change that wrote nothing leaves no step behind.
            if (!pieces.empty()) h.stack_.push(new Step(std::move(pieces), h.restoring_));
        }
    } end{*this};
    change();
}

void TableHistory::clear() {
    stack_.clear();
}

void TableHistory::undo() {
    // An edit still open is a change of its own: it is stored, then undone first.
    finishEditingBelow(window_);
    // While a change is still being recorded, undo does nothing.
    if (depth_ == 0) stack_.undo();
}

void TableHistory::redo() {
    finishEditingBelow(window_);
    if (depth_ == 0) stack_.redo();
}

} // namespace kestrion::gui
