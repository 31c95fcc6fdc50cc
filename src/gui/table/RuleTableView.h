#pragma once
#include "table/RowOperations.h"
#include "workspace/GlobalState.h"

#include <QTableView>

#include <vector>

namespace kestrion::gui {

class RuleTableModel;

// Finishes the editing in every grid below `root`. A window whose grids edit its own members
// calls it first in its destructor: a cell editor still open would otherwise hand its text
// over while the window closes, after those members are gone.
void finishEditingBelow(QWidget* root);

// The one grid of the program: a fixed heading row and a fixed column of row numbers over
// a RuleTableModel, an editor per column kind, hints over the headings, and the two table
// options of the workspace: Enter moves to the next cell, a double click on a heading
// sizes its column to its widest content.
class RuleTableView : public QTableView {
    Q_OBJECT
public:
    RuleTableView(const Options& options, QWidget* parent = nullptr);

    // Shows `model` and gives each column the editor of its kind.
    void setRuleModel(RuleTableModel* model);
    RuleTableModel* ruleModel() const { return model_; }

    // Makes the grid a list to pick a row from: whole rows are selected, nothing is
    // edited, and Enter is left to the window (its default button) instead of moving.
    void setRowPicking();
    bool rowPicking() const { return picking_; }
    // The selected row, -1 when none.
    int selectedRow() const;

    // The focused cell in table coordinates (row, table column); row -1 when none.
    Cell currentCell() const;
    // Selects and focuses a cell given in table coordinates, scrolling it into view; a
    // hidden column focuses the row's first shown cell.
    void focusCell(int row, int tableColumn);
    // The heading of the row-number column, drawn in the corner above it.
    void setCornerText(const QString& text);

    // Stores what an open editor holds, as if the user had left the cell.
    void commitOpenEditor();
    // Stores what an open editor holds and closes the editor.
    void finishEditing();
    // A column whose double click its owner answers with a window of its own (the unit
    // picker): the double click then opens no cell editor over what the window wrote.
    void setDoubleClickOpensWindow(int tableColumn);
    using QTableView::edit;

signals:
    // A double click on a data cell, in table coordinates.
    void cellDoubleClicked(int row, int tableColumn);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    void jumpFromCurrent();

    const Options& options_;
    RuleTableModel* model_ = nullptr;
    QString cornerText_;
    bool picking_ = false;
    std::vector<int> windowColumns_;
};

} // namespace kestrion::gui
