#include "gui/iodd/TFIOLink_IODD_Catalog.h"

#include "gui/common/DialogFrame.h"
#include "gui/common/Prompter.h"
#include "gui/common/TitlePanel.h"
#include "gui/table/RuleTableModel.h"
#include "gui/table/RuleTableView.h"
#include "platform/FileRead.h"

#include <QHeaderView>
#include <QPushButton>

#include <exception>

namespace kestrion::gui {

namespace {

enum Column { Col_Vendor, Col_Device, Col_File };

// Vendor, Device Name, FileName: shown, never edited. Without files the listing is one
// empty row.
RuleTable listing(int rows) {
    return RuleTable(
        {{.attribute = "Vendor", .kind = ColumnKind::ReadOnly, .caption_text = 1308},
         {.attribute = "DeviceName", .kind = ColumnKind::ReadOnly, .caption_text = 1309},
         {.attribute = "FileName", .kind = ColumnKind::ReadOnly, .caption_text = 1310}},
        std::max(rows, 1));
}

// Runs file work that reports by Result. Whatever it still lets out (a filesystem call
// that throws, memory) becomes a failure here instead of leaving a slot.
template <class Work> Result guarded(Work work) {
    try {
        return work();
    } catch (const std::exception& e) {
        return Result::unusable(e.what());
    }
}

// Ends a progress task however the listing ends.
struct ProgressTask {
    ProgressReporter* progress; // null when none is shown
    ~ProgressTask() {
        if (progress) progress->end();
    }
};

} // namespace

TFIOLink_IODD_Catalog::TFIOLink_IODD_Catalog(const GlobalState& state, Prompter& prompter,
                                             QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter) {
    setObjectName("FIOLink_IODD_Catalog");
    DialogFrame frame(this, QSize(800, 400));
    title_ = frame.title();
    ASG_IODD_Cat = new RuleTableView(state_, frame.body());
    ASG_IODD_Cat->setObjectName("ASG_IODD_Cat");
    model_ = new RuleTableModel(listing(0), state_.Lang_Text, this);
    // Why a file shows no names: the reader's reason, where the user looks.
    model_->setCellStyle([this](int row, int column) {
        CellStyle style;
        const auto r = static_cast<std::size_t>(row);
        if (column == Col_File && r < Entries.size() && !Entries[r].Problem)
            style.toolTip = qText(Entries[r].Problem.message());
        return style;
    });
    ASG_IODD_Cat->setRuleModel(model_);
    ASG_IODD_Cat->setRowPicking();
    ASG_IODD_Cat->verticalHeader()->hide();
    frame.addRow(ASG_IODD_Cat);
    Btn_OK = frame.addButton("Btn_OK");
    Btn_Cancel = frame.addButton("Btn_Cancel");
    Btn_Add_IODD = frame.addButton("Btn_Add_IODD");
    // Enter in the table picks the selected row, as OK does.
    Btn_OK->setDefault(true);

    connect(Btn_OK, &QPushButton::clicked, this, &TFIOLink_IODD_Catalog::Btn_OKClick);
    connect(ASG_IODD_Cat, &RuleTableView::cellDoubleClicked, this,
            &TFIOLink_IODD_Catalog::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Add_IODD, &QPushButton::clicked, this, &TFIOLink_IODD_Catalog::Btn_Add_IODDClick);
    Set_Lang();
}

void TFIOLink_IODD_Catalog::Set_Lang() {
    setWindowTitle(T(state_, 1300));
    title_->setDescription(T(state_, 1301));
    Btn_OK->setText(T(state_, 1302));
    Btn_Cancel->setText(T(state_, 1303));
    Btn_Add_IODD->setText(T(state_, 1304));
    Btn_OK->setToolTip(T(state_, 1305));
    Btn_Cancel->setToolTip(T(state_, 1306));
    Btn_Add_IODD->setToolTip(T(state_, 1307));
    model_->textsChanged();
}

void TFIOLink_IODD_Catalog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Read_Catalog();
}

void TFIOLink_IODD_Catalog::Read_Catalog() {
    const Result listed = guarded([&] {
        const std::size_t total = catalog_file_names(state_.Path_IODD_Catalog).size();
        // A long listing keeps the window alive and can be cut short.
        ProgressTask task{total > Progress_Threshold ? progress_.get() : nullptr};
        if (task.progress)
            task.progress->begin(this, T(state_, 1312), T(state_, 1303), static_cast<int>(total));
        Entries =
            kestrion::Read_Catalog(state_.Path_IODD_Catalog, [&](std::size_t done, std::size_t) {
                return !task.progress || task.progress->advance(static_cast<int>(done));
            });
        return Result();
    });
    if (!listed) prompter_.error(this, qText(listed.message()));
    Fill_Table();
}

void TFIOLink_IODD_Catalog::Fill_Table() {
    model_->tableReset([&] {
        RuleTable& rows = model_->table();
        rows = listing(static_cast<int>(Entries.size()));
        for (int row = 0; row < static_cast<int>(Entries.size()); ++row) {
            const IoddCatalogEntry& e = Entries[static_cast<std::size_t>(row)];
            rows.set_row(row, {e.Vendor, e.DeviceName, e.FileName});
        }
    });
    ASG_IODD_Cat->selectRow(0);
}

std::string TFIOLink_IODD_Catalog::Selected_File() const {
    const int row = ASG_IODD_Cat->selectedRow();
    return row < 0 ? std::string() : model_->table().cell(row, Col_File);
}

void TFIOLink_IODD_Catalog::Btn_OKClick() {
    if (ASG_IODD_Cat->selectedRow() >= 0) accept();
}

void TFIOLink_IODD_Catalog::Btn_Add_IODDClick() {
    const QString chosen =
        prompter_.openFile(this, T(state_, 1304), QString(), QStringLiteral("IODD File (*.xml)"));
    if (!chosen.isEmpty()) Add_File(fsPath(chosen));
    Read_Catalog();
}

void TFIOLink_IODD_Catalog::Add_File(const std::filesystem::path& source) {
    const auto refuse = [&](const Result& why) {
        prompter_.error(this, T(state_, 1313) + "\n" + qText(why.message()));
    };
    // The file is read before anything is asked: a folder, a FIFO or an oversized file is
    // refused at once, without being opened.
    std::string bytes;
    bool replaces = false;
    const Result read = guarded([&] {
        auto content = read_file(source);
        if (!content) return content.result();
        bytes = std::move(*content);
        replaces = catalog_has(state_.Path_IODD_Catalog, source);
        return Result();
    });
    if (!read) return refuse(read);
    if (replaces && prompter_.yesNoCancel(this, T(state_, 1311)) != Prompter::Answer::Yes) return;
    const Result written = guarded([&] {
        std::error_code ec;
        std::filesystem::create_directories(state_.Path_IODD_Catalog, ec);
        return add_to_catalog(state_.Path_IODD_Catalog, source, bytes);
    });
    if (!written) refuse(written);
}

} // namespace kestrion::gui
