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

Expected<std::string> read_file(const std::filesystem::path& file, std::uintmax_t limit) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    if (ec) return failure_for(ec.value(), file);
    if (fs::is_directory(status)) return failure_for(EISDIR, file);
    if (!fs::is_regular_file(status)) return not_regular(file);
    const auto size = fs::file_size(file, ec);
    if (ec) return failure_for(ec.value(), file);
    if (size > limit) return too_large(file, limit);
    std::ifstream in(file, std::ios::binary);
    if (!in) return failure_for(errno ? errno : EACCES, file);
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (in.bad()) return failure_for(EIO, file);
    return bytes;
}

#endif

} // namespace kestrion
