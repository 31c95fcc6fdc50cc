#pragma once
#include "base/Result.h"
#include "iodd/IoddDataTypes.h"
#include "iodd/TExtTextCol.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace kestrion {

struct TDocumentInfo {
    std::string FVersion, FReleaseDate, FCopyright;
};

struct TProfileHeader {
    std::string FProfileIdentification;
    TProfileRevision FProfileRevision = prPR10;
    std::string FProfileName, FProfileSource, FProfileClassID;
    std::string FISO15745Part, FISO15745Edition, FProfileTechnology;
};

struct TDeviceVariant {
    std::string FProductId, FDeviceSymbol, FDeviceIcon;
    std::string FName, FDescription; // text ids
};

struct TDeviceIdentity {
    std::string FVendorId, FVendorName, FDeviceId;
    std::string FVendorText, FVendorUrl;    // text ids
    std::string FVendorLogo;                // a file name
    std::string FDeviceName, FDeviceFamily; // text ids
    std::vector<TDeviceVariant> DeviceVariant_List;
};

struct TFeatures {
    bool FBlockParameter = false;
    bool FDataStorage = false;
    // The supported access locks.
    bool FSAL_LocalUserInterface = false;
    bool FSAL_DataStorage = false;
    bool FSAL_Parameter = false;
    bool FSAL_LocalParameterization = false;
};

enum TVariableType : std::uint8_t { vtVariable, vtStdVarRef };

struct TRecordItemInfo {
    int Subindex = 0;
    std::string DefaultValue;
    bool ModifiesOtherVariables = false;
    bool ExcludedFromDataStorage = false;
};

// A device parameter, or (vtStdVarRef) a reference to a standard variable whose type,
// index and texts live in the standard definitions.
struct TVariable {
    TVariableType VarType = vtVariable;
    std::string Id;
    TAccessRights AccessRights = arRW;
    bool Dynamic_V = false;
    bool ModifiesOtherVariables = false;
    bool ExcludedFromDataStorage = false;
    std::uint32_t Index = 1;
    std::string DefaultValue;
    std::optional<TDataType> DataType; // absent for a standard-variable reference
    std::vector<TRecordItemInfo> RecordItemInfoList;
    std::string Name, Description; // text ids
    int FixedLengthRestriction = 1;
    std::vector<TSingleValue> SingleValueRangeList;    // never filled from a file
    std::vector<TRecordItemInfo> StdRecordItemRefList; // never filled from a file

    // The standard variable a reference stands for; nullptr for a plain variable or when
    // the standard definitions lack it.
    const TVariable* Get_Index_Var_Ref(const TIODD& aIODD) const;
    std::string Get_AccessRights() const { return access_rights_text(AccessRights); }
    // Naming after type resolution. A standard reference answers for its standard variable.
    std::string Get_DataType(const TIODD& aIODD, bool VarRef) const;
    std::string Get_Length(const TIODD& aIODD, bool VarRef) const;
    std::string Get_SubIndAccSup(const TIODD& aIODD, bool VarRef) const;
};

struct TVariableCollection {
    std::vector<TVariable> Var_List;
    std::vector<TVariable> StdVar_List;

    // The variable at IO-Link index `Index` (decimal text): standard references first
    // (by their standard variable's index), then the device's own. SubIndex takes no part.
    const TVariable* Get_Variables(std::string_view Index, std::string_view SubIndex,
                                   const TIODD& IODD) const;
    // The entry with that id: standard references first, then the device's own. A
    // reference whose standard variable is missing stands for nothing and is passed over.
    const TVariable* Get_Variables_IDs(std::string_view VarIDs, const TIODD& IODD) const;
    // Position in Var_List of the first variable with that id; -1 when none.
    int var_position(std::string_view id) const;
    // Indexes both lists by id and by IO-Link index, the references by the index of their
    // standard variable in `IODD`; the reader does this once both collections are read.
    void build_index(const TIODD& IODD);

private:
    iodd_detail::FirstPositionIndex varById_, varByIndex_, stdById_, stdByIndex_;
};

struct TCondition {
    std::string VariableId;
    int SubIndex = 0;
    int Value = 0;
};

struct TProcessDataInOut {
    std::string Id;
    std::uint32_t BitLength = 0;
    std::string Name; // text id
    TDataType DataType;

    std::string Get_DataTypeStr(const TIODD& aIODD) const;
    // The collection entry a reference names (device collection); nullptr otherwise.
    const TDataType* GetDataType(const TIODD& aIODD) const;
    // Scaling from the device's menus (last matching entry wins): "1", "0", "" without one.
    std::string Get_Gradient(const TIODD& aIODD, bool SimpleDataType, bool ProcessDataIn,
                             std::string_view SubIndex) const;
    std::string Get_Offset(const TIODD& aIODD, bool SimpleDataType, bool ProcessDataIn,
                           std::string_view SubIndex) const;
    std::string Get_UnitCode(const TIODD& aIODD, bool SimpleDataType, bool ProcessDataIn,
                             std::string_view SubIndex) const;
};

// One process-data layout; with several, a condition selects the one in force.
struct TProcessData {
    std::string Id;
    std::optional<TCondition> Condition;
    std::optional<TProcessDataInOut> ProcessDataIn;
    std::optional<TProcessDataInOut> ProcessDataOut;
};

struct TProcessDataCollection {
    std::vector<TProcessData> ProcessData_List;
};

struct TEventData {
    std::int32_t Code_ = -1;
    std::string EventType;
    std::string Name, Description; // text ids
};

// Events are immutable once read. A device's standard event references hold the very
// objects of the standard definitions; shared ownership keeps them alive exactly as long
// as any list needs them, whatever is copied or destroyed first.
using TEventRef = std::shared_ptr<const TEventData>;

struct TEventCollection {
    std::vector<TEventRef> StdEventRef_List;
    std::vector<TEventRef> Event_List;

    // The first event of Event_List with that code; null when none.
    TEventRef find_event(int Code) const;
    // Indexes Event_List by code for find_event.
    void build_index();

private:
    iodd_detail::FirstPositionIndex eventByCode_;
};

struct TMenuVariableRef {
    std::string VariableId, Gradient, Offset, UnitCode, AccessRightRestriction, DisplayFormat;
};

struct TMenuRecordItemRef {
    std::string VariableId, SubIndex, Gradient, Offset, UnitCode, AccessRightRestriction,
        DisplayFormat;
};

using TMenuRef = std::variant<TMenuVariableRef, TMenuRecordItemRef>;

struct TMenu {
    std::string Id;
    std::string Name; // text id
    std::vector<TMenuRef> MenuVariableRef_List;
};

struct TMenuCollection {
    std::vector<TMenu> Menu_List;
};

// How the device's user interface shows a process-data item (ProcessDataInfo for a simple
// datum, ProcessDataRecordItemInfo per record item): its scaling, unit and display format.
struct TProcessDataItemInfo {
    std::string SubIndex; // empty for a simple datum
    std::string Gradient, Offset, UnitCode, DisplayFormat;
};

// The items' display of one ProcessDataIn or ProcessDataOut, by that element's id.
struct TProcessDataRef {
    std::string ProcessDataId;
    std::vector<TProcessDataItemInfo> Info_List;
};

struct TUserInterface {
    std::vector<TProcessDataRef> ProcessDataRef_List;
    TMenuCollection MenuCollection;

    // How item `subIndex` (empty: the simple datum) of process data `processDataId` is
    // shown; null when the device does not say.
    const TProcessDataItemInfo* process_data_info(std::string_view processDataId,
                                                  std::string_view subIndex) const;
};

struct TDeviceFunction {
    TFeatures Features;
    TDataTypeCollection DataTypeCollection;
    TVariableCollection VariableCollection;
    TProcessDataCollection ProcessDataCollection;
    TEventCollection EventCollection;
    TUserInterface UserInterface;
};

struct TProfileBody {
    TDeviceIdentity DeviceIdentity;
    TDeviceFunction DeviceFunction;
};

struct TPhysicalLayer {
    std::string fBitRate, fMinCycleTime;
    bool fSIOSupported = false;
    std::string fMSequenceCapability;

    // The number after "COM" (COM2 gives 2); 0 for any other bit rate.
    int Get_BitRate() const;
    int Get_MinCycleTime() const;
};

// One IO-Link device description, read from its IODD file together with the standard
// definitions it refers to. Holds no XML document once read.
class TIODD {
public:
    std::filesystem::path IODD_FileName;
    // Folder of the standard-definitions files; set before reading.
    std::filesystem::path StandardDef_Path;

    TDocumentInfo DocumentInfo;
    TProfileHeader ProfileHeader;
    TProfileBody ProfileBody;
    TExtTextCol ExtTextCol;
    TPhysicalLayer PhysicalLayer;

    // The code of the language the user reads ("de"); set before reading, like
    // StandardDef_Path. Empty: only the primary language is read.
    std::string Text_Language;
    // The device's texts in Text_Language, from the file's own Language element or from a
    // language file beside it ("<name>-de.xml"); empty when it has none. They are only
    // shown: what the project files keep comes from the primary language.
    TExtTextCol Shown_ExtTextCol;
    // The languages the device's texts come in, as written: the primary one first, then
    // those of the file's Language elements and of a language file read beside it.
    std::vector<std::string> Text_Languages;

    TExtTextCol SD_ExtTextCol;
    // The standard texts in Text_Language, from the language file beside the standard
    // definitions ("IODD-StandardDefinitions1.1-de.xml") where there is one.
    TExtTextCol SD_Shown_ExtTextCol;
    TDataTypeCollection SD_DataTypeCollection;
    TVariableCollection SD_VariableCollection;
    TEventCollection SD_EventCollection;

    // Why a full read went on without standard definitions: Missing when the file for the
    // device's revision is not in StandardDef_Path, Unreadable when it is there but cannot
    // be read (the system's reason); ok when they were read or not needed (quick read).
    // The SD_ collections are then empty and standard references find nothing.
    Result StandardDef_Problem;

    // Reads the file into this (empty) model. Simple_Decode reads the identity and the
    // texts only. On any failure the model is left empty and the result says why: Missing
    // or Unreadable with the system's reason, Malformed for XML that is not well-formed,
    // Unusable for a document that is no usable device description.
    Result Decode_IODD(const std::filesystem::path& IODD_FileName, bool Simple_Decode);
    // The same from bytes in memory (the file name is only recorded).
    Result Decode_IODD_Bytes(std::string_view bytes, bool Simple_Decode,
                             const std::filesystem::path& IODD_FileName = {});
    // Reads the header and the physical layer only, all a device image takes from a device:
    // the same failures as Decode_IODD for a file that is no device description or has no
    // physical layer, none for the parts it does not read. No standard definitions are read.
    Result Decode_IODD_Timing(const std::filesystem::path& IODD_FileName);
    // Reads a standard-definitions document into the SD_ collections (Decode_IODD does
    // this itself from StandardDef_Path).
    Result Read_StandardDef_Bytes(std::string_view bytes);
    // Reads the texts of Text_Language from a language file beside `iodd_file`
    // ("<name>-<code>.xml", as packages bring them) when the device itself did not bring
    // them. Decode_IODD does this itself; a missing or unusable file changes nothing.
    void Read_Language_File_Beside(const std::filesystem::path& iodd_file);
    // Reads a language file's texts in Text_Language into Shown_ExtTextCol. On failure
    // (no such language in it, not a language file, not well-formed) they stay as they were.
    Result Read_Language_Document(std::string_view bytes);
    // Indexes every list that lookups search by id, index or code. Decode_IODD and
    // Read_StandardDef_Bytes do it; a model filled by hand is searched entry by entry.
    void build_indexes();

    static int Find_DataType(std::string_view ID_DataType, const TDataTypeCollection& collection) {
        return collection.GetDTIndex(ID_DataType);
    }
    int Find_Var_SD(std::string_view id) const;
    const TEventData* Get_Event_SD(int Code) const;
    TEventRef Get_Event_SD_Ref(int Code) const;
    // The text of id `Text` (standard texts when StdDef); `Text` itself when unknown.
    std::string GetDesc_ExtTextCol(bool StdDef, const std::string& Text) const;
    // The text to show for id `Text`: in Text_Language when the device brings it there
    // (standard texts come in the primary language only), else as GetDesc_ExtTextCol.
    std::string Shown_Text(bool StdDef, const std::string& Text) const;
    // The name a user tells this device by: the identity's device name; without one (an
    // IODD 1.0.1 identity has no DeviceName) the name of the first device variant; without
    // that either, the file name.
    std::string Device_Name() const;
    // The collection a reference is resolved in: standard or the device's own.
    const TDataTypeCollection& type_collection(bool VarRef) const {
        return VarRef ? SD_DataTypeCollection : ProfileBody.DeviceFunction.DataTypeCollection;
    }
};

} // namespace kestrion
