// Importing a project archive: any bytes are refused or imported, never crash, and nothing is
// ever written outside the scratch projects folder: no entry beside it, no link, no scratch
// folder left behind, nothing at all when the archive was refused or its name was taken or a
// write failed, and
// one project when it was imported, equal to the archive read without unpacking it.
#include "project/ProjectArchive.h"
#include "project/ProjectDiff.h"
#include "ScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrion;
    static fuzz::ScratchFolder scratch("kestrion-fuzz-archive", "PROJECTS");
    static const TextTable texts;
    ZipLimits limits;
    limits.MaxEntrySize = limits.MaxTotalSize = 16U * 1024U * 1024U; // keeps each run quick
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // A project of the same name is there already for every other input: the import must
    // then write nothing.
    const bool taken = size % 2 == 1;
    auto archive = read_project_archive(bytes, limits);
    if (taken && archive) fs::create_directories(scratch.inside / archive->name);
    const auto imported = import_project_archive(bytes, scratch.inside, {}, limits);
    // What reads is imported, unless the file system refuses a name or a path that long.
    if (!archive && imported) __builtin_trap();
    if (archive && !imported && imported.result().kind() != Result::Kind::WriteFailed)
        __builtin_trap();

    std::size_t outside = 0;
    for (const auto& entry : fs::directory_iterator(scratch.root))
        if (entry.path() != scratch.inside && entry.path() != scratch.sentinel) ++outside;
    if (outside != 0) __builtin_trap();
    std::size_t folders = 0;
    for (const auto& entry : fs::directory_iterator(scratch.inside)) {
        if (entry.is_symlink()) __builtin_trap();
        if (entry.path().filename().string().starts_with(".kestrion-import-")) __builtin_trap();
        ++folders;
    }
    for (const auto& entry : fs::recursive_directory_iterator(scratch.inside))
        if (entry.is_symlink()) __builtin_trap();
    if (!imported && folders != 0) __builtin_trap();
    if (imported) {
        if (folders != 1) __builtin_trap();
        const bool exists = imported->outcome == ArchiveImport::Outcome::NameExists;
        if (exists != taken) __builtin_trap();
        if (!exists) {
            auto written = read_project_folder(imported->folder, limits);
            if (!written || !diff_projects(archive->project, *written, texts).empty())
                __builtin_trap();
        }
    }
    for (const auto& entry : fs::directory_iterator(scratch.inside))
        fs::remove_all(entry.path());
    return 0;
}
