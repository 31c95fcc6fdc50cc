/*
 * Fills the "Transport Layers" page with four captioned values. The constructor builds them once,
 * setTexts captions them again when the language changes, and showDevice fills them from a
 * device's physical layer or empties them when there is no device.
 */
#include "gui/iolink/TransportLayerPage.h"

#include "gui/common/LangWindow.h"
#include "iodd/TIODD.h"

#include <QFormLayout>

namespace kestrion::gui {
TransportLayerPage::TransportLayerPage(const GlobalState& state, QWidget* parent)
    : QWidget(parent), state_(state), fields_({{1239, "L_BitRate"},
                                               {1240, "L_Min_Cycle_Time"},
                                               {1241, "L_SIO_Supported"},
                                               {1242, "L_M_Sequence_Capability"}}) {
    setObjectName("TS_Transport_Layers");
    fields_.addTo(this, new QFormLayout(this));
}

void TransportLayerPage::setTexts() {
    fields_.setTexts(state_);
}

void TransportLayerPage::showDevice(const TIODD* device) {
    if (!device) {
        fields_.clear();
        return;
    }
    const TPhysicalLayer& layer = device->PhysicalLayer;
    const auto text = [device](const std::string& t) {
        return qText(device->Shown_Text(false, t));
    };
    // The SIO flag appears as the fixed words True or False, which are not translated. The other
    // three values go through the device's Shown_Text.
    fields_.setValues({text(layer.fBitRate), text(layer.fMinCycleTime),
                       layer.fSIOSupported ? QStringLiteral("True") : QStringLiteral("False"),
                       text(layer.fMSequenceCapability)});
}

} // namespace kestrion::gui
