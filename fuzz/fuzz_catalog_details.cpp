// The details the catalog window shows of a file, and the files it brings into a project:
// any bytes as a device description in a package folder are read or refused, never crash,
// and every file named comes from that folder, whatever paths the bytes name.
#include "iodd/CatalogDetails.h"
#include "ScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Scratch {
    // In memory where it can be: the device file is written again for every input.
    fs::path root =
        kestrion::fuzz::scratch_parent() / ("kestrion-fuzz-details-" + std::to_string(getpid()));
    Scratch() {
        fs::remove_all(root);
        fs::create_directories(root / "pack");
        for (const char* name :
             {"pack/pic.png", "pack/icon.png", "pack/device-de.xml", "secret.png"})
            std::ofstream(root / name)
                << (std::string(name).ends_with(".xml") ? "<ExternalTextDocument/>" : "png");
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

bool in_pack(const std::string& file) {
    return file.starts_with("pack/") && file.find("..") == std::string::npos &&
           file.find('/', 5) == std::string::npos;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Scratch scratch;
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(scratch.root / "pack/device.xml", std::ios::binary | std::ios::trunc) << bytes;
    // In German: the device's own Language element and the language file beside it are read.
    if (const auto details =
            kestrion::read_catalog_details(scratch.root, "pack/device.xml", "de")) {
        if (!details->Picture.empty() && !in_pack(details->Picture)) __builtin_trap();
        for (const auto& v : details->Variants)
            if (!v.Picture.empty() && !in_pack(v.Picture)) __builtin_trap();
    }
    for (const std::string& file :
         kestrion::catalog_companion_files(scratch.root, "pack/device.xml", bytes))
        if (!in_pack(file) || file == "pack/device.xml") __builtin_trap();
    return 0;
}
