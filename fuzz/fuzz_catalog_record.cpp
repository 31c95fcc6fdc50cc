// One device file as the catalog lists it: any bytes give a record (read, or refused with a
// reason) and never crash, and the record is the one the device model's quick read gives,
// in the primary language and in another the file may bring.
#include "../tests/support/ModelCatalogRecord.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Some pictures there, some not, the same each run.
    const auto icon_exists = [](const std::string& icon) { return icon.size() % 3 == 0; };
    for (const char* language : {"", "de"}) {
        const kestrion::CatalogRecord lean =
            kestrion::read_catalog_record(bytes, "pack/device.xml", icon_exists, language);
        const kestrion::CatalogRecord model =
            kestrion::test::model_catalog_record(bytes, "pack/device.xml", icon_exists, language);
        if (lean != model) __builtin_trap();
    }
    return 0;
}
