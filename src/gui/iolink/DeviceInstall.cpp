#include "gui/iolink/DeviceInstall.h"

#include "base/PathText.h"
#include "iodd/CatalogDetails.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "workspace/WorkspacePaths.h"

#include <algorithm>

namespace kestrion::gui {

namespace fs = std::filesystem;

Expected<InstalledDevice>
install_device_file(const fs::path& catalogDir, const std::string& fileName,
                    const fs::path& projectDir, const fs::path& standardDefDir,
                    const std::set<std::string>& otherChannels, const std::string& textLanguage) {
    // The name comes from the catalog listing: a path inside the catalog folder, "/" between
    // its folders. Anything leaving the folder is no catalog entry.
    const fs::path name = text_path(fileName);
    const bool inside =
        !fileName.empty() && !name.has_root_name() && !name.has_root_directory() &&
        std::none_of(name.begin(), name.end(),
                     [](const fs::path& part) { return part == ".." || part == "."; }) &&
        name.has_filename();
    if (!inside) return Result::refused("not a file name in the IODD catalog", {fileName, {}, {}});
    auto bytes = read_file(catalogDir / name);
    if (!bytes) return bytes.result();
    const fs::path folder = project_iodd_folder(projectDir);
    // The project keeps its copies side by side: the channel names its copy by file name.
    const std::string plain = path_text(name.filename());
    InstalledDevice installed;
    installed.FileName = plain;
    const auto taken_by_another = [&](const std::string& candidate) {
        if (!otherChannels.contains(candidate)) return false;
        auto present = read_file(folder / text_path(candidate));
        return !present || *present != *bytes;
    };
    if (taken_by_another(plain)) {
        const std::string extension = path_text(name.extension());
        const std::string stem = plain.substr(0, plain.size() - extension.size());
        for (int n = 2;; ++n) {
            const std::string candidate = stem + " (" + std::to_string(n) + ")" + extension;
            std::error_code exists;
            if (!otherChannels.contains(candidate) &&
                !fs::exists(fs::symlink_status(folder / text_path(candidate), exists))) {
                installed.FileName = candidate;
                break;
            }
        }
    }
    const fs::path copy = folder / text_path(installed.FileName);
    installed.Device = std::make_unique<TIODD>();
    installed.Device->StandardDef_Path = standardDefDir;
    installed.Device->Text_Language = textLanguage;
    if (Result read = installed.Device->Decode_IODD_Bytes(*bytes, false, copy); !read)
        return std::move(read).in_file(path_text(catalogDir / name));
    installed.Device->Read_Language_File_Beside(catalogDir / name);
    std::error_code ec;
    // What the program writes stays in the project: never through a link to elsewhere.
    if (fs::is_symlink(fs::symlink_status(folder, ec)))
        return Result::refused("the project's IODD folder is a symbolic link",
                               {path_text(folder), {}, {}});
    fs::create_directories(folder, ec);
    if (ec) return Result::write_failed(ec.message(), {path_text(folder), {}, {}});
    // Pictures and language files first: the device's copy is what the project reads, and
    // it is written last, whole or not at all.
    // A language file follows its device's name ("name-de.xml"), also when the copy was
    // renamed.
    const std::string oldStem = path_text(name.stem());
    const std::string newStem = path_text(text_path(installed.FileName).stem());
    for (const std::string& companion : catalog_companion_files(catalogDir, fileName, *bytes)) {
        auto content = read_file(catalogDir / text_path(companion));
        if (!content) return content.result();
        std::string target = path_text(text_path(companion).filename());
        if (target.size() > oldStem.size() && target.compare(0, oldStem.size(), oldStem) == 0 &&
            target[oldStem.size()] == '-')
            target = newStem + target.substr(oldStem.size());
        if (Result written =
                write_file_atomically(folder / text_path(target), *content, LinkPolicy::Replace);
            !written)
            return written;
    }
    if (Result written = write_file_atomically(copy, *bytes, LinkPolicy::Replace); !written)
        return written;
    return installed;
}

} // namespace kestrion::gui
