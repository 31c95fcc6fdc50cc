/*
 * Walks a project folder recursively and records each entry that is not a folder under its
 * relative path, with its bytes or a per-file problem. Caps on the number of entries and on the
 * total bytes can reject the whole folder.
 */
#include "project/ProjectSnapshot.h"

#include "base/PathText.h"
#include "platform/FileRead.h"

namespace kestrion {

namespace fs = std::filesystem;

Expected<ProjectSnapshot> read_project_folder(const fs::path& projectDir, const ZipLimits& limits) {
    const Where where{path_text(projectDir), {}, {}};
    std::error_code ec;
    // A link to a folder passes, since the second test follows it.
    if (!fs::is_directory(fs::symlink_status(projectDir, ec)) && !fs::is_directory(projectDir, ec))
        return Result::missing("is not a project folder", where);
    ProjectSnapshot snapshot;
    std::uint64_t total = 0;
    std::size_t entries = 0;
    fs::recursive_directory_iterator it(projectDir, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        // Folders and links count toward the entry limit too, since counting happens before they
        // are filtered out.
        if (++entries > limits.MaxEntries)
            return Result::refused("holds more than " + std::to_string(limits.MaxEntries) +
                                       " files and folders",
                                   where);
        const fs::path& path = it->path();
        std::string name = path_text(path.lexically_relative(projectDir));
        // Backslashes become "/" so names have one form on every platform.
        for (char& c : name)
            if (c == '\\') c = '/';
        std::error_code typeError;
        const fs::file_status status = it->symlink_status(typeError);
        if (fs::is_directory(status)) continue;
        ProjectFile& file = snapshot.files[name];
        if (fs::is_symlink(status)) {
            file.problem = Result::refused("is a link", {name, {}, {}});
            continue;
        }
        auto bytes = read_file(path, limits.MaxEntrySize);
        if (!bytes) {
            file.problem = Result(bytes.result()).in_file(name);
            continue;
        }
        // Only bytes actually read count toward the total; links and files that could not be read
        // add nothing.
        total += bytes->size();
        if (total > limits.MaxTotalSize)
            return Result::refused("holds more than " + size_text(limits.MaxTotalSize), where);
        file.bytes = std::move(*bytes);
    }
    if (ec) return Result::unreadable(ec.message(), where);
    return snapshot;
}

} // namespace kestrion
