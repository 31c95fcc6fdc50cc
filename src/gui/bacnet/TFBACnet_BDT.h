#pragma once
#include "gui/common/LangWindow.h"
#include "gui/common/UnsavedChanges.h"
#include "table/RuleTable.h"

#include <memory>
#include <QDialog>

namespace kestrion::gui {

class Prompter;
class RowCommands;
struct RuleTableButtons;
class RuleTableModel;
class RuleTableView;
class TableHistory;
class TitlePanel;

// The broadcast distribution table: the BBMDs of other subnets, ten rules. Every opening
// reloads the table from the project; OK checks it and writes BACnet_BDT.xml.
class TFBACnet_BDT : public QDialog, public LangWindow {
    Q_OBJECT
public:
    TFBACnet_BDT(GlobalState& state, Prompter& prompter, QWidget* parent = nullptr);
    ~TFBACnet_BDT() override;

    void Set_Lang() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Escape, Cancel and the close button: edits are not thrown away without a question.
    void reject() override;

private:
    void FormShow();
    void Btn_OKClick();

    GlobalState& state_;
    Prompter& prompter_;
    bool Do_Copy_ = false;
    bool askBeforeReplacing_ = false;
    std::unique_ptr<RowCommands> rows_;
    UnsavedChanges unsaved_;

    TitlePanel* title_;
    RuleTableModel* model_;
    TableHistory* history_;
    RuleTableView* ACG_;
    std::unique_ptr<RuleTableButtons> buttons_;
};

} // namespace kestrion::gui
