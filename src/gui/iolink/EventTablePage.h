#pragma once
#include "gui/common/LangWindow.h"
#include "iolink/ChannelCheck.h"

#include <QWidget>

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

    // Shows the events of `channel` (null: none); edits go into `channel`, which must
    // outlive the showing.
    void showChannel(TChannel_IOLink* channel);
    // Selects and focuses the cell of event `item` (its place in Event_List) that holds
    // `field`.
    void focusItem(int item, IOLinkCheckField field);
    void setTexts();

    RuleTableView* view() const { return view_; }

private:
    const GlobalState& state_;
    RuleTableModel* model_ = nullptr;
    RuleTableView* view_ = nullptr;
};

} // namespace kestrion::gui
