/*
 * Drives Start_Program against a missing program and against short shell scripts. A true third
 * argument makes it wait for the program's end. Otherwise it waits at most the given milliseconds
 * and returns how the program ended as a ProcessExit (signalled flag and number), or no exit if
 * the program still runs. It also reports waited seconds through a callback and leaves a longer
 * program running.
 */
#include "gui/common/ProgramStarter.h"
#include "platform/Process.h"

#include <csignal>
#include <gtest/gtest.h>
#include <optional>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <vector>

namespace kestrion::gui {

TEST(StartProgram, MissingProgramReturnsAtOnce) {
    QElapsedTimer t;
    t.start();
    const ProgramStart start = Start_Program("/nonexistent/Ethernet_Update", "x", false);
    // A missing program must fail without spending any waiting time.
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_FALSE(start.started);
    EXPECT_FALSE(start.reason.isEmpty());
}

TEST(StartProgram, WaitsForTheEndAndPassesTheParameterText) {
    QTemporaryDir dir;
    const QString out = dir.filePath("out.txt");
    const ProgramStart start = Start_Program(
        "/bin/sh", QStringLiteral("-c \"sleep 0.2; echo done > '%1'\"").arg(out), true);
    EXPECT_TRUE(start.started);
    EXPECT_TRUE(QFile::exists(out));
}

TEST(StartProgram, TellsHowTheProgramEnded) {
    struct Case {
        const char* script;
        std::optional<ProcessExit> exit;
    };
    const Case cases[] = {
        {"exit 0", ProcessExit{false, 0}},
        {"exit 7", ProcessExit{false, 7}},
        {"kill -TERM $$", ProcessExit{true, SIGTERM}},
        {"exec sleep 2", std::nullopt}, // still running when the wait ends
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const ProgramStart start =
            Start_Program("/bin/sh", QStringLiteral("-c \"%1\"").arg(c.script), false, 300);
        EXPECT_TRUE(start.started);
        EXPECT_EQ(start.exit, c.exit);
    }
}

TEST(StartProgram, SaysHowLongItHasWaited) {
    std::vector<int> told;
    const ProgramStart start = Start_Program("/bin/sh", "-c \"sleep 1.5\"", false, 150000,
                                             [&](int seconds) { told.push_back(seconds); });
    EXPECT_EQ(start.exit, (ProcessExit{false, 0}));
    // With 1.5 seconds of sleep the callback is told 0 and 1, but the program ends before 2 would
    // be told.
    EXPECT_EQ(told, (std::vector<int>{0, 1}));
}

TEST(StartProgram, LeavesALongerProgramRunningAfterTheWait) {
    QTemporaryDir dir;
    const QString pidFile = dir.filePath("pid");
    QElapsedTimer t;
    t.start();
    Start_Program("/bin/sh", QStringLiteral("-c \"echo $$ > '%1'; exec sleep 30\"").arg(pidFile),
                  false, 300);
    EXPECT_GE(t.elapsed(), 300);
    EXPECT_LT(t.elapsed(), 5000);
    QFile f(pidFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const qint64 pid = f.readAll().trimmed().toLongLong();
    // exec hands the shell's pid on to sleep, so the pid the script wrote belongs to the program
    // still running; the test ends it itself.
    EXPECT_TRUE(process_running(pid));
    ::kill(static_cast<pid_t>(pid), SIGKILL);
}

} // namespace kestrion::gui
