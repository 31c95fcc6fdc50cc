/*
 * Turns the data-type model into the texts the tables show, and follows type references. A
 * referencing type is resolved one step, by id, in the collection that TIODD::type_collection
 * picks by VarRef, through GetDTIndex. type_name and length_text then describe what it resolves
 * to. A missing target, or one of the wrong kind, gives "" or nullptr. GetDTIndex uses the
 * FirstPositionIndex filled by build_index while the list keeps that length, and a scan otherwise.
 */
#include "iodd/IoddDataTypes.h"

#include "iodd/TIODD.h"

#include <array>

namespace kestrion {

// A value outside the three cases falls past the switch and gives "".
std::string access_rights_text(TAccessRights rights) {
    switch (rights) {
    case arRO:
        return "Read Only";
    case arRW:
        return "Read Write";
    case arWO:
        return "Write Only";
    }
    return {};
}

namespace {

// Listed in enum order, so the enum value indexes it: asdtFloat32T (4) gives "Float32T".
constexpr std::array<const char*, 9> kSimpleNames = {"None",         "BooleanT", "UIntegerT",
                                                     "IntegerT",     "Float32T", "StringT",
                                                     "OctetStringT", "TimeT",    "TimeSpanT"};

// Length in bits as text. It is fixed for BooleanT, Float32T and TimeSpanT, comes from BitLength
// for the integers and from FixedLength for the strings (a StringT with 64 gives "64"), and is ""
// for TimeT and none.
std::string simple_length(const TSimpleDataType& t) {
    switch (t.ActualSimpleDataType) {
    case asdtBooleanT:
        return "1";
    case asdtUIntegerT:
    case asdtIntegerT:
        return std::to_string(t.BitLength);
    case asdtFloat32T:
        return "32";
    case asdtStringT:
    case asdtOctetStringT:
        return std::to_string(t.FixedLength);
    case asdtTimeSpanT:
        return "64";
    case asdtTimeT:
    case asdtNONE:
        return {};
    }
    return {};
}

} // namespace

const TSimpleDataType* TSimpleDataType::resolve(const TIODD& aIODD, bool VarRef) const {
    if (!IsSimpleDataRef) return this;
    const TDataTypeCollection& collection = aIODD.type_collection(VarRef);
    const int at = collection.GetDTIndex(DataTypeId);
    if (at < 0) return nullptr;
    const TDataType& target = collection.ListDataType[static_cast<std::size_t>(at)];
    // A collection entry that is complex, or itself a reference, has no SimpleDataType and gives
    // nullptr. No further reference is followed.
    return target.SimpleDataType ? &*target.SimpleDataType : nullptr;
}

std::string TSimpleDataType::Get_ActualSimpleDataType(const TIODD& aIODD, bool VarRef) const {
    const TSimpleDataType* t = resolve(aIODD, VarRef);
    return t ? kSimpleNames[t->ActualSimpleDataType] : std::string();
}

std::string TSimpleDataType::Get_Length(const TIODD& aIODD, bool VarRef) const {
    const TSimpleDataType* t = resolve(aIODD, VarRef);
    return t ? simple_length(*t) : std::string();
}

std::string TComplexDataType::Get_ActualComplexDataType() const {
    switch (ActualComplexDataType) {
    case acdtArrayT:
        return "ArrayT";
    case acdtRecordT:
        return "RecordT";
    case acdtNONE:
        return "None";
    }
    return {};
}

const TSimpleDataType* TComplexDataType::array_element() const {
    if (ActualComplexDataType != acdtArrayT || Arr_RecItem.empty()) return nullptr;
    return &Arr_RecItem.front().SimpleTD;
}

const std::string& TDataType::own_id() const {
    // Static, so the returned reference stays valid for references, which have neither part.
    static const std::string none;
    if (SimpleDataType) return SimpleDataType->Id;
    if (ComplexDataType) return ComplexDataType->Id;
    return none;
}

const TDataType* TDataType::resolve(const TIODD& aIODD, bool VarRef) const {
    if (!IsDataTypeRef) return this;
    const TDataTypeCollection& collection = aIODD.type_collection(VarRef);
    const int at = collection.GetDTIndex(Ref_DataTypeId);
    // One step only: an entry that is itself a reference is returned unresolved, and type_name and
    // length_text then give "" for it.
    return at < 0 ? nullptr : &collection.ListDataType[static_cast<std::size_t>(at)];
}

std::string TDataType::type_name(const TIODD& aIODD, bool VarRef) const {
    const TDataType* t = resolve(aIODD, VarRef);
    if (!t) return {};
    // The resolved simple type may still be a simple reference, which Get_ActualSimpleDataType
    // resolves again with the same VarRef.
    if (t->SimpleDataType) return t->SimpleDataType->Get_ActualSimpleDataType(aIODD, VarRef);
    // A complex type of unknown kind names nothing.
    if (t->ComplexDataType && t->ComplexDataType->ActualComplexDataType != acdtNONE)
        return t->ComplexDataType->Get_ActualComplexDataType();
    return {};
}

std::string TDataType::length_text(const TIODD& aIODD, bool VarRef) const {
    const TDataType* t = resolve(aIODD, VarRef);
    if (!t) return {};
    if (t->SimpleDataType) return t->SimpleDataType->Get_Length(aIODD, VarRef);
    // Only records carry a total length: a RecordT with BitLength 48 gives "48", while arrays give
    // "".
    if (t->ComplexDataType && t->ComplexDataType->ActualComplexDataType == acdtRecordT)
        return std::to_string(t->ComplexDataType->BitLength);
    return {};
}

namespace {

std::optional<std::string_view> type_id(const TDataType& type) {
    // Every entry gets a key; references are indexed under the empty id that own_id gives them.
    return type.own_id();
}

} // namespace

int TDataTypeCollection::GetDTIndex(std::string_view id) const {
    // Hashed only while build_index has covered the list's current length; otherwise a scan in
    // list order, with the same result.
    return iodd_detail::first_position(byId_, ListDataType, type_id, id);
}

void TDataTypeCollection::build_index() {
    byId_.build(ListDataType, type_id);
}

} // namespace kestrion
