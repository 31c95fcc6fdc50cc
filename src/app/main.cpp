// The configurator: parses the command line, creates the main window (which sets up the
// workspace and every other window) and runs until the main window is closed.
#include "base/ProgramVersion.h"
#include "gui/common/Prompter.h"
#include "gui/common/QtText.h"
#include "gui/shell/TFKestrionFirmWare.h"
#include "workspace/WorkspacePaths.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

namespace {

// --help and --version answer without a display, so they work on any machine.
bool only_asks_for_information(int argc, char** argv) {
    // Every argument after the program name is checked, so `kestrion --workspace x --help` also
    // avoids opening a display.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--help" || arg == "-h" || arg == "--version" || arg == "-v") return true;
    }
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // A QApplication needs a display and a QCoreApplication does not. The unique_ptr keeps either
    // one alive until exec returns.
    const std::unique_ptr<QCoreApplication> app(only_asks_for_information(argc, argv)
                                                    ? new QCoreApplication(argc, argv)
                                                    : new QApplication(argc, argv));
    // The name and version are set before the parser runs, because --version prints this version
    // and --help is built from this name.
    QCoreApplication::setApplicationName(QStringLiteral("kestrion"));
    QCoreApplication::setApplicationVersion(kestrion::gui::qText(kestrion::Program_Version));

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption workspaceOption(
        QStringLiteral("workspace"),
        QStringLiteral("Keep the workspace folders and the settings file in <dir>. Without "
                       "it they are beside the program when its folder is writable, else in "
                       "the user's data folder (Kestrion)."),
        QStringLiteral("dir"));
    parser.addOption(workspaceOption);
    // For --help, --version or an unknown option, process prints its text and exits here, so no
    // window is ever built on a QCoreApplication.
    parser.process(*app);

    std::optional<std::filesystem::path> option;
    // A relative folder is made absolute against the current directory at start.
    if (parser.isSet(workspaceOption))
        option = kestrion::gui::fsPath(QDir(parser.value(workspaceOption)).absolutePath());
    const kestrion::WorkspaceChoice workspace = kestrion::choose_workspace(
        option, kestrion::gui::fsPath(QCoreApplication::applicationDirPath()));

    // The state and prompter are declared before the window, so they are destroyed after it.
    kestrion::GlobalState state;
    kestrion::gui::QtPrompter prompter;
    kestrion::gui::TFKestrionFirmWare window(state, prompter, workspace.folder);
    window.show();
    return app->exec();
}
