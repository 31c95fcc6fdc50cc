#include "gui/iolink/DeviceInstall.h"

#include "base/PathText.h"
#include "iodd/CatalogDetails.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "workspace/WorkspacePaths.h"

#include <algorithm>

namespace kestrion::gui {

namespace fs = std::filesystem;

Expected<InstalledDevice> install_device_file(const fs::path& catalogDir,
                                              const std::string& fileName,
                                              const fs::path& projectDir,
                                              const fs::path& standardDefDir) {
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
    const fs::path copy = folder / name.filename();
    InstalledDevice installed;
    installed.FileName = path_text(name.filename());
    installed.Device = std::make_unique<TIODD>();
    installed.Device->StandardDef_Path = standardDefDir;
    if (Result read = installed.Device->Decode_IODD_Bytes(*bytes, false, copy); !read)
        return std::move(read).in_file(path_text(catalogDir / name));
    std::error_code ec;
    // What the program writes stays in the project: never through a link to elsewhere.
    if (fs::is_symlink(fs::symlink_status(folder, ec)))
        return Result::refused("the project's IODD folder is a symbolic link",
                               {path_text(folder), {}, {}});
    fs::create_directories(folder, ec);
    if (ec) return Result::write_failed(ec.message(), {path_text(folder), {}, {}});
    // Pictures and language files first: the device's copy is what the project reads, and
    // it is written last, whole or not at all.
    for (const std::string& companion : catalog_companion_files(catalogDir, fileName, *bytes)) {
        auto content = read_file(catalogDir / text_path(companion));
        if (!content) return content.result();
        if (Result written = write_file_atomically(folder / text_path(companion).filename(),
                                                   *content, LinkPolicy::Replace);
            !written)
            return written;
    }
    if (Result written = write_file_atomically(copy, *bytes, LinkPolicy::Replace); !written)
        return written;
    return installed;
}

} // namespace kestrion::gui
