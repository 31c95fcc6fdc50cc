/*
 * Starts external programs and watches them end: on Windows through CreateProcessW and a kept
 * process handle, on POSIX through posix_spawn and waitpid without blocking. start_program fills a
 * StartedProgram with the pid, and on Windows the handle. poll asks the system once per call until
 * the program has ended, then caches the exit in exit_ and returns it from then on. Releasing a
 * StartedProgram whose end was not yet seen closes its handle on Windows; on POSIX it queues the
 * pid in a process-wide list, which the next start or poll reaps. process_running checks any pid
 * and treats a zombie as ended.
 */
#include "platform/Process.h"

#include "base/PathText.h"

#include <system_error>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The process's environment, handed to posix_spawn so the child gets the same variables.
extern char** environ;
#endif

namespace kestrion {

bool process_running(std::int64_t pid) {
#ifndef _WIN32
    if (pid <= 0) return false;
    // Signal 0 only probes. Only ESRCH means there is no such process; a failure such as EPERM
    // still means the process exists, so it goes on to the /proc check.
    if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) return false;
    // A zombie still answers kill(); its state in /proc says it has ended.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (stat && std::getline(stat, line)) {
        // The command name in parentheses may itself hold ')' or blanks, so the last ')' is taken
        // and the state letter sits two characters after it, e.g. "123 (a) b) Z 1" gives 'Z'.
        const auto close = line.rfind(')');
        if (close != std::string::npos && close + 2 < line.size()) return line[close + 2] != 'Z';
    }
    // With no readable /proc entry, or a line too short to hold a state, the kill() answer stands.
    return true;
#else
    if (pid <= 0) return false;
    // SYNCHRONIZE is the only right needed to wait on the handle.
    const HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(pid));
    // No handle: the process is gone (or never was one this user may wait for).
    if (!process) return false;
    // A zero timeout only tests: WAIT_TIMEOUT means the process is not yet signaled, so it still
    // runs. The handle is closed either way.
    const bool running = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return running;
#endif
}

namespace {

// Not-found codes become Missing and every other code Refused, with the system's message and the
// program's path as the place.
Result start_failure(int error, const std::filesystem::path& program) {
    const std::string reason = std::system_category().message(error);
#ifdef _WIN32
    const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
#else
    const bool missing = error == ENOENT || error == ENOTDIR;
#endif
    return Result::failure(missing ? Result::Kind::Missing : Result::Kind::Refused, reason,
                           Where{path_text(program), {}, {}});
}

#ifndef _WIN32
// Children let go of while they still ran. Each is reaped once it has ended, at the next
// start or poll, so a long run of updates leaves no zombies behind. The windows start and
// poll programs from one thread only.
std::vector<pid_t>& let_go() {
    static std::vector<pid_t> pids;
    return pids;
}

// Drops each pid that waitpid has just reaped (r == pid), or that is no longer a child of this
// process (ECHILD). A child still running (r == 0), or a wait cut short by another error, stays
// for the next round.
void reap_let_go() {
    std::erase_if(let_go(), [](pid_t pid) {
        int status = 0;
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        return r == pid || (r < 0 && errno == ECHILD);
    });
}
#else
// Two passes: the first call, with no buffer, returns the length needed, and the second fills a
// string of exactly that size. Empty text returns early without calling the conversion.
std::wstring widen(const std::string& text) {
    if (text.empty()) return {};
    const int n =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

// One argument as the program's command-line parser reads it back unchanged.
std::wstring quoted(const std::wstring& arg) {
    // An argument with no blank, tab, newline, vertical tab or quote is passed bare. An empty one
    // still gets quotes, so that it stays an argument.
    if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
    std::wstring out = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : arg) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // Backslashes matter only before a quote. There each one is doubled and one more escapes
        // the quote, so a\"b becomes a\\\"b; elsewhere they are copied as they came.
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        out += c;
    }
    out.append(backslashes * 2, L'\\');
    return out + L"\"";
}
#endif

} // namespace

// other is left with pid 0 and no handle, so its destructor releases nothing.
StartedProgram::StartedProgram(StartedProgram&& other) noexcept
    : pid_(std::exchange(other.pid_, 0)), exit_(std::exchange(other.exit_, std::nullopt)),
      handle_(std::exchange(other.handle_, nullptr)) {}

StartedProgram& StartedProgram::operator=(StartedProgram&& other) noexcept {
    if (this != &other) {
        // The program held before is released first (its handle closed, or its pid queued for
        // reaping) before other's is taken over.
        release();
        pid_ = std::exchange(other.pid_, 0);
        exit_ = std::exchange(other.exit_, std::nullopt);
        handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
}

StartedProgram::~StartedProgram() {
    release();
}

// On POSIX a child not yet seen to end is queued rather than waited for, so releasing never
// blocks. A child whose end poll has seen was already reaped and is not queued.
void StartedProgram::release() {
#ifdef _WIN32
    if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
#else
    if (pid_ > 0 && !exit_) let_go().push_back(static_cast<pid_t>(pid_));
#endif
    pid_ = 0;
    handle_ = nullptr;
}

std::optional<ProcessExit> StartedProgram::poll() {
    // A cached exit is returned again without asking the system, because the child was already
    // reaped. pid 0 (default-made or moved-from) gives nullopt.
    if (exit_ || pid_ <= 0) return exit_;
#ifdef _WIN32
    const HANDLE process = static_cast<HANDLE>(handle_);
    if (WaitForSingleObject(process, 0) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    // Windows gives no signal status, so crashed stays false and code is the process's exit code.
    GetExitCodeProcess(process, &code);
    exit_ = ProcessExit{false, static_cast<int>(code)};
#else
    // Every poll also sweeps released children, so zombies do not pile up in a caller that only
    // polls.
    reap_let_go();
    int status = 0;
    pid_t r = 0;
    do {
        r = ::waitpid(static_cast<pid_t>(pid_), &status, WNOHANG);
    } while (r < 0 && errno == EINTR);
    // r == 0: the child is still running. A wait cut short by a signal was retried above.
    if (r == 0) return std::nullopt;
    if (r < 0)
        exit_ = ProcessExit{false, -1}; // reaped elsewhere: how it ended is not known
    else if (WIFSIGNALED(status))
        exit_ = ProcessExit{true, WTERMSIG(status)};
    else
        exit_ = ProcessExit{false, WEXITSTATUS(status)};
#endif
    return exit_;
}

Expected<StartedProgram> start_program(const std::filesystem::path& program,
                                       const std::vector<std::string>& arguments, bool hidden) {
    // Stays default-made (pid 0) unless the start succeeds.
    StartedProgram started;
#ifdef _WIN32
    // One command line with the program first, each piece quoted so the child's parser splits it
    // back into the same list.
    std::wstring commandLine = quoted(program.wstring());
    for (const std::string& arg : arguments)
        commandLine += L" " + quoted(widen(arg));
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    if (hidden) {
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
    }
    PROCESS_INFORMATION info{};
    // The program is given as the application name, so no search path is used, and again as the
    // first word of the command line. Handles are not inherited, and the child gets this process's
    // folder and environment.
    if (!CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                        nullptr, nullptr, &startup, &info))
        return start_failure(static_cast<int>(GetLastError()), program);
    // The thread handle is not needed and is closed at once. The process handle stays in handle_
    // for poll and release.
    CloseHandle(info.hThread);
    started.handle_ = info.hProcess;
    started.pid_ = info.dwProcessId;
#else
    (void)hidden; // a POSIX program has no window of its own to hide
    // Released children are reaped before each start as well.
    reap_let_go();
    const std::string path = path_text(program);
    // argv[0] is the program's path, then the arguments. texts owns the strings argv points into,
    // so it must outlive the posix_spawn call.
    std::vector<std::string> texts{path};
    texts.insert(texts.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& text : texts)
        argv.push_back(text.data());
    // argv must end in a null pointer.
    argv.push_back(nullptr);

    // The program starts with no signal blocked, whatever this thread blocks.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    // posix_spawn runs the path as given, without searching PATH, and returns its error code
    // instead of setting errno.
    const int error = ::posix_spawn(&pid, path.c_str(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) return start_failure(error, program);
    started.pid_ = pid;
#endif
    return started;
}

} // namespace kestrion
