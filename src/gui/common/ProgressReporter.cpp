/*
 * Shows a task's progress in a QProgressDialog that exists only from begin to end; without a
 * dialog, advance reports that nobody asked to stop.
 */
#include "gui/common/ProgressReporter.h"

#include <QProgressDialog>

namespace kestrion::gui {

QtProgressReporter::QtProgressReporter() = default;
QtProgressReporter::~QtProgressReporter() = default;

void QtProgressReporter::begin(QWidget* parent, const QString& label, const QString& cancel,
                               int total) {
    dialog_ = std::make_unique<QProgressDialog>(label, cancel, 0, total, parent);
    dialog_->setWindowModality(Qt::WindowModal);
    // The dialog appears only once the task looks to take longer than 400 ms.
    dialog_->setMinimumDuration(400);
}

bool QtProgressReporter::advance(int done) {
    if (!dialog_) return true;
    dialog_->setValue(done);
    return !dialog_->wasCanceled();
}

void QtProgressReporter::end() {
    dialog_.reset();
}

} // namespace kestrion::gui
