/*
 * Builds the list texts for a device's process-data layouts, one per entry of ProcessData_List and
 * in its order. A layout without a condition is named by its Id. For a condition, the variable is
 * looked up by id; a standard-variable reference is followed to the variable it points at, and
 * Shown_Text is told whether the name belongs to a standard variable.
 */
#include "gui/iolink/ProcessDataLayouts.h"

#include "iodd/TIODD.h"

namespace kestrion::gui {

std::vector<std::string> process_data_layout_names(const TIODD& device) {
    std::vector<std::string> names;
    const auto& function = device.ProfileBody.DeviceFunction;
    for (const TProcessData& layout : function.ProcessDataCollection.ProcessData_List) {
        if (!layout.Condition) {
            names.push_back(layout.Id);
            continue;
        }
        const TCondition& c = *layout.Condition;
        // For example, a condition on variable V with SubIndex 2 and Value 1 gives "Var Name :
        // <shown name>, SubIndex : 2, Value : 1", or "V 2 1" when V cannot be found.
        const std::string sub = std::to_string(c.SubIndex), value = std::to_string(c.Value);
        const TVariable* var = function.VariableCollection.Get_Variables_IDs(c.VariableId, device);
        // A standard-variable reference carries no name; its standard variable does.
        const bool standard = var && var->VarType == vtStdVarRef;
        if (standard) var = var->Get_Index_Var_Ref(device);
        if (var)
            names.push_back("Var Name : " + device.Shown_Text(standard, var->Name) +
                            ", SubIndex : " + sub + ", Value : " + value);
        else
            names.push_back(c.VariableId + " " + sub + " " + value);
    }
    return names;
}

} // namespace kestrion::gui
