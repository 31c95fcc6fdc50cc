#pragma once
#include "array/ObjectProposal.h"
#include "gui/common/LangWindow.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace kestrion::gui {

class RuleTableModel;
class RuleTableView;
class TitlePanel;

// The objects proposed from the IO-Link devices, one row each: the user unticks what is not
// wanted and may change its unit, swap and name before the rows go into the object tables.
// Below the rows, the notes on units and the items left out with their reason.
class ObjectProposalDialog : public QDialog, public LangWindow {
    Q_OBJECT
public:
    ObjectProposalDialog(const GlobalState& state, ObjectProposal proposal, int nameLength,
                         QWidget* parent = nullptr);
    ~ObjectProposalDialog() override;

    void Set_Lang() override;
    // The ticked rows as edited, in their order.
    std::vector<ProposedObject> chosen() const;

private:
    const GlobalState& state_;
    ObjectProposal proposal_;
    TitlePanel* title_;
    RuleTableModel* model_;
    RuleTableView* ACG_Proposal_;
    QPlainTextEdit* M_Left_Out_;
    QPushButton* Btn_OK_;
    QPushButton* Btn_Cancel_;
};

} // namespace kestrion::gui
