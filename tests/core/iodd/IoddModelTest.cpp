// Lookups and naming operations of the IODD model, on models built by hand.
#include "iodd/TIODD.h"

#include <gtest/gtest.h>

namespace kestrion {
namespace {

// Builds a data type with a simple part of the given kind and id, leaving IsSimpleDataType at its
// default; the complex builder below clears it.
TDataType simple(TActualSimpleDataType kind, const char* id = "") {
    TDataType t;
    t.SimpleDataType.emplace();
    t.SimpleDataType->ActualSimpleDataType = kind;
    t.SimpleDataType->Id = id;
    return t;
}

TDataType complex(TActualComplexDataType kind, const char* id = "") {
    TDataType t;
    t.IsSimpleDataType = false;
    t.ComplexDataType.emplace();
    t.ComplexDataType->ActualComplexDataType = kind;
    t.ComplexDataType->Id = id;
    return t;
}

// Wraps a type in a variable so that the variable's getters can be tested.
TVariable variable_of(TDataType type) {
    TVariable v;
    v.DataType = std::move(type);
    return v;
}

// Lengths are bit counts as text. BooleanT, Float32T and TimeSpanT have a length set by their kind
// (1, 32, 64). UIntegerT and RecordT take their BitLength, and StringT shows its FixedLength as
// stored (80). TimeT and ArrayT have none. A simple NONE type is named "None", while a complex
// NONE type has an empty name.
TEST(IoddModel, TypeNamesAndLengths) {
    TIODD d;
    struct Row {
        TDataType type;
        const char* name;
        const char* length;
    };
    TDataType uint12 = simple(asdtUIntegerT);
    uint12.SimpleDataType->BitLength = 12;
    TDataType string10 = simple(asdtStringT);
    string10.SimpleDataType->FixedLength = 80; // a fixedLength of 10 bytes
    TDataType record = complex(acdtRecordT);
    record.ComplexDataType->BitLength = 48;
    const Row rows[] = {
        {simple(asdtBooleanT), "BooleanT", "1"},
        {uint12, "UIntegerT", "12"},
        {simple(asdtFloat32T), "Float32T", "32"},
        {string10, "StringT", "80"},
        {simple(asdtTimeT), "TimeT", ""},
        {simple(asdtTimeSpanT), "TimeSpanT", "64"},
        {simple(asdtNONE), "None", ""},
        {complex(acdtArrayT), "ArrayT", ""},
        {record, "RecordT", "48"},
        {complex(acdtNONE), "", ""},
    };
    for (const Row& r : rows) {
        // Labels each failure with the expected type name.
        SCOPED_TRACE(r.name);
        const TVariable v = variable_of(r.type);
        EXPECT_EQ(v.Get_DataType(d, false), r.name);
        EXPECT_EQ(v.Get_Length(d, false), r.length);
    }
    // Called on the complex type itself, the default kind is named "None", unlike the empty name
    // the variable gives.
    EXPECT_EQ(TComplexDataType{}.Get_ActualComplexDataType(), "None");
}

// The same id, D_Byte, names an 8-bit UIntegerT in the device's collection and a 16-bit RecordT
// with subindex access in the standard collection. The bool argument picks the collection to look
// in: false for the device's, true for the standard one.
TEST(IoddModel, ReferencesResolveInTheCollectionTheCallerNames) {
    TIODD d;
    TDataType uint8 = simple(asdtUIntegerT, "D_Byte");
    uint8.SimpleDataType->BitLength = 8;
    d.ProfileBody.DeviceFunction.DataTypeCollection.ListDataType.push_back(uint8);
    TDataType stdRecord = complex(acdtRecordT, "D_Byte");
    stdRecord.ComplexDataType->BitLength = 16;
    stdRecord.ComplexDataType->SubIndexAccessSupPresent = true;
    d.SD_DataTypeCollection.ListDataType.push_back(stdRecord);

    TDataType ref;
    ref.IsDataTypeRef = true;
    ref.Ref_DataTypeId = "D_Byte";
    const TVariable v = variable_of(ref);
    EXPECT_EQ(v.Get_DataType(d, false), "UIntegerT");
    EXPECT_EQ(v.Get_Length(d, false), "8");
    EXPECT_EQ(v.Get_SubIndAccSup(d, false), "False");
    EXPECT_EQ(v.Get_DataType(d, true), "RecordT");
    EXPECT_EQ(v.Get_Length(d, true), "16");
    EXPECT_EQ(v.Get_SubIndAccSup(d, true), "True");

    // Ids compare exactly; an unknown id names nothing.
    EXPECT_EQ(d.ProfileBody.DeviceFunction.DataTypeCollection.GetDTIndex("d_byte"), -1);
    // Gives the type's position in the collection passed in.
    EXPECT_EQ(TIODD::Find_DataType("D_Byte", d.SD_DataTypeCollection), 0);
    TDataType unknown = ref;
    unknown.Ref_DataTypeId = "D_Other";
    // An unresolved reference gives an empty name and length, and "False" for subindex access.
    EXPECT_EQ(variable_of(unknown).Get_DataType(d, false), "");
    EXPECT_EQ(variable_of(unknown).Get_Length(d, false), "");
    EXPECT_EQ(variable_of(unknown).Get_SubIndAccSup(d, false), "False");

    // A record item's simple reference to a complex type has no simple name.
    TSimpleDataType item;
    item.IsSimpleDataRef = true;
    item.DataTypeId = "D_Byte";
    EXPECT_EQ(item.Get_ActualSimpleDataType(d, false), "UIntegerT");
    // In the standard collection, D_Byte is a record, a complex type, so the item has no simple
    // type name.
    EXPECT_EQ(item.Get_ActualSimpleDataType(d, true), "");
}

TEST(IoddModel, AccessRightsWording) {
    TRecordItem item;
    item.AccessRightRestriction = arWO;
    EXPECT_EQ(item.GetAccessRightRestrictionStr(), "Write Only");
    TVariable v;
    // A variable with default access rights is worded "Read Write".
    EXPECT_EQ(v.Get_AccessRights(), "Read Write");
    v.AccessRights = arRO;
    EXPECT_EQ(v.Get_AccessRights(), "Read Only");
}

TEST(IoddModel, BitRateAndCycleTime) {
    // Only "COM" and a number count, regardless of case and spaces ("com3 ", " COM 1"). Any other
    // text gives 0, and so does a number too large for the result ("COM99999999999").
    const std::pair<const char*, int> rates[] = {{"COM2", 2},          {"com3 ", 3}, {" COM 1", 1},
                                                 {"38.4 kbit/s", 0},   {"COMx", 0},  {"", 0},
                                                 {"COM99999999999", 0}};
    for (const auto& [text, expected] : rates) {
        TPhysicalLayer p;
        p.fBitRate = text;
        EXPECT_EQ(p.Get_BitRate(), expected) << text;
    }
    TPhysicalLayer p;
    p.fMinCycleTime = "2300";
    EXPECT_EQ(p.Get_MinCycleTime(), 2300);
    // Only a plain integer is read; "2.3ms" gives 0.
    p.fMinCycleTime = "2.3ms";
    EXPECT_EQ(p.Get_MinCycleTime(), 0);
}

TEST(IoddModel, StandardEventsOutliveWhicheverCopyGoesFirst) {
    TIODD copy;
    {
        TIODD d;
        auto event = std::make_shared<TEventData>();
        event->Code_ = 16912;
        event->Name = "STD_TN_Temperature";
        // Standard events are shared pointers; the reference taken by code must point at the same
        // object that Get_Event_SD finds.
        d.SD_EventCollection.Event_List.push_back(event);
        d.ProfileBody.DeviceFunction.EventCollection.StdEventRef_List.push_back(
            d.Get_Event_SD_Ref(16912));
        EXPECT_EQ(d.ProfileBody.DeviceFunction.EventCollection.StdEventRef_List[0].get(),
                  d.Get_Event_SD(16912));
        // d is destroyed at the end of this block, so the copy's reference must keep the event
        // alive by its own shared ownership.
        copy = d;
    }
    // The copy still holds the event; address sanitizer builds catch any dangling use.
    ASSERT_EQ(copy.ProfileBody.DeviceFunction.EventCollection.StdEventRef_List.size(), 1u);
    EXPECT_EQ(copy.ProfileBody.DeviceFunction.EventCollection.StdEventRef_List[0]->Name,
              "STD_TN_Temperature");
    EXPECT_EQ(copy.Get_Event_SD(16912)->Code_, 16912);
    // An unknown code gives nullptr.
    EXPECT_EQ(copy.Get_Event_SD(1), nullptr);
}

} // namespace
} // namespace kestrion

namespace kestrion {
namespace {

TEST(IoddTexts, ManyTextsWithDuplicatesAndRefill) {
    TExtTextCol texts;
    for (int round = 0; round < 2; ++round) {
        texts.Erase_All();
        // Ids repeat after 4000, so i=4010 adds TN_10 a second time. Duplicates are kept (5000
        // entries), Find_ID gives the first position (10), and position 4010 still holds its own
        // text. The second round after Erase_All checks that lookups are rebuilt, not stale.
        for (int i = 0; i < 5000; ++i)
            texts.Add("TN_" + std::to_string(i % 4000), "text " + std::to_string(i));
        ASSERT_EQ(texts.size(), 5000u);
        EXPECT_EQ(texts.Find_ID("TN_3999"), 3999);
        EXPECT_EQ(texts.Find_ID("TN_10"), 10); // the first of two
        EXPECT_EQ(texts.id(4010), "TN_10");
        EXPECT_EQ(texts.value(4010), "text 4010");
        std::string value;
        EXPECT_TRUE(texts.Get_Value_From_ID("TN_10", value));
        EXPECT_EQ(value, "text 10");
        EXPECT_EQ(texts.Find_ID("TN_4000"), -1);
    }
    TExtTextCol empty;
    // An empty collection finds nothing, not even the empty id.
    EXPECT_EQ(empty.Find_ID(""), -1);
    EXPECT_FALSE(empty.find("x").has_value());
}

// Lookups by id, index and code give the first match in list order, through the index a
// read builds as by a scan of a model put together by hand; a copy keeps answering, and a
// list changed after indexing is searched again instead of answering from the old index.
TEST(IoddModel, LookupsAgreeWithAndWithoutTheIndex) {
    // Lists with duplicate ids, indexes and codes, so first-match order can be checked.
    TIODD d;
    auto& types = d.ProfileBody.DeviceFunction.DataTypeCollection.ListDataType;
    // T_A sits at 0 and 2 and the empty id at 3. The record T_B at 5 comes after the simple T_B at
    // 1, so the answers are 0, 1, 4, 3, and -1 for T_X.
    for (const char* id : {"T_A", "T_B", "T_A", "", "T_C"})
        types.push_back(simple(asdtUIntegerT, id));
    types.push_back(complex(acdtRecordT, "T_B"));
    auto& standard = d.SD_VariableCollection.Var_List;
    for (const auto& [id, index] : std::initializer_list<std::pair<const char*, std::uint32_t>>{
             {"V_S1", 16}, {"V_S2", 18}, {"V_S1", 20}, {"V_S3", 16}}) {
        TVariable& v = standard.emplace_back();
        v.Id = id;
        v.Index = index;
    }
    auto& vars = d.ProfileBody.DeviceFunction.VariableCollection;
    // References to standard variables; V_None names no standard variable, and its reference at s1
    // is never returned.
    for (const char* id : {"V_S2", "V_None", "V_S3", "V_S2"}) {
        TVariable& ref = vars.StdVar_List.emplace_back();
        ref.VarType = vtStdVarRef;
        ref.Id = id;
    }
    for (const auto& [id, index] : std::initializer_list<std::pair<const char*, std::uint32_t>>{
             {"V_Own", 64}, {"V_S2", 65}, {"V_Own", 66}, {"V_Other", 16}, {"V_Last", 64}}) {
        TVariable& v = vars.Var_List.emplace_back();
        v.Id = id;
        v.Index = index;
    }
    for (const int code : {100, 200, 100, 300}) {
        auto event = std::make_shared<TEventData>();
        event->Code_ = code;
        // The event type stores the list position, so the answer shows which duplicate code was
        // found.
        event->EventType = std::to_string(d.SD_EventCollection.Event_List.size());
        d.SD_EventCollection.Event_List.push_back(event);
    }

    // Every answer, as positions in the lists (-1 for none).
    const auto answers = [](const TIODD& m) {
        const auto& v = m.ProfileBody.DeviceFunction.VariableCollection;
        // Turns a found pointer into "s" or "v" plus its position in the reference or own list, or
        // "-" for none.
        const auto position = [&](const TVariable* found) -> std::string {
            if (!found) return "-";
            for (std::size_t i = 0; i < v.StdVar_List.size(); ++i)
                if (&v.StdVar_List[i] == found) return "s" + std::to_string(i);
            for (std::size_t i = 0; i < v.Var_List.size(); ++i)
                if (&v.Var_List[i] == found) return "v" + std::to_string(i);
            return "?";
        };
        std::vector<std::string> out;
        for (const char* id : {"T_A", "T_B", "T_C", "", "T_X"})
            out.push_back(
                std::to_string(m.ProfileBody.DeviceFunction.DataTypeCollection.GetDTIndex(id)));
        for (const char* id : {"V_S1", "V_S2", "V_S3", "V_X"})
            out.push_back(std::to_string(m.Find_Var_SD(id)));
        for (const char* id : {"V_S2", "V_S3", "V_None", "V_Own", "V_Other", "V_X"})
            out.push_back(position(v.Get_Variables_IDs(id, m)));
        // References are matched by their standard variable's index: s0 and s3 are V_S2 (18), s2
        // is V_S3 (16). So "16" gives s2 ahead of v3, "20" gives nothing because no reference
        // points at the second V_S1, and "64" gives v0, the first of v0 and v4.
        for (const char* index : {"16", "18", "20", "64", "65", "66", "x", "-1"})
            out.push_back(position(v.Get_Variables(index, "", m)));
        for (const int code : {100, 200, 300, 400}) {
            const TEventData* e = m.Get_Event_SD(code);
            out.push_back(e ? e->EventType : "-");
        }
        return out;
    };
    const std::vector<std::string> expected = {
        "0",  "1",  "4", "3",  "-1",                 // data types: first of each id
        "0",  "1",  "3", "-1",                       // standard variables
        "s0", "s2", "-", "v0", "v3", "-",            // by id: references first
        "s2", "s0", "-", "v0", "v1", "v2", "-", "-", // by index: references first
        "0",  "1",  "3", "-"};                       // standard events: first of each code
    EXPECT_EQ(answers(d), expected);
    // The same answers must come from the built index and from a copy of the indexed model.
    d.build_indexes();
    EXPECT_EQ(answers(d), expected);
    const TIODD copy = d;
    EXPECT_EQ(answers(copy), expected);

    // Lists grown after indexing: the new entries are found all the same.
    types.push_back(simple(asdtBooleanT, "T_New"));
    vars.Var_List.emplace_back().Id = "V_New";
    EXPECT_EQ(d.ProfileBody.DeviceFunction.DataTypeCollection.GetDTIndex("T_New"), 6);
    EXPECT_EQ(vars.Get_Variables_IDs("V_New", d), &vars.Var_List.back());
}

} // namespace
} // namespace kestrion
