#include "gui/iolink/DeviceInstall.h"

#include "base/PathText.h"
#include "platform/AtomicFile.h"
#include "platform/FileRead.h"
#include "workspace/WorkspacePaths.h"

namespace kestrion::gui {

Expected<std::unique_ptr<TIODD>> install_device_file(const std::filesystem::path& catalogDir,
                                                     const std::string& fileName,
                                                     const std::filesystem::path& projectDir,
                                                     const std::filesystem::path& standardDefDir,
                                                     const std::string& textLanguage) {
    // The name comes from the catalog listing; anything but a plain name would place the
    // copy outside the project's IODD folder.
    const std::filesystem::path name = text_path(fileName);
    if (fileName.empty() || name.has_parent_path() || name == "." || name == "..")
        return Result::refused("not a file name in the IODD catalog", {fileName, {}, {}});
    auto bytes = read_file(catalogDir / name);
    if (!bytes) return bytes.result();
    const std::filesystem::path folder = project_iodd_folder(projectDir);
    const std::filesystem::path copy = folder / name;
    auto device = std::make_unique<TIODD>();
    device->StandardDef_Path = standardDefDir;
    device->Text_Language = textLanguage;
    if (Result read = device->Decode_IODD_Bytes(*bytes, false, copy); !read)
        return std::move(read).in_file(path_text(catalogDir / name));
    device->Read_Language_File_Beside(catalogDir / name);
    std::error_code ec;
    // What the program writes stays in the project: never through a link to elsewhere.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(folder, ec)))
        return Result::refused("the project's IODD folder is a symbolic link",
                               {path_text(folder), {}, {}});
    std::filesystem::create_directories(folder, ec);
    if (ec) return Result::write_failed(ec.message(), {path_text(folder), {}, {}});
    if (Result written = write_file_atomically(copy, *bytes, LinkPolicy::Replace); !written)
        return written;
    return Expected<std::unique_ptr<TIODD>>(std::move(device));
}

} // namespace kestrion::gui
