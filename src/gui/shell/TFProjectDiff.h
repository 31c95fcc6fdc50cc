#pragma once
#include "gui/common/LangWindow.h"

#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

namespace kestrion::gui {

class TitlePanel;

// Lists the differences between the active project and another project or an archive, one
// line each, in the words of the windows.
class TFProjectDiff : public QDialog, public LangWindow {
    Q_OBJECT
public:
    explicit TFProjectDiff(const GlobalState& state, QWidget* parent = nullptr);
    void Set_Lang() override;

    // What the list shows: the two projects' names and the lines (none: they are equal).
    void showDifferences(const QString& first, const QString& second, const QStringList& lines);
    QStringList lines() const;

private:
    const GlobalState& state_;
    TitlePanel* title_;
    QListWidget* LB_Differences_;
    QPushButton* Btn_Close_;
    QString first_, second_;
};

} // namespace kestrion::gui
