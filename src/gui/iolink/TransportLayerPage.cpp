#include "gui/iolink/TransportLayerPage.h"

#include "gui/common/LangWindow.h"
#include "iodd/TIODD.h"

#include <QFormLayout>
#include <QLabel>

namespace kestrion::gui {
namespace {

struct LayerField {
    int caption;
    const char* name;
};
constexpr LayerField kFields[] = {
    {1239, "L_BitRate"},
    {1240, "L_Min_Cycle_Time"},
    {1241, "L_SIO_Supported"},
    {1242, "L_M_Sequence_Capability"},
};

} // namespace

TransportLayerPage::TransportLayerPage(const GlobalState& state, QWidget* parent)
    : QWidget(parent), state_(state) {
    setObjectName("TS_Transport_Layers");
    auto* form = new QFormLayout(this);
    for (const LayerField& f : kFields) {
        auto* caption = new QLabel(this);
        auto* value = new QLabel(this);
        value->setObjectName(f.name);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        captions_.push_back(caption);
        values_.push_back(value);
        form->addRow(caption, value);
    }
}

void TransportLayerPage::setTexts() {
    for (std::size_t k = 0; k < captions_.size(); ++k)
        captions_[k]->setText(T(state_, kFields[k].caption));
}

void TransportLayerPage::showDevice(const TIODD* device) {
    if (!device) {
        for (QLabel* value : values_)
            value->clear();
        return;
    }
    const TPhysicalLayer& layer = device->PhysicalLayer;
    const auto text = [device](const std::string& t) {
        return qText(device->GetDesc_ExtTextCol(false, t));
    };
    values_[0]->setText(text(layer.fBitRate));
    values_[1]->setText(text(layer.fMinCycleTime));
    values_[2]->setText(layer.fSIOSupported ? QStringLiteral("True") : QStringLiteral("False"));
    values_[3]->setText(text(layer.fMSequenceCapability));
}

} // namespace kestrion::gui
