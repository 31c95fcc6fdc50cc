/*
 * Builds the six buttons of a rule-table dialog's strip through the frame, in the order their
 * texts are numbered, and gives each row button a QAction for context menus. setTexts fills
 * captions and hints from two runs of six text numbers, then copies each row button's caption to
 * its action, so the action texts change only when setTexts runs.
 */
#include "gui/table/RuleTableButtons.h"

#include "gui/common/DialogFrame.h"
#include "gui/common/LangWindow.h"

#include <QAction>
#include <QPushButton>

namespace kestrion::gui {

RuleTableButtons::RuleTableButtons(DialogFrame& frame)
    : OK(frame.addButton("Btn_OK")), Cancel(frame.addButton("Btn_Cancel")),
      Delete_Row(frame.addButton("Btn_Delete_Row")), Insert_Row(frame.addButton("Btn_Insert_Row")),
      Copy_Row(frame.addButton("Btn_Copy_Row")), Paste_Row(frame.addButton("Btn_Paste_Row")) {
    for (QPushButton* button : {Delete_Row, Insert_Row, Copy_Row, Paste_Row}) {
        // The button is the action's parent, which setTexts uses to find the caption; Btn_Copy_Row
        // becomes Act_Copy_Row.
        auto* action = new QAction(button);
        action->setObjectName(button->objectName().replace("Btn_", "Act_"));
        QObject::connect(action, &QAction::triggered, button, &QPushButton::click);
        rowActions << action;
    }
}

void RuleTableButtons::setTexts(const GlobalState& state, int firstCaption, int firstHint) {
    QPushButton* const buttons[] = {OK, Cancel, Delete_Row, Insert_Row, Copy_Row, Paste_Row};
    // The six buttons take consecutive numbers: with firstCaption 100, OK gets 100, Cancel 101 and
    // Paste Row 105.
    for (int i = 0; i < 6; ++i) {
        buttons[i]->setText(T(state, firstCaption + i));
        buttons[i]->setToolTip(T(state, firstHint + i));
    }
    for (QAction* action : rowActions)
        action->setText(static_cast<QPushButton*>(action->parent())->text());
}

} // namespace kestrion::gui
