#include "gui/common/CaptionButton.h"

#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>

namespace kestrion::gui {

CaptionButton::CaptionButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

void CaptionButton::setCaption(const QString& caption, const QString& hint) {
    caption_ = caption;
    hint_ = hint;
    elide();
}

void CaptionButton::resizeEvent(QResizeEvent* event) {
    QToolButton::resizeEvent(event);
    elide();
}

void CaptionButton::changeEvent(QEvent* event) {
    QToolButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) elide();
}

void CaptionButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Holding the key down presses the button once.
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void CaptionButton::elide() {
    // The room for the caption is what the button's own size hint leaves beside the
    // picture and the margins of the style; the hint also pads the caption with two blanks,
    // of which one is given back.
    setText(caption_);
    captionWidth_ = sizeHint().width();
    const QFontMetrics metrics(font());
    const int captionWidth = metrics.size(Qt::TextShowMnemonic, caption_).width();
    const int room =
        width() - (sizeHint().width() - captionWidth) + metrics.horizontalAdvance(QLatin1Char(' '));
    if (sizeHint().width() <= width()) {
        setToolTip(hint_);
        return;
    }
    setText(metrics.elidedText(caption_, Qt::ElideRight, room));
    setToolTip(hint_.isEmpty() ? caption_ : caption_ + '\n' + hint_);
}

} // namespace kestrion::gui
