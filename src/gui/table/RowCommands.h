#pragma once
#include "workspace/GlobalState.h"

class QWidget;

namespace kestrion::gui {

class Prompter;
class RuleTableView;

// The row buttons every rule-table dialog shares (Delete, Insert, Copy, Paste), acting on
// the focused row of a grid through the core row operations and asking what they ask.
// The copied flag belongs to the dialog: one per table, cleared at every showing.
class RowCommands {
public:
    RowCommands(GlobalState& state, Prompter& prompter, QWidget* parent);

    // Asks `questionText` followed by the row number; deletes on Yes.
    void deleteRow(RuleTableView& view, int questionText);
    void insertRow(RuleTableView& view, bool enable);
    // Fills the shared row clipboard from the focused row. False when no row has the focus:
    // nothing was copied, and the table's copied flag stays as it is.
    bool copyRow(RuleTableView& view);
    // Refuses without a copy in this table during this showing (1502) or with another
    // number of columns (1501); asks before overwriting a row in use (1500).
    void pasteRow(RuleTableView& view, bool copied);

private:
    GlobalState& state_;
    Prompter& prompter_;
    QWidget* parent_;
};

} // namespace kestrion::gui
