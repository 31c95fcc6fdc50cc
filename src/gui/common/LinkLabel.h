#pragma once
#include <QLabel>
#include <QUrl>

namespace kestrion::gui {

// A web link: opens its page in the desktop's browser on a click, and from the keyboard
// too: Tab reaches it and Enter, Return or Space open it.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);
    void setLink(const QUrl& url, const QString& text);
    QUrl url() const { return url_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QUrl url_;
};

} // namespace kestrion::gui
