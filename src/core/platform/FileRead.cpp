#include "platform/FileRead.h"

#include "base/PathText.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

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

Expected<std::string> read_file(const std::filesystem::path& file, std::uintmax_t limit) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return failure_for(errno, file);
    if (S_ISDIR(info.st_mode)) return failure_for(EISDIR, file);
    if (!S_ISREG(info.st_mode)) return not_regular(file);
    if (static_cast<std::uintmax_t>(info.st_size) > limit) return too_large(file, limit);

    // Non-blocking, so a file swapped for a FIFO after the check cannot hang the open.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return failure_for(errno, file);
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    if (::fstat(fd, &info) != 0) return failure_for(errno, file);
    if (!S_ISREG(info.st_mode)) return not_regular(file);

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

#endif

} // namespace kestrion
