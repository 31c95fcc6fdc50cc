#pragma once
#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kestrion {

// Whether the process `pid` still runs; a process that has ended but not yet been reaped
// counts as ended.
bool process_running(std::int64_t pid);

// How a started program ended.
struct ProcessExit {
    bool crashed = false; // ended by a signal (POSIX) instead of returning
    int code = 0;         // its exit code; the signal's number when crashed
    bool operator==(const ProcessExit&) const = default;
};

// A program started by start_program. Letting go of it does not end the program: one that
// outlives its caller's wait keeps running (and is reaped later, so it leaves no zombie).
class StartedProgram {
public:
    StartedProgram() = default;
    StartedProgram(StartedProgram&& other) noexcept;
    StartedProgram& operator=(StartedProgram&& other) noexcept;
    StartedProgram(const StartedProgram&) = delete;
    StartedProgram& operator=(const StartedProgram&) = delete;
    ~StartedProgram();

    std::int64_t pid() const { return pid_; }
    // How the program ended; nullopt while it runs. Asks the system without waiting.
    std::optional<ProcessExit> poll();

private:
    friend Expected<StartedProgram> start_program(const std::filesystem::path&,
                                                  const std::vector<std::string>&, bool);
    void release();

    std::int64_t pid_ = 0;
    std::optional<ProcessExit> exit_;
    void* handle_ = nullptr; // the process handle on Windows
};

// Starts `program` with `arguments`, each passed as it stands (no shell reads them), in the
// current folder and with this process's environment. `hidden` asks for the program's window
// to stay hidden where the system has such windows (Windows). Fails with the system's reason
// when the program is missing, not executable or cannot be run.
Expected<StartedProgram> start_program(const std::filesystem::path& program,
                                       const std::vector<std::string>& arguments,
                                       bool hidden = false);

} // namespace kestrion
