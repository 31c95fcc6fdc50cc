#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <system_error>
#include <vector>

#include "base/PathText.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#else
#include <algorithm>
#include <windows.h>
#endif

namespace kestrion {
namespace {

namespace fs = std::filesystem;

[[maybe_unused]] std::string system_reason(int err) {
    return std::strerror(err);
}

std::string random_name(const std::string& stem, const char* kind) {
    std::random_device rd;
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%08x", static_cast<unsigned>(rd()));
    return stem + kind + suffix;
}

TemporaryNamer random_names_beside(const fs::path& target) {
    return [stem = path_text(target.filename())](int) { return random_name(stem, ".tmp-"); };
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
                    const TemporaryNamer& temporary_name, const Where& where, LinkPolicy links) {
    struct stat info {};
    std::optional<struct stat> original;
    const int found = links == LinkPolicy::Follow ? ::stat(target.c_str(), &info)
                                                  : ::lstat(target.c_str(), &info);
    // A link that is to be replaced is no original: the new file takes its place as new.
    if (found == 0 && !S_ISLNK(info.st_mode)) {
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

// A descriptor closed when it goes out of scope.
struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

// One file of a set on its way into the folder.
struct Staged {
    std::string name;
    std::string temp;            // the complete new content, until renamed
    std::string backup;          // a second name of the old file while the set is renamed
    bool backupByRename = false; // the old file was moved to `backup`, not linked
    bool renamed = false;
};

// Opens the folder itself, never a link in its place, making it when missing.
Expected<int> open_own_folder(const fs::path& folder, const Where& where) {
    std::error_code ec;
    if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), ec);
    if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST)
        return Result::write_failed(system_reason(errno), where);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0) return fd;
    const int err = errno;
    struct stat info {};
    if (::lstat(folder.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
        return Result::refused("a symbolic link in the place of the folder; nothing is written "
                               "through it",
                               where);
    return Result::write_failed(system_reason(err), where);
}

// Writes `bytes` into a new temporary file of the folder `dir`, flushed to disk, with the
// access of the regular file `name` when there is one. The error number, or 0.
int stage(int dir, const std::string& name, std::string_view bytes, std::string& temp) {
    struct stat old {};
    const bool regular =
        ::fstatat(dir, name.c_str(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode);
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temp = random_name(name, ".tmp-");
        fd = ::openat(dir, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW,
                      regular ? 0600 : 0644);
        if (fd < 0 && errno != EINTR &&
            (errno != EEXIST || attempt + 1 >= Max_Temporary_Attempts)) {
            const int err = errno;
            temp.clear();
            return err;
        }
    }
    Descriptor file(fd);
    int err = regular ? take_over_access(fd, old) : 0;
    if (!err) err = write_all(fd, bytes);
    if (!err && ::fsync(fd) != 0) err = errno;
    file.fd = -1;
    if (::close(fd) != 0 && !err) err = errno;
    return err;
}

// Keeps the old file under a second name while the new one takes its place, so that it can
// be put back. A folder is left where it is: the rename over it fails, as it should.
int keep_old(int dir, Staged& s) {
    struct stat old {};
    if (::fstatat(dir, s.name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(old.st_mode)) return 0;
    for (int attempt = 0; attempt < Max_Temporary_Attempts; ++attempt) {
        s.backup = random_name(s.name, ".old-");
        if (::linkat(dir, s.name.c_str(), dir, s.backup.c_str(), 0) == 0) return 0;
        if (errno == EEXIST) continue;
        // A file system without hard links: the old file moves aside instead.
        if (::renameat(dir, s.name.c_str(), dir, s.backup.c_str()) == 0) {
            s.backupByRename = true;
            return 0;
        }
        if (errno == EEXIST) continue;
        const int err = errno;
        s.backup.clear();
        return err;
    }
    s.backup.clear();
    return EEXIST;
}

// Puts the old files of the set back; the reason of the first that could not be, or "".
std::string put_back(int dir, std::vector<Staged>& staged) {
    std::string failed;
    for (Staged& s : staged) {
        if (!s.renamed && !s.backupByRename) continue;
        const int rc = s.backup.empty() ? ::unlinkat(dir, s.name.c_str(), 0)
                                        : ::renameat(dir, s.backup.c_str(), dir, s.name.c_str());
        if (rc != 0 && failed.empty()) failed = s.name + ": " + system_reason(errno);
        if (rc == 0) s.backup.clear();
        s.renamed = false;
    }
    return failed;
}

Result write_set(const fs::path& folder, std::span<const NamedBytes> files) {
    const Where where{folder.string(), {}, {}};
    const auto opened = open_own_folder(folder, where);
    if (!opened) return opened.result();
    const Descriptor dir(*opened);
    // Advisory: another compile into the same folder waits here. A file system without
    // locks still gets the set written.
    while (::flock(dir.fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOTSUP || errno == EINVAL) break;
        return Result::write_failed("the folder cannot be locked: " + system_reason(errno), where);
    }

    std::vector<Staged> staged;
    staged.reserve(files.size());
    // Whatever happens, no temporary file and no second name stays behind.
    struct Cleanup {
        int dir;
        std::vector<Staged>& staged;
        ~Cleanup() {
            for (const Staged& s : staged) {
                if (!s.temp.empty() && !s.renamed) ::unlinkat(dir, s.temp.c_str(), 0);
                if (!s.backup.empty() && !s.backupByRename) ::unlinkat(dir, s.backup.c_str(), 0);
            }
        }
    } cleanup{dir.fd, staged};

    for (const NamedBytes& f : files) {
        staged.push_back({f.name, {}, {}, false, false});
        if (const int err = stage(dir.fd, f.name, f.bytes, staged.back().temp))
            return Result::write_failed(system_reason(err), {path_text(folder / f.name), {}, {}});
    }
    for (Staged& s : staged) {
        int err = keep_old(dir.fd, s);
        if (!err && ::renameat(dir.fd, s.temp.c_str(), dir.fd, s.name.c_str()) != 0) err = errno;
        if (!err) {
            s.renamed = true;
            continue;
        }
        const std::string notBack = put_back(dir.fd, staged);
        std::string reason = system_reason(err);
        if (!notBack.empty())
            reason += "; the earlier files could not all be put back (" + notBack +
                      "): the files in the folder do not belong together";
        return Result::write_failed(reason, {path_text(folder / s.name), {}, {}});
    }
    for (Staged& s : staged)
        if (s.backupByRename) {
            ::unlinkat(dir.fd, s.backup.c_str(), 0);
            s.backup.clear();
        }
    if (const int syncErr = sync_folder(folder))
        return Result::write_failed(
            "the folder could not be flushed to disk: " + system_reason(syncErr), where);
    return {};
}

#else

// The system's reason for a failed call, in the words the POSIX build uses where there are
// such words.
std::string windows_reason(DWORD err) {
    switch (err) {
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        return "the file is in use by another program (sharing violation); the old file is "
               "kept as it was";
    case ERROR_ACCESS_DENIED:
        return "Permission denied";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "No space left on device";
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
        return "No such file or directory";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "File exists";
    default:
        return "Windows error " + std::to_string(err);
    }
}

Result replace_file(const fs::path& target, std::string_view bytes,
                    const TemporaryNamer& temporary_name, const Where& where, LinkPolicy links) {
    std::error_code ec;
    const fs::file_status status =
        links == LinkPolicy::Follow ? fs::status(target, ec) : fs::symlink_status(target, ec);
    if (fs::is_directory(status)) return Result::write_failed("Is a directory", where);
    if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_symlink(status))
        return Result::refused("not a regular file", where);

    // The new content goes into a file of its own beside the target, made only if its name
    // is free, and written through before it takes the target's place.
    fs::path temp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0;; ++attempt) {
        temp = target.parent_path() / text_path(temporary_name(attempt));
        h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
        if (h != INVALID_HANDLE_VALUE) break;
        const DWORD err = GetLastError();
        if (err != ERROR_FILE_EXISTS || attempt + 1 >= Max_Temporary_Attempts)
            return Result::write_failed(windows_reason(err), where);
    }
    DWORD err = 0;
    for (size_t written = 0; written < bytes.size() && !err;) {
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - written, 1U << 30));
        if (!WriteFile(h, bytes.data() + written, want, &n, nullptr)) err = GetLastError();
        written += n;
    }
    if (!err && !FlushFileBuffers(h)) err = GetLastError();
    CloseHandle(h);
    // A reader that did not allow others to delete the file holds the replace off; such a
    // hold (a scanner, an editor reading it) is often brief, so the replace is tried a few
    // times before it is given up.
    for (int attempt = 0; !err; ++attempt) {
        if (MoveFileExW(temp.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return {};
        err = GetLastError();
        if ((err == ERROR_SHARING_VIOLATION || err == ERROR_ACCESS_DENIED ||
             err == ERROR_LOCK_VIOLATION) &&
            attempt < 4) {
            Sleep(50);
            err = 0;
        }
    }
    DeleteFileW(temp.c_str());
    // The new file could be made beside the old one, so the folder is writable: a refused
    // replace of a file that is not read-only means another program has it open.
    if (err == ERROR_ACCESS_DENIED) {
        const DWORD attributes = GetFileAttributesW(target.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_READONLY))
            err = ERROR_SHARING_VIOLATION;
    }
    return Result::write_failed(windows_reason(err), where);
}

// Writes `bytes` into a new file beside `target` under a free name; the system's error, or 0.
DWORD stage_file(const fs::path& target, std::string_view bytes, fs::path& temp) {
    const TemporaryNamer names = random_names_beside(target);
    HANDLE h = INVALID_HANDLE_VALUE;
    for (int attempt = 0;; ++attempt) {
        temp = target.parent_path() / text_path(names(attempt));
        h = CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                        nullptr);
        if (h != INVALID_HANDLE_VALUE) break;
        const DWORD err = GetLastError();
        if (err != ERROR_FILE_EXISTS || attempt + 1 >= Max_Temporary_Attempts) {
            temp.clear();
            return err;
        }
    }
    DWORD err = 0;
    for (size_t written = 0; written < bytes.size() && !err;) {
        DWORD n = 0;
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - written, 1U << 30));
        if (!WriteFile(h, bytes.data() + written, want, &n, nullptr)) err = GetLastError();
        written += n;
    }
    if (!err && !FlushFileBuffers(h)) err = GetLastError();
    CloseHandle(h);
    return err;
}

// The files of a set go in together: all are written beside their targets first, then each
// old file steps aside under a second name and the new one takes its place; when one cannot,
// the ones already placed are put back, so the folder holds the old set or the new one.
Result write_set(const fs::path& folder, std::span<const NamedBytes> files) {
    const Where where{path_text(folder), {}, {}};
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(folder, ec)))
        return Result::refused("a symbolic link in the place of the folder; nothing is written "
                               "through it",
                               where);
    fs::create_directories(folder, ec);
    if (ec) return Result::write_failed(ec.message(), where);

    struct Staged {
        fs::path target, temp, backup;
        bool placed = false;
    };
    std::vector<Staged> staged;
    // Removes what is left of the new files, and the old files' second names once the new
    // set is in place; an old file that could not be put back keeps its second name.
    const auto cleanup = [&staged](bool dropBackups = false) {
        for (const Staged& s : staged) {
            if (!s.temp.empty() && !s.placed) DeleteFileW(s.temp.c_str());
            if (dropBackups && !s.backup.empty()) DeleteFileW(s.backup.c_str());
        }
    };
    for (const NamedBytes& f : files) {
        const fs::path target = folder / f.name;
        const Where at{path_text(target), {}, {}};
        const fs::file_status status = fs::symlink_status(target, ec);
        if (fs::is_directory(status)) {
            cleanup();
            return Result::write_failed("Is a directory", at);
        }
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            cleanup();
            return Result::refused("not a regular file", at);
        }
        staged.push_back({target, {}, {}, false});
        if (const DWORD err = stage_file(target, f.bytes, staged.back().temp)) {
            cleanup();
            return Result::write_failed(windows_reason(err), at);
        }
    }
    for (std::size_t i = 0; i < staged.size(); ++i) {
        Staged& s = staged[i];
        DWORD err = 0;
        if (fs::exists(s.target, ec)) {
            s.backup = s.target.parent_path() / text_path(path_text(s.target.filename()) + ".old-" +
                                                          std::to_string(GetCurrentProcessId()));
            if (!MoveFileExW(s.target.c_str(), s.backup.c_str(), MOVEFILE_REPLACE_EXISTING)) {
                err = GetLastError();
                s.backup.clear();
            }
        }
        if (!err && MoveFileExW(s.temp.c_str(), s.target.c_str(),
                                MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            s.placed = true;
        else if (!err)
            err = GetLastError();
        if (!err) continue;
        // Back to the old set: this file and every one placed before it.
        std::string notBack;
        for (std::size_t j = 0; j <= i; ++j) {
            Staged& back = staged[j];
            if (back.backup.empty()) {
                if (back.placed) DeleteFileW(back.target.c_str());
                continue;
            }
            if (MoveFileExW(back.backup.c_str(), back.target.c_str(), MOVEFILE_REPLACE_EXISTING))
                back.backup.clear();
            else
                notBack += (notBack.empty() ? "" : ", ") + path_text(back.target.filename());
        }
        cleanup();
        std::string reason = windows_reason(err);
        if (!notBack.empty())
            reason += "; the earlier files could not all be put back (" + notBack +
                      "): the files in the folder do not belong together";
        return Result::write_failed(reason, {path_text(s.target), {}, {}});
    }
    cleanup(true);
    return {};
}

#endif

} // namespace

Result write_file_atomically(const fs::path& file, std::string_view bytes,
                             const TemporaryNamer& temporary_name, LinkPolicy links) {
    const Where where{path_text(file), {}, {}};
    if (links == LinkPolicy::Replace)
        return replace_file(file, bytes, temporary_name, where, links);
    const auto target = final_target(file, where);
    if (!target) return target.result();
    return replace_file(*target, bytes, temporary_name, where, links);
}

Result write_file_atomically(const fs::path& file, std::string_view bytes) {
    return write_file_atomically(file, bytes, random_names_beside(file));
}

Result write_file_atomically(const fs::path& file, std::string_view bytes, LinkPolicy links) {
    return write_file_atomically(file, bytes, random_names_beside(file), links);
}

Result write_files_together(const fs::path& folder, std::span<const NamedBytes> files) {
    return write_set(folder, files);
}

} // namespace kestrion
