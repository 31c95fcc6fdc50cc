#pragma once
#include <QLabel>

namespace kestrion::gui {

// A one-line label for text that may not fit: a long project name, or a caption that a
// language file makes too long. What does not fit is cut with "…" and the whole text is
// the tooltip; the cut is redone when the label's size or font changes.
class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    explicit ElidingLabel(QWidget* parent = nullptr);
    void setFullText(const QString& text);
    QString fullText() const { return full_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString full_;
};

} // namespace kestrion::gui
