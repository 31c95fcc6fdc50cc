#pragma once
#include "gui/common/LangWindow.h"
#include "iodd/CatalogIndex.h"

#include <atomic>
#include <memory>
#include <QDialog>
#include <QStringList>
#include <string>
#include <thread>
#include <vector>

class QLabel;
class QLineEdit;
class QProgressBar;
class QSplitter;
class QPushButton;
class QWidget;

namespace kestrion {
class CatalogSearch;
}

namespace kestrion::gui {

class CatalogDetailsPane;
class CatalogListModel;
class Prompter;
class RuleTableView;
class TitlePanel;

// The IODD catalog: lists the device files of the catalog folder and its package folders
// with their vendor and device names, finds one by a search as the user types, shows the
// chosen device's details, adds files, packages and folders to the catalog, and lets the
// channel editor pick one. Picking changes nothing; the caller reads Selected_File() after
// an accepted dialog.
//
// The list comes from the catalog's kept index at once; files that are new or changed
// since are read in the background (a progress bar under the list), and the list takes
// them in when they are read.
class TFIOLink_IODD_Catalog : public QDialog, public LangWindow {
    Q_OBJECT
public:
    TFIOLink_IODD_Catalog(const GlobalState& state, Prompter& prompter, QWidget* parent = nullptr);
    ~TFIOLink_IODD_Catalog() override;
    void Set_Lang() override;

    // Lists the catalog folder again: from the index at once, what changed read here when
    // it is a few files, else in the background.
    void Read_Catalog();
    // Whether files are still being read in the background.
    bool Refreshing() const { return worker_.joinable() && !workerDone_; }
    // The catalog's entries as last listed, sorted by vendor and device name.
    const std::vector<CatalogRecord>& Records() const { return records_; }
    // The FileName cell of the selected row (relative to the catalog folder); empty for the
    // empty row or no selection.
    std::string Selected_File() const;
    // Adds files (.xml, .zip) and folders to the catalog, as the Add buttons do after their
    // file dialogs, and tells the user what was not added.
    void Add_Sources(const QStringList& sources);

    // More new or changed files than this are read in the background.
    static constexpr std::size_t Background_Threshold = 40;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Btn_OKClick();
    void Btn_Add_IODDClick();
    void Btn_Add_FolderClick();
    void Stop_Worker();
    void Take_Listing(CatalogListing listing);
    void Set_Records(std::vector<CatalogRecord> records);
    // Applies the search and the sort to the records and fills the table, keeping the
    // selected file selected when it is still shown, else selecting the first row.
    void Fill_Table();
    void Sort_By(int column, Qt::SortOrder order);
    void Show_Details();
    const CatalogRecord* Record_At(int row) const;

    const GlobalState& state_;
    Prompter& prompter_;
    TitlePanel* title_;
    QLabel* Lbl_Search;
    QLineEdit* Edt_Search;
    QLabel* Lbl_Empty;
    // The listing: Vendor, Device Name and FileName, one row per shown record.
    RuleTableView* ASG_IODD_Cat;
    CatalogListModel* model_;
    QSplitter* splitter_;
    CatalogDetailsPane* details_;
    QWidget* progressRow_;
    QLabel* Lbl_Progress;
    QProgressBar* progress_;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
    QPushButton* Btn_Add_IODD;
    QPushButton* Btn_Add_Folder;

    std::vector<CatalogRecord> records_;
    std::vector<bool> superseded_;
    std::unique_ptr<CatalogSearch> search_;
    std::vector<std::size_t> shown_; // positions in records_ of the table's rows
    int sortColumn_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    std::string selectAfterFill_; // a file to select at the next filling (one just added)

    std::thread worker_;
    std::atomic<bool> stopWorker_{false};
    bool workerDone_ = true;
    int generation_ = 0; // of the listing; a late answer of a stopped reader is ignored
};

} // namespace kestrion::gui
