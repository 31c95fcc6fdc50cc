#pragma once
#include "iolink/ChannelCheck.h"
#include "workspace/GlobalState.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QTabWidget;

namespace kestrion {
class TIODD;
struct TChannel_IOLink;
} // namespace kestrion

namespace kestrion::gui {

class ProcessDataTablePage;

// The page "Process Data" of the channel editor: the input and output tables on sub-pages,
// each shown only when the layout in use has that part, and, for a device with several
// layouts, the choice of the layout in force.
class ProcessDataPage : public QWidget {
    Q_OBJECT
public:
    explicit ProcessDataPage(const GlobalState& state, QWidget* parent = nullptr);

    // Shows the process data of `channel` for its layout in use; null channel or device
    // empties both tables and hides the layout choice.
    void showChannel(TChannel_IOLink* channel, const TIODD* device);
    // Shows the sub-page of the input (or output) table and focuses the item's cell.
    void focusItem(bool input, int item, IOLinkCheckField field);
    void setTexts();

    ProcessDataTablePage* inputPage() const { return in_; }
    ProcessDataTablePage* outputPage() const { return out_; }
    QTabWidget* subPages() const { return pages_; }

signals:
    // The user chose the layout at `condition` (its position in the device's layouts).
    void conditionChosen(int condition);

private:
    void showParts(bool device);

    const GlobalState& state_;
    QWidget* P_PD_Condition_;
    QLabel* conditionLabel_;
    QComboBox* CB_PD_ConditionList_;
    QTabWidget* pages_;
    ProcessDataTablePage* in_;
    ProcessDataTablePage* out_;
};

} // namespace kestrion::gui
