#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kestrion {
namespace {

namespace fs = std::filesystem;

std::string system_reason(int err) {
    return std::strerror(err);
}

TemporaryNamer random_names_beside(const fs::path& target) {
    return [stem = target.filename().string()](int) {
        std::random_device rd;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(rd()));
        return stem + ".tmp-" + suffix;
    };
}

// The file the bytes must replace: `file` itself, or the file a symbolic link in its
// place finally names. Replacing the link would silently cut it from its target.
Expected<fs::path> final_target(const fs::path& file, const Where& where) {
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(file, ec);
    // Not there or not reachable: writing in its place decides and says why.
    if (ec || !fs::is_symlink(link)) return file;
    fs::path target = fs::canonical(file, ec);
    if (!ec) return target;
    if (ec == std::errc::no_such_file_or_directory)
        return Result::refused("symbolic link to a file that does not exist", where);
    if (ec == std::errc::too_many_symbolic_link_levels)
        return Result::refused("symbolic link loop: " + ec.message(), where);
    return Result::refused("symbolic link that cannot be followed: " + ec.message(), where);
}

#ifndef _WIN32

// A temporary file being written: closed and removed unless it has been renamed into place.
class TemporaryFile {
public:
    TemporaryFile(int fd, fs::path path) : fd_(fd), path_(std::move(path)) {}
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!renamed_) ::unlink(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    int fd() const { return fd_; }
    const fs::path& path() const { return path_; }
    // Closes the descriptor; the error number, or 0.
    int close() {
        const int rc = ::close(fd_);
        fd_ = -1; // closed even when close reports an error
        return rc == 0 ? 0 : errno;
    }
    void renamed() { renamed_ = true; }

private:
    int fd_;
    fs::path path_;
    bool renamed_ = false;
};

fs::path folder_of(const fs::path& file) {
    return file.parent_path().empty() ? fs::path(".") : file.parent_path();
}

// Gives the new file the owner, group and permission bits of the one it replaces, as far
// as the system lets this process. A group that cannot be kept gets no access: the file
// must not become readable by people the old one was hidden from. The error number, or 0.
int take_over_access(int fd, const struct stat& original) {
    struct stat created {};
    if (::fstat(fd, &created) != 0) return errno;
    mode_t mode = original.st_mode & 0777;
    if (created.st_uid != original.st_uid || created.st_gid != original.st_gid) {
        if (::fchown(fd, original.st_uid, original.st_gid) != 0 &&
            ::fchown(fd, static_cast<uid_t>(-1), original.st_gid) != 0)
            mode &= ~static_cast<mode_t>(S_IRWXG);
    }
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

// Creates a temporary file beside `target` under a name not taken yet, with `mode` less
// the umask.
Expected<int> create_temporary(const fs::path& target, const TemporaryNamer& temporary_name,
                               mode_t mode, fs::path& temp, const Where& where) {
    const fs::path folder = target.parent_path();
    for (int attempt = 0;; ++attempt) {
        temp = folder / temporary_name(attempt);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) return fd;
        const int err = errno;
        if (err == EINTR) continue;
        if (err != EEXIST || attempt + 1 >= Max_Temporary_Attempts)
            return Result::write_failed(system_reason(err), where);
    }
}

int write_all(int fd, std::string_view bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return EIO;
        written += static_cast<size_t>(n);
    }
    return 0;
}

// Flushes the folder entry of the rename, so that the new name survives a power cut. Not
// every system or file system can flush a folder; that is no failure of the write.
int sync_folder(const fs::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    int err = ::fsync(fd) == 0 ? 0 : errno;
    ::close(fd);
    if (err == EINVAL || err == ENOTSUP || err == EOPNOTSUPP || err == EROFS || err == EBADF)
        err = 0;
    return err;
}

Result replace_file(const fs::path& target, std::string_view bytes,
                    const TemporaryNamer& temporary_name, const Where& where) {
    struct stat info {};
    std::optional<struct stat> original;
    if (::stat(target.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return Result::write_failed(system_reason(EISDIR), where);
        // A device or a FIFO is not replaced by a plain file.
        if (!S_ISREG(info.st_mode)) return Result::refused("not a regular file", where);
        original = info;
    }

    // A new file gets the usual mode; a replacement is private to the owner until it has
    // taken over the old file's access, so the content is never readable by more people.
    fs::path tempPath;
    const auto fd =
        create_temporary(target, temporary_name, original ? 0600 : 0644, tempPath, where);
    if (!fd) return fd.result();
    TemporaryFile temp(*fd, tempPath);

    int err = original ? take_over_access(temp.fd(), *original) : 0;
    if (!err) err = write_all(temp.fd(), bytes);
    if (!err && ::fsync(temp.fd()) != 0) err = errno;
    if (const int closeErr = temp.close(); !err) err = closeErr;
    if (err) return Result::write_failed(system_reason(err), where);

    if (::rename(temp.path().c_str(), target.c_str()) != 0)
        return Result::write_failed(system_reason(errno), where);
    temp.renamed();
    if (const int syncErr = sync_folder(folder_of(target)))
        return Result::write_failed(
            "the folder could not be flushed to disk: " + system_reason(syncErr), where);
    return {};
}

#else

Result replace_file(const fs::path& target, std::string_view bytes,
                    const TemporaryNamer& temporary_name, const Where& where) {
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (fs::is_directory(status)) return Result::write_failed("Is a directory", where);
    if (fs::exists(status) && !fs::is_regular_file(status))
        return Result::refused("not a regular file", where);

    fs::path temp;
    for (int attempt = 0;; ++attempt) {
        temp = target.parent_path() / temporary_name(attempt);
        if (!fs::exists(temp, ec)) break;
        if (attempt + 1 >= Max_Temporary_Attempts)
            return Result::write_failed("no free name for a temporary file", where);
    }
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            fs::remove(temp, ec);
            return Result::write_failed("the file could not be written", where);
        }
    }
    if (fs::exists(status)) fs::permissions(temp, status.permissions(), ec);
    fs::rename(temp, target, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return Result::write_failed(ec.message(), where);
    }
    return {};
}

#endif

} // namespace

Result write_file_atomically(const fs::path& file, std::string_view bytes,
                             const TemporaryNamer& temporary_name) {
    const Where where{file.string(), {}, {}};
    const auto target = final_target(file, where);
    if (!target) return target.result();
    return replace_file(*target, bytes, temporary_name, where);
}

Result write_file_atomically(const fs::path& file, std::string_view bytes) {
    return write_file_atomically(file, bytes, random_names_beside(file));
}

} // namespace kestrion
