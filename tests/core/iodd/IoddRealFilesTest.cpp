// Real device descriptions of many vendors, read from beside the checkout (never copied in).
#include "iodd/IoddCatalog.h"
#include "iodd/TIODD.h"
#include "SharedFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrion {
namespace {

// Root of the sample files, taken from the KESTRION_SHARED_DIR macro; the samples lie outside the
// test data.
const std::filesystem::path Shared = std::filesystem::path(KESTRION_SHARED_DIR) / "iodd";
// Every full decode here takes its standard definitions from this folder.
const std::filesystem::path StdDef = Shared / "stddef";
// The German text file that ships beside a device file: not a device description.
constexpr const char* LanguageFile = "CGI-PD30CTDR10BPxxIO-20210501-IODD1.1-DE.xml";

// Lists only the .xml entries directly in Shared. The error_code overload makes a missing folder
// yield an empty list instead of throwing, which the tests turn into a skip. Sorting gives a
// stable order.
std::vector<std::filesystem::path> real_files() {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(Shared, ec))
        if (entry.path().extension() == ".xml") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Full decode of one sample. A failure is recorded, but the object is still returned, so the
// caller's checks go on and show what was read.
TIODD decoded(const char* name) {
    TIODD d;
    d.StandardDef_Path = StdDef;
    const Result r = d.Decode_IODD(Shared / name, false);
    EXPECT_TRUE(r.ok()) << name << ": " << r.reason();
    return d;
}

TEST(IoddRealFiles, EveryDeviceFileDecodes) {
    const auto files = real_files();
    // With no samples present the test is skipped rather than failed.
    SKIP_WITHOUT_SHARED_FILES(files.empty(), "no sample files in " << Shared);
    EXPECT_GE(files.size(), 19u);
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        TIODD full;
        full.StandardDef_Path = StdDef;
        const Result r = full.Decode_IODD(file, false);
        // The language file must fail as Unusable, with a reason that names ExternalTextDocument;
        // it is checked no further.
        if (file.filename() == LanguageFile) {
            EXPECT_EQ(r.kind(), Result::Kind::Unusable);
            EXPECT_NE(r.reason().find("ExternalTextDocument"), std::string::npos) << r.reason();
            continue;
        }
        ASSERT_TRUE(r.ok()) << r.reason();
        EXPECT_FALSE(full.ProfileBody.DeviceIdentity.FVendorName.empty());
        // Every sample must give a bit rate of at least 1.
        EXPECT_GE(full.PhysicalLayer.Get_BitRate(), 1);
        EXPECT_FALSE(full.ProfileBody.DeviceFunction.VariableCollection.StdVar_List.empty());
        EXPECT_FALSE(
            full.ProfileBody.DeviceFunction.ProcessDataCollection.ProcessData_List.empty());
        EXPECT_EQ(full.ExtTextCol.FLang_Code_Primary, "en");
        EXPECT_FALSE(full.SD_VariableCollection.Var_List.empty());
        // Every variable the device declares names a type (or its reference resolves).
        for (const TVariable& v : full.ProfileBody.DeviceFunction.VariableCollection.Var_List)
            EXPECT_NE(v.Get_DataType(full, false), "") << v.Id;

        // The catalog's quick read gives the same names.
        TIODD quick;
        // The quick decode runs without StandardDef_Path; it does not need the standard
        // definitions.
        ASSERT_TRUE(quick.Decode_IODD(file, true).ok());
        EXPECT_EQ(quick.ProfileBody.DeviceIdentity.FVendorName,
                  full.ProfileBody.DeviceIdentity.FVendorName);
        // The resolved texts are compared, not the ids.
        EXPECT_EQ(quick.GetDesc_ExtTextCol(false, quick.ProfileBody.DeviceIdentity.FDeviceName),
                  full.GetDesc_ExtTextCol(false, full.ProfileBody.DeviceIdentity.FDeviceName));
    }
}

// IODD 1.0.1 identities have no DeviceName; their variants give ProductName and
// ProductText. The catalog and the channel table name such a device by its first variant.
TEST(IoddRealFiles, DevicesWithoutDeviceNameAreNamedByTheirFirstVariant) {
    SKIP_WITHOUT_SHARED_FILES(real_files().empty(), "no sample files in " << Shared);
    // Each case gives the file, the name to show, and the text id expected as the first variant's
    // description.
    const struct {
        const char* file;
        const char* name;
        const char* firstVariantText;
    } cases[] = {
        {"AT00x.xml", "AT001", "TI_ProductDescr0"},
        {"Contrinex-LLR-C23PA-NMx-400-20160113-IODD1.0.1.xml", "LLR-C23PA-NMx-400",
         "TI_Device_Text1"},
        {"Siemens-SIRIUS-3SU1-4DI4DQ-20160602-IODD1.0.1.xml",
         "SIRIUS ACT Electronic Module 4DI/4DQ for IO-Link", "TI_Device_Text"},
        {"ifm-000174-20150804-IODD1.0.1.xml", "O5D100", "TD_Product1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const TIODD d = decoded(c.file);
        const TDeviceIdentity& id = d.ProfileBody.DeviceIdentity;
        EXPECT_EQ(id.FDeviceName, "");
        ASSERT_FALSE(id.DeviceVariant_List.empty());
        EXPECT_EQ(id.DeviceVariant_List[0].FDescription, c.firstVariantText);
        EXPECT_EQ(d.Device_Name(), c.name);
        // The catalog's entry shows the same name as Device_Name on the full decode.
        EXPECT_EQ(read_catalog_entry(Shared / c.file).DeviceName, c.name);
    }
    // Every sample that is a device has a name to show, and the 1.1 files keep their own.
    for (const IoddCatalogEntry& entry : Read_Catalog(Shared)) {
        // Every other sample, 1.0.1 or 1.1, must have a name to show.
        if (entry.FileName == LanguageFile) continue;
        EXPECT_FALSE(entry.DeviceName.empty()) << entry.FileName;
    }
    // A 1.1 file keeps its own DeviceName instead of falling back to a variant.
    EXPECT_EQ(decoded("ifm-000174-20150804-IODD1.1.xml").Device_Name(),
              "O5D100/O5D102/O5D150/O5D152");
}

TEST(IoddRealFiles, SameDeviceInBothRevisionsReadsItsOwnStandardDefinitions) {
    SKIP_WITHOUT_SHARED_FILES(real_files().empty(), "no sample files in " << Shared);
    const TIODD old = decoded("ifm-000174-20150804-IODD1.0.1.xml");
    const TIODD current = decoded("ifm-000174-20150804-IODD1.1.xml");
    EXPECT_EQ(old.ProfileHeader.FProfileRevision, prPR10);
    EXPECT_EQ(current.ProfileHeader.FProfileRevision, prPR11);
    // Each revision loads its own standard definitions: 16 standard variables for the older and 19
    // for the newer.
    EXPECT_EQ(old.SD_VariableCollection.Var_List.size(), 16u);
    EXPECT_EQ(current.SD_VariableCollection.Var_List.size(), 19u);
    // Both files describe the same device id.
    EXPECT_EQ(old.ProfileBody.DeviceIdentity.FDeviceId,
              current.ProfileBody.DeviceIdentity.FDeviceId);
}

TEST(IoddRealFiles, StandardEventReferencesResolve) {
    SKIP_WITHOUT_SHARED_FILES(real_files().empty(), "no sample files in " << Shared);
    const TIODD d = decoded("Balluff-BISM4A308240107S4-CCM-20210928-IODD1.1.xml");
    const TEventCollection& events = d.ProfileBody.DeviceFunction.EventCollection;
    EXPECT_EQ(events.StdEventRef_List.size(), 43u);
    EXPECT_EQ(events.Event_List.size(), 17u);
    for (const TEventRef& e : events.StdEventRef_List) {
        // Each reference is the shared standard event for its code, and its name resolves to a
        // text that differs from the id.
        EXPECT_EQ(e.get(), d.Get_Event_SD(e->Code_));
        EXPECT_NE(d.GetDesc_ExtTextCol(true, e->Name), e->Name) << e->Code_;
    }
}

TEST(IoddRealFiles, ConditionalProcessDataAndScaling) {
    SKIP_WITHOUT_SHARED_FILES(real_files().empty(), "no sample files in " << Shared);
    const TIODD d = decoded("CGI-PD30CTDR10BPxxIO-20210501-IODD1.1.xml");
    const auto& layouts = d.ProfileBody.DeviceFunction.ProcessDataCollection.ProcessData_List;
    // Five layouts; the loop expects their condition values to run 0 to 4 in order.
    ASSERT_EQ(layouts.size(), 5u);
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        ASSERT_TRUE(layouts[i].Condition.has_value());
        EXPECT_EQ(layouts[i].Condition->VariableId, "V_PDConfiguration");
        EXPECT_EQ(layouts[i].Condition->SubIndex, 1);
        EXPECT_EQ(layouts[i].Condition->Value, static_cast<int>(i));
        EXPECT_EQ(layouts[i].ProcessDataIn->Get_DataTypeStr(d), "RecordT");
        EXPECT_EQ(layouts[i].ProcessDataIn->BitLength, 32u);
    }
    // Several languages in one file: the primary one is read.
    const TIODD siemens = decoded("Siemens-SIRIUS-3SU1-4DI4DQ-20160602-IODD1.0.1.xml");
    // The primary language is read even when other languages are present.
    EXPECT_EQ(siemens.ExtTextCol.FLang_Code_Primary, "en");
}

} // namespace
} // namespace kestrion
