#pragma once
#include "gui/common/LangWindow.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestrion::gui {

class TitlePanel;

// The engineering-unit picker: the user chooses a unit by group and name instead of typing
// its code. The object table opens it with a cell's text and takes back the edit's text on
// OK, exactly as it stands (a typed text is not checked). A unit chosen in the lists goes
// into the edit at once; opening and pressing OK leaves the cell's text as it was.
class TFBACnet_Eng_Unit : public QDialog, public LangWindow {
    Q_OBJECT
public:
    TFBACnet_Eng_Unit(const GlobalState& state, QWidget* parent = nullptr);

    // Puts a cell's text into the edit and names its unit ("-> unknown" for a text that is
    // no known code).
    void Prepare(const QString& unitText);
    // The edit's text, to be written back on OK.
    QString Selected() const;

    void Set_Lang() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void CB_Select_TypeSelect(int group);
    void Btn_Select_Eng_UnitClick();
    void showName(long long code);

    const GlobalState& state_;
    TitlePanel* title_;
    QLabel* L_Selected_;
    QLineEdit* E_Selected_EU_;
    QLabel* Label5_;
    QLabel* L_New_;
    QLabel* L_Type_;
    QComboBox* CB_Select_Type_;
    QLabel* L_Unit_;
    QComboBox* CB_Select_Unit_;
    QPushButton* Btn_Select_Eng_Unit_;
    QPushButton* Btn_OK_;
    QPushButton* Btn_Cancel_;
};

} // namespace kestrion::gui
