#pragma once
// A scratch folder for the targets that write: `root` holds the folder written into and a
// sentinel file beside it, so that a target can tell that nothing was written outside.
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace kestrion::fuzz {

struct ScratchFolder {
    std::filesystem::path root;
    std::filesystem::path inside;
    std::filesystem::path sentinel;

    ScratchFolder(const std::string& name, const std::string& folder)
        : root(std::filesystem::temp_directory_path() / (name + "-" + std::to_string(getpid()))),
          inside(root / folder), sentinel(root / "sentinel") {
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
