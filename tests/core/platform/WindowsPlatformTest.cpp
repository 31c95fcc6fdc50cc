// What only Windows does: wide-character names, sharing modes, devices and pipes, the
// process start with its quoted command line, the system's ICMP service and the user's
// number format. Run under Wine in the cross build; see README for where Wine differs.
#ifdef _WIN32
#include "base/PathText.h"
#include "image/UpdateFile.h"
#include "platform/AtomicFile.h"
#include "platform/DecimalSeparator.h"
#include "platform/FileRead.h"
#include "platform/Process.h"
#include "TempDir.h"
#include "workspace/GlobalState.h"
#include "workspace/Projects.h"

#include <chrono>
#include <cstdio>
#include <gtest/gtest.h>
#include <thread>

#include <windows.h>

namespace kestrion {
namespace {
namespace fs = std::filesystem;

bool exists_wide(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<fs::path> leftovers(const fs::path& folder, const std::string& keep) {
    std::vector<fs::path> found;
    for (const auto& entry : fs::directory_iterator(folder))
        if (path_text(entry.path().filename()) != keep) found.push_back(entry.path());
    return found;
}

} // namespace

// A workspace under a folder with an accented and a CJK character, a project with umlauts
// and a blank: created, written and read back through the wide-character calls, with the
// names on disk exactly as the user typed them.
TEST(WindowsPlatform, NonAsciiWorkspaceAndProjectNamesSurvive) {
    TempDir dir;
    const fs::path workspace = dir.path() / text_path("Caf\xC3\xA9 \xE6\xBC\xA2") / "ws";
    GlobalState state;
    start_workspace(state, workspace);
    ASSERT_TRUE(exists_wide(workspace.wstring() + L"\\PROJECTS"));
    EXPECT_TRUE(exists_wide(workspace.wstring() + L"\\Kestrion.xml"));

    const std::string name = "K\xC3\xBChlung S\xC3\xBC"
                             "d";
    ASSERT_EQ(create_project(state.Path_Projects, name), 0);
    EXPECT_TRUE(exists_wide(workspace.wstring() + L"\\PROJECTS\\K\u00FChlung S\u00FCd\\bin"));
    state.activate_project(name);
    ASSERT_TRUE(state.project_active());
    ASSERT_TRUE(write_file_atomically(state.File_ParGen, "<Par_Gen/>").ok());
    EXPECT_TRUE(
        exists_wide(workspace.wstring() + L"\\PROJECTS\\K\u00FChlung S\u00FCd\\ParGen.xml"));
    const auto back = read_file(state.File_ParGen);
    ASSERT_TRUE(back) << back.result().message();
    EXPECT_EQ(*back, "<Par_Gen/>");
    EXPECT_EQ(list_projects(state.Path_Projects), std::vector<std::string>{name});

    // The next start finds the project by the name the settings file keeps.
    ASSERT_TRUE(Save_Setting(state).ok());
    GlobalState again;
    start_workspace(again, workspace);
    EXPECT_EQ(again.Name_Proj, name);
    EXPECT_TRUE(again.project_active());
}

// Another program reading the file: Windows lets a file be replaced while a reader holds it
// only where the reader allowed it (and the system takes the new rename rules); otherwise the
// write fails saying the file is in use, and neither the old content nor a temporary file is
// lost or left behind. Either outcome, never a third.
TEST(WindowsPlatform, AtomicReplaceOfAFileOpenForReading) {
    TempDir dir;
    const fs::path file = dir.write("ParGen.xml", "old");
    const auto holdAndWrite = [&](DWORD share, const std::string& bytes) {
        const HANDLE reader = CreateFileW(file.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING,
                                          FILE_ATTRIBUTE_NORMAL, nullptr);
        EXPECT_NE(reader, INVALID_HANDLE_VALUE);
        const std::string before = dir.read("ParGen.xml");
        const Result r = write_file_atomically(file, bytes);
        CloseHandle(reader);
        if (r.ok()) {
            EXPECT_EQ(dir.read("ParGen.xml"), bytes);
        } else {
            EXPECT_NE(r.reason().find("in use by another program"), std::string::npos)
                << r.message();
            EXPECT_NE(r.message().find("ParGen.xml"), std::string::npos) << r.message();
            EXPECT_EQ(dir.read("ParGen.xml"), before);
        }
        EXPECT_TRUE(leftovers(dir.path(), "ParGen.xml").empty());
    };
    holdAndWrite(FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, "new");
    holdAndWrite(FILE_SHARE_READ, "newer");
    // Once the reader has let go, the write goes through.
    ASSERT_TRUE(write_file_atomically(file, "newest").ok());
    EXPECT_EQ(dir.read("ParGen.xml"), "newest");
}

// What the POSIX-only tests check with FIFOs and permission bits, for what Windows has: each
// outcome with its reason in the same words as on Linux.
TEST(WindowsPlatform, BoundedReadAndAtomicWriteOutcomes) {
    TempDir dir;
    const fs::path d = dir.path();
    dir.write("regular.xml", "<a/>");
    fs::create_directories(d / "folder.xml");
    EXPECT_EQ(*read_file(d / "regular.xml"), "<a/>");
    EXPECT_EQ(read_file(d / "regular.xml", 3).result().reason(), "larger than 3 bytes");
    const auto folder = read_file(d / "folder.xml");
    EXPECT_EQ(folder.result().reason(), "Is a directory");
    const auto missing = read_file(d / "missing.xml");
    EXPECT_EQ(missing.result().kind(), Result::Kind::Missing);
    EXPECT_EQ(missing.result().reason(), "No such file or directory");
    EXPECT_EQ(read_file(d / "gone" / "x.xml").result().kind(), Result::Kind::Missing);

    EXPECT_EQ(write_file_atomically(d / "folder.xml", "x").reason(), "Is a directory");
    const Result noFolder = write_file_atomically(d / "gone" / "x.xml", "x");
    EXPECT_EQ(noFolder.reason(), "No such file or directory");
    EXPECT_NE(noFolder.message().find("x.xml"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(d / "folder.xml"));
    EXPECT_EQ(leftovers(d, "regular.xml").size(), 1U); // folder.xml, nothing else
}

// The bounded read opens only files on a disk: the null device, the console and a pipe are
// refused before anything is read, so none of them can block or flood the program.
TEST(WindowsPlatform, BoundedReadRefusesDevicesAndPipes) {
    for (const wchar_t* device : {L"NUL", L"\\\\.\\NUL"}) {
        const auto r = read_file(fs::path(device));
        ASSERT_FALSE(r) << path_text(device);
        EXPECT_EQ(r.result().reason(), "not a regular file") << path_text(device);
    }
    const std::wstring pipeName =
        L"\\\\.\\pipe\\kestrion-test-" + std::to_wstring(GetCurrentProcessId());
    const HANDLE pipe = CreateNamedPipeW(pipeName.c_str(), PIPE_ACCESS_OUTBOUND,
                                         PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0, nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    const auto r = read_file(fs::path(pipeName));
    CloseHandle(pipe);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.result().reason(), "not a regular file");
}

// The updater as the update dialog starts it: Ethernet_Update.exe from a folder with blanks
// and an accent, with arguments that need quoting for CreateProcessW, and its exit code read.
TEST(WindowsPlatform, UpdaterStartsFromItsFolderWithQuotedArgumentsAndItsExitCodeIsRead) {
    TempDir dir;
    const fs::path folder = dir.path() / text_path("Program Files \xC3\xA9") / "Kestrion";
    fs::create_directories(folder);
    const fs::path updater = updater_program(folder);
    EXPECT_EQ(updater.filename(), fs::path("Ethernet_Update.exe"));
    fs::copy_file(text_path(KESTRION_ARGUMENTS_ECHO), updater);
    ASSERT_EQ(find_updater(updater_places(folder, dir.path())), updater);

    const fs::path out = folder / "seen args.txt";
    const std::vector<std::string> args{path_text(out), "7", "with blank", "quote \"in\" it",
                                        "ends with \\", ""};
    auto started = start_program(updater, args, true);
    ASSERT_TRUE(started) << started.result().message();
    std::optional<ProcessExit> exit;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!(exit = started->poll()) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(exit);
    EXPECT_EQ(*exit, (ProcessExit{false, 7}));
    const auto seen = read_file(out);
    ASSERT_TRUE(seen) << seen.result().message();
    std::string expected = path_text(updater) + "\n";
    for (const std::string& a : args)
        expected += a + "\n";
    EXPECT_EQ(*seen, expected);
}

// The decimal mark is the one of the user's number format (Control Panel, Region).
TEST(WindowsPlatform, DecimalMarkComesFromTheUsersNumberFormat) {
    wchar_t mark[8] = {};
    ASSERT_GT(GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, mark, 8), 0);
    const char expected = mark[0] == L'.' ? '.' : ',';
    EXPECT_EQ(Get_Decimal_Separator(), expected);
    // A run under a German locale (see tests/CMakeLists.txt) tells the mark truly moves.
    if (const char* want = std::getenv("KESTRION_EXPECT_DECIMAL_MARK")) {
        EXPECT_EQ(Get_Decimal_Separator(), want[0]);
    }
}

// The updater's parameter file names its files with backslashes, as the updater reads them.
TEST(WindowsPlatform, UpdaterParameterFileUsesBackslashes) {
    TempDir dir;
    UpdateRequest request;
    request.path_master = dir.path() / "MASTER";
    request.path_proj = dir.path() / "PROJECTS" / "Plant 1";
    ASSERT_TRUE(write_update_parameter_file(dir.path(), request).ok());
    const std::string text = dir.read("Ethernet_Update.xml");
    EXPECT_NE(text.find("\\MASTER\\Sim30412.sim<"), std::string::npos) << text;
    EXPECT_NE(text.find("\\Plant 1\\bin\\bank1.bin<"), std::string::npos) << text;
    for (std::size_t at = 0; (at = text.find("<Ope_FileName>", at)) != std::string::npos; ++at) {
        const std::size_t end = text.find('<', at + 1);
        EXPECT_EQ(text.substr(at, end - at).find('/'), std::string::npos)
            << text.substr(at, end - at);
    }
}

} // namespace kestrion
#endif
