// ParGen.xml reader: any bytes load without a crash, what was loaded saves as a file that
// loads strictly and back to the same values.
#include "params/ParGenFile.h"
#include "WrittenText.h"

#include <cstddef>
#include <cstdint>

using kestrion::fuzz::as_read_back;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto load = kestrion::parse_ParGen(bytes);
    const std::string written = kestrion::ParGen_xml(load.values);
    // parse_ParGen loads strictly: a file it reads is one a strict load takes.
    const auto again = kestrion::parse_ParGen(written);
    if (again.source != kestrion::ParGenSource::Read) __builtin_trap();
    if (!(again.values == load.values) || !again.notices.empty()) __builtin_trap();

    // The same bytes as a value typed by the user (a field without a length limit).
    kestrion::ParGen typed;
    typed.BACnet_PORT = std::string(bytes);
    const auto typedBack = kestrion::parse_ParGen(kestrion::ParGen_xml(typed));
    if (typedBack.source != kestrion::ParGenSource::Read) __builtin_trap();
    if (typedBack.values.BACnet_PORT != as_read_back(bytes)) __builtin_trap();
    return 0;
}
