// One device file as the catalog lists it: any bytes give a record (read, or refused with a
// reason) and never crash, and the record is the one the device model's quick read gives,
// in the primary language and in another the file may bring.
#include "../tests/support/ModelCatalogRecord.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Some pictures there, some not, the same each run; found under a name of their own, so
    // that a record keeping the asked name shows.
    const auto find_icon = [](const std::string& icon) {
        return icon.size() % 3 == 0 ? "found/" + icon : std::string();
    };
    for (const char* language : {"", "de"}) {
        const kestrion::CatalogRecord lean =
            kestrion::read_catalog_record(bytes, "pack/device.xml", find_icon, language);
        const kestrion::CatalogRecord model =
            kestrion::test::model_catalog_record(bytes, "pack/device.xml", find_icon, language);
        if (lean != model) __builtin_trap();
    }
    return 0;
}
