#pragma once
#include "platform/Process.h"

#include <functional>
#include <optional>
#include <QString>

namespace kestrion::gui {

// What Start_Program saw: whether the program started (with the system's reason when it did
// not), and how it ended when it ended within the wait.
struct ProgramStart {
    bool started = false;
    QString reason;
    std::optional<ProcessExit> exit; // empty: not started, or still running when the wait ended
};

// Called while Start_Program waits, with the whole seconds waited so far: once at the start
// (0) and again each time another second has passed.
using ProgramWait = std::function<void(int secondsWaited)>;

// Starts `program` with the command-line text `parameter` and waits until it ends, at
// most `timeoutMs`. Windows keep repainting while it waits, but take no input, so nothing
// can be started twice: clicks and keys given meanwhile are dropped, not acted on later. A program
// that outlives the wait is left running; a program that cannot be started returns at once and says
// why. `hidden` asks for the program's window to stay hidden where the desktop supports it.
ProgramStart Start_Program(const QString& program, const QString& parameter, bool hidden,
                           int timeoutMs = 150000, const ProgramWait& waiting = {});

} // namespace kestrion::gui
