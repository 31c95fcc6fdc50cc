#include "gui/iodd/TFIOLink_IODD_Catalog.h"

#include "gui/common/DialogFrame.h"
#include "gui/common/Prompter.h"
#include "gui/common/TitlePanel.h"
#include "platform/FileRead.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>

#include <exception>

namespace kestrion::gui {

namespace {

enum Column { Col_Vendor, Col_Device, Col_File, Column_Count };

QTableWidgetItem* cell(const std::string& text) {
    auto* item = new QTableWidgetItem(qText(text));
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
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
    ASG_IODD_Cat = new QTableWidget(0, Column_Count, frame.body());
    ASG_IODD_Cat->setObjectName("ASG_IODD_Cat");
    ASG_IODD_Cat->setSelectionBehavior(QAbstractItemView::SelectRows);
    ASG_IODD_Cat->setSelectionMode(QAbstractItemView::SingleSelection);
    ASG_IODD_Cat->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ASG_IODD_Cat->verticalHeader()->hide();
    ASG_IODD_Cat->horizontalHeader()->setStretchLastSection(true);
    ASG_IODD_Cat->setColumnWidth(Col_Vendor, 220);
    ASG_IODD_Cat->setColumnWidth(Col_Device, 260);
    frame.addRow(ASG_IODD_Cat);
    Btn_OK = frame.addButton("Btn_OK");
    Btn_Cancel = frame.addButton("Btn_Cancel");
    Btn_Add_IODD = frame.addButton("Btn_Add_IODD");
    // Enter in the table picks the selected row, as OK does.
    Btn_OK->setDefault(true);

    connect(Btn_OK, &QPushButton::clicked, this, &TFIOLink_IODD_Catalog::Btn_OKClick);
    connect(ASG_IODD_Cat, &QTableWidget::cellDoubleClicked, this,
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
    ASG_IODD_Cat->setHorizontalHeaderLabels({T(state_, 1308), T(state_, 1309), T(state_, 1310)});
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
    ASG_IODD_Cat->clearContents();
    ASG_IODD_Cat->setRowCount(std::max<int>(1, static_cast<int>(Entries.size())));
    for (int row = 0; row < static_cast<int>(Entries.size()); ++row) {
        const IoddCatalogEntry& e = Entries[static_cast<std::size_t>(row)];
        ASG_IODD_Cat->setItem(row, Col_Vendor, cell(e.Vendor));
        ASG_IODD_Cat->setItem(row, Col_Device, cell(e.DeviceName));
        QTableWidgetItem* file = cell(e.FileName);
        // Why a file shows no names: the reader's reason, where the user looks.
        if (!e.Problem) file->setToolTip(qText(e.Problem.message()));
        ASG_IODD_Cat->setItem(row, Col_File, file);
    }
    ASG_IODD_Cat->selectRow(0);
}

std::string TFIOLink_IODD_Catalog::Selected_File() const {
    const QTableWidgetItem* file = ASG_IODD_Cat->item(ASG_IODD_Cat->currentRow(), Col_File);
    return file ? utf8Text(file->text()) : std::string();
}

void TFIOLink_IODD_Catalog::Btn_OKClick() {
    if (ASG_IODD_Cat->currentRow() >= 0) accept();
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
