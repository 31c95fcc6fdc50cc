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

// The page "Transport Layers" of the channel editor: how the channel's device talks on the
// wire (bit rate, cycle time, SIO mode, message sequences), as its description states it.
class TransportLayerPage : public QWidget {
    Q_OBJECT
public:
    explicit TransportLayerPage(const GlobalState& state, QWidget* parent = nullptr);

    // Shows the physical layer of `device`; null empties the page.
    void showDevice(const TIODD* device);
    void setTexts();

private:
    const GlobalState& state_;
    CaptionedValues fields_;
};

} // namespace kestrion::gui
