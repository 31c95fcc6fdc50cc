#pragma once
// A project made of fuzzed files, all in memory: the input split at NUL bytes into
// ParGen.xml, BACnet_Slave_SetAccess.xml, IOLink_SetAccess.xml and the device copy dev.xml.
// A part that is not there leaves its file missing; every other device name is missing.
#include "array/ArrayModel.h"
#include "iodd/TIODD.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrion::fuzz {

struct FuzzedProject {
    ArrayProjectBytes bytes;
    std::optional<std::string_view> device;

    FuzzedProject(const std::uint8_t* data, std::size_t size) {
        std::string_view rest(reinterpret_cast<const char*>(data), size);
        std::vector<std::string_view> parts;
        while (!rest.empty() && parts.size() < 4) {
            const std::size_t end = std::min(rest.find('\0'), rest.size());
            parts.push_back(rest.substr(0, end));
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        if (parts.size() > 0) bytes.parGen = parts[0];
        if (parts.size() > 1) bytes.objects = parts[1];
        if (parts.size() > 2) bytes.channels = parts[2];
        if (parts.size() > 3) device = parts[3];
    }

    // Opens dev.xml from the input, read quickly (identity and texts) or in full.
    IoddOpener opener(bool simple) const {
        return [this, simple](const std::string& name, Result& why) -> std::unique_ptr<TIODD> {
            if (name != "dev.xml" || !device) {
                why = Result::missing("No such file or directory");
                return nullptr;
            }
            auto iodd = std::make_unique<TIODD>();
            why = iodd->Decode_IODD_Bytes(*device, simple, "dev.xml");
            if (!why) return nullptr;
            return iodd;
        };
    }
};

// A project whose object file fills both tables (1000 read, 1000 write objects) over one
// byte: the most users one bit can have. Made and tried once inside the targets rather than
// kept in their seed corpora, where it would make every fuzzed input 220 KB long.
inline std::string objects_over_one_byte() {
    const auto rows = [](const char* other) {
        std::string out;
        for (int r = 0; r < 1000; ++r)
            out += std::string(R"(<row Data_Type=")") + (r % 2 == 0 ? "Binary Value" : other) +
                   R"(" Eng_Unit="95" Position="7" Bit="3" Length="1" Swap="N" SwapWord="N" )"
                   R"(Mnemonic=""/>)";
        return out;
    };
    return std::string(1, '\0') + "<BACnet_to_Modbus><BACnet_in_Read>" + rows("Analog Input") +
           "</BACnet_in_Read><BACnet_in_Write>" + rows("Analog Out") +
           "</BACnet_in_Write></BACnet_to_Modbus>" + std::string(2, '\0');
}

} // namespace kestrion::fuzz
