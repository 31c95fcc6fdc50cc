#pragma once
#include "base/Finding.h"
#include "params/ParGen.h"
#include "texts/TextTable.h"

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace kestrion {

// The range a numeric value of the parameter set must lie in to pass the check. The
// dialog's fields refuse typing that could never get there, so both read them from here.
struct NumberRange {
    long long low;
    long long high;
};
inline constexpr NumberRange Octet_Range{0, 255};
inline constexpr NumberRange BACnet_Port_Range{0, 65535}; // 10000 and 10001 fail as well
inline constexpr NumberRange Device_Identifier_Range{0, 4194303};
inline constexpr NumberRange MAC_Address_Range{0, 127};
inline constexpr NumberRange Max_Master_Range{1, 127};
inline constexpr NumberRange Max_Info_Frames_Range{1, 100};
inline constexpr NumberRange Network_Range{1, 65534};

// True when the BACnet device name holds a character other than the ASCII letters and
// digits (the name is bad); the empty name is not bad.
bool Check_Device_Name(std::string_view name);

// The check before ParGen.xml is written: walks its rules in fixed order and returns the
// first that fails, or nothing when the values may be saved. Only the rules of the
// selected BACnet type apply; the Ethernet group is checked in both types because the
// image compiler always reads it.
std::optional<Finding> Controllo_Dati(const ParGen& values, const TextTable& texts);

// What the project check reports about ParGen.xml: what loading had to change (see
// ParGenFile.h), then the first failing rule of Controllo_Dati over the loaded values.
// A missing file is fine: every reader uses the defaults until the dialog first saves.
std::vector<Finding> Check_ParGen_File(const std::filesystem::path& file, const TextTable& texts);

} // namespace kestrion
