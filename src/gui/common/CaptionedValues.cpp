/*
 * Builds form rows of caption labels and mouse-selectable value labels, one row per field, and
 * keeps both sets of labels in field order. After that, texts and values are set by index.
 */
#include "gui/common/CaptionedValues.h"

#include "gui/common/LangWindow.h"

#include <QFormLayout>
#include <QLabel>

namespace kestrion::gui {

void CaptionedValues::addTo(QWidget* owner, QFormLayout* form) {
    for (const Field& f : fields_) {
        auto* caption = new QLabel(owner);
        auto* value = new QLabel(owner);
        value->setObjectName(f.name);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        captions_.push_back(caption);
        values_.push_back(value);
        form->addRow(caption, value);
    }
}

void CaptionedValues::setTexts(const GlobalState& state) {
    // The loop runs over the labels that were built, so calling this before addTo does nothing.
    for (std::size_t k = 0; k < captions_.size(); ++k)
        captions_[k]->setText(T(state, fields_[k].caption));
}

void CaptionedValues::setValues(const std::vector<QString>& values) {
    // Values beyond the number of labels are ignored.
    for (std::size_t k = 0; k < values_.size(); ++k)
        values_[k]->setText(k < values.size() ? values[k] : QString());
}

} // namespace kestrion::gui
