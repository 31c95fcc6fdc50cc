#pragma once
#include "array/ArrayFindings.h"
#include "gui/array/ArrayMapData.h"
#include "gui/array/ArrayStrips.h"
#include "gui/common/LangWindow.h"

#include <functional>
#include <optional>
#include <QDialog>
#include <vector>

class QLabel;
class QListView;
class QPushButton;

namespace kestrion::gui {

class ElidingLabel;
class FindingListModel;
class TFBACnetSlaveSetAccess;
class TFIO_Link_Set_Access;
class TitlePanel;

// The internal array seen whole: who uses which bit of the input and the output area,
// coloured by channel with the objects hatched over them and overlaps in red, and the
// findings beside the strips. Hovering a bit names its users; clicking it, or Enter on a
// finding, opens the editor of a user at its row. Every opening, and every editor closed
// with OK, rebuilds the map from the project's files.
class TFArrayMap : public QDialog, public LangWindow {
    Q_OBJECT
public:
    TFArrayMap(GlobalState& state, TFIO_Link_Set_Access& channelEditor,
               TFBACnetSlaveSetAccess& objectDialog, QWidget* parent = nullptr);
    ~TFArrayMap() override;

    void Set_Lang() override;

    // How the editors are run; the main window runs them as its own steps.
    std::function<int(QDialog&)> runDialog;
    // Which of several users to open (indexes into the model's users), asked near `where`
    // (global coordinates); nothing when the user chose none. Tests answer from a script.
    std::function<std::optional<std::size_t>(const std::vector<std::size_t>& users, QPoint where)>
        chooseUser;

    const ArrayModel& model() const { return model_; }
    const std::vector<ArrayFinding>& findings() const { return findings_; }
    ArrayStrips* strips() const { return strips_; }
    // The words of one bit: its area, byte and bit, and its users (or "free"), on one line
    // or one user a line.
    QString describe(MapBit bit, bool oneLine) const;
    // One finding in words, as the list shows it.
    QString findingText(const ArrayFinding& finding) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void reload();
    void bitHovered(std::optional<MapBit> bit);
    void bitActivated(MapBit bit);
    void findingChosen(int row);
    void findingActivated(int row);
    void openOneOf(std::vector<std::size_t> users,
                   QPoint where); // a copy: opening rebuilds the map
    void openUser(std::size_t user);
    void selectUsers(const std::vector<std::size_t>& users);
    QString areaName(ArrayArea area) const;

    GlobalState& state_;
    TFIO_Link_Set_Access& channelEditor_;
    TFBACnetSlaveSetAccess& objectDialog_;
    ArrayModel model_;
    std::vector<ArrayFinding> findings_;
    ArrayMapData data_;

    TitlePanel* title_;
    ArrayStrips* strips_;
    ElidingLabel* L_Status_;
    QLabel* L_Findings_;
    QLabel* L_No_Findings_;
    QLabel* L_Problems_;
    QListView* LB_Findings_;
    FindingListModel* findingList_;
    QWidget* legend_;
    struct LegendText {
        QLabel* label;
        int text;
        int channel; // filled into the text when not 0
    };
    std::vector<LegendText> legendTexts_;
    QPushButton* Btn_Close_;
};

} // namespace kestrion::gui
