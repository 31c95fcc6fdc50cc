#include "gui/common/LinkLabel.h"

#include "gui/common/WebLinks.h"

#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace kestrion::gui {

LinkLabel::LinkLabel(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // After the interaction flags, which would reduce it to focus by click.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QLabel::linkActivated, this, [](const QString& link) { openUrl(QUrl(link)); });
}

void LinkLabel::setLink(const QUrl& url, const QString& text) {
    url_ = url;
    setText(QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(url.toString(QUrl::FullyEncoded).toHtmlEscaped(), text.toHtmlEscaped()));
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        if (!event->isAutoRepeat() && url_.isValid())
            emit linkActivated(url_.toString(QUrl::FullyEncoded));
        event->accept();
        return;
    }
    QLabel::keyPressEvent(event);
}

void LinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    // The label draws no focus of its own; without this a user tabbing through the window
    // cannot see where the focus went.
    QStylePainter painter(this);
    QStyleOptionFocusRect option;
    option.initFrom(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
}

} // namespace kestrion::gui
