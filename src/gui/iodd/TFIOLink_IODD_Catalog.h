#pragma once
#include "gui/common/LangWindow.h"
#include "gui/common/ProgressReporter.h"
#include "iodd/IoddCatalog.h"
#include "table/RuleTable.h"

#include <memory>
#include <QDialog>
#include <string>
#include <vector>

class QPushButton;

namespace kestrion::gui {

class Prompter;
class RuleTableModel;
class RuleTableView;
class TitlePanel;

// The IODD catalog: lists the device files of the catalog folder with their vendor and
// device names, adds files to the folder, and lets the channel editor pick one. Picking
// changes nothing; the caller reads Selected_File() after an accepted dialog.
class TFIOLink_IODD_Catalog : public QDialog, public LangWindow {
    Q_OBJECT
public:
    TFIOLink_IODD_Catalog(const GlobalState& state, Prompter& prompter, QWidget* parent = nullptr);
    void Set_Lang() override;

    // Fills the table from the catalog folder: one row per file, or one empty row.
    void Read_Catalog();
    // The FileName cell of the selected row; empty for the empty row or no selection.
    std::string Selected_File() const;
    // Replaces the progress window of long listings (tests watch it through this).
    void Set_Progress_Reporter(std::unique_ptr<ProgressReporter> progress) {
        progress_ = std::move(progress);
    }

    // The files as last listed, in the table's order.
    std::vector<IoddCatalogEntry> Entries;

    // Listings longer than this show a progress window while they are read.
    static constexpr std::size_t Progress_Threshold = 40;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Btn_OKClick();
    void Btn_Add_IODDClick();
    void Add_File(const std::filesystem::path& source);
    void Fill_Table();

    const GlobalState& state_;
    Prompter& prompter_;
    // The listing: Vendor, Device Name and FileName, one row per file.
    RuleTableView* ASG_IODD_Cat;
    QPushButton* Btn_OK;
    QPushButton* Btn_Cancel;
    QPushButton* Btn_Add_IODD;
    std::unique_ptr<ProgressReporter> progress_ = std::make_unique<QtProgressReporter>();
    RuleTableModel* model_;
    TitlePanel* title_;
};

} // namespace kestrion::gui
