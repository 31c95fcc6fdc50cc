#pragma once
#include <span>
#include <string_view>

namespace kestrion {

// How an IO-Link standard unit code (the unit codes of the IO-Link standard unit
// definitions, 1000 and up) becomes a BACnet engineering unit.
enum class UnitMatch {
    Same,   // the same unit: nothing to say
    Choice, // a BACnet unit that fits, but the user has to decide: see `alternative` and `why`
    None,   // no BACnet unit means the same: no-units (95)
};

// Why a Choice needs the user.
enum class UnitDoubt {
    None,
    TemperatureOrDifference, // a value in kelvin or degrees may be a temperature or a difference
    GaugeOrAbsolute,         // BACnet's pressure units do not say gauge or absolute
    NormalOrActualVolume,    // normal and standard volumes are not actual volumes
    Conductivity,            // per centimetre: BACnet has conductance, or siemens per metre
};

// One entry of the table: the IO-Link unit (its code and its name in the standard unit
// definitions) and the BACnet unit of the same meaning (its code and enumeration name).
struct IoLinkUnit {
    int iolink = 0;
    std::string_view iolinkName;
    int bacnet = 95;
    std::string_view bacnetName;
    UnitMatch match = UnitMatch::Same;
    UnitDoubt doubt = UnitDoubt::None;
    int alternative = -1; // the other BACnet unit a Choice may be (-1: none)
};

// Every IO-Link unit the configurator maps, sorted by IO-Link code. A code that is not in
// the table has no BACnet equivalent.
std::span<const IoLinkUnit> iolink_unit_table();

// The BACnet engineering unit for an IO-Link unit code: the table's entry, or for a code
// the table lacks an entry with match None and BACnet code 95 (no-units).
IoLinkUnit bacnet_unit_for(long long iolinkCode);

inline constexpr int No_Units = 95;

} // namespace kestrion
