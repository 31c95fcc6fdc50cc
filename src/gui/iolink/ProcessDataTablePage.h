#pragma once
#include "gui/common/LangWindow.h"
#include "iolink/ChannelCheck.h"

#include <QWidget>

#include <vector>

namespace kestrion {
class TIODD;
struct TChannel_IOLink;
} // namespace kestrion

namespace kestrion::gui {

class RuleTableModel;
class RuleTableView;

// The sub-page "Process Data In" or "Process Data Out" of the channel editor: one grid row
// per process-data item of the device's layout in use, with its scaling and its place in the
// internal array. Every edit goes straight into the channel's item.
class ProcessDataTablePage : public QWidget {
    Q_OBJECT
public:
    ProcessDataTablePage(const GlobalState& state, bool input, QWidget* parent = nullptr);
    ~ProcessDataTablePage() override;

    // Shows the items of `channel` for the layout ProcDataCondition of `device`; edits go
    // into `channel`, which must outlive the showing. Without a channel or a device, or when
    // the layout has no part in this direction, the table is emptied.
    void showChannel(TChannel_IOLink* channel, const TIODD* device);
    // Whether the layout shown has a part in this direction (the editor hides the page
    // otherwise).
    bool hasPart() const { return hasPart_; }
    // Selects and focuses the cell of the list's item `item` that holds `field`.
    void focusItem(int item, IOLinkCheckField field);
    void setTexts();

    RuleTableView* view() const { return view_; }

private:
    void cellEdited(int row, int column);

    const GlobalState& state_;
    bool input_;
    bool hasPart_ = false;
    RuleTableModel* model_ = nullptr;
    RuleTableView* view_ = nullptr;
    TChannel_IOLink* channel_ = nullptr;
    // Per grid row: the place of its item in the channel's list, -1 when it has none.
    std::vector<int> items_;
};

} // namespace kestrion::gui
