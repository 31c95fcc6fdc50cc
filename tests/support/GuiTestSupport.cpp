/*
 * Implements the shared GUI test scaffolding: a temporary folder for each test, a catcher that
 * takes over the browser URL handlers, and the fixture's start. start builds the main window and
 * replaces its dialog runner, so dialogs run without a modal loop.
 */
#include "GuiTestSupport.h"

#include <fstream>
#include <QDesktopServices>
#include <random>

namespace kestrion::gui {

TempWorkspace::TempWorkspace() {
    std::random_device rd;
    // A random number in the name keeps tests that run side by side out of each other's folders.
    path_ = std::filesystem::temp_directory_path() / ("kestrion-gui-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
}

TempWorkspace::~TempWorkspace() {
    std::error_code ec;
    // Owner rights are added back first, so files a test made read-only do not block removal.
    // Errors go to ec, so the destructor does not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path_, ec);
}

void TempWorkspace::write(const std::filesystem::path& relative, const std::string& bytes) const {
    std::filesystem::create_directories((path_ / relative).parent_path());
    // Binary mode writes the bytes without newline translation and replaces any existing file.
    std::ofstream(path_ / relative, std::ios::binary) << bytes;
}

UrlCatcher::UrlCatcher() {
    for (const char* scheme : {"http", "https", "file"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

UrlCatcher::~UrlCatcher() {
    for (const char* scheme : {"http", "https", "file"})
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void MainWindowFixture::start() {
    window = std::make_unique<TFKestrionFirmWare>(state, prompter, workspace.path());
    window->runDialog = [this](QDialog& dialog) {
        // Object names are recorded in the order the dialogs run.
        dialogsRun.push_back(dialog.objectName());
        dialog.show();
        if (onDialog) onDialog(dialog);
        // A dialog the test left open closes as if by Cancel, without the question a changed
        // window asks.
        if (dialog.isVisible()) dialog.done(QDialog::Rejected);
        return dialog.result();
    };
}

} // namespace kestrion::gui
