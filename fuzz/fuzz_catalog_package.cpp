// Adding a zip package to the catalog: any bytes are refused or unpacked, never crash, and
// nothing is ever written outside the scratch catalog folder: no entry beside it, no link,
// no scratch folder left behind, and nothing at all when the package was refused. The
// catalog is then listed, which reads back whatever was written.
#include "iodd/CatalogIndex.h"
#include "iodd/IoddPackage.h"
#include "ScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static kestrion::fuzz::ScratchFolder scratch("kestrion-fuzz-package", "IODD_Catalog");
    kestrion::PackageLimits limits;
    limits.MaxEntrySize = limits.MaxTotalSize = 16U * 1024U * 1024U; // keeps each run quick
    const auto report = kestrion::add_package_to_catalog(
        scratch.inside, "fuzz.zip", std::string(reinterpret_cast<const char*>(data), size), {},
        limits);

    std::size_t outside = 0;
    for (const auto& entry : fs::directory_iterator(scratch.root))
        if (entry.path() != scratch.inside && entry.path() != scratch.sentinel) ++outside;
    if (outside != 0) __builtin_trap();
    std::size_t written = 0;
    for (const auto& entry : fs::recursive_directory_iterator(scratch.inside)) {
        if (entry.is_symlink()) __builtin_trap();
        if (entry.path().filename().string().starts_with(".kestrion-add-")) __builtin_trap();
        ++written;
    }
    if (!report && written != 0) __builtin_trap();
    if (report && report->Added.empty() && written != 0) __builtin_trap();

    const kestrion::CatalogListing listing = kestrion::refresh_catalog(scratch.inside);
    if (report && listing.Records.size() != report->Added.size()) __builtin_trap();
    for (const auto& entry : fs::directory_iterator(scratch.inside))
        fs::remove_all(entry.path());
    return 0;
}
