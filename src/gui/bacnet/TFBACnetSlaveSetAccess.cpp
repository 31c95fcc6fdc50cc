/*
 * Edits the two BACnet object tables, read and write, each on its own tab with its own
 * RuleTableModel. Both tables share one undo history and one set of row buttons, which act on
 * whichever tab is showing. A non-spontaneous show reloads both tables from the project file,
 * using the description length from the parameter file. OK commits any open edit, runs the data
 * check and then the compile check, asks before replacing a file that loaded with problems, and
 * only then saves and accepts. Choosing a Data Type fills in the Length, and proposed objects from
 * the IO-Link devices can be appended after the existing rows.
 */
#include "gui/bacnet/TFBACnetSlaveSetAccess.h"

#include "array/ObjectProposal.h"
#include "bacnet/ObjectTableCheck.h"
#include "gui/bacnet/ObjectProposalDialog.h"
#include "gui/bacnet/TFBACnet_Eng_Unit.h"
#include "gui/common/DialogFrame.h"
#include "gui/common/Prompter.h"
#include "gui/common/TitlePanel.h"
#include "gui/table/RowCommands.h"
#include "gui/table/RuleTableButtons.h"
#include "gui/table/RuleTableModel.h"
#include "gui/table/RuleTableView.h"
#include "gui/table/TableHistory.h"
#include "image/CompileCheck.h"
#include "params/ParGenFile.h"
#include "texts/IoddLanguageCode.h"
#include "texts/MessageFormat.h"
#include "workspace/WorkspacePaths.h"

#include <algorithm>

#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kestrion::gui {
namespace {

constexpr int kTextDeleteQuestion = 2160;
constexpr int kTextReplaceUnreadable = 2164;
constexpr int kTextNotWritten = 2167;

// The view fills its tab page with no margins. The layout is parented to the page, so the page
// owns it.
RuleTableView* makeTable(const Options& options, QWidget* page, const char* name) {
    auto* view = new RuleTableView(options, page);
    view->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return view;
}

} // namespace

TFBACnetSlaveSetAccess::TFBACnetSlaveSetAccess(GlobalState& state, Prompter& prompter,
                                               TFBACnet_Eng_Unit& unitPicker, QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter), unitPicker_(unitPicker),
      rows_(std::make_unique<RowCommands>(state, prompter, this)),
      unsaved_(*this, prompter, state,
               UnsavedChanges::byText(
                   [this] {
                       // Unsaved changes are judged from the cells of both tables together. OK is
                       // passed as the save action, so saving from this path goes through the same
                       // checks.
                       return cells_state({&readModel_->table(), &writeModel_->table()});
                   },
                   [this] { bitbtn1Click(); })) {
    setObjectName("FBACnetSlaveSetAccess");
    // By default each editor runs modally. The member can be replaced so that a caller runs the
    // editors in its own way.
    runDialog = [](QDialog& dialog) { return dialog.exec(); };
    DialogFrame frame(this, QSize(920, 337));
    title_ = frame.title();

    PageControl1_ = new QTabWidget(frame.body());
    PageControl1_->setObjectName("PageControl1");
    TS_BACnet_in_Read_ = new QWidget;
    TS_BACnet_in_Read_->setObjectName("TS_BACnet_in_Read");
    TS_BACnet_in_Write_ = new QWidget;
    TS_BACnet_in_Write_->setObjectName("TS_BACnet_in_Write");
    PageControl1_->addTab(TS_BACnet_in_Read_, {});
    PageControl1_->addTab(TS_BACnet_in_Write_, {});
    ACG_BACnet_in_Read_ = makeTable(state_, TS_BACnet_in_Read_, "ACG_BACnet_in_Read");
    ACG_BACnet_in_Write_ = makeTable(state_, TS_BACnet_in_Write_, "ACG_BACnet_in_Write");
    frame.addRow(PageControl1_);

    // Both tables start empty; FormShow fills them from the file every time the dialog opens.
    readModel_ =
        new RuleTableModel(make_object_table(ObjectSection::Read, 0), state_.Lang_Text, this);
    writeModel_ =
        new RuleTableModel(make_object_table(ObjectSection::Write, 0), state_.Lang_Text, this);
    ACG_BACnet_in_Read_->setRuleModel(readModel_);
    ACG_BACnet_in_Write_->setRuleModel(writeModel_);
    // One history for both tables.
    history_ = new TableHistory(state_, prompter_, this);
    history_->addTable(readModel_);
    history_->addTable(writeModel_);

    buttons_ = std::make_unique<RuleTableButtons>(frame);
    // Both views share one set of row actions, so the buttons act on whichever table is current.
    ACG_BACnet_in_Read_->setRowActions(buttons_->rowActions);
    ACG_BACnet_in_Write_->setRowActions(buttons_->rowActions);
    connect(buttons_->OK, &QPushButton::clicked, this, &TFBACnetSlaveSetAccess::bitbtn1Click);
    connect(buttons_->Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons_->Delete_Row, &QPushButton::clicked, this,
            [this] { rows_->deleteRow(visibleTable(), kTextDeleteQuestion); });
    connect(buttons_->Insert_Row, &QPushButton::clicked, this,
            [this] { rows_->insertRow(visibleTable(), false); });
    connect(buttons_->Copy_Row, &QPushButton::clicked, this, [this] {
        if (!rows_->copyRow(visibleTable())) return;
        // One copied flag per table: copying in one clears the other's.
        const bool read = &visibleTable() == ACG_BACnet_in_Read_;
        // Paste checks only the flag of its own table, so a row copied in Read cannot be pasted
        // into Write.
        Do_Copy_Read_ = read;
        Do_Copy_Write_ = !read;
    });
    connect(buttons_->Paste_Row, &QPushButton::clicked, this, [this] {
        const bool read = &visibleTable() == ACG_BACnet_in_Read_;
        rows_->pasteRow(visibleTable(), read ? Do_Copy_Read_ : Do_Copy_Write_);
    });
    Btn_Objects_From_Devices_ = frame.addButton("Btn_Objects_From_Devices");
    connect(Btn_Objects_From_Devices_, &QPushButton::clicked, this,
            &TFBACnetSlaveSetAccess::objectsFromDevices);
    for (RuleTableView* view : {ACG_BACnet_in_Read_, ACG_BACnet_in_Write_}) {
        // A double click on the unit column opens the unit picker through editUnit instead of
        // editing the cell in place.
        view->setDoubleClickOpensWindow(Col_Eng_Unit);
        connect(view, &RuleTableView::cellDoubleClicked, this,
                [this, view](int row, int column) { editUnit(*view, row, column); });
    }
    // A typed or changed Data Type fills in Length through applyLength; the same data type chosen
    // again is caught by the event filter below.
    connect(readModel_, &RuleTableModel::cellEdited, this, [this](int row, int column) {
        applyLength(*readModel_, ObjectSection::Read, row, column);
    });
    connect(writeModel_, &RuleTableModel::cellEdited, this, [this](int row, int column) {
        applyLength(*writeModel_, ObjectSection::Write, row, column);
    });
    // The model reports changed cells only; choosing the Data Type a row already has sets
    // its Length again too, so the grids' list editors are watched as they appear.
    ACG_BACnet_in_Read_->viewport()->installEventFilter(this);
    ACG_BACnet_in_Write_->viewport()->installEventFilter(this);
    Set_Lang();
}

TFBACnetSlaveSetAccess::~TFBACnetSlaveSetAccess() {
    finishEditingBelow(this);
}

void TFBACnetSlaveSetAccess::Set_Lang() {
    setWindowTitle(T(state_, 2100));
    title_->setDescription(T(state_, 2101));
    buttons_->setTexts(state_, 2102, 2110);
    history_->setTexts();
    PageControl1_->setTabText(0, T(state_, 2108));
    PageControl1_->setTabText(1, T(state_, 2109));
    readModel_->textsChanged();
    writeModel_->textsChanged();
    ACG_BACnet_in_Read_->setCornerText(T(state_, 2116));
    ACG_BACnet_in_Write_->setCornerText(T(state_, 2124));
    Btn_Objects_From_Devices_->setText(T(state_, 2261));
    Btn_Objects_From_Devices_->setToolTip(T(state_, 2262));
}

void TFBACnetSlaveSetAccess::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous shows, such as restoring the window, do not reload, so edits in progress are
    // kept.
    if (!event->spontaneous()) FormShow();
}

void TFBACnetSlaveSetAccess::FormShow() {
    // The description setting of the parameters decides how many rows the tables have.
    descLength_ = load_ParGen(state_.File_ParGen).values.BACnet_Desc_Chars_Limit;
    ObjectTablesLoad load = load_object_tables(state_.File_BACnet_Slave_SetAccess, descLength_);
    readModel_->tableReset([&] { readModel_->table() = std::move(load.tables.read); });
    writeModel_->tableReset([&] { writeModel_->table() = std::move(load.tables.write); });
    // A file that loaded with a problem may be overwritten with what could be read, so saving asks
    // first.
    askBeforeReplacing_ = !load.problem.ok();
    // The loaded state becomes the baseline for unsaved changes, and the history is cleared so
    // that undo cannot reach back before the load.
    unsaved_.loaded();
    history_->clear();
    PageControl1_->setCurrentIndex(0);
    Do_Copy_Read_ = false;
    Do_Copy_Write_ = false;
    // Load findings are shown one by one, each as an error or a warning according to its kind.
    for (const Finding& f : describe(load, state_.Lang_Text)) {
        if (f.is_error())
            prompter_.error(this, qText(f.message));
        else
            prompter_.warning(this, qText(f.message));
    }
    // A place requested through showAtOpening is used after the load and then dropped, so it
    // applies to one opening only.
    if (openingPlace_) {
        PageControl1_->setCurrentIndex(openingPlace_->table);
        visibleTable().focusCell(openingPlace_->row, openingPlace_->column);
        openingPlace_.reset();
    }
}

// Takes effect only at the next FormShow, so it must be called before the dialog is shown.
void TFBACnetSlaveSetAccess::showAtOpening(int table, int row, int column) {
    openingPlace_ = Place{table, row, column};
}

void TFBACnetSlaveSetAccess::reject() {
    // The dialog closes only if unsaved_ allows it.
    if (unsaved_.mayClose()) QDialog::reject();
}

RuleTableView& TFBACnetSlaveSetAccess::visibleTable() const {
    // Tab 1 is the write table; any other index, including -1, means the read table.
    return PageControl1_->currentIndex() == 1 ? *ACG_BACnet_in_Write_ : *ACG_BACnet_in_Read_;
}

void TFBACnetSlaveSetAccess::editUnit(RuleTableView& view, int row, int column) {
    if (column != Col_Eng_Unit) return;
    RuleTable& table = view.ruleModel()->table();
    // The picker starts at the cell's current unit. If it is not accepted, the cell is left
    // unchanged.
    unitPicker_.Prepare(qText(table.cell(row, Col_Eng_Unit)));
    if (runDialog(unitPicker_) != QDialog::Accepted) return;
    view.ruleModel()->edit(
        [&] { table.set_cell(row, Col_Eng_Unit, utf8Text(unitPicker_.Selected())); });
    view.ruleModel()->rowsChanged(row, row);
}

bool TFBACnetSlaveSetAccess::eventFilter(QObject* watched, QEvent* event) {
    // Each list editor a grid creates is polished as a child of the viewport. The property marks a
    // list that is already connected, so the same editor is never connected twice. activated fires
    // even when the entry picked is the current one.
    if (event->type() == QEvent::ChildPolished)
        for (const bool write : {false, true}) {
            RuleTableView* view = write ? ACG_BACnet_in_Write_ : ACG_BACnet_in_Read_;
            if (watched != view->viewport()) continue;
            auto* list = qobject_cast<QComboBox*>(static_cast<QChildEvent*>(event)->child());
            if (!list || list->property("lengthWatched").toBool()) continue;
            list->setProperty("lengthWatched", true);
            connect(list, &QComboBox::activated, this,
                    [this, view, write] { listChosen(*view, write); });
        }
    return QDialog::eventFilter(watched, event);
}

void TFBACnetSlaveSetAccess::listChosen(RuleTableView& view, bool write) {
    // An entry picked in the list of the cell being edited: the grid's current cell.
    const Cell cell = view.currentCell();
    // With no current cell there is no row to fill, so the pick is ignored.
    if (cell.row < 0) return;
    if (write)
        applyLength(*writeModel_, ObjectSection::Write, cell.row, cell.column);
    else
        applyLength(*readModel_, ObjectSection::Read, cell.row, cell.column);
}

void TFBACnetSlaveSetAccess::applyLength(RuleTableModel& model, ObjectSection section, int row,
                                         int column) {
    if (column != Col_Data_Type) return;
    RuleTable& table = model.table();
    const std::string length = length_for(section, table.cell(row, Col_Data_Type));
    // An empty length from length_for leaves the Length cell as it is.
    if (length.empty()) return;
    model.edit([&] { table.set_cell(row, Col_Length, length); });
    model.rowsChanged(row, row);
}

void TFBACnetSlaveSetAccess::objectsFromDevices() {
    // Committing the open editors lets the proposal see the typed values.
    for (RuleTableView* view : {ACG_BACnet_in_Read_, ACG_BACnet_in_Write_})
        view->commitOpenEditor();
    // The devices are read from the project as the IO-Link editor saved it; the rows go after
    // what the tables hold now, saved or not.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const ProjectDevices devices = read_project_devices(
        project_files(state_.Path_Proj), state_.Path_Proj, state_.Path_IOLink_StaDef,
        state_.Lang_Text, iodd_language_code(state_.Language, state_.Lang_Text));
    ObjectProposal proposal = propose_objects(devices, readModel_->table(), writeModel_->table(),
                                              descLength_, {}, state_.Lang_Text);
    QApplication::restoreOverrideCursor();
    // A set description length allows 32 characters for the name; when it is zero, 16.
    ObjectProposalDialog dialog(state_, std::move(proposal), descLength_ ? 32 : 16, this);
    if (runDialog(dialog) != QDialog::Accepted) return;
    const std::vector<ProposedObject> chosen = dialog.chosen();
    if (chosen.empty()) return;
    // The first free rows are taken before appending, so the focus lands on the first new row of
    // the table that is shown.
    const int firstRead = first_free_row(readModel_->table());
    const int firstWrite = first_free_row(writeModel_->table());
    int appended = 0;
    // The two resets are nested, so both tables are reset around a single append that may add rows
    // to either of them.
    readModel_->tableReset([&] {
        writeModel_->tableReset(
            [&] { appended = append_objects(readModel_->table(), writeModel_->table(), chosen); });
    });
    const bool anyRead = std::any_of(chosen.begin(), chosen.end(), [](const ProposedObject& o) {
        return o.section == ObjectSection::Read;
    });
    // The read tab is shown when any read object was added; otherwise the write tab.
    PageControl1_->setCurrentIndex(anyRead ? 0 : 1);
    visibleTable().focusCell(anyRead ? firstRead : firstWrite, Col_Data_Type);
    prompter_.information(
        this, qText(format_message(state_.text(2269), {static_cast<long long>(appended)})));
}

void TFBACnetSlaveSetAccess::showFailure(const Finding& failure) {
    prompter_.error(this, qText(failure.message));
    // The cell is focused only when the finding names both a page and a row; a missing column
    // means column 0.
    if (failure.page && failure.row) {
        PageControl1_->setCurrentIndex(*failure.page);
        visibleTable().focusCell(*failure.row, failure.column.value_or(0));
    }
}

void TFBACnetSlaveSetAccess::bitbtn1Click() {
    // An edit still open counts as typed.
    for (RuleTableView* view : {ACG_BACnet_in_Read_, ACG_BACnet_in_Write_})
        view->commitOpenEditor();
    // The checks run in order and stop at the first failure, so the compile check only ever sees
    // tables that passed the data check.
    if (const auto failure = Controllo_dati(readModel_->table(), writeModel_->table(), descLength_,
                                            state_.Lang_Text)) {
        showFailure(*failure);
        return;
    }
    // What the device image cannot take is refused here, not first at the update.
    if (const auto refusal = Check_Object_Compile(readModel_->table(), writeModel_->table(),
                                                  descLength_, state_.Lang_Text)) {
        showFailure(*refusal);
        return;
    }
    if (askBeforeReplacing_ && !prompter_.yesNo(this, T(state_, kTextReplaceUnreadable))) return;
    const Result written = save_object_tables(state_.File_BACnet_Slave_SetAccess,
                                              readModel_->table(), writeModel_->table());
    if (!written) {
        prompter_.error(this,
                        qText(format_message(state_.text(kTextNotWritten), {written.message()})));
        return;
    }
    // After a successful write the file holds readable tables, so no further question is needed.
    askBeforeReplacing_ = false;
    accept();
}

} // namespace kestrion::gui
