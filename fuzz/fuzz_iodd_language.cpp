// Language files beside a device description: any bytes must read or be refused with a
// reason, never crash, and a refused file leaves the texts shown before unchanged.
#include "iodd/TIODD.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    kestrion::TIODD d;
    d.Text_Language = "de";
    d.Shown_ExtTextCol.Add("kept", "before");
    const bool read = d.Read_Language_Document({reinterpret_cast<const char*>(data), size}).ok();
    if (!read && d.Shown_Text(false, "kept") != "before") std::abort();
    for (std::size_t k = 0; k < d.Shown_ExtTextCol.size(); ++k)
        (void)d.Shown_Text(false, std::string(d.Shown_ExtTextCol.id(k)));
    return 0;
}
