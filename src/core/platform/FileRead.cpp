#include "platform/FileRead.h"

#include "base/PathText.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <system_error>
#include <type_traits>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <algorithm>
#include <windows.h>
#endif

namespace kestrion {
namespace {

Result failure_for(int err, const std::filesystem::path& file) {
    const Where where{path_text(file), {}, {}};
    if (err == ENOENT || err == ENOTDIR) return Result::missing(std::strerror(err), where);
    return Result::unreadable(std::strerror(err), where);
}

Result too_large(const std::filesystem::path& file, std::uintmax_t limit) {
    return Result::unreadable("larger than " + size_text(limit), {path_text(file), {}, {}});
}

Result not_regular(const std::filesystem::path& file) {
    return Result::unreadable("not a regular file", {path_text(file), {}, {}});
}

} // namespace

std::string size_text(std::uintmax_t bytes) {
    if (bytes >= 1024U * 1024U && bytes % (1024U * 1024U) == 0)
        return std::to_string(bytes / (1024U * 1024U)) + " MB";
    if (bytes >= 1024U && bytes % 1024U == 0) return std::to_string(bytes / 1024U) + " KB";
    return std::to_string(bytes) + " bytes";
}

#ifndef _WIN32

namespace {

// Size and modification time as std::filesystem gives them (last_write_time's clock ticks);
// nullopt for a time beyond what that clock holds.
std::optional<FileStamp> stamp_of(const struct stat& info) {
    using namespace std::chrono;
    static_assert(std::is_same_v<file_clock::duration, nanoseconds>);
    // The file clock's epoch lies apart from the system clock's.
    static const std::int64_t epochShift =
        file_clock::from_sys(sys_time<nanoseconds>{}).time_since_epoch().count();
    std::int64_t nanos = 0;
    if (__builtin_mul_overflow(static_cast<std::int64_t>(info.st_mtim.tv_sec),
                               std::int64_t{1'000'000'000}, &nanos) ||
        __builtin_add_overflow(nanos, static_cast<std::int64_t>(info.st_mtim.tv_nsec), &nanos) ||
        __builtin_add_overflow(nanos, epochShift, &nanos))
        return std::nullopt;
    return FileStamp{static_cast<std::uint64_t>(info.st_size), nanos};
}

// Reads the regular file opened as `fd`; `stamp`, when given, gets its size and time.
Expected<std::string> read_open_file(int fd, const std::filesystem::path& file,
                                     std::uintmax_t limit, std::optional<FileStamp>* stamp) {
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) return failure_for(errno, file);
    if (!S_ISREG(info.st_mode)) return not_regular(file);
    if (static_cast<std::uintmax_t>(info.st_size) > limit) return too_large(file, limit);
    if (stamp) *stamp = stamp_of(info);

    std::string bytes;
    bytes.resize(static_cast<size_t>(info.st_size));
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            // Whether the file grew since fstat: one byte read aside tells, so that the
            // usual file, read in one go, is not copied into a larger buffer to learn it.
            char extra = 0;
            const ssize_t n = ::read(fd, &extra, 1);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return failure_for(errno, file);
            if (n == 0) break;
            if (filled >= limit) return too_large(file, limit);
            bytes.resize(std::min<std::uintmax_t>(limit + 1, bytes.size() + 65536));
            bytes[filled++] = extra;
            continue;
        }
        const ssize_t n = ::read(fd, bytes.data() + filled, bytes.size() - filled);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failure_for(errno, file);
        if (n == 0) break;
        filled += static_cast<size_t>(n);
    }
    if (filled > limit) return too_large(file, limit);
    bytes.resize(filled);
    return bytes;
}

// Non-blocking, so a FIFO in the file's place cannot hang the open.
int open_for_reading(const std::filesystem::path& file) {
    return ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
}

} // namespace

Expected<std::string> read_file(const std::filesystem::path& file, std::uintmax_t limit) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return failure_for(errno, file);
    if (S_ISDIR(info.st_mode)) return failure_for(EISDIR, file);
    if (!S_ISREG(info.st_mode)) return not_regular(file);
    if (static_cast<std::uintmax_t>(info.st_size) > limit) return too_large(file, limit);
    // Checked again once open, as the file may have been swapped since.
    const int fd = open_for_reading(file);
    if (fd < 0) return failure_for(errno, file);
    return read_open_file(fd, file, limit, nullptr);
}

Expected<std::string> read_listed_file(const std::filesystem::path& file,
                                       std::optional<FileStamp>& stamp, std::uintmax_t limit) {
    stamp.reset();
    const int fd = open_for_reading(file);
    if (fd < 0) return failure_for(errno, file);
    return read_open_file(fd, file, limit, &stamp);
}

std::optional<FileStamp> file_stamp(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return stamp_of(info);
}

#else

namespace {

// The system's reason in the words the POSIX build uses for the same cases, so messages
// read alike on both systems; a sharing violation says what it is.
Result windows_failure(DWORD err, const std::filesystem::path& file) {
    switch (err) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
        return failure_for(ENOENT, file);
    case ERROR_ACCESS_DENIED:
        return failure_for(EACCES, file);
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return Result::unreadable("in use by another program (sharing violation)",
                                  {path_text(file), {}, {}});
    default:
        return Result::unreadable("Windows error " + std::to_string(err),
                                  {path_text(file), {}, {}});
    }
}

} // namespace

Expected<std::string> read_file(const std::filesystem::path& file, std::uintmax_t limit) {
    const DWORD attributes = GetFileAttributesW(file.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return failure_for(EISDIR, file);
    // Others may go on reading, writing or replacing the file while it is read.
    const HANDLE h = CreateFileW(file.c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return windows_failure(GetLastError(), file);
    struct Closer {
        HANDLE h;
        ~Closer() { CloseHandle(h); }
    } closer{h};
    // A console, a serial port, a pipe or NUL is no file: refused before anything is read.
    if (GetFileType(h) != FILE_TYPE_DISK) return not_regular(file);
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(h, &size)) return windows_failure(GetLastError(), file);
    if (static_cast<std::uintmax_t>(size.QuadPart) > limit) return too_large(file, limit);

    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    size_t filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            // The file may have grown since its size was taken.
            if (filled > limit) return too_large(file, limit);
            bytes.resize(std::min<std::uintmax_t>(limit + 1, bytes.size() + 65536));
            if (filled == bytes.size()) return too_large(file, limit);
        }
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - filled, 1U << 30));
        if (!ReadFile(h, bytes.data() + filled, want, &n, nullptr))
            return windows_failure(GetLastError(), file);
        if (n == 0) break;
        filled += n;
    }
    if (filled > limit) return too_large(file, limit);
    bytes.resize(filled);
    return bytes;
}

Expected<std::string> read_listed_file(const std::filesystem::path& file,
                                       std::optional<FileStamp>& stamp, std::uintmax_t limit) {
    stamp = file_stamp(file);
    return read_file(file, limit);
}

std::optional<FileStamp> file_stamp(const std::filesystem::path& file) {
    std::error_code ec; // file_size fails for anything but a regular file
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    const auto time = std::filesystem::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return FileStamp{size, static_cast<std::int64_t>(time.time_since_epoch().count())};
}

#endif

} // namespace kestrion
