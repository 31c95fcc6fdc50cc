#pragma once
#include "gui/common/LangWindow.h"
#include "iolink/ChannelCheck.h"

#include <QWidget>

#include <cstdint>
#include <vector>

namespace kestrion {
class TIODD;
struct TChannel_IOLink;
} // namespace kestrion

namespace kestrion::gui {

class RuleTableModel;
class RuleTableView;

// The page "Device Function - Variables" of the channel editor: the parameter rows of the
// channel shown, one grid row per whole variable and per array element or record item. Every
// edit goes straight into the channel's row; nothing is tested before OK.
class ParameterTablePage : public QWidget {
    Q_OBJECT
public:
    explicit ParameterTablePage(const GlobalState& state, QWidget* parent = nullptr);
    ~ParameterTablePage() override;

    // Shows the rows of `channel`, whose device is `device`; edits go into `channel`, which
    // must outlive the showing. Without a channel or a device the table is emptied.
    void showChannel(TChannel_IOLink* channel, const TIODD* device);
    // Selects and focuses the cell of the channel's parameter row `item` (its place in
    // Var_List) that holds `field`.
    void focusItem(int item, IOLinkCheckField field);
    // Headings and hints in the current language.
    void setTexts();

    RuleTableView* view() const { return view_; }

private:
    void cellEdited(int row, int column);

    const GlobalState& state_;
    RuleTableModel* model_ = nullptr;
    RuleTableView* view_ = nullptr;
    TChannel_IOLink* channel_ = nullptr;
    // Per grid row: the place of its row in the channel's Var_List (-1: none), and its
    // colour pair.
    std::vector<int> items_;
    std::vector<std::uint8_t> shade_;
};

} // namespace kestrion::gui
