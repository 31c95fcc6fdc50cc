#pragma once
#include "gui/shell/TFKestrionFirmWare.h"
#include "ScriptedPrompter.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <QDialog>
#include <QObject>
#include <QString>
#include <QUrl>
#include <stdexcept>
#include <string>
#include <vector>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

namespace kestrion::gui {

// The control of type T named `name` (its object name, the name the windows give their
// controls) anywhere under `root`. A missing one fails the test with the name it looked for.
template <typename T> T* child(const QObject* root, const char* name) {
    if (T* found = root->findChild<T*>(QString::fromLatin1(name))) return found;
    const std::string what = std::string("no ") + T::staticMetaObject.className() + " named \"" +
                             name + "\" under " + root->objectName().toStdString();
    ADD_FAILURE() << what;
    throw std::runtime_error(what);
}

// While it lives, the pages the windows open in the browser come here instead.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    UrlCatcher();
    ~UrlCatcher() override;
    std::vector<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

// A fresh workspace folder for one test, removed afterwards.
class TempWorkspace {
public:
    TempWorkspace();
    ~TempWorkspace();
    const std::filesystem::path& path() const { return path_; }
    void write(const std::filesystem::path& relative, const std::string& bytes) const;

private:
    std::filesystem::path path_;
};

// The main window over a temporary workspace, with a scripted prompter and a dialog runner
// that shows each dialog, lets the test act on it, and returns the dialog's result.
struct MainWindowFixture : ::testing::Test {
    TempWorkspace workspace;
    GlobalState state;
    ScriptedPrompter prompter;
    std::unique_ptr<TFKestrionFirmWare> window;
    // Called with each dialog the window runs; it must accept or reject it.
    std::function<void(QDialog&)> onDialog;
    std::vector<QString> dialogsRun;

    // Creates the window; call after preparing the workspace.
    void start();
    // A control of the main window or of any window it owns, by object name.
    template <typename T> T* find(const char* name) const { return child<T>(window.get(), name); }
};

} // namespace kestrion::gui
