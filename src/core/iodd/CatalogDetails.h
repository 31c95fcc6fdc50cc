#pragma once
#include "base/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kestrion {

// What the catalog shows of one device beside its row: read from its file when the row is
// chosen, never kept in the index.
struct CatalogDetails {
    struct Variant {
        std::string ProductId, Name, Description; // texts in the language asked for
        std::string Picture; // relative to the catalog folder; empty when none is there
    };
    std::vector<Variant> Variants;
    // One process-data layout: its input and output lengths in bits, and the condition
    // that selects it when the device has several ("variable / subindex = value").
    struct Layout {
        std::uint32_t InBits = 0, OutBits = 0;
        std::string Condition;
    };
    std::vector<Layout> ProcessData;
    std::string IoddVersion, DocumentVersion, ReleaseDate;
    // The languages of its texts: the primary first, then the others of the file, then those
    // of language files beside it (NAME-xx.xml), each code once, as written.
    std::vector<std::string> Languages;
    // The device's picture (the first variant's symbol, else its icon, else the vendor's
    // logo), relative to the catalog folder; empty when the folder holds none of them.
    std::string Picture;
};

// Reads the details of the catalog file `file` (relative to `folder`, "/" between folders).
// With `textLanguage` ("de") the texts are those of that language where the device brings
// them, in the file or in a language file beside it; else those of its primary language.
Expected<CatalogDetails> read_catalog_details(const std::filesystem::path& folder,
                                              const std::string& file,
                                              const std::string& textLanguage = {});

// The files a device description brings along that lie beside it in the catalog: the
// pictures it names (found without regard to case) and its language files (NAME-xx.xml
// whose top element is ExternalTextDocument). Relative to `folder`, each once, sorted.
std::vector<std::string> catalog_companion_files(const std::filesystem::path& folder,
                                                 const std::string& file, std::string_view bytes);

// The file names of pictures a device description names: the vendor's logo, each
// variant's symbol and icon, the connection symbols. Empty when the bytes are no XML.
std::vector<std::string> pictures_named_by(std::string_view bytes);

} // namespace kestrion
