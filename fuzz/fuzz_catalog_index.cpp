// The catalog's kept index: any bytes are either refused or read as records, never crash;
// records that were read write back to an index that reads back the same.
#include "iodd/CatalogIndex.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const auto records = kestrion::parse_catalog_index(bytes);
    if (!records) return 0;
    const std::string written = kestrion::write_catalog_index(*records);
    const auto again = kestrion::parse_catalog_index(written);
    if (!again || *again != *records) __builtin_trap();
    if (kestrion::write_catalog_index(*again) != written) __builtin_trap();
    return 0;
}
