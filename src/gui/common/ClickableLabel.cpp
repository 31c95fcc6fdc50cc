/*
 * Emits clicked when the left button is released inside the label, so a press dragged off it does
 * not count.
 */
#include "gui/common/ClickableLabel.h"

#include <QMouseEvent>

namespace kestrion::gui {

void ClickableLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace kestrion::gui
