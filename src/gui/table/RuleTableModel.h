#pragma once
#include "table/BlockPaste.h"
#include "table/RuleTable.h"
#include "texts/TextTable.h"

#include <functional>
#include <optional>
#include <QAbstractTableModel>
#include <QColor>
#include <QString>
#include <vector>

namespace kestrion::gui {

class TableHistory;

// How one cell looks beyond its text: colours, whether it may be edited, and a note
// shown when the pointer rests on it (none when empty).
struct CellStyle {
    std::optional<QColor> background;
    std::optional<QColor> foreground;
    bool readOnly = false;
    QString toolTip{};
};

// The one table model of the program: it holds a core RuleTable and shows it as it is,
// reading the core rows on demand (nothing is copied into item objects), so a table of
// thousands of rows fills and scrolls without work. It owns the table because its views may
// still ask for headings while the window around them is being destroyed. Hidden columns stay in
// the core rows and out of the view. Headings and their hints come from the text table by number.
class RuleTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    RuleTableModel(RuleTable table, const TextTable& texts, QObject* parent = nullptr);

    RuleTable& table() { return table_; }
    const RuleTable& table() const { return table_; }

    // View column of a table column (-1 when hidden), and back.
    int viewColumn(int tableColumn) const;
    int tableColumn(int viewColumn) const;

    // Table columns in view order.
    const std::vector<int>& shownColumns() const { return shown_; }

    // Colours, read-only state and notes per cell (table coordinates); none by default.
    void setCellStyle(std::function<CellStyle(int row, int column)> style);
    // Whether the user may change a cell (table coordinates).
    bool cellEditable(int row, int column) const;

    // The window's history; user edits become its steps (set by TableHistory).
    void setHistory(TableHistory* history) { history_ = history; }
    TableHistory* history() const { return history_; }
    // Runs `change` as one step of the window's history (at once when there is none). A
    // window changing the table in code on the user's behalf goes through here.
    void edit(const std::function<void()>& change);
    // Puts rows back as a step of the history left them, without setting off the rules of
    // an edit, and tells the views (restored()).
    void applyChange(const TableChange& change, bool undo);
    // Pastes `block` with its top left cell on (`row`, view column `column`) as one step:
    // every cell set is reported as edited. Returns the plan, with the refusal when nothing
    // was pasted.
    PastePlan paste(int row, int column, const CellBlock& block);

    // Changes the core table as a whole (a reload, another number of rows) with the views
    // told before and after; without a change, just tells them everything changed.
    void tableReset(const std::function<void()>& change = {});
    // The core rows first..last changed under the model.
    void rowsChanged(int first, int last);
    // The language changed: headings and hints are fetched again.
    void textsChanged();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The user changed a cell (table coordinates); rules such as a length that follows
    // the chosen type hang on this.
    void cellEdited(int row, int column);
    // Undo or redo put the rows first..last back.
    void restored(int first, int last);

private:
    const Column& columnAt(const QModelIndex& index) const;

    RuleTable table_;
    const TextTable& texts_;
    std::vector<int> shown_; // table column of each view column
    std::function<CellStyle(int, int)> style_;
    TableHistory* history_ = nullptr;
};

} // namespace kestrion::gui
