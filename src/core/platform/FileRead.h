#pragma once
#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace kestrion {

// The largest file any reader of the program takes: project files, settings, language and
// device description files are all far smaller, so a larger one is refused unread.
inline constexpr std::uintmax_t Max_File_Size = 16U * 1024U * 1024U;

// Reads a whole regular file of at most `limit` bytes. Anything else is refused before it
// is opened, so a folder, a FIFO or a device never blocks or floods the program. On failure
// the result says why in the system's words ("No such file or directory" as Missing,
// "Permission denied", "Is a directory", "not a regular file", "larger than 16 MB" as
// Unreadable) and names the file.
Expected<std::string> read_file(const std::filesystem::path& file,
                                std::uintmax_t limit = Max_File_Size);

// A regular file's size and modification time, the time in the ticks of
// std::filesystem::last_write_time's clock.
struct FileStamp {
    std::uint64_t Size = 0;
    std::int64_t Time = 0;
};

// The size and time of a regular file (links followed); nullopt when it is none, cannot be
// looked at, or has a time that clock cannot hold.
std::optional<FileStamp> file_stamp(const std::filesystem::path& file);

// read_file for a file that a folder listing has just shown as a regular file: the look
// before opening is left out, the file opened is checked all the same. `stamp` gets the
// size and time of the file that was read (nullopt when it was not, or has a time the
// clock cannot hold), one look at the file fewer than file_stamp and read_file.
Expected<std::string> read_listed_file(const std::filesystem::path& file,
                                       std::optional<FileStamp>& stamp,
                                       std::uintmax_t limit = Max_File_Size);

// "16 MB", "512 KB", "100 bytes": a limit as the user reads it in a message.
std::string size_text(std::uintmax_t bytes);

} // namespace kestrion
