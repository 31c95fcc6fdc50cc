#include "gui/common/LangWindow.h"

#include <algorithm>

namespace kestrion::gui {
namespace {

// Windows live on the user-interface thread only; the list needs no lock.
std::vector<LangWindow*>& registry() {
    static std::vector<LangWindow*> windows;
    return windows;
}

} // namespace

LangWindow::LangWindow() {
    registry().push_back(this);
}

LangWindow::~LangWindow() {
    std::erase(registry(), this);
}

const std::vector<LangWindow*>& lang_windows() {
    return registry();
}

void Change_Language_Of_All_Windows() {
    // A window may be created or closed for good while texts are applied: walk a copy and
    // skip any window that has left the list meanwhile.
    const std::vector<LangWindow*> windows = registry();
    for (LangWindow* window : windows)
        if (std::find(registry().begin(), registry().end(), window) != registry().end())
            window->Set_Lang();
}

} // namespace kestrion::gui
