/*
 * Implements the lookups of the device model: it follows standard-variable references into the
 * standard definitions, finds variables by id or IO-Link index and events by code, reads
 * process-data scaling from the device's menus, and picks the texts and name to show. The id,
 * index and code lookups go through FirstPositionIndex tables that build_indexes fills once both
 * the standard and the device collections are read. The device's reference table is keyed through
 * the standard variables, so the standard variable collection has to be indexed before the
 * device's own. When the standard definitions lack a variable, any lookup that goes through a
 * reference to it finds nothing.
 */
#include "iodd/TIODD.h"

#include "base/PathText.h"
#include "base/StringUtil.h"
#include "iodd/IoddXml.h"

#include <climits>

namespace kestrion {

namespace {

// Text that is no number, or that falls outside int, gives 0: " 42 " gives 42 and "5000000000"
// gives 0.
int int_or_zero(std::string_view text) {
    const auto value = parse_integer(trim(text));
    return value && *value >= INT_MIN && *value <= INT_MAX ? static_cast<int>(*value) : 0;
}

// The menu entry that scales a process-data part; the last match in menu order wins. An
// entry that leaves the value out gives the neutral value, never an empty text that no
// check would accept ("1" for a gradient, "0" for an offset; a unit code stays empty).
template <class Field>
std::string menu_scaling(const TIODD& aIODD, bool SimpleDataType, bool ProcessDataIn,
                         std::string_view SubIndex, const std::string& fallback, Field field) {
    // Menus name process data through these two fixed variable ids, and the direction picks which
    // one to match.
    const std::string_view id = ProcessDataIn ? "V_ProcessDataInput" : "V_ProcessDataOutput";
    std::string result = fallback;
    for (const TMenu& menu :
         aIODD.ProfileBody.DeviceFunction.UserInterface.MenuCollection.Menu_List)
        for (const TMenuRef& entry : menu.MenuVariableRef_List) {
            // A simple datum matches only plain variable entries. A record item matches only
            // record-item entries with an equal SubIndex. Each match overwrites the one before, so
            // the last one in menu order wins.
            if (SimpleDataType) {
                if (const auto* ref = std::get_if<TMenuVariableRef>(&entry);
                    ref && ref->VariableId == id)
                    result = field(ref->Gradient, ref->Offset, ref->UnitCode);
            } else if (const auto* ref = std::get_if<TMenuRecordItemRef>(&entry);
                       ref && ref->VariableId == id && ref->SubIndex == SubIndex) {
                result = field(ref->Gradient, ref->Offset, ref->UnitCode);
            }
        }
    // The field of the winning entry can be empty, as with Gradient="". The neutral value then
    // takes its place, so a gradient gives "1".
    return result.empty() ? fallback : result;
}

} // namespace

// The reference is found by its own Id among the standard variables, and position -1 gives
// nullptr.
const TVariable* TVariable::Get_Index_Var_Ref(const TIODD& aIODD) const {
    if (VarType != vtStdVarRef) return nullptr;
    const int at = aIODD.Find_Var_SD(Id);
    return at < 0 ? nullptr : &aIODD.SD_VariableCollection.Var_List[static_cast<std::size_t>(at)];
}

// For a reference the call is repeated on the standard variable with VarRef true. Its type is then
// resolved in the standard collection rather than the device's.
std::string TVariable::Get_DataType(const TIODD& aIODD, bool VarRef) const {
    if (VarType == vtStdVarRef) {
        const TVariable* standard = Get_Index_Var_Ref(aIODD);
        return standard ? standard->Get_DataType(aIODD, true) : std::string();
    }
    return DataType ? DataType->type_name(aIODD, VarRef) : std::string();
}

std::string TVariable::Get_Length(const TIODD& aIODD, bool VarRef) const {
    if (VarType == vtStdVarRef) {
        const TVariable* standard = Get_Index_Var_Ref(aIODD);
        return standard ? standard->Get_Length(aIODD, true) : std::string();
    }
    return DataType ? DataType->length_text(aIODD, VarRef) : std::string();
}

// A reference whose standard variable is missing answers "False", just as an unresolved type does.
std::string TVariable::Get_SubIndAccSup(const TIODD& aIODD, bool VarRef) const {
    if (VarType == vtStdVarRef) {
        const TVariable* standard = Get_Index_Var_Ref(aIODD);
        return standard ? standard->Get_SubIndAccSup(aIODD, true) : "False";
    }
    const TDataType* t = DataType ? DataType->resolve(aIODD, VarRef) : nullptr;
    // "True" only when the complex type both marks the attribute present and sets it. An absent
    // attribute gives "False".
    const bool stated = t && t->ComplexDataType && t->ComplexDataType->SubIndexAccessSupPresent &&
                        t->ComplexDataType->SubIndexAccessSup;
    return stated ? "True" : "False";
}

namespace {

// Key functions for the FirstPositionIndex tables, one keyed by id and one by IO-Link index.
std::optional<std::string_view> variable_id(const TVariable& v) {
    return v.Id;
}

std::optional<long long> variable_index(const TVariable& v) {
    return v.Index;
}

} // namespace

const TVariable* TVariableCollection::Get_Variables(std::string_view Index, std::string_view,
                                                    const TIODD& IODD) const {
    const long long wanted = number_or_minus_one(Index);
    // A reference stands at the index of its standard variable; one without stands nowhere.
    const auto standard_index = [&](const TVariable& ref) -> std::optional<long long> {
        const TVariable* standard = ref.Get_Index_Var_Ref(IODD);
        if (!standard) return std::nullopt;
        return standard->Index;
    };
    // References are searched before the device's own variables. At the same index a reference
    // therefore wins over a device variable.
    if (const int at =
            iodd_detail::first_position(stdByIndex_, StdVar_List, standard_index, wanted);
        at >= 0)
        return &StdVar_List[static_cast<std::size_t>(at)];
    const int at = iodd_detail::first_position(varByIndex_, Var_List, variable_index, wanted);
    return at < 0 ? nullptr : &Var_List[static_cast<std::size_t>(at)];
}

const TVariable* TVariableCollection::Get_Variables_IDs(std::string_view VarIDs,
                                                        const TIODD& IODD) const {
    // References of one id all stand for the same standard variable, or all for none.
    if (const int at = iodd_detail::first_position(stdById_, StdVar_List, variable_id, VarIDs);
        at >= 0 && StdVar_List[static_cast<std::size_t>(at)].Get_Index_Var_Ref(IODD))
        return &StdVar_List[static_cast<std::size_t>(at)];
    // This fallback is reached when no reference has the id, or when the first one with it has no
    // standard variable.
    const int at = var_position(VarIDs);
    return at < 0 ? nullptr : &Var_List[static_cast<std::size_t>(at)];
}

int TVariableCollection::var_position(std::string_view id) const {
    return iodd_detail::first_position(varById_, Var_List, variable_id, id);
}

void TVariableCollection::build_index(const TIODD& IODD) {
    varById_.build(Var_List, variable_id);
    varByIndex_.build(Var_List, variable_index);
    stdById_.build(StdVar_List, variable_id);
    // Each reference's key is its standard variable's index, taken at this moment from `IODD`. A
    // reference with no standard variable gets no key, so Get_Variables never finds it by index.
    stdByIndex_.build(StdVar_List, [&](const TVariable& ref) -> std::optional<long long> {
        const TVariable* standard = ref.Get_Index_Var_Ref(IODD);
        if (!standard) return std::nullopt;
        return standard->Index;
    });
}

std::string TProcessDataInOut::Get_DataTypeStr(const TIODD& aIODD) const {
    return DataType.type_name(aIODD, false);
}

const TDataType* TProcessDataInOut::GetDataType(const TIODD& aIODD) const {
    // Only a data-type reference yields an entry. An inline type gives nullptr, even though
    // Get_DataTypeStr still names it.
    return DataType.IsDataTypeRef ? DataType.resolve(aIODD, false) : nullptr;
}

std::string TProcessDataInOut::Get_Gradient(const TIODD& aIODD, bool SimpleDataType,
                                            bool ProcessDataIn, std::string_view SubIndex) const {
    // The lambdas choose which of the three menu fields menu_scaling returns. The literal is the
    // value used when no entry matches or the matched field is empty.
    return menu_scaling(aIODD, SimpleDataType, ProcessDataIn, SubIndex, "1",
                        [](auto& g, auto&, auto&) { return g; });
}

std::string TProcessDataInOut::Get_Offset(const TIODD& aIODD, bool SimpleDataType,
                                          bool ProcessDataIn, std::string_view SubIndex) const {
    return menu_scaling(aIODD, SimpleDataType, ProcessDataIn, SubIndex, "0",
                        [](auto&, auto& o, auto&) { return o; });
}

std::string TProcessDataInOut::Get_UnitCode(const TIODD& aIODD, bool SimpleDataType,
                                            bool ProcessDataIn, std::string_view SubIndex) const {
    return menu_scaling(aIODD, SimpleDataType, ProcessDataIn, SubIndex, "",
                        [](auto&, auto&, auto& u) { return u; });
}

const TProcessDataItemInfo* TUserInterface::process_data_info(std::string_view processDataId,
                                                              std::string_view subIndex) const {
    for (const TProcessDataRef& ref : ProcessDataRef_List) {
        if (ref.ProcessDataId != processDataId) continue;
        for (const TProcessDataItemInfo& info : ref.Info_List)
            if (info.SubIndex == subIndex) return &info;
    }
    return nullptr;
}

// Trimming and upper-casing make " com3 " give 3. The rest after "COM" goes through int_or_zero,
// so "COM 2" gives 2 and a rate without "COM" gives 0.
int TPhysicalLayer::Get_BitRate() const {
    const std::string rate = ascii_upper(trim(fBitRate));
    const std::size_t com = rate.find("COM");
    return com == std::string::npos ? 0 : int_or_zero(std::string_view(rate).substr(com + 3));
}

int TPhysicalLayer::Get_MinCycleTime() const {
    return int_or_zero(fMinCycleTime);
}

int TIODD::Find_Var_SD(std::string_view id) const {
    return SD_VariableCollection.var_position(id);
}

namespace {

std::optional<long long> event_code(const TEventRef& event) {
    return event->Code_;
}

} // namespace

TEventRef TEventCollection::find_event(int Code) const {
    // The int code is widened to long long to match the key event_code gives. Among duplicate
    // codes the first in Event_List wins.
    const int at = iodd_detail::first_position(eventByCode_, Event_List, event_code,
                                               static_cast<long long>(Code));
    return at < 0 ? nullptr : Event_List[static_cast<std::size_t>(at)];
}

void TEventCollection::build_index() {
    eventByCode_.build(Event_List, event_code);
}

TEventRef TIODD::Get_Event_SD_Ref(int Code) const {
    return SD_EventCollection.find_event(Code);
}

const TEventData* TIODD::Get_Event_SD(int Code) const {
    // This is a raw view of the shared event. It stays valid while SD_EventCollection or another
    // list holds that event.
    return Get_Event_SD_Ref(Code).get();
}

void TIODD::build_indexes() {
    // The standard collections first: the device's references are indexed through them.
    SD_DataTypeCollection.build_index();
    SD_VariableCollection.build_index(*this);
    SD_EventCollection.build_index();
    TDeviceFunction& f = ProfileBody.DeviceFunction;
    f.DataTypeCollection.build_index();
    f.VariableCollection.build_index(*this);
    f.EventCollection.build_index();
}

std::string TIODD::GetDesc_ExtTextCol(bool StdDef, const std::string& Text) const {
    // An empty id gives empty text rather than itself. An unknown non-empty id is returned as
    // written.
    if (Text.empty()) return {};
    const auto found = (StdDef ? SD_ExtTextCol : ExtTextCol).find(Text);
    return found ? std::string(*found) : Text;
}

std::string TIODD::Shown_Text(bool StdDef, const std::string& Text) const {
    // The shown-language collection is tried first. A text it lacks falls back to the primary
    // language, and then to the id itself.
    if (!Text.empty())
        if (const auto found = (StdDef ? SD_Shown_ExtTextCol : Shown_ExtTextCol).find(Text))
            return std::string(*found);
    return GetDesc_ExtTextCol(StdDef, Text);
}

std::string TIODD::Device_Name() const {
    const TDeviceIdentity& identity = ProfileBody.DeviceIdentity;
    std::string name = Shown_Text(false, identity.FDeviceName);
    // A name of blanks only counts as no name. Identity, then first variant, then file name are
    // tried, so a blank identity name with no variants gives the file name.
    if (trim(name).empty() && !identity.DeviceVariant_List.empty())
        name = Shown_Text(false, identity.DeviceVariant_List.front().FName);
    if (trim(name).empty()) name = path_text(IODD_FileName.filename());
    return name;
}

} // namespace kestrion
