/*
 * Stands in for the GUI prompter in tests. Each override first logs its kind and text to `asked`,
 * then pops the next prepared answer from the queue for that kind, and throws std::logic_error
 * when the queue is empty. The error, warning and information messages only log. openFile,
 * saveFile, openFolder and saveFileOfType all draw from fileAnswers, so a test queues their paths
 * in the order the calls happen. Tests check `asked` directly, or filter it by kind with texts and
 * errors.
 */
#pragma once
#include "gui/common/Prompter.h"

#include <deque>
#include <QStringList>
#include <stdexcept>

namespace kestrion::gui {

// A prompter for tests: records every question and answers from queues. An unexpected
// question (an empty queue) fails loudly instead of blocking.
class ScriptedPrompter final : public Prompter {
public:
    // One recorded prompt: kind is the method's name, except that saveFileOfType logs "saveFile";
    // text is the message, question or dialog title.
    struct Asked {
        QString kind;
        QString text;
    };
    std::vector<Asked> asked;
    std::deque<bool> yesNoAnswers;
    std::deque<Answer> yesNoCancelAnswers;
    // Shared by four dialogs and consumed in call order, e.g. an openFile followed by a saveFile
    // takes the first and then the second path queued.
    std::deque<QString> fileAnswers;
    std::deque<std::optional<QString>> textAnswers;
    std::deque<QStringList> filesAnswers;

    void error(QWidget*, const QString& message) override { asked.push_back({"error", message}); }
    void warning(QWidget*, const QString& message) override {
        asked.push_back({"warning", message});
    }
    void information(QWidget*, const QString& message) override {
        asked.push_back({"information", message});
    }
    bool yesNo(QWidget*, const QString& question) override {
        asked.push_back({"yesNo", question});
        return take(yesNoAnswers);
    }
    Answer yesNoCancel(QWidget*, const QString& question) override {
        asked.push_back({"yesNoCancel", question});
        return take(yesNoCancelAnswers);
    }
    QString openFile(QWidget*, const QString& title, const QString&, const QString&) override {
        asked.push_back({"openFile", title});
        return take(fileAnswers);
    }
    QString saveFile(QWidget*, const QString& title, const QString&, const QString&) override {
        asked.push_back({"saveFile", title});
        return take(fileAnswers);
    }
    QStringList openFiles(QWidget*, const QString& title, const QString&, const QString&) override {
        asked.push_back({"openFiles", title});
        return take(filesAnswers);
    }
    QString openFolder(QWidget*, const QString& title, const QString&) override {
        asked.push_back({"openFolder", title});
        return take(fileAnswers);
    }

    // Answers the save dialogs that offer types: the type taken (none left: the one shown).
    std::deque<int> typeAnswers;
    QStringList offeredTypes; // the types the last such dialog offered
    int shownType = -1;       // and the one it showed first
    QString saveFileOfType(QWidget*, const QString& title, const QString&,
                           const QStringList& filters, int& chosen) override {
        // Logged as "saveFile" so that texts("saveFile") lists both kinds of save dialog. The
        // filters and the incoming chosen index are kept before chosen is overwritten; with no
        // typeAnswers queued, chosen is left as shown, e.g. 2 stays 2.
        asked.push_back({"saveFile", title});
        offeredTypes = filters;
        shownType = chosen;
        if (!typeAnswers.empty()) {
            chosen = typeAnswers.front();
            typeAnswers.pop_front();
        }
        return take(fileAnswers);
    }
    std::optional<QString> text(QWidget*, const QString& question, const QString&) override {
        asked.push_back({"text", question});
        return take(textAnswers);
    }

    QStringList errors() const { return texts("error"); }
    // Returns the texts of the matching kind in call order, or an empty list when none were asked.
    QStringList texts(const QString& kind) const {
        QStringList out;
        for (const auto& a : asked)
            if (a.kind == kind) out << a.text;
        return out;
    }

private:
    // Copies the front before popping it; throwing on an empty queue makes an unscripted question
    // fail the test instead of returning a default answer.
    template <typename T> static T take(std::deque<T>& queue) {
        if (queue.empty()) throw std::logic_error("unexpected question");
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

} // namespace kestrion::gui
