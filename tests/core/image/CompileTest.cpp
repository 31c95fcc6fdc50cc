#include "image/Compile.h"
#include "image/IoLinkArea.h"
#include "TempDir.h"
#include "Unprivileged.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestrion {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

const char* const kDevice =
    R"(<IODevice><ProfileHeader><ProfileRevision>1.1</ProfileRevision></ProfileHeader>)"
    R"(<ProfileBody><DeviceIdentity vendorName="V"/></ProfileBody><CommNetworkProfile>)"
    R"(<TransportLayers><PhysicalLayer bitrate="COM2" minCycleTime="2300"/></TransportLayers>)"
    R"(</CommNetworkProfile></IODevice>)";

// Port 1 in IO-Link mode with one enabled variable and one process data in.
const char* const kOnePort =
    R"(<IO-Link><IO-Link_Channels><Channel><IODD_File FileName="dev.xml" Pin4Mode="IO-Link" )"
    R"~(TimeOut="1000" Pin2InType="PNP (Pull Down)"/><Variables>)~"
    R"(<Variable Enable="True" Index="24" SubIndex="0" Value="7" Time="500" On_Change="True"/>)"
    R"(<Variable Enable="False" Index="25"/></Variables><ProcessData><ProcessDataIn>)"
    R"(<PD_Record Gradient="1" BitLength="16" Position="4"/></ProcessDataIn><ProcessDataOut/>)"
    R"(</ProcessData></Channel></IO-Link_Channels></IO-Link>)";

Bytes slice(const Bytes& b, std::size_t at, std::size_t n) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at),
                 b.begin() + static_cast<std::ptrdiff_t>(at + n));
}

Bytes le32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

class Compile : public ::testing::Test {
protected:
    Expected<CompiledImage> compile() {
        return Compile_Configuration(project_files(dir.path()), dir.path(), dir.path() / "stddef");
    }
    CompiledImage compiled() {
        auto image = compile();
        EXPECT_TRUE(image.ok()) << image.result().message();
        return image.ok() ? *image : CompiledImage{};
    }
    Bytes bank1(const CompiledImage& image) {
        return Bytes(image.bank1.begin(), image.bank1.end());
    }

    TempDir dir;
};

TEST_F(Compile, EmptyProjectGivesDefaultsAndAnEmptyObjectArea) {
    const CompiledImage image = compiled();
    EXPECT_EQ(slice(bank1(image), 2044, 4), (Bytes{0xB8, 0x0D, 0, 0}));
    EXPECT_EQ(image.bank2.bytes, Bytes(Object_Area_Size, 0));
    EXPECT_TRUE(image.notices.empty());
}

TEST_F(Compile, OnePortAfterTheObjectArea) {
    dir.write("IOLink_SetAccess.xml", kOnePort);
    dir.write("IODD/dev.xml", kDevice);
    const CompiledImage image = compiled();
    const Bytes& b = image.bank2.bytes;
    ASSERT_EQ(b.size(), 67584 + 116U);
    const Bytes p = bank1(image);
    EXPECT_EQ(slice(p, 1524, 4), le32(1));
    EXPECT_EQ(slice(p, 1528, 4), le32(0x90800));
    EXPECT_EQ(slice(p, 2044, 4), le32(3512 + 1));

    Bytes expected(56, 0);
    const auto put = [&](std::size_t at, const Bytes& bytes) {
        std::copy(bytes.begin(), bytes.end(), expected.begin() + static_cast<std::ptrdiff_t>(at));
    };
    put(0, {2, 1, 1, 0, 1});      // COM2, one parameter, one in, none out, PNP
    put(14, {0xE8, 0x03});        // time-out 1000
    put(16, le32(2300));          // minimum cycle time
    put(20, le32(0x90800 + 56));  // parameters
    put(24, le32(0x90800 + 92));  // process data in
    put(28, le32(0x90800 + 116)); // process data out: none
    put(32, le32(1));             // port 1, mode IO-Link (0)
    put(52, le32(0x90800 + 116)); // events: none
    EXPECT_EQ(slice(b, 67584, 56), expected);
    EXPECT_EQ(slice(b, 67584 + 56, 36),
              (Bytes{24, 0, 0, 1, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF4, 0x01,
                     0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0}));
    EXPECT_EQ(slice(b, 67584 + 92, 24), (Bytes{0, 0, 0x80, 0x3F, 0,  0, 0, 0, 0, 0, 0, 0,
                                               0, 0, 0,    0,    16, 0, 0, 0, 4, 0, 0, 0}));
}

TEST_F(Compile, WithDistributionAreaTheIoLinkAreaMovesBehindIt) {
    dir.write("ParGen.xml", "<ParGen><BACnet_Type>0</BACnet_Type><BACnet_EN_BBMD>1</BACnet_EN_BBMD>"
                            "</ParGen>");
    dir.write("IOLink_SetAccess.xml", kOnePort);
    dir.write("IODD/dev.xml", kDevice);
    const CompiledImage image = compiled();
    const Bytes& b = image.bank2.bytes;
    ASSERT_EQ(b.size(), 67840 + 116U);
    EXPECT_EQ(slice(bank1(image), 1528, 4), le32(0x90900));
    EXPECT_EQ(slice(b, 67840 + 20, 4), le32(0x90900 + 56));
    EXPECT_EQ(slice(b, 67840 + 32, 4), le32(1));
}

TEST_F(Compile, SkippedCopiesAndIgnoredChannelsAreNotices) {
    std::string xml = R"(<IO-Link><IO-Link_Channels><Channel><IODD_File FileName="../dev.xml" )"
                      R"(Pin4Mode="IO-Link"/></Channel><Channel><IODD_File FileName="lang.xml" )"
                      R"(Pin4Mode="IO-Link"/></Channel>)";
    for (int i = 0; i < 7; ++i)
        xml += "<Channel/>";
    dir.write("IOLink_SetAccess.xml", xml + "</IO-Link_Channels></IO-Link>");
    dir.write("IODD/lang.xml", "<ExternalTextDocument/>");
    const CompiledImage image = compiled();
    ASSERT_EQ(image.notices.size(), 3U);
    for (const Finding& f : image.notices)
        EXPECT_EQ(f.severity, Severity::Warning);
    EXPECT_EQ(image.notices[0].text_number, 1480);
    EXPECT_EQ(image.notices[0].message.rfind("Warning Compile!! Channel #01: the IODD file "
                                             "\"../dev.xml\" is not read (",
                                             0),
              0U)
        << image.notices[0].message;
    EXPECT_EQ(image.notices[1].text_number, 1481);
    EXPECT_NE(image.notices[1].message.find("Channel #02"), std::string::npos);
    EXPECT_EQ(image.notices[2].message,
              "Warning Compile!! 1 Channel element(s) after the eighth port are ignored");
    EXPECT_EQ(slice(bank1(image), 1524, 4), le32(2));
}

TEST_F(Compile, PortsBeyondTheDeviceVariantAreCompiledAndTold) {
    // The channel file keeps six configured ports while the parameters may name a variant
    // with fewer (the editor writes back what it does not show): every port of the file is
    // compiled, as before, and the ports the variant lacks are told; the names of variants
    // the parameters could hold decide the count, not their spelling.
    std::string xml = "<IO-Link><IO-Link_Channels>";
    for (int i = 0; i < 6; ++i)
        xml += R"(<Channel><IODD_File FileName="" Pin4Mode="DOut"/></Channel>)";
    dir.write("IOLink_SetAccess.xml", xml + "</IO-Link_Channels></IO-Link>");
    const struct {
        const char* variant; // none: no ParGen.xml
        std::vector<std::string> notices;
    } cases[] = {
        {nullptr, {}},
        {"GX30412-A1-4A-4B", {}},
        {"gx30412-a1-2a",
         {"Warning Compile!! 4 configured port(s) beyond the 2 port(s) of the device variant "
          "are compiled as IOLink_SetAccess.xml holds them; the IO-Link editor does not show "
          "them while this variant is selected"}},
        {"GX30412-A1-2A-2B",
         {"Warning Compile!! 2 configured port(s) beyond the 4 port(s) of the device variant "
          "are compiled as IOLink_SetAccess.xml holds them; the IO-Link editor does not show "
          "them while this variant is selected"}},
        {"not a variant", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.variant ? c.variant : "no ParGen.xml");
        fs::remove(dir.path() / "ParGen.xml");
        if (c.variant)
            dir.write("ParGen.xml", std::string("<Par_Gen><IOLink_SelectDevice>") + c.variant +
                                        "</IOLink_SelectDevice></Par_Gen>");
        const CompiledImage image = compiled();
        EXPECT_EQ(slice(bank1(image), 1524, 4), le32(6));
        std::vector<std::string> notices;
        for (const Finding& f : image.notices)
            notices.push_back(f.message);
        EXPECT_EQ(notices, c.notices);
    }
}

TEST_F(Compile, AnyUnusableFileStopsTheCompile) {
    const struct {
        const char* file;
        const char* bytes;
        const char* named; // in the message
    } cases[] = {
        {"ParGen.xml", "<ParGen>", "ParGen.xml"},
        {"BACnet_Slave_SetAccess.xml",
         R"(<B><BACnet_in_Read><row Data_Type="Analog Input" Eng_Unit="x" Position="1" )"
         R"(Length="1"/></BACnet_in_Read></B>)",
         "BACnet_in_Read row 1"},
        {"IOLink_SetAccess.xml", "<IO-Link></IO-Link><x/>", "IOLink_SetAccess.xml"},
    };
    for (const auto& c : cases) {
        TempDir project;
        project.write(c.file, c.bytes);
        const auto image = Compile_Configuration(project_files(project.path()), project.path(),
                                                 project.path() / "stddef");
        ASSERT_FALSE(image.ok()) << c.file;
        EXPECT_NE(image.result().message().find(c.named), std::string::npos)
            << image.result().message();
    }
}

TEST_F(Compile, WritesBothBanks) {
    dir.write("IOLink_SetAccess.xml", kOnePort);
    dir.write("IODD/dev.xml", kDevice);
    const CompiledImage image = compiled();
    const fs::path bin = dir.path() / "bin";
    ASSERT_TRUE(Write_Bin_Files(bin, image).ok());
    EXPECT_EQ(fs::file_size(bin / "bank1.bin"), 2048U);
    EXPECT_EQ(fs::file_size(bin / "bank2.bin"), 67584U + 56 + 36 + 24);
}

TEST_F(Compile, UnwritableBinFolderKeepsTheOldPairUntouched) {
    const CompiledImage image = compiled();
    dir.write("bin/bank1.bin", "old1");
    dir.write("bin/bank2.bin", "old2");
    const fs::path bin = dir.path() / "bin";
    fs::permissions(bin, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    const std::string got = unprivileged([&] {
        const Result r = Write_Bin_Files(bin, image);
        return std::string(r.kind() == Result::Kind::WriteFailed ? "WriteFailed|" : "other|") +
               r.reason();
    });
    EXPECT_EQ(got, "WriteFailed|Permission denied");
    EXPECT_EQ(dir.read("bin/bank1.bin"), "old1");
    EXPECT_EQ(dir.read("bin/bank2.bin"), "old2");
    EXPECT_EQ(std::distance(fs::directory_iterator(bin), fs::directory_iterator()), 2);
}

TEST_F(Compile, FailedBankOneTakesTheNewBankTwoAway) {
    const CompiledImage image = compiled();
    const fs::path bin = dir.path() / "bin";
    fs::create_directories(bin / "bank1.bin"); // cannot be replaced by a file
    const Result r = Write_Bin_Files(bin, image);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.kind(), Result::Kind::WriteFailed);
    EXPECT_NE(r.reason().find("bank2.bin of this compile was removed again"), std::string::npos)
        << r.reason();
    EXPECT_FALSE(fs::exists(bin / "bank2.bin"));
}

} // namespace
} // namespace kestrion
