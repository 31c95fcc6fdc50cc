/*
 * Tests the compile of a project folder into two memory banks and the writing of those banks as
 * bin files. A fixture holds a temporary project folder; each test writes XML files into it, runs
 * Compile_Configuration and checks bytes at fixed offsets of bank 1 and of bank 2, where the
 * IO-Link area follows the object area. Notices the compile collects are checked for count, text
 * and number. The remaining tests call Write_Bin_Files against read-only, blocked, locked and
 * linked bin folders and check that the earlier pair of banks stays whole.
 */
#include "image/Compile.h"
#include "image/IoLinkArea.h"
#include "TempDir.h"
#ifndef _WIN32
#include "Unprivileged.h"
#endif

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#ifndef _WIN32
#include <sys/file.h>
#include <unistd.h>
#endif

namespace kestrion {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Smallest device description the tests use: its bit rate COM2 and minimum cycle time 2300
// reappear as byte 0 and as the 32-bit value at offset 16 of the port's channel record.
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

// Copies n bytes from offset at; the iterators are not checked, so the caller keeps at + n within
// the vector.
Bytes slice(const Bytes& b, std::size_t at, std::size_t n) {
    return Bytes(b.begin() + static_cast<std::ptrdiff_t>(at),
                 b.begin() + static_cast<std::ptrdiff_t>(at + n));
}

// Little-endian, the order in which multi-byte fields of both banks are compared: le32(0x90800)
// gives {0x00, 0x08, 0x09, 0x00}.
Bytes le32(std::uint32_t v) {
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

class Compile : public ::testing::Test {
protected:
    // Compiles the fixture's folder with the file list project_files finds there, the folder
    // itself as project root and a stddef folder inside it, which no test here creates.
    Expected<CompiledImage> compile() {
        return Compile_Configuration(project_files(dir.path()), dir.path(), dir.path() / "stddef");
    }
    // A failed compile is reported as a test failure with its message and yields a default image,
    // so the test goes on to fail its byte checks instead of dereferencing an empty result.
    CompiledImage compiled() {
        auto image = compile();
        EXPECT_TRUE(image.ok()) << image.result().message();
        return image.ok() ? *image : CompiledImage{};
    }
    // Copies bank 1 into a byte vector so that slice and le32 comparisons work on it as on bank 2.
    Bytes bank1(const CompiledImage& image) {
        return Bytes(image.bank1.begin(), image.bank1.end());
    }

    TempDir dir;
};

// With no project files bank 1 still gets its defaults: its last four bytes, at 2044 of 2048, hold
// 3512 (0x0DB8 little-endian), and bank 2 is the zeroed object area alone.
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
    // The IO-Link area starts right at the end of the 67584-byte object area and spans 116 bytes:
    // one 56-byte channel record, one 36-byte parameter and one 24-byte process data in record,
    // with no process data out and no events.
    ASSERT_EQ(b.size(), 67584 + 116U);
    const Bytes p = bank1(image);
    // Bank 1 holds the number of configured ports at offset 1524 and the IO-Link area's address at
    // 1528; every address inside the area is based on it.
    EXPECT_EQ(slice(p, 1524, 4), le32(1));
    EXPECT_EQ(slice(p, 1528, 4), le32(0x90800));
    // This one port lifts the value at the end of bank 1 from the empty project's 3512 to 3513.
    EXPECT_EQ(slice(p, 2044, 4), le32(3512 + 1));

    Bytes expected(56, 0);
    // Writes bytes into expected at an offset; every byte not written stays zero.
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
    // The channel record comes first in the area; its empty out and event lists point at 0x90800 +
    // 116, the end of the area, where they would have begun.
    EXPECT_EQ(slice(b, 67584, 56), expected);
    // The one enabled variable becomes the only parameter record: index 24 at offset 0, an option
    // byte of 1 at offset 3, value 7 at offset 4 and time 500 (0x01F4) at offset 16; the disabled
    // variable with index 25 leaves no record.
    EXPECT_EQ(slice(b, 67584 + 56, 36),
              (Bytes{24, 0, 0, 1, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xF4, 0x01,
                     0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,    0}));
    // The process data in record: gradient 1 as the float bytes 00 00 80 3F, bit length 16 at
    // offset 16 and position 4 at offset 20.
    EXPECT_EQ(slice(b, 67584 + 92, 24), (Bytes{0, 0, 0x80, 0x3F, 0,  0, 0, 0, 0, 0, 0, 0,
                                               0, 0, 0,    0,    16, 0, 0, 0, 4, 0, 0, 0}));
}

// With BACnet_EN_BBMD set to 1 a distribution area follows the object area: the IO-Link area
// begins 256 bytes later in bank 2, at 67840, and its address rises by the same 0x100, from
// 0x90800 to 0x90900.
TEST_F(Compile, WithDistributionAreaTheIoLinkAreaMovesBehindIt) {
    dir.write("ParGen.xml", "<ParGen><BACnet_Type>0</BACnet_Type><BACnet_EN_BBMD>1</BACnet_EN_BBMD>"
                            "</ParGen>");
    dir.write("IOLink_SetAccess.xml", kOnePort);
    dir.write("IODD/dev.xml", kDevice);
    const CompiledImage image = compiled();
    const Bytes& b = image.bank2.bytes;
    ASSERT_EQ(b.size(), 67840 + 116U);
    EXPECT_EQ(slice(bank1(image), 1528, 4), le32(0x90900));
    // Addresses inside the record follow the move: the parameters now start at 0x90900 + 56.
    EXPECT_EQ(slice(b, 67840 + 20, 4), le32(0x90900 + 56));
    EXPECT_EQ(slice(b, 67840 + 32, 4), le32(1));
}

// Nine channels: the first names a file outside the IODD folder, the second a language file that
// is no device, then seven empty ones. Both problem ports still count as configured, as the 2 at
// offset 1524 shows, the empty channels add no port, and the ninth channel lies past the eighth
// port.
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
    // rfind from position 0 can only match at the start, so this checks that the message begins
    // with the text; the reason inside the parentheses is left open.
    EXPECT_EQ(image.notices[0].message.rfind("Warning Compile!! Channel #01: the IODD file "
                                             "\"../dev.xml\" is not read (",
                                             0),
              0U)
        << image.notices[0].message;
    EXPECT_EQ(image.notices[1].text_number, 1481);
    EXPECT_NE(image.notices[1].message.find("Channel #02"), std::string::npos);
    // 2 + 7 = 9 Channel elements, so exactly one lies past the eighth.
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
    // Six digital output ports with no device file, so each variant below is measured against a
    // count of six.
    for (int i = 0; i < 6; ++i)
        xml += R"(<Channel><IODD_File FileName="" Pin4Mode="DOut"/></Channel>)";
    dir.write("IOLink_SetAccess.xml", xml + "</IO-Link_Channels></IO-Link>");
    // Traced from the messages: the lower-case name counts 2 ports, giving 6 − 2 = 4 beyond it;
    // the 2A-2B variant counts 4, giving 6 − 4 = 2; an unknown name, a variant with enough ports
    // and no ParGen.xml give no notice.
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
        // Each case starts without ParGen.xml; fs::remove does not throw when the file is absent,
        // and the first case relies on no file being there.
        fs::remove(dir.path() / "ParGen.xml");
        if (c.variant)
            dir.write("ParGen.xml", std::string("<Par_Gen><IOLink_SelectDevice>") + c.variant +
                                        "</IOLink_SelectDevice></Par_Gen>");
        const CompiledImage image = compiled();
        // The port count stays 6 in every case: the variant only adds a notice, it drops no port.
        EXPECT_EQ(slice(bank1(image), 1524, 4), le32(6));
        std::vector<std::string> notices;
        for (const Finding& f : image.notices)
            notices.push_back(f.message);
        EXPECT_EQ(notices, c.notices);
    }
}

// Each case writes one broken file into a fresh project of its own, so the cases cannot affect
// each other: a ParGen.xml cut off after its root tag, a BACnet input row named in the message by
// list and row number, and an IO-Link file with a second root element.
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
        // Any one of these makes the whole compile fail, and its message names the file or the row
        // concerned.
        ASSERT_FALSE(image.ok()) << c.file;
        EXPECT_NE(image.result().message().find(c.named), std::string::npos)
            << image.result().message();
    }
}

// bank1.bin is written at 2048 bytes and bank2.bin at the object area plus the 116-byte IO-Link
// area of the one port.
TEST_F(Compile, WritesBothBanks) {
    dir.write("IOLink_SetAccess.xml", kOnePort);
    dir.write("IODD/dev.xml", kDevice);
    const CompiledImage image = compiled();
    const fs::path bin = dir.path() / "bin";
    ASSERT_TRUE(Write_Bin_Files(bin, image).ok());
    EXPECT_EQ(fs::file_size(bin / "bank1.bin"), 2048U);
    EXPECT_EQ(fs::file_size(bin / "bank2.bin"), 67584U + 56 + 36 + 24);
}

#ifndef _WIN32
TEST_F(Compile, UnwritableBinFolderKeepsTheOldPairUntouched_PosixOnly) {
    const CompiledImage image = compiled();
    dir.write("bin/bank1.bin", "old1");
    dir.write("bin/bank2.bin", "old2");
    const fs::path bin = dir.path() / "bin";
    // Without any write bit on the bin folder no file can be created or renamed in it.
    fs::permissions(bin, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read |
                             fs::perms::others_exec);
    // The write runs inside unprivileged, and its result comes back as "kind|reason" text so that
    // both parts are checked in one comparison.
    const std::string got = unprivileged([&] {
        const Result r = Write_Bin_Files(bin, image);
        return std::string(r.kind() == Result::Kind::WriteFailed ? "WriteFailed|" : "other|") +
               r.reason();
    });
    EXPECT_EQ(got, "WriteFailed|Permission denied");
    EXPECT_EQ(dir.read("bin/bank1.bin"), "old1");
    EXPECT_EQ(dir.read("bin/bank2.bin"), "old2");
    // The old banks keep their content and the folder holds exactly these two entries, so no new
    // or half-written file is left behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(bin), fs::directory_iterator()), 2);
}
#endif

// A folder in the place of either bank makes its rename fail after both new banks are
// complete; whichever bank had been renamed by then gets its old content back.
TEST_F(Compile, FailedWriteOfEitherBankKeepsTheOldPair) {
    const CompiledImage image = compiled();
    const fs::path bin = dir.path() / "bin";
    for (const char* blocked : {"bank1.bin", "bank2.bin"}) {
        SCOPED_TRACE(blocked);
        // Each pass starts from an empty bin folder holding the other bank's old file and a
        // directory, with a file inside, in the blocked bank's place.
        fs::remove_all(bin);
        const std::string other = std::string(blocked) == "bank1.bin" ? "bank2.bin" : "bank1.bin";
        dir.write("bin/" + other, "old " + other);
        // Finding the inside folder again afterwards shows that the blocking directory was neither
        // replaced nor emptied.
        fs::create_directories(bin / blocked / "inside");

        const Result r = Write_Bin_Files(bin, image);
        EXPECT_EQ(r.kind(), Result::Kind::WriteFailed);
        EXPECT_EQ(r.reason(), "Is a directory");
        // The failure names the blocked path, whichever of the two banks it is.
        EXPECT_EQ(r.where().file, (bin / blocked).string());
        EXPECT_EQ(dir.read("bin/" + other), "old " + other);
        EXPECT_TRUE(fs::is_directory(bin / blocked / "inside"));
        // Two entries, the old bank and the directory: no new or temporary file remains.
        EXPECT_EQ(std::distance(fs::directory_iterator(bin), fs::directory_iterator()), 2);
    }
}

#ifndef _WIN32
// Two compiles into one bin folder: the second waits for the first's lock on the folder.
TEST_F(Compile, BanksWaitForTheLockOnTheBinFolder_PosixOnly) {
    const CompiledImage image = compiled();
    const fs::path bin = dir.path() / "bin";
    fs::create_directories(bin);
    // Opens the bin folder read-only and holds an exclusive flock on it before the writer thread
    // starts.
    const int held = ::open(bin.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    std::atomic<bool> done{false};
    // The thread captures by reference; done is atomic because the writer sets it while the test
    // thread reads it.
    std::thread writer([&] {
        EXPECT_TRUE(Write_Bin_Files(bin, image).ok());
        done = true;
    });
    // After 200 ms the writer must still be waiting: not done, and no bank1.bin written yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_FALSE(done);
    EXPECT_FALSE(fs::exists(bin / "bank1.bin"));
    ::flock(held, LOCK_UN);
    ::close(held);
    // Releasing the lock lets the writer go on; the join comes before the final checks so both
    // banks are in place.
    writer.join();
    EXPECT_TRUE(fs::exists(bin / "bank1.bin"));
    EXPECT_TRUE(fs::exists(bin / "bank2.bin"));
}
#endif

#ifndef _WIN32
// A planted link carries no write out of the project: a bank file that is a link is
// replaced by the bank, a bin folder that is a link is refused.
TEST_F(Compile, LinksInTheBinFolderAreNeverFollowed_PosixOnly) {
    const CompiledImage image = compiled();
    TempDir elsewhere;
    const fs::path bin = dir.path() / "bin";
    // Each row plants one link inside the project that points into the other folder: a bank file
    // linked to an existing file, a missing file or a folder, or the bin folder itself; written
    // tells whether the write must succeed.
    struct Row {
        const char* link;   // inside the project
        const char* target; // inside `elsewhere`
        bool written;
    };
    const Row rows[] = {
        {"bin/bank1.bin", "victim.txt", true},
        {"bin/bank2.bin", "victim.txt", true},
        {"bin/bank1.bin", "gone.txt", true},
        {"bin/bank2.bin", "folder", true},
        {"bin", "folder", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.link) + " -> " + row.target);
        // Every row starts from a fresh bin folder and a fresh elsewhere holding victim.txt and
        // folder/kept.txt; removing the link's path first lets the last row replace bin itself
        // with a link.
        fs::remove_all(bin);
        fs::remove_all(elsewhere.path());
        fs::create_directories(bin);
        elsewhere.write("victim.txt", "victim");
        elsewhere.write("folder/kept.txt", "kept");
        fs::remove(dir.path() / row.link);
        fs::create_symlink(elsewhere.path() / row.target, dir.path() / row.link);

        const Result r = Write_Bin_Files(bin, image);
        EXPECT_EQ(r.ok(), row.written) << r.message();
        if (row.written) {
            // A bank that was a link is now a full-size regular file inside the project.
            EXPECT_FALSE(fs::is_symlink(dir.path() / row.link));
            EXPECT_EQ(fs::file_size(bin / "bank1.bin"), Param_Block_Size);
            EXPECT_EQ(fs::file_size(bin / "bank2.bin"), image.bank2.bytes.size());
        } else {
            // A bin folder that is a link is refused outright, and the reason names the symbolic
            // link.
            EXPECT_EQ(r.kind(), Result::Kind::Refused);
            EXPECT_NE(r.reason().find("symbolic link"), std::string::npos) << r.reason();
        }
        // Elsewhere is as it was: the victim, the folder with its one file, nothing more.
        EXPECT_EQ(elsewhere.read("victim.txt"), "victim");
        EXPECT_EQ(elsewhere.read("folder/kept.txt"), "kept");
        // Three entries: victim.txt, folder and folder/kept.txt; any file written through a link
        // would raise the count.
        EXPECT_EQ(std::distance(fs::recursive_directory_iterator(elsewhere.path()),
                                fs::recursive_directory_iterator()),
                  3);
    }
}
#endif

} // namespace
} // namespace kestrion
