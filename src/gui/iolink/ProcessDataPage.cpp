/*
 * Puts a layout choice above a tab widget that holds the input and output sub-pages of the process
 * data. showChannel refills the choice from process_data_layout_names and selects the channel's
 * ProcDataCondition. It hides the choice unless there are at least two layouts, hands the channel
 * to both sub-pages, and lets showParts pick which tabs are visible and which is current. A layout
 * the user picks is only passed on through conditionChosen; this page never changes the channel
 * itself.
 */
#include "gui/iolink/ProcessDataPage.h"

#include "gui/common/LangWindow.h"
#include "gui/iolink/ProcessDataLayouts.h"
#include "gui/iolink/ProcessDataTablePage.h"
#include "iodd/TIODD.h"
#include "iolink/ChannelModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kestrion::gui {

ProcessDataPage::ProcessDataPage(const GlobalState& state, QWidget* parent)
    : QWidget(parent), state_(state) {
    setObjectName("TS_Process_Data");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    P_PD_Condition_ = new QWidget(this);
    P_PD_Condition_->setObjectName("P_PD_Condition");
    auto* row = new QHBoxLayout(P_PD_Condition_);
    row->setContentsMargins(0, 0, 0, 0);
    conditionLabel_ = new QLabel(QStringLiteral("Condition"), P_PD_Condition_);
    CB_PD_ConditionList_ = new QComboBox(P_PD_Condition_);
    CB_PD_ConditionList_->setObjectName("CB_PD_ConditionList");
    CB_PD_ConditionList_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->addWidget(conditionLabel_);
    row->addWidget(CB_PD_ConditionList_);
    row->addStretch(1);
    layout->addWidget(P_PD_Condition_);

    pages_ = new QTabWidget(this);
    pages_->setObjectName("PageControl2");
    // The sub-pages are made without a parent; addTab puts them into the tab widget, which then
    // owns them.
    in_ = new ProcessDataTablePage(state_, true);
    out_ = new ProcessDataTablePage(state_, false);
    pages_->addTab(in_, {});
    pages_->addTab(out_, {});
    layout->addWidget(pages_, 1);

    // Only a choice the user makes changes the layout; filling the list does not.
    connect(CB_PD_ConditionList_, &QComboBox::activated, this,
            [this](int index) { emit conditionChosen(index); });
    // Starts in the empty state: no layout choice, and both empty tables visible.
    showChannel(nullptr, nullptr);
}

void ProcessDataPage::setTexts() {
    // Tab 0 is the input sub-page and tab 1 the output, in the order they were added; showParts
    // and focusItem rely on the same order.
    pages_->setTabText(0, T(state_, 1249));
    pages_->setTabText(1, T(state_, 1250));
    in_->setTexts();
    out_->setTexts();
}

void ProcessDataPage::showChannel(TChannel_IOLink* channel, const TIODD* device) {
    // Clearing first means that, without a channel or device, the list stays empty and its count
    // of 0 hides the choice row below.
    CB_PD_ConditionList_->clear();
    const bool shown = channel && device;
    if (shown) {
        for (const std::string& name : process_data_layout_names(*device))
            CB_PD_ConditionList_->addItem(qText(name));
        CB_PD_ConditionList_->setCurrentIndex(channel->ProcDataCondition);
    }
    // A device with a single layout has nothing to choose from: a count of 1 hides the row, and a
    // count of 2 or more shows it.
    P_PD_Condition_->setVisible(CB_PD_ConditionList_->count() >= 2);
    // Both sub-pages get null when either the channel or the device is missing, so neither keeps a
    // channel without its device.
    in_->showChannel(shown ? channel : nullptr, shown ? device : nullptr);
    out_->showChannel(shown ? channel : nullptr, shown ? device : nullptr);
    // This must run after the sub-pages' showChannel, because hasPart reports the layout they have
    // just shown.
    showParts(shown);
}

void ProcessDataPage::showParts(bool device) {
    // Without a device both empty tables stay in view.
    pages_->setTabVisible(0, !device || in_->hasPart());
    pages_->setTabVisible(1, !device || out_->hasPart());
    // The input sub-page comes first whenever there is one.
    if (!device || in_->hasPart())
        pages_->setCurrentIndex(0);
    else if (out_->hasPart())
        pages_->setCurrentIndex(1);
}

void ProcessDataPage::focusItem(bool input, int item, IOLinkCheckField field) {
    // The tab is switched first, so the cell that gets focus is in a view that can be seen.
    pages_->setCurrentIndex(input ? 0 : 1);
    (input ? in_ : out_)->focusItem(item, field);
}

} // namespace kestrion::gui
