#include "gui/common/ProgramStarter.h"

#include "platform/Process.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace kestrion::gui {
namespace {

// Eats the clicks and keys that reach any object while it is installed on the application.
class InputDropper final : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonRelease:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::NonClientAreaMouseMove:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
        case QEvent::ContextMenu:
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }
};

// The wait holds clicks and keys back instead of discarding them; delivered after it, a
// click given during the run (say, on the button that started the program) would act then
// and start everything again. They are delivered here, into a filter that drops them.
void drop_held_back_input() {
    InputDropper dropper;
    qApp->installEventFilter(&dropper);
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&dropper);
}

} // namespace

ProgramStart Start_Program(const QString& program, const QString& parameter, bool hidden,
                           int timeoutMs) {
    Q_UNUSED(hidden); // only the Windows shell has hidden program windows
    qint64 pid = 0;
    // Detached: a program that outlives the wait must not be killed with its QProcess.
    QProcess process;
    process.setProgram(program);
    process.setArguments(QProcess::splitCommand(parameter));
    if (!process.startDetached(&pid)) return {false, process.errorString()};

    QApplication::setOverrideCursor(Qt::BusyCursor);
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (!process_running(pid) || elapsed.elapsed() >= timeoutMs) loop.quit();
    });
    poll.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    drop_held_back_input();
    QApplication::restoreOverrideCursor();
    return {true, QString()};
}

} // namespace kestrion::gui
