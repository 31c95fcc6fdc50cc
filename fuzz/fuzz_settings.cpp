// The settings file: any bytes must read as settings or as a missing file, never crash, and
// whatever the program writes must load strictly and read back unchanged.
#include "workspace/Settings.h"
#include "WrittenText.h"

#include <cstddef>
#include <cstdint>

using kestrion::fuzz::as_read_back;
using kestrion::fuzz::loads_strictly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto read = kestrion::parse_settings(bytes);
    const std::string written = kestrion::settings_xml(read.settings);
    if (!loads_strictly(written)) __builtin_trap();
    if (kestrion::parse_settings(written).settings != read.settings) __builtin_trap();

    // The same bytes as a value typed by the user.
    kestrion::Settings typed;
    typed.Last_IP_Address = std::string(bytes);
    const std::string typedXml = kestrion::settings_xml(typed);
    if (!loads_strictly(typedXml)) __builtin_trap();
    if (kestrion::parse_settings(typedXml).settings.Last_IP_Address != as_read_back(bytes))
        __builtin_trap();
    return 0;
}
