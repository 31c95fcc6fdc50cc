/*
 * Draws the program's logo and wraps it in a fixed-size, focusable button that opens the home
 * page. paintProgramLogo does the drawing: a filled rounded square with a bold centred K in the
 * window background colour. paintEvent calls it on the widget inset by three pixels, darkening the
 * fill while pressed, then adds the focus frame.
 */
#include "gui/common/ProgramLogo.h"

#include "gui/common/Style.h"
#include "gui/common/WebLinks.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

#include <algorithm>

namespace kestrion::gui {

ProgramLogo::ProgramLogo(QWidget* parent) : QAbstractButton(parent) {
    setObjectName("Img_Logo");
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // sizeHint is 56 x 56, so layouts never stretch or squeeze the logo.
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [] { openHomePage(); });
}

void paintProgramLogo(QPainter& painter, const QRectF& square, const QColor& fill) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(square, square.width() / 5, square.height() / 5);

    QFont letter = baseFont();
    letter.setBold(true);
    // The letter is about two thirds of the square's height: a 50-pixel square (56 minus 3 on each
    // side) gives 33 pixels. max keeps it at least 1 pixel.
    letter.setPixelSize(std::max(1, static_cast<int>(square.height() * 0.66)));
    painter.setFont(letter);
    painter.setPen(windowBackground());
    painter.drawText(square, Qt::AlignCenter, QStringLiteral("K"));
    painter.restore();
}

void ProgramLogo::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintProgramLogo(painter, QRectF(rect()).adjusted(3, 3, -3, -3),
                     isDown() ? titleGrey().darker(130) : titleGrey());

    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void ProgramLogo::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter and Return click once per press; every other key, Space included, goes to
        // QAbstractButton.
        if (!event->isAutoRepeat()) click();
        event->accept();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace kestrion::gui
