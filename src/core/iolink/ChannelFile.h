#pragma once
#include "base/Result.h"
#include "iolink/ChannelSet.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kestrion {

// The file's exact bytes: root IO-Link with the version comment behind it, one Channel per
// channel with its IODD_File element and, for a channel with a device file named, its
// Variables, ProcessData and Events; attributes in fixed order, texts unchanged. The Channel
// elements the file held beyond the device variant's ports follow as they were read.
std::string IOLink_SetAccess_xml(const IOLinkChannels& set);

// The largest IOLink_SetAccess.xml read: the limit of every project file. The file holds a
// row for every parameter, process datum and event of every device; eight ports of the
// largest real devices with every item enabled (255 parameters and 255 process data each
// way, as the device image takes them, 512 events, every value at its longest) write 2.8 MB,
// eight synthetic devices of 5,500 parameter rows 14.5 MB. A larger file costs memory out of
// all proportion (a parsed element takes up to eighteen times its bytes) and is refused
// unread; a configuration whose file would be larger is not written, because it could never
// be opened again.
inline constexpr std::uintmax_t Max_Channel_File_Size = 16U * 1024U * 1024U;

// Writes the project's IOLink_SetAccess.xml atomically (a link in its place is replaced,
// never followed); the system's reason when it cannot.
// Names are written as the rows hold them: run Add_Name_to_Configuration first. A file that
// would exceed Max_Channel_File_Size is Refused and the one on disk stays as it is.
Result Save_Configuration(const IOLinkChannels& set, const std::filesystem::path& projectDir,
                          std::uintmax_t limit = Max_Channel_File_Size);

// A channel whose device could not be used: it keeps its file name and pins, but has no
// item lists and its stored settings were not applied. `why` is Missing (no such copy),
// Refused (a name that is not a plain file name in the project's IODD folder),
// Unreadable, Malformed or Unusable (the copy is no readable device description).
struct SkippedDevice {
    int channel = 0; // counted from 0
    std::string file;
    Result why;
};

struct IOLinkLoad {
    bool missing = false; // no file: every channel keeps its defaults
    Result problem;       // a file that cannot be read or is not well-formed: nothing applied
    std::vector<SkippedDevice> skipped;
    int ignoredChannels = 0; // Channel elements beyond the channels of the device variant,
                             // kept in the set's Beyond and written back unchanged
};

// Reads the device description of a channel by its stored file name; null with `why` set
// when there is none to use.
using IoddOpener = std::function<std::unique_ptr<TIODD>(const std::string& fileName, Result& why)>;

// Opens copies in the project's IODD folder only, read fully with the standard definitions
// of `standardDefDir`. A name with a folder part, "." or "..", a copy that is a link
// leading out of the folder, or an IODD folder that is itself a link, is refused unread.
// `textLanguage` (a code such as "de") also reads the devices' texts in that language,
// for showing (TIODD::Text_Language).
IoddOpener project_iodd_opener(const std::filesystem::path& projectDir,
                               const std::filesystem::path& standardDefDir,
                               const std::string& textLanguage = {});
// The same copies, of which only the header and the physical layer are read
// (TIODD::Decode_IODD_Timing): what the device image takes from a device.
IoddOpener project_iodd_timing_opener(const std::filesystem::path& projectDir);
// The same copies, none of them read: an empty device for every copy that is found. Whether
// the compile keeps a port's lists depends on this alone (a copy that is found but cannot be
// decoded keeps them), so the internal-array map asks this one.
IoddOpener project_iodd_presence_opener(const std::filesystem::path& projectDir);

// Fills freshly made channels from the project's IOLink_SetAccess.xml: each channel's pins,
// its device (read from the copy), the device's item lists built again, then the stored
// settings applied to them. Stored rows the device no longer has are dropped; items the
// file does not mention keep the places a freshly inserted device gets.
IOLinkLoad Load_Configuration(IOLinkChannels& set, const std::filesystem::path& projectDir,
                              const std::filesystem::path& standardDefDir,
                              const std::string& textLanguage = {});
// The same from the file's bytes, with the devices from `open`.
IOLinkLoad Load_Configuration_Bytes(IOLinkChannels& set, std::string_view bytes,
                                    const IoddOpener& open);

} // namespace kestrion
