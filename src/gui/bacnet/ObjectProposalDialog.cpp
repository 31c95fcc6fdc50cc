/*
 * Shows the proposed objects as an editable table and hands back the rows the user keeps. Each
 * proposed object becomes one table row, in the same order, so row r always stands for
 * proposal_.objects[r]; Set_Lang and chosen() both rely on that. Only the Use, unit, swap and name
 * columns can be edited. chosen() reads those cells back onto copies of the proposed objects.
 * Set_Lang fills in the language-dependent Table column and the summary of left-out items, so it
 * runs once at the end of the constructor.
 */
#include "gui/bacnet/ObjectProposalDialog.h"

#include "gui/common/DialogFrame.h"
#include "gui/common/TitlePanel.h"
#include "gui/table/RuleTableModel.h"
#include "gui/table/RuleTableView.h"
#include "texts/MessageFormat.h"

#include <QColor>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kestrion::gui {
namespace {

// Columns of the proposal: whether to take the row, its table, the object's cells as the
// object tables head them, the item it reads or writes and the note on its unit.
enum ProposalColumn {
    P_Use,
    P_Table,
    P_Data_Type,
    P_Eng_Unit,
    P_Position,
    P_Bit,
    P_Length,
    P_Swap,
    P_Mnemonic,
    P_Item,
    P_Note,
};

// The columns are listed in ProposalColumn order, because the enum values are used as column
// indexes both here and in the cell lookups below. Reordering one without the other would mix up
// the cells.
RuleTable proposal_table(int nameLength) {
    const auto column = [](ColumnKind kind, int caption) {
        Column c;
        c.kind = kind;
        c.caption_text = caption;
        return c;
    };
    std::vector<Column> columns{
        column(ColumnKind::CheckBox, 2264), column(ColumnKind::ReadOnly, 2265),
        column(ColumnKind::ReadOnly, 2117), column(ColumnKind::Text, 2118),
        column(ColumnKind::ReadOnly, 2119), column(ColumnKind::ReadOnly, 2120),
        column(ColumnKind::ReadOnly, 2121), column(ColumnKind::CheckBox, 2122),
        column(ColumnKind::Text, 2123),     column(ColumnKind::ReadOnly, 2266),
        column(ColumnKind::ReadOnly, 2267),
    };
    // The caller passes 32 when a description length is set and 16 when it is not, which caps what
    // can be typed as the name.
    columns[P_Mnemonic].max_length = nameLength;
    return RuleTable(std::move(columns), 0);
}

} // namespace

ObjectProposalDialog::ObjectProposalDialog(const GlobalState& state, ObjectProposal proposal,
                                           int nameLength, QWidget* parent)
    : QDialog(parent), state_(state), proposal_(std::move(proposal)) {
    setObjectName("FObjectProposal");
    DialogFrame frame(this, QSize(1240, 560));
    title_ = frame.title();

    RuleTable table = proposal_table(nameLength);
    // Every row starts ticked. The Table cell starts empty because Set_Lang writes it in the
    // current language.
    for (const ProposedObject& o : proposal_.objects)
        table.append_row({check_text(true), "", o.cells[Col_Data_Type], o.cells[Col_Eng_Unit],
                          o.cells[Col_Position], o.cells[Col_Bit], o.cells[Col_Length],
                          o.cells[Col_Swap], o.cells[Col_Mnemonic], o.words, o.note});
    model_ = new RuleTableModel(std::move(table), state_.Lang_Text, this);
    // A unit the user has to decide on stands out; the item and the note, often cut in the
    // grid, show in full over their cells.
    model_->setCellStyle([this](int row, int column) {
        CellStyle style;
        // Rows outside the proposal get the default style, so a style asked for any other row
        // cannot index past proposal_.objects.
        if (row < 0 || row >= static_cast<int>(proposal_.objects.size())) return style;
        const ProposedObject& o = proposal_.objects[static_cast<std::size_t>(row)];
        // Only a doubtful unit gets the tinted background; its tooltip repeats the note that
        // explains the doubt.
        if (column == P_Eng_Unit && o.doubtful) {
            style.background = QColor(255, 236, 179);
            style.toolTip = qText(o.note);
        } else if (column == P_Item) {
            style.toolTip = qText(o.words);
        } else if (column == P_Note) {
            style.toolTip = qText(o.note);
        }
        return style;
    });
    ACG_Proposal_ = new RuleTableView(state_, frame.body());
    ACG_Proposal_->setObjectName("ACG_Proposal");
    ACG_Proposal_->setRuleModel(model_);
    frame.addRow(ACG_Proposal_);

    M_Left_Out_ = new QPlainTextEdit(frame.body());
    M_Left_Out_->setObjectName("M_Left_Out");
    M_Left_Out_->setReadOnly(true);
    M_Left_Out_->setMaximumHeight(90); // the rows take the room; the notes scroll
    frame.addRow(M_Left_Out_);

    Btn_OK_ = frame.addButton("Btn_OK");
    Btn_Cancel_ = frame.addButton("Btn_Cancel");
    // With nothing proposed there is nothing to take, so OK stays disabled and only Cancel closes
    // the dialog.
    Btn_OK_->setEnabled(!proposal_.objects.empty());
    connect(Btn_OK_, &QPushButton::clicked, this, [this] {
        // A cell still being typed in is committed first, so chosen() sees the typed text rather
        // than the old value.
        ACG_Proposal_->commitOpenEditor();
        accept();
    });
    connect(Btn_Cancel_, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

ObjectProposalDialog::~ObjectProposalDialog() {
    finishEditingBelow(this);
}

void ObjectProposalDialog::Set_Lang() {
    setWindowTitle(T(state_, 2263));
    title_->setDescription(T(state_, 2262));
    Btn_OK_->setText(T(state_, 2102));
    Btn_Cancel_->setText(T(state_, 2103));
    RuleTable& table = model_->table();
    // The table name of each row follows its section: Read gets one text and every other section
    // the other.
    for (int r = 0; r < table.row_count(); ++r)
        table.set_cell(r, P_Table,
                       state_.text(proposal_.objects[static_cast<std::size_t>(r)].section ==
                                           ObjectSection::Read
                                       ? 2108
                                       : 2109));
    model_->textsChanged();
    ACG_Proposal_->setCornerText(T(state_, 2116));

    // The first line carries two counts, the proposed objects and the left-out items; for example
    // 5 and 2 are filled into the message. One "words: reason" line per left-out item follows.
    std::string text =
        format_message(state_.text(2268), {static_cast<long long>(proposal_.objects.size()),
                                           static_cast<long long>(proposal_.leftOut.size())});
    for (const LeftOutItem& l : proposal_.leftOut)
        text += "\n" + l.words + ": " + l.reason;
    M_Left_Out_->setPlainText(qText(text));
}

std::vector<ProposedObject> ObjectProposalDialog::chosen() const {
    std::vector<ProposedObject> out;
    const RuleTable& table = model_->table();
    for (int r = 0; r < table.row_count(); ++r) {
        if (!checked(table.cell(r, P_Use))) continue;
        // The row is copied from the proposal and only the editable cells are overwritten. Swap
        // passes through checked and check_text, so it is stored in the same tick form that
        // check_text produces.
        ProposedObject o = proposal_.objects[static_cast<std::size_t>(r)];
        o.cells[Col_Eng_Unit] = table.cell(r, P_Eng_Unit);
        o.cells[Col_Swap] = check_text(checked(table.cell(r, P_Swap)));
        o.cells[Col_Mnemonic] = table.cell(r, P_Mnemonic);
        out.push_back(std::move(o));
    }
    return out;
}

} // namespace kestrion::gui
