#pragma once
#include <string>
#include <vector>

namespace kestrion {
class TIODD;
} // namespace kestrion

namespace kestrion::gui {

// One entry per process-data layout of the device, in its order, naming the condition that
// puts the layout in force: "Var Name : <name>, SubIndex : <n>, Value : <v>" when the
// condition's variable is known, else its id, subindex and value; a layout without a
// condition shows its own id.
std::vector<std::string> process_data_layout_names(const TIODD& device);

} // namespace kestrion::gui
