#pragma once
#include "gui/common/CaptionedValues.h"
#include "workspace/GlobalState.h"

#include <QWidget>

#include <vector>

class QLabel;

namespace kestrion {
class TIODD;
} // namespace kestrion

namespace kestrion::gui {

class RuleTableModel;
class RuleTableView;

// The page "Device Identity" of the channel editor: who made the channel's device and what
// it is, with the table of its variants (hidden when it has none).
class DeviceIdentityPage : public QWidget {
    Q_OBJECT
public:
    explicit DeviceIdentityPage(const GlobalState& state, QWidget* parent = nullptr);

    // Shows the identity of `device`; null empties the page.
    void showDevice(const TIODD* device);
    void setTexts();

private:
    const GlobalState& state_;
    CaptionedValues fields_;
    QLabel* variantsTitle_;
    RuleTableModel* variantsModel_;
    RuleTableView* variants_;
};

} // namespace kestrion::gui
