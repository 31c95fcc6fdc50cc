/*
 * Provides the Project menu's three actions: export the active project to a zip archive, import an
 * archive as a new project, and compare the active project with an archive or a folder. The
 * constructor builds the menu and connects each action to its slot, but the actions start without
 * text until setTexts is called. Each slot asks for its choices through the Prompter and reports
 * failure or success through it as well. After an import, the optional projectChanged callback is
 * run. Compare shows its result through the runDialog hook, which by default runs the dialog
 * modally.
 */
#include "gui/shell/ProjectTools.h"

#include "base/PathText.h"
#include "base/StringUtil.h"
#include "gui/common/LangWindow.h"
#include "gui/common/Prompter.h"
#include "gui/shell/TFProjectDiff.h"
#include "platform/FileRead.h"
#include "project/ProjectArchive.h"
#include "project/ProjectDiff.h"
#include "texts/MessageFormat.h"

#include <QAction>
#include <QDialog>
#include <QMenu>

namespace kestrion::gui {
namespace {

constexpr int kTextNoProject = 18;
constexpr int kTextOverwrite = 1505;
constexpr int kTextExport = 2282;
constexpr int kTextImport = 2283;
constexpr int kTextCompare = 2284;
constexpr int kTextFilter = 2286;
constexpr int kTextNameTaken = 2287;
constexpr int kTextNotImported = 2288;
constexpr int kTextNotWritten = 2289;
constexpr int kTextImported = 2290;
constexpr int kTextWritten = 2291;
constexpr int kTextArchiveOrFolder = 2292;
constexpr int kTextNotCompared = 2294;

// Looks up the text by its number and fills its placeholders from args in order, so
// kTextNotCompared takes the path first and then the message.
QString words(const GlobalState& state, int text, const std::vector<MessageArg>& args) {
    return qText(format_message(state.text(text), args));
}

} // namespace

ProjectTools::ProjectTools(GlobalState& state, Prompter& prompter, QWidget* window)
    : QObject(window), state_(state), prompter_(prompter), window_(window) {
    // By default the dialog runs modally, and compare returns only after it closes; replacing
    // runDialog changes how compare shows its result.
    runDialog = [](QDialog& dialog) { return dialog.exec(); };
    menu_ = new QMenu(window);
    menu_->setObjectName("Menu_Project");
    Act_Export_Archive_ = menu_->addAction(QString());
    Act_Export_Archive_->setObjectName("Act_Export_Archive");
    Act_Import_Archive_ = menu_->addAction(QString());
    Act_Import_Archive_->setObjectName("Act_Import_Archive");
    Act_Compare_ = menu_->addAction(QString());
    Act_Compare_->setObjectName("Act_Compare");
    connect(Act_Export_Archive_, &QAction::triggered, this, &ProjectTools::exportArchive);
    connect(Act_Import_Archive_, &QAction::triggered, this, &ProjectTools::importArchive);
    connect(Act_Compare_, &QAction::triggered, this, &ProjectTools::compare);
    // One diff dialog is created here and reused by every compare; its parent is the window.
    FProjectDiff_ = new TFProjectDiff(state_, window);
}

void ProjectTools::setTexts() {
    Act_Export_Archive_->setText(T(state_, kTextExport));
    Act_Import_Archive_->setText(T(state_, kTextImport));
    Act_Compare_->setText(T(state_, kTextCompare));
}

// Export and compare call this check before doing anything, but import does not, since import
// creates a project rather than reading the active one.
bool ProjectTools::needsProject() {
    if (state_.project_active()) return true;
    prompter_.error(window_, T(state_, kTextNoProject));
    return false;
}

void ProjectTools::exportArchive() {
    if (!needsProject()) return;
    const QString chosen = prompter_.saveFile(
        window_, T(state_, kTextExport),
        qPath(state_.Path_Projects / text_path(state_.Name_Proj + ".zip")), T(state_, kTextFilter));
    if (chosen.isEmpty()) return;
    std::filesystem::path file = fsPath(chosen);
    // Appends .zip unless the extension is already .zip in any letter case, so "Backup" becomes
    // "Backup.zip", "Backup.ZIP" is kept, and "a.tar" becomes "a.tar.zip".
    if (!ascii_lower(path_text(file.extension())).ends_with(".zip")) file += ".zip";
    std::error_code ec;
    // The error_code overload makes a failed existence check count as "not there" instead of
    // throwing; only Yes overwrites, while No and Cancel both abort.
    if (std::filesystem::exists(file, ec) &&
        prompter_.yesNoCancel(window_, T(state_, kTextOverwrite)) != Prompter::Answer::Yes)
        return;
    if (const Result written = export_project_archive(state_.Path_Proj, file); !written) {
        prompter_.error(window_, words(state_, kTextNotWritten, {written.message()}));
        return;
    }
    prompter_.information(window_, words(state_, kTextWritten, {path_text(file)}));
}

void ProjectTools::importArchive() {
    const QString chosen = prompter_.openFile(window_, T(state_, kTextImport),
                                              qPath(state_.Path_Projects), T(state_, kTextFilter));
    if (chosen.isEmpty()) return;
    // The read is capped at Max_Archive_File_Size, and a read failure is reported with the
    // result's message before any import is tried.
    auto bytes = read_file(fsPath(chosen), Max_Archive_File_Size);
    if (!bytes) {
        prompter_.error(window_, words(state_, kTextNotImported, {bytes.result().message()}));
        return;
    }
    // This holds the name the user typed after a name clash; it is passed unchanged on the first
    // try.
    std::string name;
    for (;;) {
        // Each try reads the archive's bytes afresh: the import takes its own copy.
        auto imported = import_project_archive(*bytes, state_.Path_Projects, name);
        if (!imported) {
            prompter_.error(window_,
                            words(state_, kTextNotImported, {imported.result().message()}));
            return;
        }
        // Any other outcome means the name is taken: the user is asked for another, with the taken
        // name filled in, and the loop tries again; cancelling or an empty entry ends the import
        // with nothing imported.
        if (imported->outcome == ArchiveImport::Outcome::Imported) {
            state_.activate_project(imported->name);
            // The callback is optional, and it runs after the new project is active but before the
            // success message.
            if (projectChanged) projectChanged();
            prompter_.information(window_, words(state_, kTextImported, {imported->name}));
            return;
        }
        const auto another = prompter_.text(
            window_, words(state_, kTextNameTaken, {imported->name}), qText(imported->name));
        if (!another || another->isEmpty()) return;
        name = utf8Text(*another);
    }
}

void ProjectTools::compare() {
    if (!needsProject()) return;
    // The answer picks the source: Yes opens an archive file, No opens a folder, and Cancel stops.
    const Prompter::Answer kind = prompter_.yesNoCancel(window_, T(state_, kTextArchiveOrFolder));
    if (kind == Prompter::Answer::Cancel) return;
    const QString chosen =
        kind == Prompter::Answer::Yes
            ? prompter_.openFile(window_, T(state_, kTextCompare), qPath(state_.Path_Projects),
                                 T(state_, kTextFilter))
            : prompter_.openFolder(window_, T(state_, kTextCompare), qPath(state_.Path_Projects));
    if (chosen.isEmpty()) return;
    const std::filesystem::path other = fsPath(chosen);
    // Every branch below assigns second, so this initial error is never what gets reported.
    Expected<ProjectSnapshot> second = Result::missing("");
    if (kind == Prompter::Answer::Yes) {
        auto bytes = read_file(other, Max_Archive_File_Size);
        if (!bytes) {
            second = bytes.result();
        } else {
            auto archive = read_project_archive(std::move(*bytes));
            if (archive)
                second = std::move(archive->project);
            else
                second = archive.result();
        }
    } else {
        second = read_project_folder(other);
    }
    // The current project is read after the other side but checked first, so if both reads fail
    // only the current project's error is shown.
    auto first = read_project_folder(state_.Path_Proj);
    for (const Expected<ProjectSnapshot>* side : {&first, &second})
        if (!*side) {
            prompter_.error(window_, words(state_, kTextNotCompared,
                                           {path_text(side == &first ? state_.Path_Proj : other),
                                            side->result().message()}));
            return;
        }
    QStringList lines;
    // The differences are worded in the current language, one list line per difference, with the
    // current project as the first side.
    for (const ProjectDifference& d : diff_projects(*first, *second, state_.Lang_Text))
        lines << qText(d.line);
    FProjectDiff_->showDifferences(qText(state_.Name_Proj), qText(path_text(other.filename())),
                                   lines);
    // The texts are set before the dialog runs, so it opens already filled.
    runDialog(*FProjectDiff_);
}

} // namespace kestrion::gui
