#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kestrion {

// The engineering-unit codes the configurator knows: 0 to 236.
inline constexpr int Num_Eng_Units = 237;

// The standard name of a unit code ("percent" for 98); "unknown" for any other value.
std::string_view Desc_Unit(long long code);
// The same for a cell's text; text that is not a decimal integer is "unknown".
std::string_view Desc_Unit_Text(std::string_view text);

// A group of the unit picker: a fixed English name and its codes in display order.
struct UnitGroup {
    std::string name;
    std::vector<int> codes;
};

// The 23 groups of the picker, in display order; every known code is in exactly one.
const std::vector<UnitGroup>& Eng_Unit_Groups();

} // namespace kestrion
