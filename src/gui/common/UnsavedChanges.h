#pragma once
#include <functional>
#include <initializer_list>
#include <QString>
#include <string>

class QDialog;

namespace kestrion {
class RuleTable;
struct GlobalState;
} // namespace kestrion

namespace kestrion::gui {

class Prompter;

// Keeps a window's edits from being thrown away by Escape, Cancel or the close button. The
// window tells it the state of its data right after loading; when the window is asked to
// close without OK, its data are compared with that state (what a cell editor still holds
// counts): unchanged, it closes at once; changed, the user chooses to save (the window's OK
// path, its checks included, which closes the window only when they pass), to discard, or to
// go back to the window.
//
// A QDialog closes through reject() for Escape, Cancel and the close button alike, so a
// window asks here from its reject():
//     void reject() override { if (unsaved_.mayClose()) QDialog::reject(); }
class UnsavedChanges {
public:
    struct Hooks {
        // Takes note of the window's data as they are now.
        std::function<void()> remember;
        // The data differ from those last remembered.
        std::function<bool()> differ;
        // The window's OK.
        std::function<void()> save;
    };
    // Hooks over a text form of the data that is equal exactly when nothing differs: the
    // text of the data as loaded is kept and compared.
    static Hooks byText(std::function<std::string()> text, std::function<void()> save);

    // Asks with text `question`, which may name the window by its caption as %s.
    UnsavedChanges(QDialog& dialog, Prompter& prompter, const GlobalState& texts, Hooks hooks,
                   int question = 2250);

    // The data are as loaded (or as saved): changes are counted from here on.
    void loaded();
    // The data differ from what was loaded; open cell editors are committed first.
    bool changed() const;
    // True when the window may close now without saving: nothing changed, or the user chose
    // to discard. Saving or going back leaves the closing to the OK path or to the user.
    bool mayClose();

private:
    QDialog& dialog_;
    Prompter& prompter_;
    const GlobalState& texts_;
    Hooks hooks_;
    int question_;
    bool loaded_ = false;
    bool asking_ = false;
};

// The cells of rule tables, in one text that is equal exactly when every cell is.
std::string cells_state(std::initializer_list<const RuleTable*> tables);

} // namespace kestrion::gui
