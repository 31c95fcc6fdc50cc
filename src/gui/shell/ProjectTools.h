#pragma once
#include "workspace/GlobalState.h"

#include <functional>
#include <QObject>

class QAction;
class QDialog;
class QMenu;
class QWidget;

namespace kestrion::gui {

class Prompter;
class TFProjectDiff;

// What the main window does with whole projects: export the active project as an archive,
// import an archive as a new project (asking for another name when the name is taken), and
// compare the active project with another project folder or an archive.
class ProjectTools : public QObject {
    Q_OBJECT
public:
    ProjectTools(GlobalState& state, Prompter& prompter, QWidget* window);

    // The menu of the three commands, for the window's button.
    QMenu* menu() const { return menu_; }
    void setTexts();

    void exportArchive();
    void importArchive();
    void compare();

    // How modal dialogs are run (the window's own way, so tests can answer them).
    std::function<int(QDialog&)> runDialog;
    // Called after an import made the new project the active one.
    std::function<void()> projectChanged;
    TFProjectDiff* diffWindow() const { return FProjectDiff_; }

private:
    bool needsProject();

    GlobalState& state_;
    Prompter& prompter_;
    QWidget* window_;
    QMenu* menu_;
    QAction* Act_Export_Archive_;
    QAction* Act_Import_Archive_;
    QAction* Act_Compare_;
    TFProjectDiff* FProjectDiff_;
};

} // namespace kestrion::gui
