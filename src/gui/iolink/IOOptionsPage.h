#pragma once
#include "iolink/ChannelCheck.h"
#include "workspace/GlobalState.h"

#include <QWidget>

namespace kestrion {
struct TChannel_IOLink;
} // namespace kestrion

namespace kestrion::gui {

class RuleTableModel;
class RuleTableView;

// The page "I/O Options" of the channel editor: the digital uses of the port's pins, one
// grid row for pin 2 and one for pin 4. Which rows show and which cells take edits follow
// the channel's pin 4 mode, Read Pin 2 and port class; edits go straight into the channel.
class IOOptionsPage : public QWidget {
    Q_OBJECT
public:
    explicit IOOptionsPage(const GlobalState& state, QWidget* parent = nullptr);
    ~IOOptionsPage() override;

    // Shows the pins of `channel` (null: an empty pin 2 row); edits go into `channel`,
    // which must outlive the showing.
    void showChannel(TChannel_IOLink* channel);
    // Selects and focuses the cell of a pin field (Pin2_Pos, Pin2_Bit, Pin4_Pos, Pin4_Bit).
    void focusField(IOLinkCheckField field);
    void setTexts();

    RuleTableView* view() const { return view_; }

    enum Row { Row_Pin2, Row_Pin4 };
    enum Column { Col_Name, Col_Access, Col_Position, Col_Bit, Col_Invert, Col_InType, Col_Mne };

private:
    void fill();
    void takeEdit(int row, int column);
    // Whether the pin 2 row stands for the pin (else it is shown empty and locked).
    bool pin2InUse() const;
    bool pin4InUse() const;

    RuleTableModel* model_ = nullptr;
    RuleTableView* view_ = nullptr;
    TChannel_IOLink* channel_ = nullptr;
};

} // namespace kestrion::gui
