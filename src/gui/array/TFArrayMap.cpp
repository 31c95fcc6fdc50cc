/*
 * A dialog that shows the internal array: the strips with a status line on the left, and on the
 * right the findings list, lines for parts left out, and a colour legend. Each show the program
 * asks for calls reload, which rebuilds the model, its findings and the per-bit data from the
 * project; the strips and the findings list read those members in place. Hovering updates the
 * status line. Activating a bit or a finding selects its users and opens one of them in the
 * channel editor or the object dialog, choosing through a menu when there are several; an accepted
 * editor triggers reload. The modal steps live in runDialog and chooseUser, set here to exec and a
 * popup menu.
 */
#include "gui/array/TFArrayMap.h"

#include "gui/array/ArrayUserPlace.h"
#include "gui/bacnet/TFBACnetSlaveSetAccess.h"
#include "gui/common/DialogFrame.h"
#include "gui/common/ElidingLabel.h"
#include "gui/common/TitlePanel.h"
#include "gui/iolink/TFIO_Link_Set_Access.h"
#include "texts/MessageFormat.h"

#include <QAbstractListModel>
#include <QCursor>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QVBoxLayout>

namespace kestrion::gui {
namespace {

// Ids of texts read through T and state_.text.
constexpr int kTextTitle = 3950;
constexpr int kTextDescription = 3951;
constexpr int kTextClose = 3952;
constexpr int kTextCloseHint = 3953;
constexpr int kTextInputArea = 3954;
constexpr int kTextOutputArea = 3955;
constexpr int kTextFindings = 3956;
constexpr int kTextNoFindings = 3957;
constexpr int kTextFindingLine = 3958;
constexpr int kTextOverlap = 3959; // then unfed, unused, width, beyond
constexpr int kTextBitLine = 3964;
constexpr int kTextFree = 3965;
constexpr int kTextChannel = 3966;
constexpr int kTextObject = 3967;
constexpr int kTextLeftOut = 3969;
// Users named at most in the words of a bit or a finding (tooltips, the line under the
// strips): a bit under thousands of objects would give a tooltip taller than the screen.
constexpr std::size_t kNamedUsers = 20;

// A legend swatch twice as wide as high, drawn with the same paint_bit_cell that gives the map's
// look.
QPixmap swatch(BitLook look, int height) {
    QPixmap pixmap(height * 2, height);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paint_bit_cell(painter, pixmap.rect(), look);
    return pixmap;
}

} // namespace

// The findings as list rows, worded only when a row is shown: a project with thousands of
// findings opens as fast as one with none.
class FindingListModel : public QAbstractListModel {
public:
    FindingListModel(const TFArrayMap& map, QObject* parent)
        : QAbstractListModel(parent), map_(map) {}
    // A full reset makes the view ask again for rows and text, after the findings or the language
    // change.
    void reset() {
        beginResetModel();
        endResetModel();
    }
    // Set from the list's font, so all rows are this uniform height.
    int rowHeight = 16;
    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(map_.findings().size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        // As wide as the list, never wider: a row too long is cut with "…", not scrolled.
        if (role == Qt::SizeHintRole) return QSize(1, rowHeight);
        if (role != Qt::DisplayRole && role != Qt::ToolTipRole) return {};
        // The text is built on each request from the map's current findings and language.
        QString text = map_.findingText(map_.findings()[static_cast<std::size_t>(index.row())]);
        // A row shows far fewer letters than a finding of many users has; laying out only
        // those it can show keeps the list quick to paint. The tooltip has them all.
        constexpr int kShown = 200;
        if (role == Qt::DisplayRole && text.size() > kShown) text = text.left(kShown) + u'…';
        return text;
    }

private:
    // The model is parented to the map, which it reads for findings and their words.
    const TFArrayMap& map_;
};

TFArrayMap::TFArrayMap(GlobalState& state, TFIO_Link_Set_Access& channelEditor,
                       TFBACnetSlaveSetAccess& objectDialog, QWidget* parent)
    : QDialog(parent), state_(state), channelEditor_(channelEditor), objectDialog_(objectDialog) {
    setObjectName("FArrayMap");
    // Kept as members so these steps can be replaced. By default a dialog runs modally with exec,
    // and a user is chosen from a popup menu at `where`.
    runDialog = [](QDialog& dialog) { return dialog.exec(); };
    chooseUser = [this](const std::vector<std::size_t>& users,
                        QPoint where) -> std::optional<std::size_t> {
        QMenu menu(this);
        for (const std::size_t user : users)
            menu.addAction(qText(model_.users[user].words))->setData(static_cast<qulonglong>(user));
        const QAction* chosen = menu.exec(where);
        if (!chosen) return std::nullopt;
        return static_cast<std::size_t>(chosen->data().toULongLong());
    };
    DialogFrame frame(this, QSize(1100, 640));
    title_ = frame.title();

    auto* splitter = new QSplitter(Qt::Horizontal, frame.body());
    splitter->setObjectName("Splitter_Map");
    splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    splitter->setChildrenCollapsible(false);

    auto* left = new QWidget(splitter);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    strips_ = new ArrayStrips(left);
    strips_->setObjectName("Strips");
    // Strip tooltips list users one per line, while the status line uses the one-line form.
    strips_->describe = [this](MapBit bit) { return describe(bit, false); };
    leftLayout->addWidget(strips_, 1);
    L_Status_ = new ElidingLabel(left);
    L_Status_->setObjectName("L_Status");
    // The words of a bit can be long; the line shows what fits, the tooltip the rest.
    L_Status_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    leftLayout->addWidget(L_Status_);

    auto* right = new QWidget(splitter);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    L_Findings_ = new QLabel(right);
    L_Findings_->setObjectName("L_Findings");
    rightLayout->addWidget(L_Findings_);
    L_Problems_ = new QLabel(right);
    L_Problems_->setObjectName("L_Problems");
    L_Problems_->setWordWrap(true);
    L_Problems_->setTextFormat(Qt::PlainText);
    L_Problems_->hide();
    rightLayout->addWidget(L_Problems_);
    L_No_Findings_ = new QLabel(right);
    L_No_Findings_->setObjectName("L_No_Findings");
    L_No_Findings_->setWordWrap(true);
    rightLayout->addWidget(L_No_Findings_);
    LB_Findings_ = new QListView(right);
    LB_Findings_->setObjectName("LB_Findings");
    LB_Findings_->setUniformItemSizes(true);
    LB_Findings_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LB_Findings_->setTextElideMode(Qt::ElideRight);
    findingList_ = new FindingListModel(*this, this);
    // The row height is read once, from the list's font plus two pixels.
    findingList_->rowHeight = LB_Findings_->fontMetrics().height() + 2;
    LB_Findings_->setModel(findingList_);
    LB_Findings_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rightLayout->addWidget(LB_Findings_, 1);

    legend_ = new QWidget(right);
    legend_->setObjectName("Legend");
    auto* grid = new QGridLayout(legend_);
    grid->setContentsMargins(0, 4, 0, 0);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(2);
    const int height = fontMetrics().height();
    // Entries fill two pairs of columns at row at / 2. The object swatch, entry 8, goes to row 4
    // on the left, and the overlap swatch, entry 9, to its right.
    const auto addEntry = [&](int at, BitLook look, int text, int channel) {
        auto* picture = new QLabel(legend_);
        picture->setPixmap(swatch(look, height));
        auto* words = new QLabel(legend_);
        words->setObjectName(QStringLiteral("L_Legend%1").arg(at + 1));
        grid->addWidget(picture, at / 2, (at % 2) * 2);
        grid->addWidget(words, at / 2, (at % 2) * 2 + 1);
        // The label, text id and channel are kept so Set_Lang can reword the legend.
        legendTexts_.push_back({words, text, channel});
    };
    int at = 0;
    for (int channel = 1; channel <= 8; ++channel)
        addEntry(at++, {static_cast<std::uint8_t>(channel), false, false, false}, kTextChannel,
                 channel);
    addEntry(at++, {0, true, false, false}, kTextObject, 0);
    // Overlap is shown red and framed, and the findings entry as channel 1 framed.
    addEntry(at++, {0, false, true, true}, kTextOverlap, 0);
    addEntry(at++, {1, false, false, true}, kTextFindings, 0);
    addEntry(at++, {}, kTextFree, 0);
    // Column 3 takes the spare width so the pairs stay to the left.
    grid->setColumnStretch(3, 1);
    rightLayout->addWidget(legend_);

    splitter->addWidget(left);
    splitter->addWidget(right);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 0);
    splitter->setSizes({700, 380});
    frame.addRow(splitter);

    Btn_Close_ = frame.addButton("Btn_Close");
    connect(Btn_Close_, &QPushButton::clicked, this, &QDialog::reject);
    connect(strips_, &ArrayStrips::bitHovered, this, &TFArrayMap::bitHovered);
    connect(strips_, &ArrayStrips::bitActivated, this, &TFArrayMap::bitActivated);
    // Moving to a finding row selects its users and moves the current bit; activating a row opens
    // one of its users.
    connect(LB_Findings_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid()) findingChosen(current.row());
            });
    connect(LB_Findings_, &QListView::activated, this,
            [this](const QModelIndex& index) { findingActivated(index.row()); });
    setTabOrder(LB_Findings_, strips_);
    setTabOrder(strips_, Btn_Close_);
    Set_Lang();
}

TFArrayMap::~TFArrayMap() = default;

// Rewords every shown text, and each channel entry formats its number into the legend text.
// Resetting the list rewords the findings, and bitHovered(nullopt) clears the status line.
void TFArrayMap::Set_Lang() {
    setWindowTitle(T(state_, kTextTitle));
    title_->setDescription(T(state_, kTextDescription));
    Btn_Close_->setText(T(state_, kTextClose));
    Btn_Close_->setToolTip(T(state_, kTextCloseHint));
    L_Findings_->setText(T(state_, kTextFindings));
    L_No_Findings_->setText(T(state_, kTextNoFindings));
    strips_->setHeadings(areaName(ArrayArea::Input), areaName(ArrayArea::Output));
    for (const LegendText& entry : legendTexts_)
        entry.label->setText(entry.channel == 0
                                 ? T(state_, entry.text)
                                 : qText(format_message(state_.text(entry.text), {entry.channel})));
    findingList_->reset();
    bitHovered(std::nullopt);
}

QString TFArrayMap::areaName(ArrayArea area) const {
    return T(state_, area == ArrayArea::Input ? kTextInputArea : kTextOutputArea);
}

void TFArrayMap::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Only a show the program asks for rebuilds; a spontaneous one from the window system keeps
    // what is loaded.
    if (!event->spontaneous()) reload();
}

void TFArrayMap::reload() {
    // Without a project there is nothing to map; the main window opens the map only with one.
    model_ = state_.project_active() ? build_array_model(state_, state_.Path_Proj, state_.Lang_Text)
                                     : ArrayModel{};
    // Findings and data are derived from model_ in this order, and the strips then get data_'s
    // address again.
    findings_ = find_array_findings(model_);
    data_ = ArrayMapData(model_, findings_);
    strips_->setData(&data_);
    // The old selection named users of the old model, so it is cleared.
    strips_->setSelection({});
    findingList_->reset();
    L_No_Findings_->setVisible(findings_.empty());
    QStringList problems;
    // Each part left out of the model gets its own line.
    for (const Result& problem : model_.problems)
        problems << qText(format_message(state_.text(kTextLeftOut), {problem.message()}));
    L_Problems_->setText(problems.join('\n'));
    L_Problems_->setVisible(!problems.isEmpty());
    bitHovered(std::nullopt);
}

QString TFArrayMap::describe(MapBit bit, bool oneLine) const {
    QStringList names;
    // Only listed users are named, cut further to kNamedUsers. The ellipsis follows the full
    // count, so it also shows when the listing itself was capped.
    const auto listed = data_.users(bit.area, bit.bit);
    for (std::size_t k = 0; k < listed.size() && k < kNamedUsers; ++k)
        names << qText(model_.users[listed[k]].words);
    if (data_.user_count(bit.area, bit.bit) > kNamedUsers) names << QStringLiteral("…");
    const QString users = names.isEmpty() ? T(state_, kTextFree)
                          : oneLine       ? names.join(QStringLiteral(", "))
                                          : '\n' + names.join('\n');
    return qText(
        format_message(state_.text(kTextBitLine), {utf8Text(areaName(bit.area)), bit.bit / 8LL,
                                                   bit.bit % 8LL, utf8Text(users)}));
}

QString TFArrayMap::findingText(const ArrayFinding& f) const {
    QStringList names;
    for (std::size_t k = 0; k < f.users.size() && k < kNamedUsers; ++k)
        names << qText(model_.users[f.users[k]].words);
    if (f.users.size() > kNamedUsers) names << QStringLiteral("…");
    return qText(format_message(
        state_.text(kTextFindingLine),
        {state_.text(kTextOverlap + static_cast<int>(f.kind)), utf8Text(areaName(f.area)),
         static_cast<long long>(f.first_bit / 8), static_cast<long long>(f.first_bit % 8),
         utf8Text(names.join(QStringLiteral(", ")))}));
}

void TFArrayMap::bitHovered(std::optional<MapBit> bit) {
    L_Status_->setFullText(bit ? describe(*bit, true) : QString());
}

void TFArrayMap::selectUsers(const std::vector<std::size_t>& users) {
    std::vector<ArrayStrips::Run> runs;
    for (const std::size_t user : users) {
        const ArrayUser& u = model_.users[user];
        runs.push_back({u.area, u.first_bit, u.bits});
    }
    strips_->setSelection(runs);
}

// Activation selects every listed user of the bit and offers them at the cell's lower-left corner.
void TFArrayMap::bitActivated(MapBit bit) {
    const auto listed = data_.users(bit.area, bit.bit);
    const std::vector<std::size_t> users(listed.begin(), listed.end());
    selectUsers(users);
    const QRect cell = strips_->cellRect(bit);
    openOneOf(users, strips_->viewport()->mapToGlobal(cell.bottomLeft()));
}

void TFArrayMap::findingChosen(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= findings_.size()) return;
    const ArrayFinding& f = findings_[static_cast<std::size_t>(row)];
    selectUsers(f.users);
    const auto [from, to] = bits_in_area(f.first_bit, f.bits);
    // The current bit moves to the finding's first bit inside the area, or to the last bit when
    // the finding lies wholly past the end.
    strips_->setCurrent({f.area, std::min(from, ArrayMapData::Area_Bits - 1)});
    // The status line shows the finding in place of a bit until the next hover.
    L_Status_->setFullText(findingText(f));
}

void TFArrayMap::findingActivated(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= findings_.size()) return;
    const QRect item = LB_Findings_->visualRect(findingList_->index(row));
    openOneOf(findings_[static_cast<std::size_t>(row)].users,
              LB_Findings_->viewport()->mapToGlobal(item.bottomLeft()));
}

// Taken by value, so the list stays valid even though openUser can reload and replace findings_.
void TFArrayMap::openOneOf(std::vector<std::size_t> users, QPoint where) {
    if (users.empty()) return;
    std::optional<std::size_t> user = users.front();
    // A single user opens at once and several go through chooseUser. A dismissed choice, or an
    // index past the model, opens nothing.
    if (users.size() > 1) user = chooseUser(users, where);
    if (user && *user < model_.users.size()) openUser(*user);
}

void TFArrayMap::openUser(std::size_t index) {
    // The user is copied: the map is rebuilt when the editor saves.
    const ArrayUser user = model_.users[index];
    int result = QDialog::Rejected;
    if (user.is_object()) {
        const ObjectPlace place = object_dialog_place(user);
        // The object dialog opens at the object's table, its row and the Position column.
        objectDialog_.showAtOpening(place.table, place.row, place.column);
        result = runDialog(objectDialog_);
    } else {
        // The editor gets a function instead of a place, so the place is worked out from the
        // channels the editor has loaded.
        channelEditor_.showAtOpening([user](const IOLinkChannels& channels) {
            return channel_editor_place(user, channels);
        });
        result = runDialog(channelEditor_);
    }
    // Only an accepted editor or dialog rebuilds the map.
    if (result == QDialog::Accepted) reload();
}

} // namespace kestrion::gui
