/*
 * Edits the broadcast distribution rule table in a modal dialog. Each show that the program itself
 * triggers reloads the table from state_.File_BACnet_BDT and clears the undo history, the copy
 * flag and the unsaved-change baseline. Each show also reports what the load found. OK commits any
 * open cell editor, checks the rules and writes the file. Cancel, Escape and the close button ask
 * UnsavedChanges first, which can also save through Btn_OKClick.
 */
#include "gui/bacnet/TFBACnet_BDT.h"

#include "bacnet/DistributionTable.h"
#include "gui/common/DialogFrame.h"
#include "gui/common/Prompter.h"
#include "gui/common/TitlePanel.h"
#include "gui/table/RowCommands.h"
#include "gui/table/RuleTableButtons.h"
#include "gui/table/RuleTableModel.h"
#include "gui/table/RuleTableView.h"
#include "gui/table/TableHistory.h"
#include "texts/MessageFormat.h"

#include <QPushButton>
#include <QShowEvent>

namespace kestrion::gui {
namespace {

constexpr int kTextDeleteQuestion = 3929;
constexpr int kTextReplaceUnreadable = 3933;
constexpr int kTextNotWritten = 3934;

} // namespace

// UnsavedChanges judges edits by comparing the text of the cells, and uses Btn_OKClick as its way
// to save.
TFBACnet_BDT::TFBACnet_BDT(GlobalState& state, Prompter& prompter, QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter),
      rows_(std::make_unique<RowCommands>(state, prompter, this)),
      unsaved_(*this, prompter, state,
               UnsavedChanges::byText([this] { return cells_state({&model_->table()}); },
                                      [this] { Btn_OKClick(); })) {
    setObjectName("FBACnet_BDT");
    DialogFrame frame(this, QSize(824, 337));
    title_ = frame.title();
    model_ = new RuleTableModel(make_distribution_table(), state_.Lang_Text, this);
    ACG_ = new RuleTableView(state_, frame.body());
    ACG_->setObjectName("ACG");
    ACG_->setRuleModel(model_);
    frame.addRow(ACG_);
    history_ = new TableHistory(state_, prompter_, this);
    history_->addTable(model_);

    buttons_ = std::make_unique<RuleTableButtons>(frame);
    ACG_->setRowActions(buttons_->rowActions);
    connect(buttons_->OK, &QPushButton::clicked, this, &TFBACnet_BDT::Btn_OKClick);
    connect(buttons_->Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons_->Delete_Row, &QPushButton::clicked, this,
            [this] { rows_->deleteRow(*ACG_, kTextDeleteQuestion); });
    // A new rule starts switched on.
    connect(buttons_->Insert_Row, &QPushButton::clicked, this,
            [this] { rows_->insertRow(*ACG_, true); });
    // Do_Copy_ is set only when copyRow reports success, so Paste is told whether a row is held.
    connect(buttons_->Copy_Row, &QPushButton::clicked, this, [this] {
        if (rows_->copyRow(*ACG_)) Do_Copy_ = true;
    });
    connect(buttons_->Paste_Row, &QPushButton::clicked, this,
            [this] { rows_->pasteRow(*ACG_, Do_Copy_); });
    Set_Lang();
}

TFBACnet_BDT::~TFBACnet_BDT() {
    finishEditingBelow(this);
}

void TFBACnet_BDT::Set_Lang() {
    setWindowTitle(T(state_, 3900));
    title_->setDescription(T(state_, 3901));
    buttons_->setTexts(state_, 3902, 3908);
    history_->setTexts();
    model_->textsChanged();
    ACG_->setCornerText(T(state_, 3914));
}

void TFBACnet_BDT::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, such as restoring a minimised window, do not reload, so edits survive
    // them.
    if (!event->spontaneous()) FormShow();
}

void TFBACnet_BDT::FormShow() {
    DistributionLoad load = load_distribution_table(state_.File_BACnet_BDT);
    // The table is replaced inside tableReset so that the view sees a model reset rather than
    // stale rows.
    model_->tableReset([&] { model_->table() = std::move(load.table); });
    // A load with a problem makes OK ask before the file is overwritten.
    askBeforeReplacing_ = !load.problem.ok();
    // This runs after the new table is in place, and the history and copy flag are reset with it.
    unsaved_.loaded();
    history_->clear();
    Do_Copy_ = false;
    // Findings are shown one after another, each as an error or a warning as it says.
    for (const Finding& f : describe(load, state_.Lang_Text)) {
        if (f.is_error())
            prompter_.error(this, qText(f.message));
        else
            prompter_.warning(this, qText(f.message));
    }
}

void TFBACnet_BDT::reject() {
    if (unsaved_.mayClose()) QDialog::reject();
}

void TFBACnet_BDT::Btn_OKClick() {
    // The cell still being typed is committed first, so it is part of what is checked and written.
    ACG_->commitOpenEditor();
    const RuleTable& table = model_->table();
    // On a failed check the dialog stays open; a failure with a row focuses that cell, at column 0
    // when it names none.
    if (const auto failure = Controllo_dati(table, state_.Lang_Text)) {
        prompter_.error(this, qText(failure->message));
        if (failure->row) ACG_->focusCell(*failure->row, failure->column.value_or(0));
        return;
    }
    // Answering no leaves the dialog open and the file untouched.
    if (askBeforeReplacing_ && !prompter_.yesNo(this, T(state_, kTextReplaceUnreadable))) return;
    const Result written = save_distribution_table(state_.File_BACnet_BDT, table);
    // A failed write leaves the dialog open and keeps the replace question for the next OK.
    if (!written) {
        prompter_.error(this,
                        qText(format_message(state_.text(kTextNotWritten), {written.message()})));
        return;
    }
    askBeforeReplacing_ = false;
    accept();
}

} // namespace kestrion::gui
