// Channel lists built from real device descriptions, read from beside the checkout.
#include "base/StringUtil.h"
#include "iolink/ChannelFile.h"
#include "iolink/ChannelNames.h"
#include "iolink/ChannelPlacement.h"
#include "SharedFiles.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kestrion {
namespace {

// Sample descriptions live in the iodd folder of the shared directory given at build time, and
// standard definitions live in its stddef subfolder.
const std::filesystem::path Shared = std::filesystem::path(KESTRION_SHARED_DIR) / "iodd";

// Decodes one file against the shared standard definitions and returns nullptr when decoding
// fails.
std::unique_ptr<TIODD> read_device(const std::filesystem::path& file) {
    auto d = std::make_unique<TIODD>();
    d->StandardDef_Path = Shared / "stddef";
    const Result r = d->Decode_IODD(file, false);
    if (!r) return nullptr;
    return d;
}

// Channel 1 of a fresh set, with the device placed for layout `layout`.
IOLinkChannels placed(const std::filesystem::path& file, int layout) {
    // Disabling every channel keeps other channels from taking bytes, so channel 0's placement
    // starts at byte 0 with ProcDataCondition choosing the layout.
    IOLinkChannels set = make_channels({8, 0});
    for (TChannel_IOLink& c : set.channels)
        c.Pin4Mode = "Disable";
    set.channels[0].IODD_File = file.filename().string();
    set.channels[0].Pin4Mode = "IO-Link";
    set.channels[0].ProcDataCondition = layout;
    set.IODD_List[0] = read_device(file);
    Place_Device_Items(set, 0);
    return set;
}

// Renders each item as "position.bit"; with no list the result is empty.
std::vector<std::string> places(const std::optional<ProcDataList>& items) {
    std::vector<std::string> out;
    if (items)
        for (const auto& i : *items)
            out.push_back(i.position + "." + i.bit);
    return out;
}

// Returns the first input item with that subindex; it dereferences the input list, so a placed
// input list is required.
const TProcDataObjValue* input_item(const TChannel_IOLink& c, const char* subindex) {
    for (const auto& i : *c.ProcDataIn_List)
        if (i.SubIndex == subindex) return &i;
    return nullptr;
}

TEST(ChannelRealFiles, ConditionalProcessDataLayouts) {
    const auto file = Shared / "IO-Link-22-ConditionalProcessDataDevice-20240824-IODD1.1.xml";
    SKIP_WITHOUT_SHARED_FILES(!std::filesystem::exists(file), "no " << file);
    struct Layout {
        std::vector<std::string> in, out;
        long long status;
    };
    const Layout layouts[] = {
        {{"0.0", "2.0"}, {"0.0"}, 3},
        {{"0.0", "2.0", "3.0", "3.1"}, {"0.0"}, 4},
        {{"0.0", "2.0", "3.0", "3.1"}, {"0.0", "1.0", "1.1"}, 4},
    };
    // Layout 1 adds two input bits in byte 3 and layout 2 also adds two output bits, so each event
    // list starts one byte after that layout's status byte.
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        IOLinkChannels set = placed(file, k);
        ASSERT_NE(set.iodd(0), nullptr);
        const TChannel_IOLink& c = set.channels[0];
        EXPECT_EQ(places(c.ProcDataIn_List), layouts[k].in);
        EXPECT_EQ(places(c.ProcDataOut_List), layouts[k].out);
        EXPECT_EQ(c.Event_List.front().Position, std::to_string(layouts[k].status + 1));
    }
    IOLinkChannels set = placed(file, 2);
    // Naming fills types, bit lengths, offsets and scaling, which the checks below read.
    Add_Name_to_Configuration(set);
    const ProcDataList& in = *set.channels[0].ProcDataIn_List;
    EXPECT_EQ(in[2].BitLength, "1"); // a boolean through a type reference
    EXPECT_EQ(in[2].VarType, "BooleanT");
    EXPECT_EQ(in[0].BitOffset, "16");
    // An item without scaling keeps gradient 1, offset 0 and no unit.
    EXPECT_EQ(in[0].gradient + "|" + in[0].offset + "|" + in[0].unitCode, "1|0|");
}

TEST(ChannelRealFiles, AllComplexDatatypesRows) {
    const auto file = Shared / "IO-Link-10-AllComplexDatatypesDevice-20240824-IODD1.1.xml";
    SKIP_WITHOUT_SHARED_FILES(!std::filesystem::exists(file), "no " << file);
    const IOLinkChannels set = placed(file, 0);
    const TChannel_IOLink& c = set.channels[0];
    // Records a failure when the row is missing, yet clamps to 0 so a reference can still be
    // returned and the test continues.
    const auto row = [&](const char* index, const char* sub) -> const TVarObjValue& {
        const int at = c.Get_Index(index, sub);
        EXPECT_GE(at, 0) << index << "/" << sub;
        return c.Var_List.at(static_cast<std::size_t>(std::max(at, 0)));
    };
    // A boolean array of four: the whole row, then subindexes 0 to 3 of one bit each.
    const int arrayAt = c.Get_Index("64", "");
    ASSERT_GE(arrayAt, 0);
    EXPECT_TRUE(c.Var_List[static_cast<std::size_t>(arrayAt)].SubIndex_Present);
    for (int k = 0; k < 4; ++k) {
        // Element rows follow the whole row directly, which is why arrayAt + 1 + k addresses
        // subindex k.
        const TVarObjValue& e = c.Var_List[static_cast<std::size_t>(arrayAt + 1 + k)];
        EXPECT_EQ(e.SubIndex, std::to_string(k));
        EXPECT_EQ(e.Dimension, "1");
        EXPECT_EQ(e.subindexAccessSupported, "0");
        EXPECT_TRUE(e.SubindexAccSupPresent);
    }
    EXPECT_EQ(row("65", "3").bit_offset, "2");
    EXPECT_EQ(row("66", "2").Dimension, "16");
    EXPECT_FALSE(row("66", "").SubindexAccSupPresent);
    EXPECT_EQ(row("67", "").Dimension, "48");
    EXPECT_EQ(row("68", "4").Dimension, "32");
    EXPECT_EQ(row("68", "4").bit_offset, "0");
    EXPECT_EQ(row("68", "1").bit_offset, "56");
    // No row exists for this subindex of record 68.
    EXPECT_EQ(c.Get_Index("68", "2"), -1);
    EXPECT_EQ(row("16", "").Access, "Read Only"); // a standard variable
    EXPECT_EQ(places(c.ProcDataIn_List), std::vector<std::string>{"0.0"});
    EXPECT_EQ((*c.ProcDataIn_List)[0].BitLength, "8");
    EXPECT_EQ((*c.ProcDataIn_List)[0].unitCode, "-1");
}

TEST(ChannelRealFiles, ScalingTakesTheFirstMenuEntry) {
    const auto ah = Shared / "AH002.xml";
    const auto s15 = Shared / "S15C-IU.xml";
    SKIP_WITHOUT_SHARED_FILES(!std::filesystem::exists(ah) || !std::filesystem::exists(s15),
                              "no sample files in " << Shared);
    const IOLinkChannels a = placed(ah, 0);
    const TChannel_IOLink& c = a.channels[0];
    // Gives "none" when input_item finds no item, so a missing subindex fails visibly instead of
    // being dereferenced.
    const auto scaling = [](const TProcDataObjValue* i) {
        return i ? i->gradient + "|" + i->offset + "|" + i->unitCode : std::string("none");
    };
    // Two entries scale subindex 2 (degrees Celsius, then Fahrenheit): the first counts.
    EXPECT_EQ(scaling(input_item(c, "2")), "0.1|0|1001");
    EXPECT_EQ(scaling(input_item(c, "1")), "0.1|0|1342");
    EXPECT_EQ(scaling(input_item(c, "3")), "1|0|");
    // An entry without offset scales with offset 0.
    const IOLinkChannels s = placed(s15, 0);
    EXPECT_EQ(scaling(input_item(s.channels[0], "1")), "0.001|0|1240");
}

// Every sample device, in every layout: plausible places and a file that loads back as saved.
TEST(ChannelRealFiles, EveryDeviceBuildsSavesAndLoadsBack) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // The error_code overload yields an empty listing for a missing folder, so the test skips
    // instead of throwing.
    for (const auto& entry : std::filesystem::directory_iterator(Shared, ec))
        if (entry.path().extension() == ".xml") files.push_back(entry.path());
    SKIP_WITHOUT_SHARED_FILES(files.empty(), "no sample files in " << Shared);
    // Sorting gives a fixed order, so traces and failures repeat from run to run.
    std::sort(files.begin(), files.end());
    int devices = 0;
    for (const auto& file : files) {
        const auto probe = read_device(file);
        // The probe decode only counts layouts; each pass below decodes the file again through
        // placed.
        if (!probe) continue; // not a device description
        ++devices;
        const auto layouts = static_cast<int>(
            probe->ProfileBody.DeviceFunction.ProcessDataCollection.ProcessData_List.size());
        // At least one pass runs, so a device without process data layouts is still built and
        // round-tripped.
        for (int layout = 0; layout < std::max(layouts, 1); ++layout) {
            SCOPED_TRACE(file.filename().string() + " layout " + std::to_string(layout));
            IOLinkChannels set = placed(file, layout);
            const TChannel_IOLink& c = set.channels[0];
            EXPECT_FALSE(c.Var_List.empty());
            for (std::size_t k = 0; k < c.Var_List.size(); ++k) {
                const TVarObjValue& r = c.Var_List[k];
                // Whole rows have an empty subindex; only sub-rows need a preceding row with the
                // same index.
                if (r.SubIndex.empty()) continue;
                // A sub-row follows its whole row or a sibling.
                ASSERT_GT(k, 0u);
                EXPECT_EQ(c.Var_List[k - 1].Index, r.Index);
            }
            // PD_List may return no list for a direction, which is skipped.
            for (const auto* list : {c.PD_List(true), c.PD_List(false)}) {
                if (!list) continue;
                for (const TProcDataObjValue& i : *list) {
                    EXPECT_TRUE(parse_integer(i.position).has_value()) << i.position;
                    const auto bit = parse_integer(i.bit);
                    EXPECT_TRUE(bit && *bit >= 0 && *bit <= 7) << i.bit;
                    const auto bits = parse_integer(i.BitLength);
                    EXPECT_TRUE(bits && *bits > 0) << i.variableId << "/" << i.SubIndex;
                    EXPECT_FALSE(i.gradient.empty() || i.offset.empty());
                }
            }
            Add_Name_to_Configuration(set);
            // The round trip saves, loads with a loader that always decodes the same file, names
            // again and saves again, and the two texts must match byte for byte.
            const std::string saved = IOLink_SetAccess_xml(set);
            IOLinkChannels loaded = make_channels({8, 0});
            const IOLinkLoad r = Load_Configuration_Bytes(
                loaded, saved, [&](const std::string&, Result&) { return read_device(file); });
            ASSERT_TRUE(r.problem.ok()) << r.problem.message();
            Add_Name_to_Configuration(loaded);
            const std::string again = IOLink_SetAccess_xml(loaded);
            const auto differ =
                std::mismatch(saved.begin(), saved.end(), again.begin(), again.end());
            EXPECT_EQ(again.size(), saved.size());
            // On a mismatch, up to 200 characters of the saved text from the first difference are
            // shown, with std::min keeping the end inside the saved text.
            EXPECT_TRUE(differ.first == saved.end())
                << "differs at "
                << std::string(
                       differ.first,
                       saved.begin() +
                           std::min(saved.size(),
                                    static_cast<std::size_t>(differ.first - saved.begin()) + 200));
        }
    }
    // At least 18 sample files must decode as devices, so a lost or emptied folder does not pass
    // unnoticed.
    EXPECT_GE(devices, 18);
}

} // namespace
} // namespace kestrion
