// The window layout file: any bytes must read as layouts (possibly none), never crash, and
// whatever the program writes must load strictly and read back to the same file.
#include "workspace/WindowLayouts.h"
#include "WrittenText.h"

#include <cstddef>
#include <cstdint>

using kestrion::fuzz::loads_strictly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto read = kestrion::parse_window_layouts(bytes);
    if (read.layouts.windows.size() > kestrion::Max_Layout_Windows) __builtin_trap();
    const std::string written = kestrion::window_layouts_xml(read.layouts);
    if (!loads_strictly(written)) __builtin_trap();
    const auto again = kestrion::parse_window_layouts(written);
    if (!again.problem.ok()) __builtin_trap();
    if (kestrion::window_layouts_xml(again.layouts) != written) __builtin_trap();
    return 0;
}
