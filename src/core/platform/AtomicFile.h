#pragma once
#include "base/Result.h"

#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace kestrion {

// Replaces `file` with `bytes` so that readers see either the old or the new content,
// never half a file: the bytes go to a temporary file in the same folder, which is
// flushed to disk and then renamed over the old one; the folder is flushed after the
// rename where the system allows it.
//
// - The new file keeps the permission bits of the one it replaces (a file only its owner
//   may read stays so), and its owner and group where the system allows; a group that
//   cannot be kept loses its access. A new file gets 0644 less the umask.
// - A symbolic link is written through (LinkPolicy::Follow): the file it finally points to
//   is replaced, the link stays. A link to nothing, a loop of links, or anything but a
//   regular file at the end is refused, so a link to a device is never replaced by a plain
//   file. This is for files the user chose.
// - Failures carry the system's reason ("Permission denied", "Not a directory", ...).
Result write_file_atomically(const std::filesystem::path& file, std::string_view bytes);

// What a symbolic link in the place of the file means to a write.
enum class LinkPolicy {
    Follow,  // the file the link finally names is replaced: a file the user chose
    Replace, // the link itself is replaced by the new file and its target never touched:
             // a file the program names inside a project, where a planted link must not
             // carry the write anywhere else
};
Result write_file_atomically(const std::filesystem::path& file, std::string_view bytes,
                             LinkPolicy links);

// The same with the names of the temporary files chosen by `temporary_name` (called with
// the attempt number, 0 first), so tests can make a name be taken already. A taken name
// is passed over for the next attempt, a bounded number of times.
using TemporaryNamer = std::function<std::string(int attempt)>;
Result write_file_atomically(const std::filesystem::path& file, std::string_view bytes,
                             const TemporaryNamer& temporary_name,
                             LinkPolicy links = LinkPolicy::Follow);

// One file of a set written together.
struct NamedBytes {
    std::string name; // a plain file name inside the folder
    std::string_view bytes;
};

// Writes a set of files into `folder` so that the folder holds either the old set or the
// new one, never a mix:
//
// - Every file is first written in full to a temporary file in the folder and flushed to
//   disk. Only when all are complete are they renamed into place, in the order given; when
//   a rename fails, the files already renamed get their old content back (or are removed
//   when there was none), so a full disk or a folder in the place of one file leaves the
//   old set as it was.
// - The folder is made when missing (with its parents). A folder that is a symbolic link is
//   refused, with the reason: what is written there must stay inside it. A link in the
//   place of one of the files is replaced by the new file, never followed.
// - An advisory lock on the folder (flock) is held meanwhile, so two writers of the same
//   folder do not interleave their sets; the second waits for the first.
// - The new files get 0644 less the umask, or the access of the regular file they replace.
Result write_files_together(const std::filesystem::path& folder, std::span<const NamedBytes> files);

// How many temporary names are tried before the write gives up.
inline constexpr int Max_Temporary_Attempts = 16;

} // namespace kestrion
