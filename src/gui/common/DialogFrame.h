#pragma once
#include <QSize>

class QDialog;
class QHBoxLayout;
class QVBoxLayout;
class QPushButton;
class QWidget;

namespace kestrion::gui {

class TitlePanel;

// Builds the frame every dialog shares: the title strip on top, a body of labelled rows,
// and the button strip at the bottom right. The dialog can be resized and maximised; it
// opens at its own client size (fitted to the screen) the first time and as the user left
// it afterwards (see WindowMemory).
class DialogFrame {
public:
    // clientSize: the dialog's own client area at its first opening; an invalid size
    // leaves the size to the dialog.
    DialogFrame(QDialog* dialog, QSize clientSize);

    TitlePanel* title() const { return title_; }
    QWidget* body() const { return body_; }
    // A label above its field.
    void addRow(QWidget* label, QWidget* field);
    // One widget across the body; one that grows vertically (a list, a table) takes the
    // free height.
    void addRow(QWidget* wide);
    // One widget that fills the body edge to edge, such as a scrolling column of panels
    // that places its own controls; instead of rows.
    void fillBody(QWidget* filler);
    // A button of the strip, in order from left to right: at least 110 x 28 pixels, and as
    // wide as its caption needs.
    QPushButton* addButton(const char* objectName);

private:
    TitlePanel* title_;
    QWidget* body_;
    QVBoxLayout* rows_;
    QHBoxLayout* buttons_;
};

} // namespace kestrion::gui
