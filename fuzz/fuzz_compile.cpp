// The whole compile of a project assembled from fuzzed files. The input is split at NUL
// bytes into ParGen.xml, BACnet_Slave_SetAccess.xml, BACnet_BDT.xml, IOLink_SetAccess.xml and
// the device copy IODD/dev.xml (a part that is not there leaves its file missing). Beside the
// project lies a device file that a name leading out of the IODD folder would reach, and the
// IODD folder holds IODD/link.xml, a link to it.
//
// Whatever the files hold: no crash; a compile that works gives a 2048-byte bank 1 with its
// checksum and a bank 2 that starts with the whole object area; the device outside is never
// read; and writing the banks creates nothing but bin/bank1.bin and bin/bank2.bin and changes
// no file it read.
#include "image/ByteWriter.h"
#include "image/Compile.h"
#include "ScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A timing no fuzzed device is likely to have, so that finding it in bank 2 means the
// device outside the project was read.
constexpr std::uint32_t kOutsideCycleTime = 987654321;
const std::string kOutsideDevice =
    R"(<IODevice><ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader>)"
    R"(<CommNetworkProfile><TransportLayers><PhysicalLayer bitrate="COM3" minCycleTime=")" +
    std::to_string(kOutsideCycleTime) + R"("/></TransportLayers></CommNetworkProfile></IODevice>)";

const char* const kParts[] = {"ParGen.xml", "BACnet_Slave_SetAccess.xml", "BACnet_BDT.xml",
                              "IOLink_SetAccess.xml", "IODD/dev.xml"};

// A scratch folder for the whole run: root/project is the project, root/outside the rest,
// in memory where the system has a tmpfs (scratch_parent).
struct Scratch {
    fs::path root;
    Scratch() {
        root = kestrion::fuzz::scratch_parent() /
               ("kestrion-fuzz-compile-" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "project");
        fs::create_directories(root / "outside");
        std::ofstream(root / "outside" / "dev.xml", std::ios::binary) << kOutsideDevice;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    fs::path project() const { return root / "project"; }
};

const Scratch& scratch() {
    static const Scratch s;
    return s;
}

std::set<fs::path> files_under(const fs::path& root) {
    std::set<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (!entry.is_directory()) files.insert(entry.path().lexically_relative(root));
    return files;
}

std::uint32_t u32_at(std::span<const std::uint8_t> b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (std::uint32_t{b[at + 3]} << 24);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kestrion;
    const fs::path project = scratch().project();
    fs::remove_all(project);
    fs::create_directories(project / "IODD");
    // A copy that is a link out of the folder.
    fs::create_symlink(scratch().root / "outside" / "dev.xml", project / "IODD" / "link.xml");

    std::string_view rest(reinterpret_cast<const char*>(data), size);
    std::set<fs::path> expected{"outside/dev.xml", "project/IODD/link.xml"};
    std::map<fs::path, std::string> inputs{{"outside/dev.xml", kOutsideDevice}};
    bool outsideNamed = false;
    for (const char* name : kParts) {
        if (rest.empty()) break;
        const std::size_t end = std::min(rest.find('\0'), rest.size());
        const std::string_view part = rest.substr(0, end);
        std::ofstream(project / name, std::ios::binary).write(part.data(), part.size());
        expected.insert(fs::path("project") / name);
        inputs.emplace(fs::path("project") / name, std::string(part));
        if (part.find(std::to_string(kOutsideCycleTime)) != std::string_view::npos)
            outsideNamed = true; // the fuzzed files may carry the timing themselves
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }

    static const TextTable texts;
    const auto image = Compile_Configuration(project_files(project), project,
                                             scratch().root / "no-stddef", texts, '.');
    if (image) {
        const ParamBlock& bank1 = image->bank1;
        const std::vector<std::uint8_t>& bank2 = image->bank2.bytes;
        if (u32_at(bank1, 2044) != param_block_checksum(bank1)) __builtin_trap();
        if (bank2.size() < Object_Area_Size) __builtin_trap();
        // Every channel record's minimum cycle time: none from the device outside.
        const std::uint32_t channels = u32_at(bank1, 1524);
        const std::size_t area = image->bank2.iolink_area_offset;
        if (channels > 8 || area + 56 * channels > bank2.size()) __builtin_trap();
        for (std::size_t k = 0; k < channels && !outsideNamed; ++k)
            if (u32_at(bank2, area + 56 * k + 16) == kOutsideCycleTime) __builtin_trap();

        if (!Write_Bin_Files(project_bin_folder(project), *image)) __builtin_trap();
        expected.insert("project/bin/bank1.bin");
        expected.insert("project/bin/bank2.bin");
        if (fs::file_size(project_bin_folder(project) / "bank2.bin") != bank2.size())
            __builtin_trap();
    }
    if (files_under(scratch().root) != expected) __builtin_trap();
    // Nothing read is written over either.
    for (const auto& [file, bytes] : inputs) {
        std::ifstream in(scratch().root / file, std::ios::binary);
        if (std::string(std::istreambuf_iterator<char>(in), {}) != bytes) __builtin_trap();
    }
    return 0;
}
