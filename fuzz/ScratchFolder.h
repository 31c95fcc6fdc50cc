#pragma once
// A scratch folder for the targets that write, in memory where it can be: `root` holds the
// folder written into and a sentinel file beside it, so that a target can tell that nothing
// was written outside.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace kestrion::fuzz {

// Where the targets that write keep their scratch folders: the tmpfs /dev/shm where the
// system has one, so the files written and flushed for every input never reach a disk; else
// the temporary folder.
inline std::filesystem::path scratch_parent() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec)) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}

struct ScratchFolder {
    std::filesystem::path root;
    std::filesystem::path inside;
    std::filesystem::path sentinel;

    ScratchFolder(const std::string& name, const std::string& folder)
        : root(scratch_parent() / (name + "-" + std::to_string(getpid()))), inside(root / folder),
          sentinel(root / "sentinel") {
        std::filesystem::remove_all(root);
        std::filesystem::create_directories(inside);
        std::ofstream(sentinel) << "x";
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
};

} // namespace kestrion::fuzz
