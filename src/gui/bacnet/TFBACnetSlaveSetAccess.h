#pragma once
#include "bacnet/ObjectTableFile.h"
#include "gui/common/LangWindow.h"
#include "gui/common/UnsavedChanges.h"

#include <functional>
#include <memory>
#include <optional>
#include <QDialog>

class QPushButton;
class QTabWidget;
class QWidget;

namespace kestrion::gui {

class Prompter;
class RowCommands;
struct RuleTableButtons;
class RuleTableModel;
class RuleTableView;
class TableHistory;
class TFBACnet_Eng_Unit;
class TitlePanel;

// The BACnet objects over the internal array: read objects on one tab, write objects on
// the other. Every opening reloads both tables from the project; OK checks them and
// writes BACnet_Slave_SetAccess.xml, Cancel discards the edits. Objects from Devices proposes
// rows for the process data of the IO-Link devices and appends the ones the user keeps.
class TFBACnetSlaveSetAccess : public QDialog, public LangWindow {
    Q_OBJECT
public:
    TFBACnetSlaveSetAccess(GlobalState& state, Prompter& prompter, TFBACnet_Eng_Unit& unitPicker,
                           QWidget* parent = nullptr);
    ~TFBACnetSlaveSetAccess() override;

    void Set_Lang() override;
    // How the unit picker is run; tests answer it without an event loop.
    std::function<int(QDialog&)> runDialog;
    // The next opening, once loaded, shows row `row` (from 0) of table `table` (0 read,
    // 1 write) at column `column`; later openings start at the read table's top.
    void showAtOpening(int table, int row, int column);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Escape, Cancel and the close button: edits are not thrown away without a question.
    void reject() override;

private:
    void FormShow();
    void bitbtn1Click();
    RuleTableView& visibleTable() const;
    void editUnit(RuleTableView& view, int row, int column);
    void applyLength(RuleTableModel& model, ObjectSection section, int row, int column);
    void listChosen(RuleTableView& view, bool write);
    void showFailure(const Finding& failure);
    void resetModels();
    void objectsFromDevices();

    GlobalState& state_;
    Prompter& prompter_;
    TFBACnet_Eng_Unit& unitPicker_;
    bool descLength_ = false;
    bool askBeforeReplacing_ = false;
    bool Do_Copy_Read_ = false;
    bool Do_Copy_Write_ = false;
    struct Place {
        int table, row, column;
    };
    std::optional<Place> openingPlace_;
    std::unique_ptr<RowCommands> rows_;
    UnsavedChanges unsaved_;

    TitlePanel* title_;
    QTabWidget* PageControl1_;
    QWidget* TS_BACnet_in_Read_;
    QWidget* TS_BACnet_in_Write_;
    TableHistory* history_ = nullptr;
    RuleTableModel* readModel_ = nullptr;
    RuleTableModel* writeModel_ = nullptr;
    RuleTableView* ACG_BACnet_in_Read_;
    RuleTableView* ACG_BACnet_in_Write_;
    std::unique_ptr<RuleTableButtons> buttons_;
    QPushButton* Btn_Objects_From_Devices_;
};

} // namespace kestrion::gui
