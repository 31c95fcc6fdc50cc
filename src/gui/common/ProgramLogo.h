#pragma once
#include <QAbstractButton>

class QPainter;

namespace kestrion::gui {

// Draws the logo into square: the widget below and the icon files of the installed program
// share this drawing.
void paintProgramLogo(QPainter& painter, const QRectF& square, const QColor& fill);

// The program's logo, drawn rather than loaded: a "K" in a rounded square in the colours
// of the windows. It is a button: a click, Enter, Return or Space open the maker's page.
class ProgramLogo : public QAbstractButton {
    Q_OBJECT
public:
    explicit ProgramLogo(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {56, 56}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace kestrion::gui
