#pragma once
#include <QString>

namespace kestrion::gui {

// Whether Start_Program could start the program, and the system's reason when it could not.
struct ProgramStart {
    bool started = false;
    QString reason;
};

// Starts `program` with the command-line text `parameter` and waits until it ends, at
// most `timeoutMs`. Windows keep repainting while it waits, but take no input, so nothing
// can be started twice: clicks and keys given meanwhile are dropped, not acted on later. A program
// that outlives the wait is left running; a program that cannot be started returns at once and says
// why. `hidden` asks for the program's window to stay hidden where the desktop supports it. How the
// program ended is not examined.
ProgramStart Start_Program(const QString& program, const QString& parameter, bool hidden,
                           int timeoutMs = 150000);

} // namespace kestrion::gui
