#include "gui/common/ElidingLabel.h"

#include <QEvent>
#include <QFontMetrics>

namespace kestrion::gui {

ElidingLabel::ElidingLabel(QWidget* parent) : QLabel(parent) {
    // Names come from users and files: "<b>" in a project name is shown, not obeyed.
    setTextFormat(Qt::PlainText);
}

void ElidingLabel::setFullText(const QString& text) {
    full_ = text;
    elide();
}

void ElidingLabel::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    elide();
}

void ElidingLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) elide();
}

void ElidingLabel::elide() {
    const QString shown =
        QFontMetrics(font()).elidedText(full_, Qt::ElideRight, contentsRect().width());
    setText(shown);
    setToolTip(shown == full_ ? QString() : full_);
}

} // namespace kestrion::gui
