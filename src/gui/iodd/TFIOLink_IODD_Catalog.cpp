#include "gui/iodd/TFIOLink_IODD_Catalog.h"

#include "base/PathText.h"
#include "base/StringUtil.h"
#include "gui/common/DialogFrame.h"
#include "gui/common/Prompter.h"
#include "gui/common/TitlePanel.h"
#include "gui/iodd/CatalogDetailsPane.h"
#include "gui/table/RuleTableModel.h"
#include "gui/table/RuleTableView.h"
#include "iodd/CatalogDetails.h"
#include "iodd/CatalogSearch.h"
#include "iodd/IoddCatalog.h"
#include "iodd/IoddPackage.h"
#include "platform/FileRead.h"
#include "texts/IoddLanguageCode.h"
#include "texts/MessageFormat.h"

#include <QCoreApplication>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSplitter>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>
#include <functional>

namespace kestrion::gui {

namespace fs = std::filesystem;

namespace {

enum Column { Col_Vendor, Col_Device, Col_File };

enum : int {
    Text_Reading = 1312,
    Text_Not_Added = 1313,
    Text_Search = 3970,
    Text_Search_Hint = 3971,
    Text_Add_Folder = 3972,
    Text_Add_Folder_Hint = 3973,
    Text_Duplicates = 3974,
    Text_Duplicate_Line = 3975,
    Text_Empty = 3985,
    Text_Older_Release = 3986,
};

constexpr int Icon_Size = 16;
constexpr int Button_Min_Width = 110;

// Vendor, Device Name, FileName: shown, never edited.
RuleTable listing() {
    return RuleTable(
        {{.attribute = "Vendor", .kind = ColumnKind::ReadOnly, .caption_text = 1308},
         {.attribute = "DeviceName", .kind = ColumnKind::ReadOnly, .caption_text = 1309},
         {.attribute = "FileName", .kind = ColumnKind::ReadOnly, .caption_text = 1310}},
        0);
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

} // namespace

// The catalog's rows with the device's icon beside its name, sorted by a click on a
// heading through the window.
class CatalogListModel final : public RuleTableModel {
public:
    CatalogListModel(const TextTable& texts, QObject* parent)
        : RuleTableModel(listing(), texts, parent) {}

    std::function<QString(int row)> iconOf; // file of the row's icon; empty for none
    std::function<void(int, Qt::SortOrder)> sortBy;

    QVariant data(const QModelIndex& index, int role) const override {
        if (role == Qt::DecorationRole && index.column() == viewColumn(Col_Device) && iconOf) {
            const QString file = iconOf(index.row());
            if (file.isEmpty()) return {};
            auto found = icons_.find(file);
            if (found == icons_.end()) {
                QPixmap pixmap(file);
                if (!pixmap.isNull())
                    pixmap = pixmap.scaled(Icon_Size, Icon_Size, Qt::KeepAspectRatio,
                                           Qt::SmoothTransformation);
                found = icons_.insert(file, pixmap.isNull() ? QIcon() : QIcon(pixmap));
            }
            return found->isNull() ? QVariant() : QVariant(*found);
        }
        return RuleTableModel::data(index, role);
    }
    void sort(int column, Qt::SortOrder order) override {
        if (sortBy) sortBy(tableColumn(column), order);
    }
    void forgetIcons() { icons_.clear(); }

private:
    mutable QHash<QString, QIcon> icons_;
};

TFIOLink_IODD_Catalog::TFIOLink_IODD_Catalog(const GlobalState& state, Prompter& prompter,
                                             QWidget* parent)
    : QDialog(parent), state_(state), prompter_(prompter) {
    setObjectName("FIOLink_IODD_Catalog");
    DialogFrame frame(this, QSize(800, 400));
    title_ = frame.title();

    auto* searchRow = new QWidget(frame.body());
    auto* searchLayout = new QHBoxLayout(searchRow);
    searchLayout->setContentsMargins(0, 0, 0, 0);
    Lbl_Search = new QLabel(searchRow);
    Lbl_Search->setObjectName("Lbl_Search");
    Edt_Search = new QLineEdit(searchRow);
    Edt_Search->setObjectName("Edt_Search");
    Edt_Search->setClearButtonEnabled(true);
    Lbl_Search->setBuddy(Edt_Search);
    searchLayout->addWidget(Lbl_Search);
    searchLayout->addWidget(Edt_Search, 1);
    frame.addRow(searchRow);

    auto* splitter = new QSplitter(Qt::Horizontal, frame.body());
    splitter_ = splitter;
    splitter->setObjectName("Split_Details");
    splitter->setChildrenCollapsible(false);
    ASG_IODD_Cat = new RuleTableView(state_, splitter);
    ASG_IODD_Cat->setObjectName("ASG_IODD_Cat");
    model_ = new CatalogListModel(state_.Lang_Text, this);
    model_->iconOf = [this](int row) {
        const CatalogRecord* r = Record_At(row);
        return r && !r->Icon.empty() ? qPath(state_.Path_IODD_Catalog / text_path(r->Icon))
                                     : QString();
    };
    model_->sortBy = [this](int column, Qt::SortOrder order) { Sort_By(column, order); };
    // Older releases grey; why a file shows no names, where the user looks.
    model_->setCellStyle([this](int row, int column) {
        CellStyle style;
        const CatalogRecord* r = Record_At(row);
        if (!r) return style;
        const std::size_t k = shown_[static_cast<std::size_t>(row)];
        if (superseded_[k]) {
            style.foreground = palette().color(QPalette::Disabled, QPalette::Text);
            style.toolTip = T(state_, Text_Older_Release);
        }
        if (column == Col_File && !r->is_device()) style.toolTip = qText(r->Problem);
        return style;
    });
    ASG_IODD_Cat->setRuleModel(model_);
    ASG_IODD_Cat->setRowPicking();
    ASG_IODD_Cat->verticalHeader()->hide();
    ASG_IODD_Cat->setIconSize(QSize(Icon_Size, Icon_Size));
    ASG_IODD_Cat->horizontalHeader()->setSortIndicatorShown(true);
    ASG_IODD_Cat->horizontalHeader()->setSortIndicator(Col_Vendor, Qt::AscendingOrder);
    ASG_IODD_Cat->horizontalHeader()->setSectionsClickable(true);
    connect(ASG_IODD_Cat->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
            [this](int section, Qt::SortOrder order) { model_->sort(section, order); });
    // Beside the list, scrolling when the window is small or the texts long: the details
    // of the chosen device, or the note on where files go while the catalog is empty.
    auto* side = new QScrollArea(splitter);
    side->setObjectName("SA_Details");
    side->setWidgetResizable(true);
    side->setFrameShape(QFrame::NoFrame);
    // Texts wrap to the pane's width; a word longer than that (a product id beside its
    // name) scrolls sideways instead of being cut off.
    side->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* sideWidget = new QWidget(side);
    auto* sideColumn = new QVBoxLayout(sideWidget);
    sideColumn->setContentsMargins(0, 0, 0, 0);
    Lbl_Empty = new QLabel(sideWidget);
    Lbl_Empty->setObjectName("Lbl_Empty");
    Lbl_Empty->setWordWrap(true);
    Lbl_Empty->setTextFormat(Qt::PlainText);
    Lbl_Empty->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Lbl_Empty->setContentsMargins(8, 0, 0, 0);
    Lbl_Empty->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Lbl_Empty->hide();
    sideColumn->addWidget(Lbl_Empty);
    details_ = new CatalogDetailsPane(state_, sideWidget);
    sideColumn->addWidget(details_, 1);
    side->setWidget(sideWidget);
    splitter->addWidget(ASG_IODD_Cat);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({540, 240});
    // The list takes the free height, and keeps room for a few rows however small the window.
    splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    splitter->setMinimumHeight(8 * ASG_IODD_Cat->verticalHeader()->defaultSectionSize());
    frame.addRow(splitter);

    progressRow_ = new QWidget(frame.body());
    auto* progressLayout = new QHBoxLayout(progressRow_);
    progressLayout->setContentsMargins(0, 0, 0, 0);
    Lbl_Progress = new QLabel(progressRow_);
    progress_ = new QProgressBar(progressRow_);
    progress_->setObjectName("PB_Reading");
    progressLayout->addWidget(Lbl_Progress);
    progressLayout->addWidget(progress_, 1);
    progressRow_->hide();
    frame.addRow(progressRow_);

    Btn_OK = frame.addButton("Btn_OK");
    Btn_Cancel = frame.addButton("Btn_Cancel");
    Btn_Add_IODD = frame.addButton("Btn_Add_IODD");
    Btn_Add_Folder = frame.addButton("Btn_Add_Folder");
    // Enter in the table or the search field picks the selected row, as OK does.
    Btn_OK->setDefault(true);
    setTabOrder(Edt_Search, ASG_IODD_Cat);

    connect(Btn_OK, &QPushButton::clicked, this, &TFIOLink_IODD_Catalog::Btn_OKClick);
    connect(ASG_IODD_Cat, &RuleTableView::cellDoubleClicked, this,
            &TFIOLink_IODD_Catalog::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(Btn_Add_IODD, &QPushButton::clicked, this, &TFIOLink_IODD_Catalog::Btn_Add_IODDClick);
    connect(Btn_Add_Folder, &QPushButton::clicked, this,
            &TFIOLink_IODD_Catalog::Btn_Add_FolderClick);
    connect(Edt_Search, &QLineEdit::textChanged, this, [this] { Fill_Table(); });
    // On the selection, not the current row: a click moves the current row before it
    // selects, and the details would show the row left.
    connect(ASG_IODD_Cat->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { Show_Details(); });
    // The arrow keys move in the list while the search field keeps the focus.
    Edt_Search->installEventFilter(this);
    Set_Lang();
}

TFIOLink_IODD_Catalog::~TFIOLink_IODD_Catalog() {
    Stop_Worker();
}

void TFIOLink_IODD_Catalog::Set_Lang() {
    setWindowTitle(T(state_, 1300));
    title_->setDescription(T(state_, 1301));
    Btn_OK->setText(T(state_, 1302));
    Btn_Cancel->setText(T(state_, 1303));
    Btn_Add_IODD->setText(T(state_, 1304));
    Btn_Add_Folder->setText(T(state_, Text_Add_Folder));
    Btn_OK->setToolTip(T(state_, 1305));
    Btn_Cancel->setToolTip(T(state_, 1306));
    Btn_Add_IODD->setToolTip(T(state_, 1307));
    Btn_Add_Folder->setToolTip(T(state_, Text_Add_Folder_Hint));
    Lbl_Search->setText(T(state_, Text_Search));
    Edt_Search->setPlaceholderText(T(state_, Text_Search_Hint));
    Lbl_Progress->setText(T(state_, Text_Reading));
    Lbl_Empty->setText(
        qText(format_message(state_.text(Text_Empty), {path_text(state_.Path_IODD_Catalog),
                                                       path_text(state_.Path_IOLink_StaDef)})));
    details_->retranslate();
    model_->textsChanged();
    // The buttons keep their captions whole, however small the window.
    for (QPushButton* button : {Btn_OK, Btn_Cancel, Btn_Add_IODD, Btn_Add_Folder}) {
        button->setMinimumWidth(0);
        button->setMinimumWidth(std::max(button->sizeHint().width(), Button_Min_Width));
    }
}

void TFIOLink_IODD_Catalog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Read_Catalog();
    Edt_Search->setFocus();
    Edt_Search->selectAll();
}

bool TFIOLink_IODD_Catalog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edt_Search && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown: {
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers());
            QCoreApplication::sendEvent(ASG_IODD_Cat, &copy);
            return true;
        }
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFIOLink_IODD_Catalog::Stop_Worker() {
    if (!worker_.joinable()) return;
    stopWorker_ = true;
    worker_.join();
    stopWorker_ = false;
    workerDone_ = true;
    progressRow_->hide();
}

void TFIOLink_IODD_Catalog::Read_Catalog() {
    Stop_Worker();
    ++generation_;
    const fs::path folder = state_.Path_IODD_Catalog;
    CatalogScan scan;
    const Result scanned = guarded([&] {
        scan = scan_catalog(folder, iodd_language_code(state_.Language, state_.Lang_Text));
        return Result();
    });
    if (!scanned) {
        prompter_.error(this, qText(scanned.message()));
        Set_Records({});
        return;
    }
    if (scan.Changed.size() <= Background_Threshold) {
        CatalogListing listing;
        const Result read = guarded([&] {
            listing = complete_catalog_refresh(folder, std::move(scan));
            return Result();
        });
        if (!read) prompter_.error(this, qText(read.message()));
        Take_Listing(std::move(listing));
        return;
    }
    // The list as the index knows it, usable at once; the rest is read in the background.
    std::vector<CatalogRecord> current;
    current.reserve(scan.Current.size());
    for (const CatalogRecord& r : scan.Current)
        if (listed_in_catalog(r)) current.push_back(r);
    workerDone_ = false;
    Set_Records(std::move(current));
    const auto total = static_cast<int>(scan.Changed.size());
    progress_->setRange(0, total);
    progress_->setValue(0);
    progressRow_->show();
    const int generation = generation_;
    worker_ = std::thread([this, folder, generation, total, scan = std::move(scan)]() mutable {
        int shown = 0;
        auto listing = std::make_shared<CatalogListing>();
        try {
            *listing = complete_catalog_refresh(
                folder, std::move(scan), [&](std::size_t done, std::size_t) {
                    // About a hundred steps of the bar, not one event per file.
                    const int now = static_cast<int>(done);
                    if (now - shown >= std::max(1, total / 100) || now == total) {
                        shown = now;
                        QMetaObject::invokeMethod(
                            this,
                            [this, now, generation] {
                                if (generation == generation_) progress_->setValue(now);
                            },
                            Qt::QueuedConnection);
                    }
                    return !stopWorker_.load();
                });
        } catch (const std::exception& e) {
            listing->IndexProblem = Result::unusable(e.what());
        }
        QMetaObject::invokeMethod(
            this,
            [this, generation, listing] {
                if (generation != generation_) return;
                if (worker_.joinable()) worker_.join();
                workerDone_ = true;
                progressRow_->hide();
                Take_Listing(std::move(*listing));
            },
            Qt::QueuedConnection);
    });
}

void TFIOLink_IODD_Catalog::Take_Listing(CatalogListing listing) {
    Set_Records(std::move(listing.Records));
}

void TFIOLink_IODD_Catalog::Set_Records(std::vector<CatalogRecord> records) {
    records_ = std::move(records);
    superseded_ = superseded_records(records_);
    search_ = std::make_unique<CatalogSearch>(records_);
    model_->forgetIcons();
    const bool empty = records_.empty() && workerDone_;
    if (empty && !Lbl_Empty->isVisibleTo(this)) {
        // The note needs the room more than the one empty row does.
        const int width = splitter_->width();
        splitter_->setSizes({width / 3, width - width / 3});
    }
    // The folders as they are now: the workspace may have moved since the window was made.
    if (empty)
        Lbl_Empty->setText(
            qText(format_message(state_.text(Text_Empty), {path_text(state_.Path_IODD_Catalog),
                                                           path_text(state_.Path_IOLink_StaDef)})));
    Lbl_Empty->setVisible(empty);
    details_->setVisible(!empty);
    Fill_Table();
}

const CatalogRecord* TFIOLink_IODD_Catalog::Record_At(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= shown_.size()) return nullptr;
    return &records_[shown_[static_cast<std::size_t>(row)]];
}

void TFIOLink_IODD_Catalog::Sort_By(int column, Qt::SortOrder order) {
    sortColumn_ = column;
    sortOrder_ = order;
    Fill_Table();
}

void TFIOLink_IODD_Catalog::Fill_Table() {
    std::string keep = std::move(selectAfterFill_);
    selectAfterFill_.clear();
    if (keep.empty()) keep = Selected_File();
    shown_ = search_ ? search_->find(utf8Text(Edt_Search->text())) : std::vector<std::size_t>{};
    // The records come in catalog order (vendor, device, newest first); another heading
    // orders by its column, then keeps that order.
    if (sortColumn_ == Col_Device || sortColumn_ == Col_File) {
        std::vector<std::string> keys(records_.size());
        for (const std::size_t k : shown_)
            keys[k] = fold_for_search(sortColumn_ == Col_Device ? records_[k].DeviceName
                                                                : records_[k].File);
        std::stable_sort(shown_.begin(), shown_.end(),
                         [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    }
    if (sortOrder_ == Qt::DescendingOrder) std::reverse(shown_.begin(), shown_.end());

    // The first device description is chosen, not a file that is none (a language file in
    // the catalog folder sorts first, without names): Enter after typing picks a device.
    int select = shown_.empty() ? -1 : 0;
    for (std::size_t i = 0; i < shown_.size(); ++i)
        if (records_[shown_[i]].is_device()) {
            select = static_cast<int>(i);
            break;
        }
    model_->tableReset([&] {
        RuleTable& rows = model_->table();
        rows = listing();
        // An empty catalog keeps one empty row to confirm, as the caller expects.
        if (records_.empty()) rows.append_row({});
        for (std::size_t i = 0; i < shown_.size(); ++i) {
            const CatalogRecord& r = records_[shown_[i]];
            if (!keep.empty() && r.File == keep) select = static_cast<int>(i);
            rows.append_row({r.Vendor, r.DeviceName, r.File});
        }
    });
    if (records_.empty()) select = 0;
    if (select >= 0) {
        ASG_IODD_Cat->selectRow(select);
        ASG_IODD_Cat->scrollTo(model_->index(select, 0));
    }
    Show_Details();
}

void TFIOLink_IODD_Catalog::Show_Details() {
    details_->showRecord(state_.Path_IODD_Catalog, Record_At(ASG_IODD_Cat->selectedRow()));
}

std::string TFIOLink_IODD_Catalog::Selected_File() const {
    const int row = ASG_IODD_Cat->selectedRow();
    return row < 0 ? std::string() : model_->table().cell(row, Col_File);
}

void TFIOLink_IODD_Catalog::Btn_OKClick() {
    if (ASG_IODD_Cat->selectedRow() >= 0) accept();
}

void TFIOLink_IODD_Catalog::Btn_Add_IODDClick() {
    const QStringList chosen = prompter_.openFiles(this, T(state_, 1304), QString(),
                                                   QStringLiteral("IODD File (*.xml *.zip)"));
    if (!chosen.isEmpty()) Add_Sources(chosen);
    Read_Catalog();
}

void TFIOLink_IODD_Catalog::Btn_Add_FolderClick() {
    const QString chosen = prompter_.openFolder(this, T(state_, Text_Add_Folder), QString());
    if (!chosen.isEmpty()) Add_Sources({chosen});
    Read_Catalog();
}

void TFIOLink_IODD_Catalog::Add_Sources(const QStringList& sources) {
    // The reader in the background writes the index: it stops before files are added.
    Stop_Worker();
    const fs::path folder = state_.Path_IODD_Catalog;
    QStringList refused;
    QStringList duplicates;
    std::vector<CatalogRecord> existing;
    const Result listed = guarded([&] {
        std::error_code ec;
        fs::create_directories(folder, ec);
        existing =
            refresh_catalog(folder, {}, iodd_language_code(state_.Language, state_.Lang_Text))
                .Records;
        return Result();
    });
    if (!listed) refused << qText(listed.message());
    const auto take = [&](const CatalogAddReport& report) {
        for (const auto& d : report.Duplicates)
            duplicates << qText(
                format_message(state_.text(Text_Duplicate_Line), {d.Source, d.Existing}));
        for (const auto& s : report.Skipped)
            refused << qText(s.Source + ": " + s.Reason);
        if (selectAfterFill_.empty() && !report.Added.empty())
            selectAfterFill_ = report.Added.front().File;
    };
    for (const QString& chosen : sources) {
        const fs::path source = fsPath(chosen);
        bool stop = false;
        const Result added = guarded([&]() -> Result {
            std::error_code ec;
            if (fs::is_directory(source, ec)) {
                auto report = add_to_catalog_from(folder, source, existing);
                if (!report) return report.result();
                take(*report);
                return {};
            }
            // The file is read before anything is asked: a FIFO or an oversized file is
            // refused at once, without being opened.
            auto bytes = read_file(source, PackageLimits{}.MaxTotalSize);
            if (!bytes) return bytes.result();
            // A package, or a file of another name, which the list would never show as it
            // is: found by its content and listed under its name and ".xml". A device file
            // with its language files or the pictures it names beside it goes with them into
            // a folder of its own, as a package of one device would.
            if (bytes->starts_with("PK\x03\x04") ||
                !iequals(path_text(source.extension()), ".xml") ||
                !catalog_companion_files(source.parent_path(), path_text(source.filename()), *bytes)
                     .empty()) {
                auto report = add_to_catalog_from(folder, source, existing);
                if (!report) return report.result();
                take(*report);
                return {};
            }
            // One file is copied under its own name, as it always was; a release the
            // catalog has already is not added twice.
            if (bytes->size() > Max_File_Size)
                return Result::refused("larger than " + size_text(Max_File_Size),
                                       {path_text(source), {}, {}});
            const std::string name = path_text(source.filename());
            CatalogRecord record = read_catalog_record(*bytes, name);
            for (const CatalogRecord& e : existing)
                if (same_release(e, record)) {
                    CatalogAddReport report;
                    report.Duplicates.push_back({path_text(source), e.File});
                    take(report);
                    return {};
                }
            if (catalog_has(folder, source)) {
                // A newer release of the device whose older release has the name goes beside
                // it, unasked: the older stays for the projects made with it.
                const auto taken =
                    std::find_if(existing.begin(), existing.end(),
                                 [&](const CatalogRecord& r) { return r.File == name; });
                if (taken != existing.end() &&
                    superseded_records(std::vector<CatalogRecord>{*taken, record})[0]) {
                    auto report = add_iodd_file_to_catalog(folder, name, *bytes, existing);
                    if (!report) return report.result();
                    existing.insert(existing.end(), report->Added.begin(), report->Added.end());
                    take(*report);
                    return {};
                }
                const Prompter::Answer answer = prompter_.yesNoCancel(this, T(state_, 1311));
                if (answer == Prompter::Answer::Cancel) stop = true;
                if (answer != Prompter::Answer::Yes) return {};
            }
            if (Result written = add_to_catalog(folder, source, *bytes); !written) return written;
            existing.push_back(record);
            if (selectAfterFill_.empty()) selectAfterFill_ = name;
            return {};
        });
        if (!added) refused << qText(added.message());
        if (stop) break;
    }
    if (!refused.isEmpty())
        prompter_.error(this, T(state_, Text_Not_Added) + "\n" + refused.join('\n'));
    if (!duplicates.isEmpty())
        prompter_.information(this, T(state_, Text_Duplicates) + "\n" + duplicates.join('\n'));
}

} // namespace kestrion::gui
