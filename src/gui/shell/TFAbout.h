#pragma once
#include "gui/common/LangWindow.h"

#include <QDialog>

class QLabel;

namespace kestrion::gui {

class LinkLabel;

// The About box: program, model, version and codes, whose wording is fixed; and where the
// workspace is, with a link that opens it in the desktop's file manager.
class TFAbout : public QDialog, public LangWindow {
    Q_OBJECT
public:
    explicit TFAbout(const GlobalState& state, QWidget* parent = nullptr);
    void Set_Lang() override;

private:
    const GlobalState& state_;
    QLabel* L_Workspace_;
    QLabel* Workspace_;
    LinkLabel* L_Open_Workspace_;
};

} // namespace kestrion::gui
