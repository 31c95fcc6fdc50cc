/*
 * Implements the prompter with Qt's static message box, file and input dialogs. Every box carries
 * the same title and only Ok or the question's own answers. The default button is the harmless
 * answer: No in yesNo, Cancel in yesNoCancel. Save dialogs never ask about overwriting, and a
 * cancelled file or folder dialog comes back as an empty string.
 */
#include "gui/common/Prompter.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace kestrion::gui {
namespace {

// Message boxes carry the program's short name; the message itself says what happened.
const QString kTitle = QStringLiteral("Kestrion");

} // namespace

void QtPrompter::error(QWidget* parent, const QString& message) {
    QMessageBox::critical(parent, kTitle, message, QMessageBox::Ok);
}

void QtPrompter::warning(QWidget* parent, const QString& message) {
    QMessageBox::warning(parent, kTitle, message, QMessageBox::Ok);
}

void QtPrompter::information(QWidget* parent, const QString& message) {
    QMessageBox::information(parent, kTitle, message, QMessageBox::Ok);
}

bool QtPrompter::yesNo(QWidget* parent, const QString& question) {
    return QMessageBox::question(parent, kTitle, question, QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

Prompter::Answer QtPrompter::yesNoCancel(QWidget* parent, const QString& question) {
    switch (QMessageBox::question(parent, kTitle, question,
                                  QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                  QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    // Any result other than Yes or No counts as Cancel.
    default:
        return Answer::Cancel;
    }
}

QString QtPrompter::openFile(QWidget* parent, const QString& title, const QString& folder,
                             const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, folder, filter);
}

QStringList QtPrompter::openFiles(QWidget* parent, const QString& title, const QString& folder,
                                  const QString& filter) {
    return QFileDialog::getOpenFileNames(parent, title, folder, filter);
}

QString QtPrompter::openFolder(QWidget* parent, const QString& title, const QString& folder) {
    return QFileDialog::getExistingDirectory(parent, title, folder);
}

QString QtPrompter::saveFile(QWidget* parent, const QString& title, const QString& folder,
                             const QString& filter) {
    // The caller asks its own overwrite question, with its own text.
    return QFileDialog::getSaveFileName(parent, title, folder, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtPrompter::saveFileOfType(QWidget* parent, const QString& title, const QString& folder,
                                   const QStringList& filters, int& chosen) {
    // value() gives an empty string when chosen is out of range, so with three filters and chosen
    // 5 no type is passed as the selected one.
    QString selected = filters.value(chosen);
    const QString name = QFileDialog::getSaveFileName(parent, title, folder, filters.join(";;"),
                                                      &selected, QFileDialog::DontConfirmOverwrite);
    // chosen changes only when a name came back and the selected text is one of the filters: with
    // filters "A" and "B" and the user taking B, chosen becomes 1. On cancel it keeps its value.
    if (!name.isEmpty() && filters.contains(selected)) chosen = int(filters.indexOf(selected));
    return name;
}

std::optional<QString> QtPrompter::text(QWidget* parent, const QString& question,
                                        const QString& initial) {
    bool ok = false;
    const QString answer =
        QInputDialog::getText(parent, kTitle, question, QLineEdit::Normal, initial, &ok);
    // ok tells a cancelled dialog from an accepted empty answer, which is returned as an empty
    // string.
    if (!ok) return std::nullopt;
    return answer;
}

} // namespace kestrion::gui
