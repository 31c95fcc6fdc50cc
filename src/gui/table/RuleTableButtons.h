#pragma once
#include "workspace/GlobalState.h"

#include <QList>

class QAction;
class QPushButton;

namespace kestrion::gui {

class DialogFrame;

// The button strip every rule-table dialog shares, left to right: OK, Cancel, Delete Row,
// Insert Row, Copy Row, Paste Row. Their captions are six consecutive texts of the
// dialog's block, their hints six more.
struct RuleTableButtons {
    explicit RuleTableButtons(DialogFrame& frame);
    void setTexts(const GlobalState& state, int firstCaption, int firstHint);

    QPushButton* OK;
    QPushButton* Cancel;
    QPushButton* Delete_Row;
    QPushButton* Insert_Row;
    QPushButton* Copy_Row;
    QPushButton* Paste_Row;
    // Delete, Insert, Copy and Paste Row for the grids' context menus: each clicks its button.
    QList<QAction*> rowActions;
};

} // namespace kestrion::gui
