#pragma once
#include "workspace/GlobalState.h"

#include <initializer_list>
#include <QString>
#include <vector>

class QFormLayout;
class QLabel;
class QWidget;

namespace kestrion::gui {

// A column of read-only values, each beside its caption from the text table: the
// information pages of a window. The values can be selected with the mouse for copying.
class CaptionedValues {
public:
    struct Field {
        int caption;      // text number
        const char* name; // object name of the value label
    };

    explicit CaptionedValues(std::initializer_list<Field> fields) : fields_(fields) {}

    // Adds one row per field to `form`; the labels belong to `owner`.
    void addTo(QWidget* owner, QFormLayout* form);

    void setTexts(const GlobalState& state);
    // Value k of the fields in order; a missing one is emptied.
    void setValues(const std::vector<QString>& values);
    void clear() { setValues({}); }

private:
    std::vector<Field> fields_;
    std::vector<QLabel*> captions_;
    std::vector<QLabel*> values_;
};

} // namespace kestrion::gui
