#pragma once
#include "gui/common/LangWindow.h"
#include "iolink/ChannelCheck.h"

#include <QWidget>

#include <vector>

namespace kestrion {
struct TChannel_IOLink;
} // namespace kestrion

namespace kestrion::gui {

class RuleTableModel;
class RuleTableView;

// The page "Events" of the channel editor: one grid row per event of the channel, with
// whether the converter handles it, its time-out and its bit in the internal array.
class EventTablePage : public QWidget {
    Q_OBJECT
public:
    explicit EventTablePage(const GlobalState& state, QWidget* parent = nullptr);
    ~EventTablePage() override;

    // Shows the events of `channel` (null: none), named from its `device` where given;
    // edits go into `channel`, which must outlive the showing, as must `device`.
    void showChannel(TChannel_IOLink* channel, const TIODD* device = nullptr);
    // Selects and focuses the cell of event `item` (its place in Event_List) that holds
    // `field`.
    void focusItem(int item, IOLinkCheckField field);
    void setTexts();

    RuleTableView* view() const { return view_; }

private:
    void cellEdited(int row, int column);

    const GlobalState& state_;
    RuleTableModel* model_ = nullptr;
    RuleTableView* view_ = nullptr;
    TChannel_IOLink* channel_ = nullptr;
    // Per grid row: its event's place in Event_List, -1 for the row of a channel without
    // events.
    std::vector<int> items_;
};

} // namespace kestrion::gui
