/*
 * Builds the pane that shows one catalog record's details, read from its file each time a
 * different record is chosen. The constructor stacks the picture, the bold device name, a problem
 * line and four caption/value pairs in one column, then shows nothing. showRecord keeps the folder
 * and a copy of the record in folder_ and record_, skips a repeat of what is shown, clears every
 * label, and then fills either the problem line or the four values. retranslate sets the captions
 * and draws the kept record again in the new language.
 */
#include "gui/iodd/CatalogDetailsPane.h"

#include "gui/common/LangWindow.h"
#include "gui/common/QtText.h"
#include "iodd/CatalogDetails.h"
#include "texts/IoddLanguageCode.h"
#include "texts/MessageFormat.h"
#include "workspace/GlobalState.h"

#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace kestrion::gui {

namespace {

// Larger pictures are scaled down to fit this square, keeping their aspect; the label is between
// half and all of it high.
constexpr int Picture_Size = 128;

// Numbers of texts in the language table, looked up through T and state_.text.
enum : int {
    Text_Variants = 3976,
    Text_Process_Data = 3977,
    Text_In_Out = 3978,
    Text_When = 3979,
    Text_Iodd_Version = 3980,
    Text_Release = 3981,
    Text_Languages = 3982,
    Text_No_Picture = 3983,
    Text_No_Details = 3984,
};

// Plain text keeps any markup in a device file's texts as written, and the value stays selectable
// for copying.
QLabel* valueLabel(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

} // namespace

CatalogDetailsPane::CatalogDetailsPane(const GlobalState& state, QWidget* parent)
    : QWidget(parent), state_(state) {
    setObjectName("P_Details");
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 0, 0, 0);
    picture_ = new QLabel(this);
    picture_->setObjectName("Img_Device");
    picture_->setAlignment(Qt::AlignCenter);
    picture_->setWordWrap(true); // "No picture" in a long language, in a narrow pane
    picture_->setMinimumHeight(Picture_Size / 2);
    picture_->setMaximumHeight(Picture_Size);
    picture_->setForegroundRole(QPalette::PlaceholderText);
    column->addWidget(picture_);
    name_ = valueLabel(this, "L_Details_Device");
    QFont bold = name_->font();
    bold.setBold(true);
    name_->setFont(bold);
    column->addWidget(name_);
    problem_ = valueLabel(this, "L_Details_Problem");
    column->addWidget(problem_);
    // Each caption above its value, both wrapping: however narrow the pane and long the
    // texts, nothing is wider than the pane, and each value gets the height of its lines (a
    // form layout gave a value that wrapped to more lines once the scroll bar appeared the
    // height of fewer, cutting its last line off).
    form_ = new QVBoxLayout;
    form_->setSpacing(2);
    // Adds the caption and then its value to form_, the value indented 8 with 4 below, so each
    // pair reads as a block.
    const auto row = [&](QLabel*& caption, QLabel*& value, const char* name) {
        caption = new QLabel(this);
        caption->setWordWrap(true);
        caption->setForegroundRole(QPalette::PlaceholderText);
        value = valueLabel(this, name);
        value->setContentsMargins(8, 0, 0, 4);
        form_->addWidget(caption);
        form_->addWidget(value);
    };
    row(versionCaption_, version_, "L_Details_Version");
    row(processDataCaption_, processData_, "L_Details_Process_Data");
    row(languagesCaption_, languages_, "L_Details_Languages");
    row(variantsCaption_, variants_, "L_Details_Variants");
    column->addLayout(form_);
    column->addStretch(1);
    retranslate();
    // Starts with no record: all captions and values hidden and no picture text.
    showRecord({}, nullptr);
}

void CatalogDetailsPane::retranslate() {
    versionCaption_->setText(T(state_, Text_Iodd_Version));
    processDataCaption_->setText(T(state_, Text_Process_Data));
    languagesCaption_->setText(T(state_, Text_Languages));
    variantsCaption_->setText(T(state_, Text_Variants));
    // Without emptying record_, showRecord would see the same record and folder and return before
    // redrawing anything.
    std::optional<CatalogRecord> shown = std::move(record_);
    record_.reset(); // shown again in the new texts
    showRecord(folder_, shown ? &*shown : nullptr);
}

void CatalogDetailsPane::showRecord(const std::filesystem::path& folder,
                                    const CatalogRecord* record) {
    // The list selects its row and fills again as the user types: the same device shown
    // again is not read again.
    if (record && record_ && *record == *record_ && folder == folder_) return;
    folder_ = folder;
    record_.reset();
    if (record) record_ = *record;
    for (QLabel* label : {name_, problem_, version_, processData_, languages_, variants_})
        label->clear();
    picture_->setPixmap({});
    // The "no picture" text stays only when no pixmap loads below, because setPixmap replaces a
    // label's text.
    picture_->setText(record ? T(state_, Text_No_Picture) : QString());
    problem_->hide();
    const bool any = record != nullptr;
    for (QLabel* label : {versionCaption_, processDataCaption_, languagesCaption_, variantsCaption_,
                          version_, processData_, languages_, variants_})
        label->setVisible(any);
    if (!record) return;
    name_->setText(qText(record->DeviceName));

    // A record that is no device is not read: its Problem becomes the failure shown below.
    const Expected<CatalogDetails> read =
        record->is_device()
            ? read_catalog_details(folder, record->File,
                                   iodd_language_code(state_.Language, state_.Lang_Text))
            : Expected<CatalogDetails>(Result::unusable(record->Problem));
    if (!read) {
        // The heading, then the reason on its own line; the caption/value rows are hidden so only
        // the problem shows.
        problem_->setText(T(state_, Text_No_Details) + "\n" + qText(read.result().reason()));
        problem_->show();
        for (QLabel* label : {versionCaption_, processDataCaption_, languagesCaption_,
                              variantsCaption_, version_, processData_, languages_, variants_})
            label->hide();
        return;
    }
    const CatalogDetails& d = *read;
    if (!d.Picture.empty()) {
        // The picture's name is relative to the catalog folder. For example, 512x256 becomes
        // 128x64, while 100x100 is left as is.
        QPixmap pixmap(qPath(folder / std::filesystem::path(d.Picture)));
        if (!pixmap.isNull()) {
            if (pixmap.width() > Picture_Size || pixmap.height() > Picture_Size)
                pixmap = pixmap.scaled(Picture_Size, Picture_Size, Qt::KeepAspectRatio,
                                       Qt::SmoothTransformation);
            picture_->setPixmap(pixmap);
        }
    }
    QString version = qText(d.IoddVersion);
    QStringList release;
    if (!d.DocumentVersion.empty()) release << qText(d.DocumentVersion);
    if (!d.ReleaseDate.empty()) release << qText(d.ReleaseDate);
    // For example, version "1.1" with document version "V1.2" and no date gives "1.1", a new line,
    // then the release text and "V1.2". trimmed drops the leading newline when the IODD version is
    // empty.
    if (!release.isEmpty())
        version += "\n" + T(state_, Text_Release) + " " + release.join(QStringLiteral(", "));
    version_->setText(version.trimmed());

    QStringList layouts;
    // One line per process data layout, giving its in and out bit counts, with its condition added
    // when it has one.
    for (const CatalogDetails::Layout& pd : d.ProcessData) {
        QString line =
            qText(format_message(state_.text(Text_In_Out), {static_cast<long long>(pd.InBits),
                                                            static_cast<long long>(pd.OutBits)}));
        if (!pd.Condition.empty())
            line += " " + qText(format_message(state_.text(Text_When), {pd.Condition}));
        layouts << line;
    }
    processData_->setText(layouts.join('\n'));

    QStringList languages;
    for (const std::string& code : d.Languages)
        languages << qText(code);
    languages_->setText(languages.join(QStringLiteral(", ")));

    QStringList variants;
    QStringList descriptions;
    for (const CatalogDetails::Variant& v : d.Variants) {
        // Product id and name two spaces apart, trimmed when either is empty; descriptions go to
        // the tooltip, each after its product id.
        variants << (qText(v.ProductId) + "  " + qText(v.Name)).trimmed();
        if (!v.Description.empty()) descriptions << qText(v.ProductId + ": " + v.Description);
    }
    variants_->setText(variants.join('\n'));
    variants_->setToolTip(descriptions.join('\n'));
}

} // namespace kestrion::gui
