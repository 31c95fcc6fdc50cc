#pragma once
#include "table/BlockPaste.h"
#include "table/RowOperations.h"
#include "workspace/GlobalState.h"

#include <QBasicTimer>
#include <QList>
#include <QPersistentModelIndex>
#include <QTableView>

#include <vector>

class QAction;
class QMenu;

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
//
// Keys: a printable key always edits the focused cell, starting with that key (there is no
// type-to-find, except in a grid to pick a row from); Tab and Shift+Tab leave the grid for the
// next or previous control, storing an open edit first; F4 or Alt+Down opens a fixed-list
// cell's list, as one click does. A click on a row number makes that row the focused one.
//
// Columns fit their content within the grid's width: each as wide as its heading and its
// widest cell, the spare width to the long texts (names), and long texts cut in the middle when
// the window is too narrow, the whole text then shown over the cell. A width set by hand (a
// drag or a double click on a heading's edge) or by the window stays as it was set.
//
// Cells are copied and pasted as tab-separated text, what spreadsheets exchange: Ctrl+C
// copies the selected block of cells (shift with the arrows or the mouse), Ctrl+V pastes at
// the focused cell as one step of the window's history (TableHistory, over the model). The
// context menu offers undo, redo, copy, paste and the row operations the window gives it.
// Undo and redo show the rows they put back, on whatever page of the window they lie.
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

    // Type-to-find, only in a grid to pick a row from.
    void keyboardSearch(const QString& search) override;

    // Copies the selected cells (the focused one when none is selected) to the clipboard.
    void copySelection();
    // Pastes the clipboard's text at the focused cell, or tells the user why nothing was
    // pasted. Only in a grid whose model has a history.
    void pasteClipboard();
    // The window's row operations, offered in the context menu below the table's own.
    void setRowActions(QList<QAction*> actions);
    // The context menu as it shows now, for its caller to run and delete; empty in a grid
    // whose model has no history.
    QMenu* makeContextMenu();

signals:
    // A double click on a data cell, in table coordinates.
    void cellDoubleClicked(int row, int tableColumn);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    // The widest cell of the column in full, over every row.
    int sizeHintForColumn(int column) const override;

private:
    void showRestored(int first, int last);
    QString pasteRefusal(const PasteRefusal& refusal) const;
    void jumpFromCurrent();
    bool isChoice(const QModelIndex& index) const;
    void openChoiceList(const QModelIndex& index);
    void focusRow(int row);
    void fitColumnsLater();
    void fitColumns();
    int cellMargin() const;
    // The row of the widest text of a column (-1 when all are empty), and that width.
    int widestTextRow(int column, int* width) const;
    int cellsWidth(int column) const;

    const Options& options_;
    RuleTableModel* model_ = nullptr;
    QString cornerText_;
    bool picking_ = false;
    std::vector<int> windowColumns_;
    QList<QAction*> rowActions_;
    // A click on the focused cell edits it once no double click can follow; a key before then
    // edits it at once with that key.
    QBasicTimer clickEdit_;
    QPersistentModelIndex clickIndex_;
    QPersistentModelIndex pressIndex_;
    bool pressOnCurrent_ = false;
    // Column widths: a width other than the one the fitting left (a drag, a double click on a
    // heading's edge, a window's own or restored width) is kept from then on.
    bool fitPending_ = false;
    std::vector<bool> kept_;
    std::vector<int> fitted_; // the width the fitting left per column, -1 for a kept one
};

} // namespace kestrion::gui
