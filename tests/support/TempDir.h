/*
 * Creates a scratch folder under the system temp directory when constructed, naming it with one
 * std::random_device value. The destructor deletes the folder and everything in it. write and read
 * take paths relative to it. Copying is deleted, so only one object ever removes a given folder.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace kestrion {

// A scratch folder for one test, removed with everything in it afterwards.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() / ("kestrion-test-" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    // Restores owner permissions on every entry and on the root before removal, so files a test
    // made unreadable don't stop remove_all; the error_code overloads keep the destructor from
    // throwing.
    ~TempDir() {
        std::error_code ec;
        for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ec))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Creates any missing parent folders, writes the bytes in binary mode and returns the full
    // path.
    std::filesystem::path write(const std::filesystem::path& relative,
                                const std::string& bytes) const {
        const auto file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }
    // Yields an empty string when the file cannot be opened.
    std::string read(const std::filesystem::path& relative) const {
        std::ifstream in(path_ / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path_;
};

} // namespace kestrion
