/*
 * Shows pin 2 and pin 4 of the current IO-Link channel in a two-row grid and writes edits back to
 * the channel. The channel's Pin4Mode, port class and ReadPin2 decide which rows show and which
 * cells can be edited. fill rebuilds the rows from the channel. The cell style and takeEdit both
 * ask pin2InUse and pin4InUse, so a locked cell and an ignored edit follow the same rule.
 * showChannel must be called again whenever another channel is to be shown.
 */
#include "gui/iolink/IOOptionsPage.h"

#include "gui/table/RuleTableModel.h"
#include "gui/table/RuleTableView.h"
#include "iolink/ChannelModel.h"

#include <QHeaderView>
#include <QVBoxLayout>

namespace kestrion::gui {
namespace {

// Choices of the Bit column: the eight bit positions of a byte.
const std::vector<std::string> kBits = {"0", "1", "2", "3", "4", "5", "6", "7"};

// Always two rows, indexed by Row_Pin2 and Row_Pin4. The column order matches the Col_ constants
// used by the style, takeEdit and focusField.
RuleTable pin_table() {
    return RuleTable(
        {{.attribute = "Name", .kind = ColumnKind::ReadOnly, .caption_text = 1710},
         {.attribute = "Access", .kind = ColumnKind::ReadOnly, .caption_text = 1711},
         {.attribute = "Position", .kind = ColumnKind::Text, .caption_text = 1712},
         {.attribute = "Bit", .kind = ColumnKind::Choice, .caption_text = 1713, .choices = kBits},
         {.attribute = "Invert", .kind = ColumnKind::CheckBox, .caption_text = 1714},
         {.attribute = "InputType",
          .kind = ColumnKind::Choice,
          .caption_text = 1733,
          .choices = {"None", "PNP (Pull Down)", "NPN (Pull UP)"}},
         {.attribute = "Mnemonic", .kind = ColumnKind::Text, .caption_text = 1715}},
        2);
}

// Only DIn and DOut count as digital; "IO-Link" and "Disable" do not.
bool digital(const TChannel_IOLink& c) {
    return c.Pin4Mode == "DIn" || c.Pin4Mode == "DOut";
}

} // namespace

IOOptionsPage::IOOptionsPage(const GlobalState& state, QWidget* parent) : QWidget(parent) {
    setObjectName("TS_IO_Options");
    model_ = new RuleTableModel(pin_table(), state.Lang_Text, this);
    view_ = new RuleTableView(state, this);
    view_->setObjectName("ACG_IO_Options");
    view_->setRuleModel(model_);
    view_->verticalHeader()->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    model_->setCellStyle([this](int row, int column) {
        CellStyle style;
        // Name and Access sit before Col_Position and keep the default style; their columns are
        // read-only kinds anyway.
        if (column < Col_Position) return style;
        if (row == Row_Pin2)
            // A class-B port has no pin 2 input of its own to set.
            style.readOnly = !pin2InUse() || !channel_->TypeA;
        else
            style.readOnly = !pin4InUse() || column == Col_InType; // fixed by the mode
        return style;
    });
    connect(model_, &RuleTableModel::cellEdited, this, &IOOptionsPage::takeEdit);
    // With no channel yet, both rows are blank.
    fill();
}

IOOptionsPage::~IOOptionsPage() {
    finishEditingBelow(this);
}

void IOOptionsPage::setTexts() {
    model_->textsChanged();
}

// In a digital mode pin 2 needs a class-A port with ReadPin2 "Y". Otherwise it needs IO-Link mode
// with ReadPin2 "Y", so "Disable" never uses pin 2. For example, a class-B port in IO-Link mode
// with ReadPin2 "Y" is in use, but the style still locks its cells because TypeA is false.
bool IOOptionsPage::pin2InUse() const {
    if (!channel_) return false;
    if (digital(*channel_)) return channel_->TypeA && channel_->ReadPin2 == "Y";
    return channel_->Pin4Mode == "IO-Link" && channel_->ReadPin2 == "Y";
}

// Pin 4 carries a signal of its own only in a digital mode.
bool IOOptionsPage::pin4InUse() const {
    return channel_ && digital(*channel_);
}

void IOOptionsPage::showChannel(TChannel_IOLink* channel) {
    // The channel must outlive its showing, because edits are written through this pointer; null
    // empties the page.
    channel_ = channel;
    fill();
}

void IOOptionsPage::fill() {
    model_->tableReset([&] {
        RuleTable& t = model_->table();
        // Starts from a fresh two-row table so no value from the previous channel remains.
        t = pin_table();
        if (pin2InUse())
            t.set_row(Row_Pin2, {"Pin 2", "Read Only", channel_->Pin2_Pos, channel_->Pin2_Bit,
                                 channel_->Pin2_Inv == "Y" ? "Y" : "N", channel_->Pin2_In_Type,
                                 channel_->Pin2_Mne});
        else
            t.set_row(Row_Pin2, {"Pin 2", "Read Only", "", "", "N", "", ""});
        // Pin 4 values come from the channel only in a digital mode; otherwise its row is blank
        // and hidden.
        if (pin4InUse()) {
            // DIn reads the pin and always shows the input type "PNP (Pull Down)"; DOut writes it
            // and shows no input type. That cell is read-only and is not stored.
            const bool in = channel_->Pin4Mode == "DIn";
            t.set_row(Row_Pin4, {"Pin 4", in ? "Read" : "Write", channel_->Pin4_Pos,
                                 channel_->Pin4_Bit, channel_->Pin4_Inv == "Y" ? "Y" : "N",
                                 in ? "PNP (Pull Down)" : "", channel_->Pin4_Mne});
        } else {
            t.set_row(Row_Pin4, {"Pin 4", "", "", "", "N", "", ""});
        }
    });
    // In a digital mode pin 2 shows only when it is read; otherwise pin 2 always shows.
    view_->setRowHidden(Row_Pin2, channel_ && digital(*channel_) && !pin2InUse());
    // Pin 4 is hidden in "IO-Link" and "Disable" modes.
    view_->setRowHidden(Row_Pin4, !pin4InUse());
}

// Reads the edited cell's new text from the model and stores it in the matching field of the
// channel.
void IOOptionsPage::takeEdit(int row, int column) {
    if (!channel_) return;
    const std::string& text = model_->table().cell(row, column);
    TChannel_IOLink& c = *channel_;
    if (row == Row_Pin2) {
        // The same rule as the cell style: edits to pin 2 of a class-B port, or to an unused pin
        // 2, are dropped.
        if (!c.TypeA || !pin2InUse()) return;
        switch (column) {
        case Col_Position:
            c.Pin2_Pos = text;
            break;
        case Col_Bit:
            c.Pin2_Bit = text;
            break;
        case Col_Invert:
            // The check box text is stored as given; fill shows anything but "Y" as "N".
            c.Pin2_Inv = text;
            break;
        case Col_InType:
            c.Pin2_In_Type = text;
            break;
        case Col_Mne:
            c.Pin2_Mne = text;
            break;
        default:
            break;
        }
        return;
    }
    // Pin 4 takes edits only in a digital mode. Its input type has no case below because that
    // value is fixed by the mode.
    if (!pin4InUse()) return;
    switch (column) {
    case Col_Position:
        c.Pin4_Pos = text;
        break;
    case Col_Bit:
        c.Pin4_Bit = text;
        break;
    case Col_Invert:
        c.Pin4_Inv = text;
        break;
    case Col_Mne:
        c.Pin4_Mne = text;
        break;
    default:
        break;
    }
}

// Moves focus to the cell a channel check field refers to. Fields with no cell on this page are
// ignored.
void IOOptionsPage::focusField(IOLinkCheckField field) {
    switch (field) {
    case IOLink_Field_Pin2_Pos:
        view_->focusCell(Row_Pin2, Col_Position);
        break;
    case IOLink_Field_Pin2_Bit:
        view_->focusCell(Row_Pin2, Col_Bit);
        break;
    case IOLink_Field_Pin4_Pos:
        view_->focusCell(Row_Pin4, Col_Position);
        break;
    case IOLink_Field_Pin4_Bit:
        view_->focusCell(Row_Pin4, Col_Bit);
        break;
    default:
        break;
    }
}

} // namespace kestrion::gui
