// ParGen.xml reader: any bytes load without a crash, what was loaded saves as a file that
// loads strictly and back to the same values.
#include "params/ParGenFile.h"
#include "WrittenText.h"

#include <cstddef>
#include <cstdint>

using kestrion::fuzz::as_read_back;
using kestrion::fuzz::loads_strictly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto load = kestrion::parse_ParGen(bytes);
    const std::string written = kestrion::ParGen_xml(load.values);
    if (!loads_strictly(written)) __builtin_trap();
    const auto again = kestrion::parse_ParGen(written);
    if (!(again.values == load.values) || !again.notices.empty()) __builtin_trap();

    // The same bytes as a value typed by the user (a field without a length limit).
    kestrion::ParGen typed;
    typed.BACnet_PORT = std::string(bytes);
    const std::string typedXml = kestrion::ParGen_xml(typed);
    if (!loads_strictly(typedXml)) __builtin_trap();
    if (kestrion::parse_ParGen(typedXml).values.BACnet_PORT != as_read_back(bytes))
        __builtin_trap();
    return 0;
}
