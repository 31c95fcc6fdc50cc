#pragma once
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
    std::vector<QLabel*> captions_;
    std::vector<QLabel*> values_;
};

} // namespace kestrion::gui
