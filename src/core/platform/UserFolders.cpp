/*
 * Finds what the program works with: the folder of its own file, a per-user data folder and its
 * command-line arguments as UTF-8, each with separate Windows and POSIX code. Whether a folder is
 * writable is tested by really creating and removing a probe folder in it.
 */
#include "platform/UserFolders.h"

#include "base/PathText.h"

#include <atomic>
#include <cstdlib>
#include <string>

#ifdef _WIN32
#include <windows.h>
// after windows.h, which they need
#include <knownfolders.h>
#include <shellapi.h>
#include <shlobj.h>
#else
#include <unistd.h>
#endif

namespace kestrion {
namespace fs = std::filesystem;

fs::path running_program_folder(const char* argv0) {
    std::error_code ec;
#ifdef _WIN32
    std::wstring buffer(MAX_PATH, L'\0');
    // GetModuleFileNameW returns the full buffer size when it had to cut the path, so the buffer
    // is doubled until the result fits. 0 means failure and falls through to argv0.
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0) break;
        if (n < buffer.size()) return fs::path(buffer.substr(0, n)).parent_path();
        buffer.resize(buffer.size() * 2);
    }
#else
    // /proc/self/exe links to the running file. Where it cannot be read, argv0 is used instead.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) return self.parent_path();
#endif
    // A null argv0 is read as an empty path.
    return fs::absolute(text_path(argv0 ? argv0 : ""), ec).parent_path();
}

bool folder_is_writable(const fs::path& folder) {
    // The pid and the shared counter make each probe name unique across threads and processes
    // probing the same folder at once.
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return false;
#ifdef _WIN32
    const unsigned long pid = GetCurrentProcessId();
#else
    const unsigned long pid = static_cast<unsigned long>(getpid());
#endif
    const fs::path probe = folder / (".kestrion-probe-" + std::to_string(pid) + "-" +
                                     std::to_string(counter.fetch_add(1)));
    // create_directory is false when the name already exists; that case and any error both count
    // as not writable. The probe's removal is not checked.
    if (!fs::create_directory(probe, ec) || ec) return false;
    fs::remove(probe, ec);
    return true;
}

std::optional<fs::path> xdg_data_location(const std::optional<std::string>& xdgDataHome,
                                          const std::optional<std::string>& home) {
    // A relative XDG_DATA_HOME is to be ignored, as is an empty one.
    if (xdgDataHome && !xdgDataHome->empty() && text_path(*xdgDataHome).is_absolute())
        return text_path(*xdgDataHome);
    if (home && !home->empty()) return text_path(*home) / ".local" / "share";
    return std::nullopt;
}

std::optional<fs::path> user_data_location() {
#ifdef _WIN32
    // SHGetKnownFolderPath allocates the string, which is freed with CoTaskMemFree whether or not
    // the call succeeded.
    PWSTR documents = nullptr;
    std::optional<fs::path> found;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documents)))
        found = fs::path(documents);
    CoTaskMemFree(documents);
    return found;
#else
    const auto variable = [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    };
    return xdg_data_location(variable("XDG_DATA_HOME"), variable("HOME"));
#endif
}

std::vector<std::string> utf8_arguments(int argc, char** argv) {
#ifdef _WIN32
    int count = 0;
    if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        std::vector<std::string> args;
        for (int i = 0; i < count; ++i)
            args.push_back(path_text(fs::path(wide[i])));
        LocalFree(wide);
        SetConsoleOutputCP(CP_UTF8);
        return args;
    }
#endif
    // Also the result on Windows when the wide command line cannot be split.
    return std::vector<std::string>(argv, argv + argc);
}

} // namespace kestrion
