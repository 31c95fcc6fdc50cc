#include "gui/common/ProgramStarter.h"

#include "gui/common/QtText.h"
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
                           int timeoutMs, const ProgramWait& waiting) {
    std::vector<std::string> arguments;
    for (const QString& argument : QProcess::splitCommand(parameter))
        arguments.push_back(utf8Text(argument));
    auto started = start_program(fsPath(program), arguments, hidden);
    if (!started) return {false, qText(started.result().reason()), std::nullopt};

    QApplication::setOverrideCursor(Qt::BusyCursor);
    QElapsedTimer elapsed;
    elapsed.start();
    int secondsTold = 0;
    if (waiting) waiting(0);
    std::optional<ProcessExit> exit;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        exit = started->poll();
        if (exit || elapsed.elapsed() >= timeoutMs) {
            loop.quit();
            return;
        }
        const int seconds = static_cast<int>(elapsed.elapsed() / 1000);
        if (waiting && seconds > secondsTold) waiting(secondsTold = seconds);
    });
    poll.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    drop_held_back_input();
    QApplication::restoreOverrideCursor();
    return {true, QString(), exit};
}

} // namespace kestrion::gui
