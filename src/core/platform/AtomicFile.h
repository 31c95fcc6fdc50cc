#pragma once
#include "base/Result.h"

#include <filesystem>
#include <functional>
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
// - A symbolic link is written through: the file it finally points to is replaced, the
//   link stays. A link to nothing, a loop of links, or anything but a regular file at the
//   end is refused, so a link to a device is never replaced by a plain file.
// - Failures carry the system's reason ("Permission denied", "Not a directory", ...).
Result write_file_atomically(const std::filesystem::path& file, std::string_view bytes);

// The same with the names of the temporary files chosen by `temporary_name` (called with
// the attempt number, 0 first), so tests can make a name be taken already. A taken name
// is passed over for the next attempt, a bounded number of times.
using TemporaryNamer = std::function<std::string(int attempt)>;
Result write_file_atomically(const std::filesystem::path& file, std::string_view bytes,
                             const TemporaryNamer& temporary_name);

// How many temporary names are tried before the write gives up.
inline constexpr int Max_Temporary_Attempts = 16;

} // namespace kestrion
