#pragma once
#include "base/Result.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace kestrion {

// Replaces `file` with `bytes` so that readers see either the old or the new content,
// never half a file: the bytes go to a temporary file in the same folder, which is
// flushed to disk and then renamed over the old one.
Result write_file_atomically(const std::filesystem::path& file, std::string_view bytes);

} // namespace kestrion
