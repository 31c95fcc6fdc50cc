/*
 * Implements the guard against losing edits. A window calls loaded() once its data are shown and
 * mayClose() from its reject(). changed() commits open RuleTableView editors, then asks the hooks
 * whether the data differ.
 */
#include "gui/common/UnsavedChanges.h"

#include "gui/common/Prompter.h"
#include "gui/common/QtText.h"
#include "gui/table/RuleTableView.h"
#include "table/RuleTable.h"
#include "texts/MessageFormat.h"
#include "workspace/GlobalState.h"

#include <memory>
#include <QDialog>

namespace kestrion::gui {

UnsavedChanges::UnsavedChanges(QDialog& dialog, Prompter& prompter, const GlobalState& texts,
                               Hooks hooks, int question)
    : dialog_(dialog), prompter_(prompter), texts_(texts), hooks_(std::move(hooks)),
      question_(question) {}

UnsavedChanges::Hooks UnsavedChanges::byText(std::function<std::string()> text,
                                             std::function<void()> save) {
    // Both lambdas share this one string, so differ() compares against whatever text remember()
    // stored last.
    auto kept = std::make_shared<std::string>();
    return {[kept, text] { *kept = text(); }, [kept, text] { return text() != *kept; },
            std::move(save)};
}

void UnsavedChanges::loaded() {
    hooks_.remember();
    loaded_ = true;
}

bool UnsavedChanges::changed() const {
    // Before loaded() nothing counts as changed, so a window closed before its data are shown
    // never asks.
    if (!loaded_) return false;
    // What a cell editor holds counts as typed.
    for (RuleTableView* view : dialog_.findChildren<RuleTableView*>())
        view->commitOpenEditor();
    return hooks_.differ();
}

bool UnsavedChanges::mayClose() {
    // The question's own event loop keeps running, so a second close request arriving while it is
    // open keeps the window open instead of asking twice.
    if (asking_) return false;
    if (!dialog_.isVisible() || !changed()) return true;
    asking_ = true;
    const QString question =
        qText(format_message(texts_.text(question_), {utf8Text(dialog_.windowTitle())}));
    const Prompter::Answer answer = prompter_.yesNoCancel(&dialog_, question);
    asking_ = false;
    switch (answer) {
    case Prompter::Answer::No:
        return true;
    case Prompter::Answer::Yes:
        hooks_.save();
        return false;
    case Prompter::Answer::Cancel:
        break;
    }
    return false;
}

// Each cell ends with 0x1f, each row with 0x1e and each table with 0x1d. Rows {a,b} and {c} give
// a,1f,b,1f,1e,c,1f,1e,1d, while a single row {a,b,c} gives a different string.
std::string cells_state(std::initializer_list<const RuleTable*> tables) {
    // Unit and record separators cannot be typed into a cell, so no two different tables
    // give the same text.
    std::string out;
    for (const RuleTable* table : tables) {
        for (int r = 0; r < table->row_count(); ++r) {
            for (const std::string& cell : table->row(r)) {
                out += cell;
                out += '\x1f';
            }
            out += '\x1e';
        }
        out += '\x1d';
    }
    return out;
}

} // namespace kestrion::gui
