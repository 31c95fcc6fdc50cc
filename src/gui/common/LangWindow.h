#pragma once
#include "gui/common/QtText.h"
#include "workspace/GlobalState.h"

#include <QString>
#include <vector>

namespace kestrion::gui {

// A window that shows texts of the text table. Set_Lang assigns every caption and hint by
// number; it runs when the window is created and again after each language change.
//
// Every such window is on the language list from its construction to its destruction, in
// the order the windows were created, so a new window takes part in Change_Language without
// anybody keeping a list by hand.
class LangWindow {
public:
    LangWindow();
    LangWindow(const LangWindow&) = delete;
    LangWindow& operator=(const LangWindow&) = delete;
    virtual ~LangWindow();
    virtual void Set_Lang() = 0;
};

// Runs Set_Lang of every window that shows texts, oldest window first. Not to be run from
// inside a window's constructor: that window is on the list before it is complete.
void Change_Language_Of_All_Windows();
// The windows on the language list, oldest first.
const std::vector<LangWindow*>& lang_windows();

// Text number n of the current language.
inline QString T(const GlobalState& state, int n) {
    return qText(state.text(n));
}

} // namespace kestrion::gui
