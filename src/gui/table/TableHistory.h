#pragma once
#include "workspace/GlobalState.h"

#include <functional>
#include <memory>
#include <QObject>
#include <QUndoStack>
#include <vector>

class QAction;
class QWidget;

namespace kestrion::gui {

class Prompter;
class RuleTableModel;

// The undo history of one window, shared by all its tables. Every change a user makes
// (a cell, a paste, a row operation, a window's own command) runs through record() and
// becomes one step, whatever rules it sets off: the tables that hold the window's data keep
// a journal of the rows written meanwhile, and a window whose tables only show data held
// elsewhere records those itself (a Keeper). Undo goes back as far as the window's opening.
//
// It also carries what the tables of the window need to talk to the user: the texts, the
// prompter and the Undo and Redo actions (Ctrl+Z; Ctrl+Y or Ctrl+Shift+Z), which work
// anywhere in the window except in a text field, which keeps its own.
class TableHistory : public QObject {
    Q_OBJECT
public:
    TableHistory(const GlobalState& state, Prompter& prompter, QWidget* window);
    ~TableHistory() override;

    // A table whose core rows are the window's data: its rows are journaled in each step.
    void addTable(RuleTableModel* model);
    // A table that shows data the window holds elsewhere: its edits become steps, and the
    // window's keeper records what they changed.
    void attach(RuleTableModel* model);

    // For data held outside the tables: `end` runs after each change and adds the steps
    // that undo and redo what changed since the last one (nothing when nothing changed).
    // Their redo() is called only to redo a step that was undone.
    using Pieces = std::vector<std::unique_ptr<QUndoCommand>>;
    void setKeeper(std::function<void(Pieces&)> end);

    // Runs `change` as one step. A change within a change belongs to the outer one; one
    // made while a step is undone or redone is not recorded.
    void record(const std::function<void()>& change);
    // The data were loaded anew: nothing before this can be undone.
    void clear();
    // A step is being undone or redone.
    bool restoring() const { return restoring_; }

    void undo();
    void redo();
    bool canUndo() const { return stack_.canUndo(); }
    bool canRedo() const { return stack_.canRedo(); }
    int steps() const { return stack_.count(); }

    QAction* undoAction() const { return undo_; }
    QAction* redoAction() const { return redo_; }
    void setTexts();

    const GlobalState& state() const { return state_; }
    Prompter& prompter() const { return prompter_; }
    QWidget* window() const { return window_; }

private:
    const GlobalState& state_;
    Prompter& prompter_;
    QWidget* window_;
    QUndoStack stack_;
    std::vector<RuleTableModel*> tables_;
    std::function<void(Pieces&)> keeper_;
    int depth_ = 0;
    bool restoring_ = false;
    QAction* undo_;
    QAction* redo_;
};

} // namespace kestrion::gui
