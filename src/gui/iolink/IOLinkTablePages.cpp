// Placeholder bodies of the channel editor's item pages until their tables are built.
#include "gui/iolink/EventTablePage.h"
#include "gui/iolink/ParameterTablePage.h"
#include "gui/iolink/ProcessDataTablePage.h"

namespace kestrion::gui {

ParameterTablePage::ParameterTablePage(const GlobalState& state, QWidget* parent)
    : QWidget(parent), state_(state) {}
ParameterTablePage::~ParameterTablePage() = default;
// Neither argument is kept, so the page has no channel to edit or focus.
void ParameterTablePage::showChannel(TChannel_IOLink*, const TIODD*) {}
void ParameterTablePage::focusItem(int, IOLinkCheckField) {}
void ParameterTablePage::setTexts() {}

// Stores the state and whether the page is for input data; no child widgets are built.
ProcessDataTablePage::ProcessDataTablePage(const GlobalState& state, bool input, QWidget* parent)
    : QWidget(parent), state_(state), input_(input) {}
ProcessDataTablePage::~ProcessDataTablePage() = default;
void ProcessDataTablePage::showChannel(TChannel_IOLink*, const TIODD*) {}
void ProcessDataTablePage::focusItem(int, IOLinkCheckField) {}
void ProcessDataTablePage::setTexts() {}

EventTablePage::EventTablePage(const GlobalState& state, QWidget* parent)
    : QWidget(parent), state_(state) {}
EventTablePage::~EventTablePage() = default;
// EventTablePage here takes only the channel and keeps nothing.
void EventTablePage::showChannel(TChannel_IOLink*) {}
void EventTablePage::focusItem(int, IOLinkCheckField) {}
void EventTablePage::setTexts() {}

} // namespace kestrion::gui
