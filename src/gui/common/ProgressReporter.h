#pragma once
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

namespace kestrion::gui {

// How a window shows a long task and learns that the user wants it stopped. Windows hold
// one so that tests can watch the steps and press Cancel without a real progress window.
class ProgressReporter {
public:
    virtual ~ProgressReporter() = default;
    // A task of `total` steps begins; `label` says what is done, `cancel` names the button.
    virtual void begin(QWidget* parent, const QString& label, const QString& cancel, int total) = 0;
    // `done` steps are finished. False when the user asked to stop.
    virtual bool advance(int done) = 0;
    // The task has ended, finished or stopped.
    virtual void end() = 0;
};

// The running program's progress: a window-modal progress dialog that appears only when
// the task actually takes a while.
class QtProgressReporter final : public ProgressReporter {
public:
    QtProgressReporter();
    ~QtProgressReporter() override;
    void begin(QWidget* parent, const QString& label, const QString& cancel, int total) override;
    bool advance(int done) override;
    void end() override;

private:
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace kestrion::gui
