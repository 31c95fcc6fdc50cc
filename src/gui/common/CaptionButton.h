#pragma once
#include <QToolButton>

namespace kestrion::gui {

// A flat button with a picture and a caption beside it, as the steps of the main window
// have. A caption too long for the button is cut with "…" and shown whole in the tooltip,
// above the hint. Enter and Return press a focused button, as Space does.
class CaptionButton : public QToolButton {
    Q_OBJECT
public:
    explicit CaptionButton(QWidget* parent = nullptr);
    void setCaption(const QString& caption, const QString& hint);
    QString caption() const { return caption_; }
    // The width the button needs to show its whole caption.
    int captionWidth() const { return captionWidth_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void elide();

    QString caption_;
    QString hint_;
    int captionWidth_ = 0;
};

} // namespace kestrion::gui
