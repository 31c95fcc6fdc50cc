#pragma once
#include "iodd/CatalogIndex.h"

#include <filesystem>
#include <optional>
#include <QWidget>

class QVBoxLayout;
class QLabel;

namespace kestrion {
struct GlobalState;
}

namespace kestrion::gui {

// Beside the catalog's list: the chosen device's picture, its variants, the size of its
// process data in and out, its IODD version and release, and the languages of its texts,
// read from its file when it is chosen.
class CatalogDetailsPane : public QWidget {
    Q_OBJECT
public:
    CatalogDetailsPane(const GlobalState& state, QWidget* parent = nullptr);
    // Shows the details of `record`, a file of `folder`; nothing for none.
    void showRecord(const std::filesystem::path& folder, const CatalogRecord* record);
    void retranslate();

private:
    const GlobalState& state_;
    QLabel* picture_;
    QLabel* name_;
    QLabel* problem_;
    QVBoxLayout* form_;
    QLabel* variantsCaption_;
    QLabel* variants_;
    QLabel* processDataCaption_;
    QLabel* processData_;
    QLabel* versionCaption_;
    QLabel* version_;
    QLabel* languagesCaption_;
    QLabel* languages_;
    // What is shown, to show it again in another language.
    std::filesystem::path folder_;
    std::optional<CatalogRecord> record_;
};

} // namespace kestrion::gui
