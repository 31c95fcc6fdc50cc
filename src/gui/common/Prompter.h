#pragma once
#include <optional>
#include <QString>
#include <QStringList>

class QWidget;

namespace kestrion::gui {

// Every question a window asks the user goes through here, so tests can answer from a
// script instead of a real message box.
class Prompter {
public:
    enum class Answer { Yes, No, Cancel };

    virtual ~Prompter() = default;
    virtual void error(QWidget* parent, const QString& message) = 0;
    virtual void warning(QWidget* parent, const QString& message) = 0;
    virtual void information(QWidget* parent, const QString& message) = 0;
    virtual bool yesNo(QWidget* parent, const QString& question) = 0;
    virtual Answer yesNoCancel(QWidget* parent, const QString& question) = 0;
    // File dialogs: an empty result means the user cancelled.
    virtual QString openFile(QWidget* parent, const QString& title, const QString& folder,
                             const QString& filter) = 0;
    virtual QString saveFile(QWidget* parent, const QString& title, const QString& folder,
                             const QString& filter) = 0;
    // A save dialog that offers several file types (`filters`, one entry each): `chosen`
    // picks the type shown first and comes back as the one the user took. Without an
    // answer of its own a prompter asks saveFile, and the type stays as it was.
    virtual QString saveFileOfType(QWidget* parent, const QString& title, const QString& folder,
                                   const QStringList& filters, int& chosen) {
        (void)chosen;
        return saveFile(parent, title, folder, filters.join(QStringLiteral(";;")));
    }
    // A folder chosen; empty when the user cancelled. A prompter that cannot ask cancels.
    virtual QString openFolder(QWidget*, const QString&, const QString&) { return {}; }
    // A line of text, `initial` filled in; nothing when the user cancelled.
    virtual std::optional<QString> text(QWidget*, const QString&, const QString&) {
        return std::nullopt;
    }
    // Several files at once; empty when the user cancelled. Without a dialog of its own, a
    // prompter offers one file.
    virtual QStringList openFiles(QWidget* parent, const QString& title, const QString& folder,
                                  const QString& filter) {
        const QString file = openFile(parent, title, folder, filter);
        return file.isEmpty() ? QStringList() : QStringList{file};
    }
};

// The prompter of the running program: Qt message boxes and file dialogs.
class QtPrompter final : public Prompter {
public:
    void error(QWidget* parent, const QString& message) override;
    void warning(QWidget* parent, const QString& message) override;
    void information(QWidget* parent, const QString& message) override;
    bool yesNo(QWidget* parent, const QString& question) override;
    Answer yesNoCancel(QWidget* parent, const QString& question) override;
    QString openFile(QWidget* parent, const QString& title, const QString& folder,
                     const QString& filter) override;
    QString saveFile(QWidget* parent, const QString& title, const QString& folder,
                     const QString& filter) override;
    QString saveFileOfType(QWidget* parent, const QString& title, const QString& folder,
                           const QStringList& filters, int& chosen) override;
    QString openFolder(QWidget* parent, const QString& title, const QString& folder) override;
    std::optional<QString> text(QWidget* parent, const QString& question,
                                const QString& initial) override;
    QStringList openFiles(QWidget* parent, const QString& title, const QString& folder,
                          const QString& filter) override;
};

} // namespace kestrion::gui
