// Auto-place over projects with the sample devices, read from beside the checkout: after it
// the map finds no overlap, every object reads the item it read, and the IO-Link check, the
// project checks and the compile pass.
#include "array/ArrayFindings.h"
#include "array/AutoPlace.h"
#include "image/Compile.h"
#include "iolink/ChannelFile.h"
#include "iolink/ChannelNames.h"
#include "iolink/ChannelPlacement.h"
#include "project/ProjectChecks.h"
#include "SharedFiles.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>

namespace kestrion {
namespace {

namespace fs = std::filesystem;
const fs::path Shared = fs::path(KESTRION_SHARED_DIR) / "iodd";

const TextTable& texts() {
    static const TextTable t;
    return t;
}

std::vector<fs::path> sample_devices() {
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Shared, ec))
        if (e.is_regular_file() && e.path().extension() == ".xml") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The devices inserted from the last channel to the first, as a user might: the insert does
// not move the channels after the one it fills, so their data overlap. Every event and up to
// five short read-only whole parameters are enabled, their read places low in the array.
void write_project(const fs::path& dir, const std::vector<fs::path>& devices) {
    IOLinkChannels set = make_channels({8, 0});
    for (TChannel_IOLink& c : set.channels)
        c.Pin4Mode = "Disable";
    for (std::size_t k = devices.size(); k-- > 0;) {
        const std::string name = "device-" + std::to_string(k + 1) + ".xml";
        fs::copy_file(devices[k], dir / "IODD" / name);
        auto iodd = std::make_unique<TIODD>();
        iodd->StandardDef_Path = Shared / "stddef";
        if (!iodd->Decode_IODD(dir / "IODD" / name, false)) continue;
        TChannel_IOLink& c = set.channels[k];
        c.IODD_File = name;
        c.Pin4Mode = "IO-Link";
        set.IODD_List[k] = std::move(iodd);
        const long long status = Place_Device_Items(set, static_cast<int>(k));
        c.ReadPin2 = "Y";
        c.Pin2_Pos = std::to_string(status);
        c.Pin2_Bit = "0";
        for (TEventObjValue& e : c.Event_List)
            e.Enable = true;
        int read = 0;
        for (TVarObjValue& v : c.Var_List)
            if (v.Access == "Read Only" && v.SubIndex.empty() && v.Dimension.size() <= 2 &&
                read < 5) {
                v.Enable = true;
                v.ReadPos = std::to_string(100 + 10 * read++);
                v.ReadBit = "0";
            }
    }
    Add_Name_to_Configuration(set);
    ASSERT_TRUE(Save_Configuration(set, dir).ok());
}

// A read object over every process-data input item that no other IO-Link place shares, and
// a write object over every output item: a binary object over one bit, else one of its bytes.
std::map<std::string, std::string> write_objects(const fs::path& dir) {
    const ArrayModel model = build_array_model(project_files(dir), dir, texts());
    std::string reads, writes;
    std::map<std::string, std::string> anchors; // object key -> item key
    int rows[2] = {0, 0};
    for (const ArrayUser& u : model.users) {
        if (u.kind != ArrayUserKind::ProcessIn && u.kind != ArrayUserKind::ProcessOut) continue;
        if (u.bits != 1 && (u.bits % 8 != 0 || u.first_bit % 8 != 0 || u.bits > 32)) continue;
        const bool shared =
            std::any_of(model.users.begin(), model.users.end(), [&](const ArrayUser& o) {
                return &o != &u && !o.is_object() && o.area == u.area &&
                       o.first_bit < u.first_bit + u.bits && u.first_bit < o.first_bit + o.bits;
            });
        if (shared) continue;
        const bool out = u.kind == ArrayUserKind::ProcessOut;
        const bool binary = u.bits == 1;
        const char* type =
            binary ? (out ? "Binary Out" : "Binary Input") : (out ? "Analog Out" : "Analog Input");
        (out ? writes : reads) +=
            std::string("<row Data_Type=\"") + type + "\" Eng_Unit=\"95\" Position=\"" +
            std::to_string(u.first_bit / 8) + "\" Bit=\"" + std::to_string(u.first_bit % 8) +
            "\" Length=\"" + std::to_string(binary ? 1 : u.bits / 8) +
            "\" Swap=\"N\" SwapWord=\"N\" Mnemonic=\"o\"/>";
        anchors[(out ? "bn:write:" : "bn:read:") + std::to_string(++rows[out])] = u.key;
    }
    std::ofstream(dir / "BACnet_Slave_SetAccess.xml", std::ios::binary)
        << "<BACnet_to_Modbus><BACnet_in_Read>" + reads + "</BACnet_in_Read><BACnet_in_Write>" +
               writes + "</BACnet_in_Write></BACnet_to_Modbus>";
    return anchors;
}

// For every object, the IO-Link place that holds its first bit.
std::map<std::string, std::string> anchors_of(const ArrayModel& model) {
    std::map<std::string, std::string> out;
    for (const ArrayUser& o : model.users) {
        if (!o.is_object()) continue;
        for (const ArrayUser& u : model.users)
            if (!u.is_object() && u.area == o.area && u.first_bit <= o.first_bit &&
                o.first_bit < u.first_bit + u.bits) {
                out[o.key] = u.key;
                break;
            }
    }
    return out;
}

TEST(AutoPlaceRealFiles, SampleProjectsComeOutCleanAndObjectsKeepTheirItems) {
    const std::vector<fs::path> devices = sample_devices();
    SKIP_WITHOUT_SHARED_FILES(devices.empty(), "no sample devices in " << Shared);
    for (std::size_t first = 0; first < devices.size(); first += 8) {
        const std::vector<fs::path> group(
            devices.begin() + static_cast<std::ptrdiff_t>(first),
            devices.begin() + static_cast<std::ptrdiff_t>(std::min(first + 8, devices.size())));
        SCOPED_TRACE(group.front().filename().string());
        TempDir dir;
        fs::create_directories(dir.path() / "IODD");
        write_project(dir.path(), group);
        const std::map<std::string, std::string> anchors = write_objects(dir.path());
        const ArrayModel before = build_array_model(project_files(dir.path()), dir.path(), texts());
        EXPECT_EQ(anchors_of(before), anchors);

        const PlacePlan plan = plan_auto_place(dir.path(), texts());
        ASSERT_FALSE(plan.refused()) << plan.refusal.message();
        EXPECT_TRUE(plan.channels_move);
        // The editor's own channels, moved by the plan, write the file the plan wrote.
        IOLinkChannels set = make_channels({8, 0});
        for (TChannel_IOLink& c : set.channels)
            c.Pin4Mode = "Disable";
        const IOLinkLoad load = Load_Configuration(set, dir.path(), Shared / "stddef");
        ASSERT_TRUE(load.problem.ok());
        apply_place_moves(set, plan.moves);
        Add_Name_to_Configuration(set);
        EXPECT_EQ(IOLink_SetAccess_xml(set), plan.channels);

        ASSERT_TRUE(apply_auto_place(dir.path(), plan).ok());
        const ArrayModel after = build_array_model(project_files(dir.path()), dir.path(), texts());
        EXPECT_EQ(anchors_of(after), anchors);
        for (const ArrayFinding& f : find_array_findings(after))
            EXPECT_NE(f.kind, ArrayFindingKind::Overlap) << "at bit " << f.first_bit;
        for (const Finding& f : check_project(dir.path(), Shared / "stddef", texts()))
            EXPECT_FALSE(f.is_error()) << f.message;
        const auto image =
            Compile_Configuration(project_files(dir.path()), dir.path(), Shared / "stddef");
        EXPECT_TRUE(image) << image.result().message();
    }
}

} // namespace
} // namespace kestrion
